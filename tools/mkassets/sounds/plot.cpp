// Debug view "sounds-plot": `mkassets sounds-plot GAME_DIR OUT_DIR` draws every WAV file under
// GAME_DIR/Wav as a PNG (whole waveform; first and last 30 ms sample by sample; spectrogram
// 0 .. 11 kHz; loudness in dB) and writes OUT_DIR/summary.txt with the figures that matter
// for clicks and levels: length, peak, end samples, largest step near the ends, and for
// voiced sounds the median pitch.
#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "common/mkassets.h"
#include "sounds/wav.h"

namespace mk::snd {

namespace {

constexpr double kPi = 3.14159265358979323846;

// RGB picture, three bytes a pixel, row by row from the top. Set drops points outside the picture,
// so Fill and VLine may run over an edge without a check of their own; colour parts are narrowed
// to a byte, not clamped, so callers must keep them within 0 .. 255.
struct Canvas {
  int w, h;
  std::vector<uint8_t> rgb;
  Canvas(int width, int height) : w(width), h(height), rgb(size_t(width) * height * 3, 0) {}
  void Set(int x, int y, int r, int g, int b) {
    if (x < 0 || y < 0 || x >= w || y >= h) return;
    uint8_t* p = &rgb[(size_t(y) * w + x) * 3];
    p[0] = uint8_t(r);
    p[1] = uint8_t(g);
    p[2] = uint8_t(b);
  }
  void Fill(int x0, int y0, int fw, int fh, int r, int g, int b) {
    for (int y = y0; y < y0 + fh; ++y)
      for (int x = x0; x < x0 + fw; ++x) Set(x, y, r, g, b);
  }
  // Both ends are included and may come in either order; equal ends still paint one pixel, which
  // keeps flat stretches of a waveform visible.
  void VLine(int x, int ya, int yb, int r, int g, int b) {
    if (ya > yb) std::swap(ya, yb);
    for (int y = ya; y <= yb; ++y) Set(x, y, r, g, b);
  }
};

// In-place forward FFT without scaling. The length must be a power of two, since both the
// reordering and the doubling of blocks rely on it.
void Fft(std::vector<std::complex<double>>& a) {
  const size_t n = a.size();
  // Bit-reversal order: j counts with its bits mirrored, for n = 8 through 0, 4, 2, 6, 1, 5, 3, 7.
  // Swapping only when i < j moves each pair once; a second swap would undo the first.
  for (size_t i = 1, j = 0; i < n; ++i) {
    size_t bit = n >> 1;
    for (; j & bit; bit >>= 1) j ^= bit;
    j ^= bit;
    if (i < j) std::swap(a[i], a[j]);
  }
  // Butterflies join blocks of len / 2 into blocks of len. The factor w turns by wl at each step
  // and restarts at 1 for every block.
  for (size_t len = 2; len <= n; len <<= 1) {
    const std::complex<double> wl = std::polar(1.0, -2 * kPi / double(len));
    for (size_t i = 0; i < n; i += len) {
      std::complex<double> w = 1;
      for (size_t k = 0; k < len / 2; ++k) {
        const std::complex<double> u = a[i + k], v = a[i + k + len / 2] * w;
        a[i + k] = u + v;
        a[i + k + len / 2] = u - v;
        w *= wl;
      }
    }
  }
}

void HeatColour(double u, int& r, int& g, int& b) {  // 0 .. 1: black, blue, magenta, orange, white
  u = std::clamp(u, 0.0, 1.0);
  const double stops[5][3] = {{0, 0, 0}, {20, 30, 160}, {190, 40, 150}, {250, 160, 30}, {255, 255, 230}};
  const double x = u * 4;
  // The cap at 3 lets u = 1 land on the last stop (i = 3, t = 1) instead of reading past the
  // table; u = 0.5 gives x = 2, exactly the third stop.
  const int i = std::min(3, int(x));
  const double t = x - i;
  r = int(stops[i][0] + (stops[i + 1][0] - stops[i][0]) * t);
  g = int(stops[i][1] + (stops[i + 1][1] - stops[i][1]) * t);
  b = int(stops[i][2] + (stops[i + 1][2] - stops[i][2]) * t);
}

// Median pitch of the frames loud enough to be voiced, by autocorrelation between 70 and
// 700 Hz; 0 when too few frames are voiced.
double MedianPitch(const std::vector<float>& s, int rate, double& voicedShare) {
  // At 22050 Hz a frame is 882 samples with half overlap, and lags run from 31 to 315. A sound
  // needs more samples than frame plus maxLag, or no frame is examined and the result is 0.
  const size_t frame = size_t(rate) * 40 / 1000, hop = frame / 2;
  const int minLag = rate / 700, maxLag = rate / 70;
  double peak = 0;
  for (float v : s) peak = std::max(peak, double(std::fabs(v)));
  std::vector<double> pitches;
  size_t frames = 0;
  for (size_t at = 0; at + frame + size_t(maxLag) < s.size(); at += hop) {
    // Counted before the loudness test, so quiet frames lower voicedShare too.
    ++frames;
    double energy = 0;
    for (size_t i = 0; i < frame; ++i) energy += double(s[at + i]) * s[at + i];
    // Frames whose RMS is under 6 % of the sound's peak are passed over, as noise in near silence
    // would give random pitches.
    if (std::sqrt(energy / double(frame)) < peak * 0.06) continue;
    double best = 0;
    int bestLag = 0;
    for (int lag = minLag; lag <= maxLag; ++lag) {
      double c = 0, e2 = 0;
      for (size_t i = 0; i < frame; ++i) {
        c += double(s[at + i]) * s[at + i + size_t(lag)];
        e2 += double(s[at + i + size_t(lag)]) * s[at + i + size_t(lag)];
      }
      // Dividing by both energies makes r independent of loudness, near 1 for an exact repeat; the
      // tiny addend prevents division by zero in silence. The strict comparison below keeps the
      // shortest lag on a tie, hence the higher pitch.
      const double r = c / std::sqrt(energy * e2 + 1e-12);
      if (r > best) {
        best = r;
        bestLag = lag;
      }
    }
    if (best > 0.6 && bestLag > 0) pitches.push_back(double(rate) / bestLag);
  }
  voicedShare = frames ? double(pitches.size()) / double(frames) : 0;
  if (pitches.size() < 3) return 0;
  // Only the middle element has to be in place, so a full sort isn't needed. With an even count
  // this is the upper of the two middle values.
  std::nth_element(pitches.begin(), pitches.begin() + long(pitches.size() / 2), pitches.end());
  return pitches[pitches.size() / 2];
}

// One sound's picture, `width` pixels wide; the panel heights scale with `scale`.
Canvas Plot(const WavData& wav, int kWidth, double scale) {
  const std::vector<float>& s = wav.samples;
  const int rate = wav.rate;
  const size_t n = s.size();
  const int waveH = int(180 * scale), zoomH = int(120 * scale), specH = int(256 * scale), dbH = int(80 * scale),
            gap = 4;
  // The height depends on scale alone, 648 pixels at scale 1; PlotSounds relies on this when it
  // measures a sheet cell.
  Canvas c(kWidth, waveH + zoomH + specH + dbH + 3 * gap);
  c.Fill(0, 0, c.w, c.h, 60, 60, 60);

  // Whole waveform: minimum and maximum of each column, full scale at the panel's edges.
  c.Fill(0, 0, kWidth, waveH, 18, 20, 28);
  const int mid = waveH / 2;
  // Maps +1 to the panel's top row, -1 to its last row and 0 to the middle; louder values would
  // leave the panel.
  auto yOf = [&](double v, int top, int height) { return top + int(std::lround((0.5 - 0.5 * v) * (height - 1))); };
  for (int x = 0; x < kWidth; ++x) c.Set(x, mid, 70, 70, 80);
  for (int x = 0; x < kWidth; ++x) {
    // At least one sample per column, so a sound with fewer samples than the picture has columns
    // shows no gaps: with 500 samples on 1000 columns, column 3 takes sample 1.
    const size_t a = size_t(double(x) * double(n) / kWidth),
                 b = std::max(a + 1, size_t(double(x + 1) * double(n) / kWidth));
    double lo = 1, hi = -1;
    bool clipped = false;
    for (size_t i = a; i < std::min(b, n); ++i) {
      lo = std::min(lo, double(s[i]));
      hi = std::max(hi, double(s[i]));
      clipped |= std::fabs(s[i]) >= 0.999;
    }
    // Still inverted only when no sample was read, as with an empty sound.
    if (hi < lo) continue;
    c.VLine(x, yOf(hi, 0, waveH), yOf(lo, 0, waveH), clipped ? 255 : 90, clipped ? 40 : 200, clipped ? 40 : 255);
  }
  // Ticks every 100 ms, longer every second.
  for (size_t ms = 0; ms * size_t(rate) / 1000 < n; ms += 100) {
    // The loop ends at once for an empty sound, so n is never zero in this division.
    const int x = int(double(ms) * rate / 1000 * kWidth / double(n));
    c.VLine(x, waveH - (ms % 1000 == 0 ? 14 : 6), waveH - 1, 230, 230, 230);
  }

  // First and last 30 ms, one sample after another.
  const int zoomTop = waveH + gap;
  const int half = (kWidth - gap) / 2;
  // A sound shorter than 30 ms fills both panels with the same samples; below 60 ms the two
  // overlap.
  const size_t span = std::min(n, size_t(rate) * 30 / 1000);
  for (int part = 0; part < 2; ++part) {
    const int left = part == 0 ? 0 : half + gap;
    c.Fill(left, zoomTop, half, zoomH, 18, 20, 28);
    for (int x = 0; x < half; ++x) c.Set(left + x, zoomTop + zoomH / 2, 70, 70, 80);
    const size_t first = part == 0 ? 0 : n - span;
    int prevY = -1;
    for (int x = 0; x < half; ++x) {
      const size_t i = first + size_t(double(x) * double(span) / half);
      if (i >= n) break;
      const int y = yOf(s[i], zoomTop, zoomH);
      // Joining each point to the previous height draws a connected line; -1 marks the first
      // column, which has nothing to join.
      c.VLine(left + x, prevY < 0 ? y : prevY, y, 120, 255, 140);
      prevY = y;
    }
  }

  // Spectrogram: 512-point Hann windows, 0 .. rate/2 from bottom to top, 80 dB of range.
  const int specTop = zoomTop + zoomH + gap;
  const size_t fftN = 512;
  // Only the lower half of the bins is kept, because the spectrum of real input mirrors itself in
  // the upper half. Painting waits until all columns are done, since the colours are relative to
  // the loudest bin of the whole sound.
  std::vector<std::vector<double>> cols(kWidth, std::vector<double>(fftN / 2, -200.0));
  double top = -200;
  for (int x = 0; x < kWidth; ++x) {
    const double centre = (x + 0.5) * double(n) / kWidth;
    std::vector<std::complex<double>> a(fftN);
    for (size_t i = 0; i < fftN; ++i) {
      // Signed, because windows near the start reach before sample 0; places outside the sound
      // count as silence.
      const long at = long(centre) - long(fftN / 2) + long(i);
      const double v = at >= 0 && size_t(at) < n ? s[size_t(at)] : 0.0;
      a[i] = v * (0.5 - 0.5 * std::cos(2 * kPi * double(i) / double(fftN)));
    }
    Fft(a);
    for (size_t k = 0; k < fftN / 2; ++k) {
      cols[size_t(x)][k] = 20 * std::log10(std::abs(a[k]) + 1e-9);
      top = std::max(top, cols[size_t(x)][k]);
    }
  }
  for (int x = 0; x < kWidth; ++x)
    for (int y = 0; y < specH; ++y) {
      const size_t k = size_t(double(specH - 1 - y) * double(fftN / 2) / specH);
      int r, g, b;
      // The loudest bin maps to 1, and anything 80 dB or more below it to black, so colours can't
      // be compared between sounds.
      HeatColour((cols[size_t(x)][k] - (top - 80)) / 80, r, g, b);
      c.Set(x, specTop + y, r, g, b);
    }

  // Loudness: RMS of 10 ms windows, 0 dB at the top, -60 dB at the bottom, lines every 20 dB.
  const int dbTop = specTop + specH + gap;
  c.Fill(0, dbTop, kWidth, dbH, 18, 20, 28);
  for (int d = 1; d < 3; ++d)
    for (int x = 0; x < kWidth; ++x) c.Set(x, dbTop + d * dbH / 3, 70, 70, 80);
  for (int x = 0; x < kWidth; ++x) {
    const size_t centre = size_t((x + 0.5) * double(n) / kWidth);
    const size_t w = size_t(rate) / 200;
    double e = 0;
    size_t count = 0;
    // The test before the subtraction keeps the unsigned index from wrapping near the start.
    // Dividing by count, not by the nominal window, keeps shortened windows at the ends from
    // reading too quiet.
    for (size_t i = centre > w ? centre - w : 0; i < std::min(n, centre + w); ++i, ++count) e += double(s[i]) * s[i];
    // The factor is 10, not 20, because e is a sum of squares. The addend holds digital silence at
    // -120 dB, which the clamp below puts on the bottom row.
    const double db = count ? 10 * std::log10(e / double(count) + 1e-12) : -120;
    const int y = dbTop + int(std::clamp(-db / 60.0, 0.0, 1.0) * (dbH - 1));
    c.VLine(x, y, dbTop + dbH - 1, 230, 200, 90);
  }
  return c;
}

void PlotSounds(const std::string& gameDir, const std::string& outDir) {
  namespace fs = std::filesystem;
  const fs::path wavRoot = fs::path(gameDir) / "Wav";
  if (!fs::is_directory(wavRoot)) Fail("no Wav folder in " + gameDir + " (build the sounds first)");
  MakeDirs(outDir);
  std::vector<fs::path> files;
  for (const auto& e : fs::recursive_directory_iterator(wavRoot))
    if (e.is_regular_file() && e.path().extension() == ".wav") files.push_back(e.path());
  // Directory iteration has no fixed order; sorting keeps the sheet and the summary the same from
  // run to run.
  std::sort(files.begin(), files.end());
  // All sounds on one sheet as well, three to a row, each with a white frame.
  const int cellW = 330, cols = 3;
  // Plots a short silent sound just to learn the height of a small picture; width and scale must
  // match the call that draws the cells.
  const int cellH = Plot(WavData{22050, 1, 16, std::vector<float>(100)}, cellW, 0.3).h + 6;
  // The row count rounds up: 7 files give (7 + 2) / 3 = 3 rows.
  Canvas sheet(cols * cellW + 6, int((files.size() + cols - 1) / cols) * cellH + 6);
  size_t index = 0;
  std::string summary = "file                          ms   peak  first  last  step-in step-out  pitch-Hz voiced\n";
  for (const fs::path& p : files) {
    WavData wav;
    std::string error;
    if (!ReadWavFile(p.string(), wav, error)) Fail(p.string() + ": " + error);
    std::string name = fs::relative(p, gameDir).generic_string();
    std::string flat = name;
    // The subfolder stays in the name, so equal file names in different folders get separate
    // pictures in the one output folder.
    std::replace(flat.begin(), flat.end(), '/', '_');
    const std::string png = (fs::path(outDir) / fs::path(flat).replace_extension(".png")).string();
    if (const Canvas c = Plot(wav, 1000, 1.0); !WritePngRgb(png, c.w, c.h, c.rgb)) Fail("cannot write " + png);
    const Canvas small = Plot(wav, cellW - 6, 0.3);
    const int ox = int(index % cols) * cellW + 6, oy = int(index / cols) * cellH + 6;
    // Painted first and two pixels larger on each side; the copy below covers all but the frame.
    sheet.Fill(ox - 2, oy - 2, small.w + 4, small.h + 4, 230, 230, 230);
    for (int y = 0; y < small.h; ++y)
      for (int x = 0; x < small.w; ++x) {
        const uint8_t* px = &small.rgb[(size_t(y) * small.w + x) * 3];
        sheet.Set(ox + x, oy + y, px[0], px[1], px[2]);
      }
    ++index;
    const std::vector<float>& s = wav.samples;
    double peak = 0;
    for (float v : s) peak = std::max(peak, double(std::fabs(v)));
    // Steps are searched within 2 ms of each end, 44 samples at 22050 Hz. The bound by the sound's
    // length keeps both indices valid in short sounds.
    const size_t edge = std::min(s.size(), size_t(wav.rate) / 500);
    double stepIn = 0, stepOut = 0;
    for (size_t i = 1; i < edge; ++i) {
      stepIn = std::max(stepIn, double(std::fabs(s[i] - s[i - 1])));
      stepOut = std::max(stepOut, double(std::fabs(s[s.size() - i] - s[s.size() - i - 1])));
    }
    double voiced = 0;
    const double pitch = MedianPitch(s, wav.rate, voiced);
    char line[256];
    // End samples are printed on the 16-bit scale, so 0.5 shows as 16384; an empty sound prints 0.
    std::snprintf(line, sizeof line, "%-28s %5d  %.3f %6d %5d  %.4f  %.4f   %6.1f  %.2f\n", name.c_str(),
                  int(double(s.size()) * 1000 / wav.rate), peak, s.empty() ? 0 : int(s.front() * 32768),
                  s.empty() ? 0 : int(s.back() * 32768), stepIn, stepOut, pitch, voiced);
    summary += line;
  }
  const std::string sheetPath = (fs::path(outDir) / "all.png").string();
  if (!WritePngRgb(sheetPath, sheet.w, sheet.h, sheet.rgb)) Fail("cannot write " + sheetPath);
  WriteFile((fs::path(outDir) / "summary.txt").string(), summary.data(), summary.size());
  std::fputs(summary.c_str(), stdout);
}

const GroupRegistrar kPlotGroup("sounds-plot", PlotSounds);

}  // namespace

}  // namespace mk::snd
