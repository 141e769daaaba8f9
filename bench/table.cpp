// `make bench`: each measure of the game's hot paths beside a reference measured in the same
// run that does the same work, printed as one table (minimum and median of several runs; the
// ratio is reference median over ours). A reference is either another way of doing the same
// work (a library, the plain code), the physical bound of the work (the bytes it must write,
// copied), or, named an ablation, the game itself with one of its shortcuts taken out.
// Timings are never checked here, only shown.
//
//   olv2_bench [--runs N] [--cpu-seconds S] [--only NAME]
//   (S = 0 leaves out the windowed CPU rows; NAME: blit, decoder, conversion, startup, play,
//   persons, slack, music, sound, memory or cpu runs that one alone)
#include <SDL.h>
#include <SDL_mixer.h>
#include <fcntl.h>
#include <png.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "audio/sound.h"
#include "base/app.h"
#include "base/regular_file.h"
#include "game/field.h"
#include "game/person.h"
#include "game/person_index.h"
#include "game/rules.h"
#include "game/stage.h"
#include "game/stage_slack.h"
#include "graphics/catalogue.h"
#include "graphics/display.h"
#include "graphics/surface.h"
#include "platform/backend.h"
#include "platform/frame_convert.h"
#include "platform/headless/headless.h"
#include "platform/platform.h"
#include "platform/sdl2/audio.h"
#include "platform/sdl2/effect_mix.h"
#include "platform/video.h"
#include "platform/vk.h"
#include "rzp2.h"
#include "shell/startup.h"
#include "shell/winmain.h"

extern char** environ;

namespace {

int g_runs = 7;

// The empty assembly claims to read the value and to touch memory, so the optimiser can neither
// drop the measured work as unused nor leave its stores pending past this point.
template <class T>
inline void Keep(T const& value) {
  asm volatile("" : : "r,m"(value) : "memory");
}

// Seconds on the monotonic clock, which setting the system time does not move; only differences
// between two calls mean anything.
double Now() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

// `valid` stays false when there were no samples, and PrintTable then shows a dash instead of a
// misleading zero.
struct Stats {
  double min = 0, median = 0;
  bool valid = false;
};

// Takes the samples by value because it sorts them. An even count averages the middle two: {4, 1,
// 3, 2} gives min 1 and median 2.5.
Stats Summarise(std::vector<double> v) {
  Stats s;
  if (v.empty()) return s;
  std::sort(v.begin(), v.end());
  s.min = v.front();
  s.median = v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
  s.valid = true;
  return s;
}

// Runs `once` (which does `perRun` operations) g_runs times after one warm-up; each sample
// is the time of one operation in `unit` (1e6: microseconds).
Stats Time(const std::function<void()>& once, double perRun, double unit) {
  once();
  std::vector<double> samples;
  for (int r = 0; r < g_runs; ++r) {
    const double t0 = Now();
    once();
    // With 4000 operations in 0.002 s and unit 1e9 the sample is 500 ns.
    samples.push_back((Now() - t0) / perRun * unit);
  }
  return Summarise(samples);
}

// One line of the final table. A row without a reference leaves that Stats invalid, which also
// suppresses the ratio.
struct Row {
  std::string measure, unit;
  Stats ours, reference;
  std::string referenceName;
};
// Filled by the Bench functions in the order they run and read by PrintTable at the end, so
// nothing is printed in the middle of a measurement.
std::vector<Row> g_rows;

void StartPlatform(bool headless) {
  char arg0[] = "olv2", arg1[] = "--headless";
  char* argv[] = {arg0, arg1, nullptr};
  // An argument count of 1 hides "--headless" from the platform, so one array serves both modes. A
  // failed start aborts the whole run, since no later step could be measured.
  if (!PlatformStartWith(headless ? 2 : 1, argv, nullptr, SdlBackend(), HeadlessBackend())) std::abort();
  if (chdir(OLV2_GAME_DIR) != 0) std::abort();
}

// Takes down what StartPlatform and CreateMainWindow set up, so that benchmarks can follow each
// other in one process. The messages still queued are read and dropped before the platform stops,
// and App goes back to its initial values so no scene or timer state reaches the next benchmark.
void EndGame() {
  DestroyMainWindow();
  PlatformMessage m;
  while (PlatformGetMessage(&m)) {
  }
  PlatformStop();
  App = AppRecord{};
}

// One frame as the message loop runs it: messages first, then the frame, 20 ms later.
void RunFrame() {
  PlatformMessage m;
  while (PlatformGetMessage(&m))
    if (m.type != PM_QUIT) WindowProc(m);
  HeadlessAdvanceClock(20);
  FrameTick();
}

// ---- Blit ----------------------------------------------------------------------------------

void BenchBlit() {
  StartPlatform(true);
  CreateMainWindow();
  InitDisplay(640, 480);
  // A keyed sheet of the real persons' tiles, 32x32 cells copied all over the field.
  Surface sheet("Bmp\\Tiles.rzp", 1, false), field(640, 480, false);
  sheet.SetColorKey(0);
  const int cellsX = std::max(1, sheet.Width() / 32), cellsY = std::max(1, sheet.Height() / 32);
  constexpr int kBlits = 4000;
  const Stats ours = Time(
      [&] {
        for (int i = 0; i < kBlits; ++i) {
          const int cx = i % cellsX, cy = (i / cellsX) % cellsY;
          sheet.DrawPart((i * 37) % 608, (i * 53) % 448, DDRect{cx * 32, cy * 32, cx * 32 + 32, cy * 32 + 32},
                         field.Handle(), true);
        }
        Keep(field.Handle()->pixels[0]);
      },
      kBlits, 1e9);

  // The same pixels as SDL surfaces sharing one palette, blitted with SDL's colour key.
  SDL_Surface* src = SDL_CreateRGBSurfaceWithFormat(0, sheet.Width(), sheet.Height(), 8, SDL_PIXELFORMAT_INDEX8);
  SDL_Surface* dst = SDL_CreateRGBSurfaceWithFormat(0, 640, 480, 8, SDL_PIXELFORMAT_INDEX8);
  SDL_SetSurfacePalette(dst, src->format->palette);
  const VidSurface* vs = sheet.Handle();
  for (int y = 0; y < sheet.Height(); ++y)
    std::memcpy(static_cast<uint8_t*>(src->pixels) + y * src->pitch, &vs->pixels[size_t(y) * size_t(vs->pitch)],
                size_t(sheet.Width()));
  SDL_SetColorKey(src, SDL_TRUE, 0);
  const Stats sdl = Time(
      [&] {
        for (int i = 0; i < kBlits; ++i) {
          const int cx = i % cellsX, cy = (i / cellsX) % cellsY;
          SDL_Rect from{cx * 32, cy * 32, 32, 32}, to{(i * 37) % 608, (i * 53) % 448, 32, 32};
          SDL_BlitSurface(src, &from, dst, &to);
        }
        Keep(static_cast<uint8_t*>(dst->pixels)[0]);
      },
      kBlits, 1e9);
  SDL_FreeSurface(src);
  SDL_FreeSurface(dst);
  g_rows.push_back({"keyed 32x32 8-bit blit", "ns", ours, sdl, "SDL_BlitSurface, colour key"});
  EndGame();
}

// ---- Decoder -------------------------------------------------------------------------------

struct Picture {
  std::string container;
  int index, width, height;
};

// Lists the pictures in a fixed order, container by container; BenchDecoder uses the position in
// this list as the PNG's file name. Entries without a positive width and height are left out, and
// a container that reports no images adds nothing.
std::vector<Picture> RealPictures() {
  std::vector<Picture> list;
  for (const char* c : {"Bmp/Pal.rzp", "Bmp/Tiles.rzp", "Bmp/Wnd.rzp", "Bmp/Misc.rzp", "Bmp/Face.rzp", "Bmp/Font.rzp",
                        "Bmp/Opening.mov"}) {
    const std::string path = std::string(OLV2_GAME_DIR) + "/" + c;
    const int n = GetRZPInfo(path.c_str(), 0, RZP_INFO_IMAGECOUNT);
    for (int i = 0; i < n; ++i) {
      const int w = GetRZPInfo(path.c_str(), i, RZP_INFO_WIDTH), h = GetRZPInfo(path.c_str(), i, RZP_INFO_HEIGHT);
      if (w > 0 && h > 0) list.push_back({path, i, w, h});
    }
  }
  return list;
}

bool WritePng(const std::string& path, const uint8_t* pixels, int w, int h, size_t stride) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // libpng reports errors by jumping back to this point, so both the writer and the file are
  // released here. The same pattern guards ReadPng.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    return false;
  }
  png_init_io(png, f);
  png_set_IHDR(png, info, png_uint_32(w), png_uint_32(h), 8, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  // The samples are palette indices and the PNG type demands a palette, so any colours will do;
  // the timing only concerns the indices. The third component wraps at 256: entry 100 gets 700 mod
  // 256 = 188.
  png_color palette[256];
  for (int i = 0; i < 256; ++i) palette[i] = png_color{png_byte(i), png_byte(255 - i), png_byte(i * 7)};
  png_set_PLTE(png, info, palette, 256);
  png_write_info(png, info);
  // libpng takes exactly `w` bytes of each row; stepping by `stride` passes over the padding at
  // its end.
  for (int y = 0; y < h; ++y) png_write_row(png, pixels + size_t(y) * stride);
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  std::fclose(f);
  return true;
}

// Reads back what WritePng made: one byte per pixel, no transformation asked for. The height comes
// from the file, so `out` must hold that many rows of `stride` bytes.
bool ReadPng(const std::string& path, uint8_t* out, size_t stride) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(f);
    return false;
  }
  png_init_io(png, f);
  png_read_info(png, info);
  const png_uint_32 h = png_get_image_height(png, info);
  for (png_uint_32 y = 0; y < h; ++y) png_read_row(png, out + size_t(y) * stride, nullptr);
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  std::fclose(f);
  return true;
}

void BenchDecoder() {
  const std::vector<Picture> pictures = RealPictures();
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("olv2-bench-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  std::vector<std::vector<uint8_t>> buffers;
  double megapixels = 0;
  for (size_t i = 0; i < pictures.size(); ++i) {
    const Picture& p = pictures[i];
    const size_t stride = (size_t(p.width) + 3) & ~size_t(3);
    buffers.emplace_back(stride * size_t(p.height));
    ExpandToMemory(p.container.c_str(), p.index, buffers.back().data());
    WritePng((dir / (std::to_string(i) + ".png")).string(), buffers.back().data(), p.width, p.height, stride);
    megapixels += double(p.width) * double(p.height) / 1e6;
  }
  const Stats ours = Time(
      [&] {
        for (size_t i = 0; i < pictures.size(); ++i)
          ExpandToMemory(pictures[i].container.c_str(), pictures[i].index, buffers[i].data());
      },
      megapixels, 1e3);
  const Stats png = Time(
      [&] {
        for (size_t i = 0; i < pictures.size(); ++i)
          ReadPng((dir / (std::to_string(i) + ".png")).string(), buffers[i].data(),
                  (size_t(pictures[i].width) + 3) & ~size_t(3));
      },
      megapixels, 1e3);
  std::filesystem::remove_all(dir);
  // The physical bound: the decoded bytes copied from one buffer into another.
  std::vector<std::vector<uint8_t>> copies;
  for (const std::vector<uint8_t>& b : buffers) copies.emplace_back(b.size());
  const Stats bound = Time(
      [&] {
        for (size_t i = 0; i < buffers.size(); ++i) std::memcpy(copies[i].data(), buffers[i].data(), buffers[i].size());
        Keep(copies.back()[0]);
      },
      megapixels, 1e3);
  char what[96];
  std::snprintf(what, sizeof what, "ExpandToMemory, real containers (%zu pictures, %.1f Mpx)", pictures.size(),
                megapixels);
  g_rows.push_back({what, "ms/Mpx", ours, png, "libpng, the same pictures"});
  g_rows.push_back({"ExpandToMemory against the physical bound", "ms/Mpx", ours, bound, "memcpy of the decoded bytes"});
}

// ---- Frame conversion ----------------------------------------------------------------------

void BenchConversion() {
  std::mt19937 rng(1);
  std::vector<uint8_t> frame(640 * 480);
  for (size_t i = 0; i < frame.size(); ++i) frame[i] = uint8_t((i / 7 + rng() % 3) & 0xFF);
  uint8_t palette[1024];
  for (int i = 0; i < 1024; ++i) palette[i] = uint8_t(i * 13);
  SDL_Surface* indexed = SDL_CreateRGBSurfaceWithFormatFrom(frame.data(), 640, 480, 8, 640, SDL_PIXELFORMAT_INDEX8);
  SDL_Color colours[256];
  uint32_t lut[256];
  for (int i = 0; i < 256; ++i) {
    colours[i] = SDL_Color{palette[i * 4], palette[i * 4 + 1], palette[i * 4 + 2], 255};
    lut[i] = 0xFF000000u | uint32_t(colours[i].r) << 16 | uint32_t(colours[i].g) << 8 | colours[i].b;
  }
  SDL_SetPaletteColors(indexed->format->palette, colours, 0, 256);
  std::vector<uint32_t> out(1280 * 960);
  const FrameSpan all{0, 0, 640, 480};
  constexpr int kFrames = 50;
  const Stats ours1 = Time(
      [&] {
        for (int i = 0; i < kFrames; ++i) {
          // The palette table is made per frame, as after a palette change.
          for (int c = 0; c < 256; ++c) lut[c] = 0xFF000000u | uint32_t(palette[c * 4]) << 16 | palette[c * 4 + 2];
          ConvertScaled(frame.data(), 640, lut, all, 1, reinterpret_cast<uint8_t*>(out.data()), 640 * 4);
        }
        Keep(out[0]);
      },
      kFrames, 1e6);
  const Stats sdl1 = Time(
      [&] {
        for (int i = 0; i < kFrames; ++i) {
          SDL_Surface* s = SDL_ConvertSurfaceFormat(indexed, SDL_PIXELFORMAT_ARGB8888, 0);
          Keep(static_cast<uint32_t*>(s->pixels)[0]);
          SDL_FreeSurface(s);
        }
      },
      kFrames, 1e6);
  g_rows.push_back({"frame 8-bit to 32-bit, 640x480", "us", ours1, sdl1, "SDL_ConvertSurface"});

  const Stats ours2 = Time(
      [&] {
        for (int i = 0; i < kFrames; ++i)
          ConvertScaled(frame.data(), 640, lut, all, 2, reinterpret_cast<uint8_t*>(out.data()), 1280 * 4);
        Keep(out[0]);
      },
      kFrames, 1e6);
  // Against the plain one-pass conversion (each pixel looked up once and stored twice on two
  // rows), whole frames (every frame of a fade) and the few small spans of a frame in which
  // the child walks.
  const Stats plain2 = Time(
      [&] {
        for (int i = 0; i < kFrames; ++i)
          ConvertScaledPlain(frame.data(), 640, lut, all, 2, reinterpret_cast<uint8_t*>(out.data()), 1280 * 4);
        Keep(out[0]);
      },
      kFrames, 1e6);
  g_rows.push_back({"frame to a 2x window, 1280x960 (fade)", "us", ours2, plain2, "one pass, one pixel at a time"});
#if defined(__SSE2__)
  // The same with the window's lines out of this core's cache before each frame, as in the
  // game, where the display server reads them from another core after every frame (the
  // flush is not timed).
  auto coldFrames = [&](decltype(&ConvertScaled) convert) {
    std::vector<double> samples;
    for (int r = 0; r < g_runs; ++r) {
      double total = 0;
      for (int i = 0; i < kFrames / 2; ++i) {
        for (size_t k = 0; k < out.size(); k += 16) _mm_clflush(&out[k]);
        _mm_mfence();
        const double t0 = Now();
        convert(frame.data(), 640, lut, all, 2, reinterpret_cast<uint8_t*>(out.data()), 1280 * 4);
        total += Now() - t0;
      }
      samples.push_back(total / (kFrames / 2) * 1e6);
    }
    Keep(out[0]);
    return Summarise(samples);
  };
  const Stats oursCold = coldFrames(ConvertScaled), plainCold = coldFrames(ConvertScaledPlain);
  g_rows.push_back({"frame to a 2x window, lines not cached (fade)", "us", oursCold, plainCold, "one pixel at a time"});
#endif
  const FrameSpan small[3] = {{200, 100, 232, 140}, {433, 300, 467, 333}, {5, 470, 77, 480}};
  auto smallSpans = [&](decltype(&ConvertScaled) convert) {
    return Time(
        [&] {
          for (int i = 0; i < kFrames * 10; ++i)
            for (const FrameSpan& sp : small)
              convert(frame.data(), 640, lut, sp, 2, reinterpret_cast<uint8_t*>(out.data()), 1280 * 4);
          Keep(out[0]);
        },
        kFrames * 10, 1e6);
  };
  const Stats oursSmall = smallSpans(ConvertScaled), plainSmall = smallSpans(ConvertScaledPlain);
  g_rows.push_back({"3 small spans to a 2x window (walking)", "us", oursSmall, plainSmall, "one pixel at a time"});
  SDL_FreeSurface(indexed);
}

// ---- Start-up ----------------------------------------------------------------------------

// Starts `args` in the game folder with its standard output on a pipe (its errors go nowhere);
// -1 when it cannot be started.
pid_t Spawn(const std::vector<std::string>& args, int* out) {
  int fds[2];
  if (pipe(fds) != 0) return -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  posix_spawn_file_actions_addclose(&actions, fds[1]);
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = -1;
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  close(fds[1]);
  if (pid < 0) close(fds[0]);
  *out = pid < 0 ? -1 : fds[0];
  return pid;
}

// Milliseconds from starting the process to the first line of its output that begins with
// `mark`; the process is then ended (SIGTERM) and waited for. Negative when the line does not
// come within 10 s.
double MsToLine(const std::vector<std::string>& args, const std::string& mark) {
  int fd = -1;
  const double t0 = Now();
  const pid_t pid = Spawn(args, &fd);
  if (pid < 0) return -1;
  std::string text;
  double t = -1;
  char buffer[4096];
  while (Now() - t0 < 10) {
    const ssize_t got = read(fd, buffer, sizeof buffer);
    if (got <= 0) break;
    text.append(buffer, size_t(got));
    if (text.compare(0, mark.size(), mark) == 0 || text.find("\n" + mark) != std::string::npos) {
      t = (Now() - t0) * 1e3;
      break;
    }
  }
  kill(pid, SIGTERM);
  close(fd);
  int status = 0;
  waitpid(pid, &status, 0);
  return t;
}

// A private Xvfb display for the windowed rows (DISPLAY is set to it while it runs).
struct PrivateDisplay {
  pid_t pid = -1;
  std::string oldDisplay;
  bool hadDisplay = false;
  bool Start() {
    int fds[2];
    if (pipe(fds) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The read end first: it may be the very number the write end is given.
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 3);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    char a0[] = "Xvfb", a1[] = "-displayfd", a2[] = "3", a3[] = "-screen", a4[] = "0", a5[] = "1280x1024x24",
         a6[] = "-nolisten", a7[] = "tcp";
    char* argv[] = {a0, a1, a2, a3, a4, a5, a6, a7, nullptr};
    if (posix_spawnp(&pid, "Xvfb", &actions, nullptr, argv, environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    std::string number;
    char c = 0;
    while (pid > 0 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    if (pid < 0 || number.empty()) return false;
    if (const char* d = std::getenv("DISPLAY")) hadDisplay = true, oldDisplay = d;
    setenv("DISPLAY", (":" + number).c_str(), 1);
    return true;
  }
  ~PrivateDisplay() {
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    if (hadDisplay) setenv("DISPLAY", oldDisplay.c_str(), 1);
    else unsetenv("DISPLAY");
  }
};

// The whole process, from its start to its first frame: the game's trace line of frame 1
// (written as the frame begins, before it is drawn and shown), beside the bare SDL program's
// "shown" (after its one frame was handed to the display) or, headless, its "main".
void BenchStartup() {
  const std::string game = std::string(OLV2_GAME_DIR) + "/olv2", bare = OLV2_BARE_WINDOW;
  if (!std::getenv("SDL_AUDIODRIVER")) setenv("SDL_AUDIODRIVER", "dummy", 1);
  auto measure = [&](const std::vector<std::string>& args, const std::string& mark) {
    MsToLine(args, mark);  // warm-up: the files in the page cache
    std::vector<double> v;
    for (int r = 0; r < g_runs; ++r)
      if (const double t = MsToLine(args, mark); t >= 0) v.push_back(t);
    return Summarise(v);
  };
  g_rows.push_back({"start-up to the first frame, headless (process)", "ms",
                    measure({game, "--headless", "--trace", "--frames", "1"}, "frame 1 "),
                    measure({bare, "--main"}, "main"), "bare SDL program, start to main"});
  PrivateDisplay display;
  if (!display.Start()) {
    std::fprintf(stderr, "startup: no Xvfb; the windowed row is left out\n");
    return;
  }
  g_rows.push_back({"start-up to the first frame, windowed (process, Xvfb)", "ms",
                    measure({game, "--trace"}, "frame 1 "), measure({bare}, "shown"),
                    "bare SDL program, window and one frame"});
}

// ---- Play ----------------------------------------------------------------------------------

void BenchPlayFrame() {
  StartPlatform(true);
  CreateMainWindow();
  InitDisplay(640, 480);
  InitSound();
  StartupLoad();
  EnterTestPlay("Maps\\Hard\\Stage14.tmq");
  // Through the setup screen into play, then a few seconds for the town to fill.
  for (int i = 0; i < 2000 && App.scene != ScenePlay; ++i) {
    if (i % 10 == 0) HeadlessPressKey(vk::Return);
    RunFrame();
  }
  for (int i = 0; i < 250; ++i) RunFrame();
  // Ours with the field's shortcuts and the headless frame kept by reference; the reference
  // draws the same way with every copy made (the field's general copies, each frame copied
  // as it is presented). Runs of the two alternate over the same stretch of play.
  constexpr int kFrames = 100;
  const auto run = [](bool shortcuts) {
    FieldFastPaths = shortcuts;
    HeadlessCopyAtPresent(!shortcuts);
    const double t0 = Now();
    for (int i = 0; i < kFrames; ++i) RunFrame();
    return (Now() - t0) / kFrames * 1e6;
  };
  Stats s, ref;
  if (App.scene == ScenePlay) {
    run(true);
    run(false);
    std::vector<double> ours, general;
    for (int r = 0; r < g_runs; ++r) {
      ours.push_back(run(true));
      general.push_back(run(false));
    }
    s = Summarise(ours);
    ref = Summarise(general);
  }
  FieldFastPaths = true;
  HeadlessCopyAtPresent(false);
  g_rows.push_back({"busy play frame, headless (Hard 14)", "us", s, ref, "ablation: every copy made"});
  // The physical bound of a frame: each of its pixels written once (the redraw) and the
  // frame copied once (the present).
  std::vector<uint8_t> canvas(640 * 480), shown(640 * 480);
  uint8_t value = 0;
  const Stats bound = Time(
      [&] {
        for (int i = 0; i < kFrames; ++i) {
          std::memset(canvas.data(), ++value, canvas.size());
          std::memcpy(shown.data(), canvas.data(), canvas.size());
          Keep(shown[i]);
        }
      },
      kFrames, 1e6);
  g_rows.push_back({"busy play frame, headless (Hard 14)", "us", s, bound, "bound: 640x480 written and copied"});
  EndGame();
}

// ---- Persons -------------------------------------------------------------------------------

// A field's frame (rules of every person, drawing) in a town of n persons: the map of Hard 14
// with its persons replaced by n on random open cells (a child, a father, a tenth abductors,
// out from the start, the rest trucks). Ours with the person index, the reference the scan of
// every person for every truck (an ablation).
void BenchPersons() {
  StartPlatform(true);
  CreateMainWindow();
  InitDisplay(640, 480);
  InitSound();
  StartupLoad();
  App.scene = ScenePlay;
  for (const int n : {100, 1000, 4000}) {
    LoadStage("Maps\\Hard\\Stage14.tmq");
    for (int32_t i = 0; i < Stage.personCount; ++i) delete Stage.persons[i];
    delete[] Stage.persons;
    Stage.persons = new Person*[size_t(n)];
    Stage.personCount = int16_t(n);
    std::mt19937 rng{uint32_t(n)};
    for (int i = 0; i < n; ++i) {
      int x = 0, y = 0;
      do {
        x = int(rng() % uint32_t(MapWidth()));
        y = int(rng() % uint32_t(MapHeight()));
      } while (CellAttr(x, y) != kAttrOpen);
      const uint8_t kind = i == 0 ? PersonChild : i == 1 ? PersonFather : i % 10 == 0 ? PersonAbductor : PersonTruck;
      Stage.persons[i] = new Person;
      Stage.persons[i]->Init(int16_t(i), kind, kind, x, y, uint8_t(rng() % 4));
    }
    Stage.playerIndex = 1;
    Stage.childIndex = 0;
    Stage.abductorTime = Stage.timeLimit;
    CenterViewOnPlayer();
    constexpr int kFrames = 20;
    const auto run = [&](bool index) {
      PersonIndexOn = index;
      const double t0 = Now();
      for (int f = 0; f < kFrames; ++f) {
        DrawField(true);
        HeadlessAdvanceClock(20);
      }
      return (Now() - t0) / kFrames * 1e3;
    };
    run(true);
    std::vector<double> ours, scan;
    for (int r = 0; r < g_runs; ++r) {
      ours.push_back(run(true));
      scan.push_back(run(false));
    }
    PersonIndexOn = true;
    char what[80];
    std::snprintf(what, sizeof what, "field frame, %d persons (budget 20 ms)", n);
    g_rows.push_back({what, "ms", Summarise(ours), Summarise(scan), "ablation: trucks scan everyone"});
  }
  FreeStage();
  EndGame();
}

// ---- Slack ---------------------------------------------------------------------------------

// The editor's slack measure of Easy 10 with its solution, delays 0 to 40 (it loses at 30):
// ours replays the route in process (game/stage_slack.h); the reference is the same figure
// from the scripted runs, one headless game a delay (tests/stages/slack.cmake). The worst
// editor frame of the measure (600 replayed frames) is shown as well.
void BenchSlack() {
  StartPlatform(true);
  CreateMainWindow();
  InitDisplay(640, 480);
  InitSound();
  StartupLoad();
  std::vector<uint8_t> bytes;
  StageData stage;
  const std::string solution = std::string(OLV2_BENCH_DIR) + "/../assets/stages/Easy/Stage10.solution";
  slack::Route route;
  if (!ReadStageFile("Maps\\Easy\\Stage10.tmq", &bytes) || !ParseStage(bytes.data(), bytes.size(), &stage, nullptr) ||
      !ReadRegularFile(solution.c_str(), 1 << 20, &bytes) ||
      !slack::ParseRoute(std::string(bytes.begin(), bytes.end()), &route, nullptr)) {
    EndGame();
    return;
  }
  std::vector<double> ours, worst, scripted;
  for (int r = 0; r < g_runs; ++r) {
    slack::Measure m;
    m.Begin(stage, route, 40, 1);
    double longest = 0;
    const double t0 = Now();
    for (bool done = false; !done;) {
      const double s0 = Now();
      done = m.Step(600);
      longest = std::max(longest, Now() - s0);
    }
    ours.push_back((Now() - t0) * 1e3);
    worst.push_back(longest * 1e3);
    const std::string command = "cmake -DOLV2=./olv2 -DSTAGE=Maps/Easy/Stage10.tmq -DSCRIPT=" + solution +
                                " -DMEASURE=40 -DWORK=/tmp -P " + OLV2_BENCH_DIR +
                                "/../tests/stages/slack.cmake >/dev/null 2>&1";
    const double c0 = Now();
    if (std::system(command.c_str()) != 0) break;
    scripted.push_back((Now() - c0) * 1e3);
  }
  if (!scripted.empty()) {
    g_rows.push_back(
        {"slack of Easy 10, delays 0-40", "ms", Summarise(ours), Summarise(scripted), "scripted runs (slack.cmake)"});
    g_rows.push_back({"slack: worst editor frame (600 frames)", "ms", Summarise(worst), Summarise(ours),
                      "the whole measure at once"});
  }
  EndGame();
}

// ---- Music ---------------------------------------------------------------------------------

void BenchMusic() {
  if (!std::getenv("SDL_AUDIODRIVER")) setenv("SDL_AUDIODRIVER", "dummy", 1);
  StartPlatform(false);
  if (!PlatformSoundInit()) {
    PlatformStop();
    return;
  }
  // The game's switch: the track's MIDI length read, its rendered file opened by the decoder
  // and started. The reference does the decoder's part alone on the same files. The music
  // finds its tracks under the data folder, the current directory.
  const std::string dir = OLV2_GAME_DIR;
  const std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(dir);
  const char* const names[2] = {"Main", "opening"};
  const std::string rendered[2] = {dir + "/Music/Main.ogg", dir + "/Music/opening.ogg"};
  int i = 0;
  constexpr int kSwitches = 20;
  const Stats ours = Time(
      [&] {
        for (int k = 0; k < kSwitches; ++k) {
          PlatformMusicStop();
          PlatformMusicPlay(names[i ^= 1], true);
        }
      },
      kSwitches, 1e6);
  PlatformMusicStop();
  Mix_Music* playing = nullptr;
  const Stats mixer = Time(
      [&] {
        for (int k = 0; k < kSwitches; ++k) {
          Mix_HaltMusic();
          if (playing) Mix_FreeMusic(playing);
          playing = Mix_LoadMUS(rendered[i ^= 1].c_str());
          if (playing) Mix_PlayMusic(playing, -1);
        }
      },
      kSwitches, 1e6);
  Mix_HaltMusic();
  if (playing) Mix_FreeMusic(playing);
  g_rows.push_back({"music track switch", "us", ours, mixer, "SDL_mixer: load and play the same Ogg"});
  PlatformSoundShutdown();
  PlatformStop();
  std::filesystem::current_path(previous);
}

// ---- Sound effects mix ---------------------------------------------------------------------

// One 512-frame output buffer (the device's, 23 ms) with four effects sounding, mixed from the
// files' 16-bit mono samples (effect_mix.cpp), at the device's rate and with the rate
// converted for a 48 kHz device. The reference is the same buffer the way SDL_mixer mixed the
// effects before: each sound already converted to the device's format at load, added by
// SDL_MixAudioFormat at the same level.
void BenchEffectMix() {
  constexpr int kVoices = 4, kBuffer = 512, kBuffers = 40, kLength = 22050;
  std::mt19937 random(7);
  std::vector<EffectSamples> samples(kVoices);
  std::vector<std::vector<int16_t>> stereo22(kVoices), stereo48(kVoices);
  for (int v = 0; v < kVoices; ++v) {
    EffectSamples& s = samples[size_t(v)];
    s.frames = kLength;
    for (int i = 0; i < kLength; ++i) {
      const int16_t x = int16_t(int(random() % 40000) - 20000);
      s.bytes.push_back(uint8_t(x & 0xFF));
      s.bytes.push_back(uint8_t((x >> 8) & 0xFF));
      stereo22[size_t(v)].push_back(x);
      stereo22[size_t(v)].push_back(x);
    }
    for (int i = 0; i < kLength * 48000 / 22050; ++i) {
      const int16_t x = stereo22[size_t(v)][size_t(2 * (i * 22050 / 48000))];
      stereo48[size_t(v)].push_back(x);
      stereo48[size_t(v)].push_back(x);
    }
  }
  std::vector<int16_t> out(2 * kBuffer);
  for (const int rate : {22050, 48000}) {
    std::vector<EffectVoice> voices(kVoices);
    std::vector<EffectVoice*> list;
    for (int v = 0; v < kVoices; ++v) list.push_back(&voices[size_t(v)]);
    const Stats ours = Time(
        [&] {
          for (int v = 0; v < kVoices; ++v) {
            voices[size_t(v)] = EffectVoice{};
            voices[size_t(v)].samples = &samples[size_t(v)];
            voices[size_t(v)].playing = true;
            voices[size_t(v)].left = voices[size_t(v)].right = 100;
          }
          for (int b = 0; b < kBuffers; ++b) {
            std::fill(out.begin(), out.end(), int16_t(0));
            MixEffects(out.data(), kBuffer, 2, rate, list.data(), list.size());
            Keep(out[0]);
          }
        },
        kBuffers, 1e6);
    const auto& converted = rate == 22050 ? stereo22 : stereo48;
    const Stats sdl = Time(
        [&] {
          for (int b = 0; b < kBuffers; ++b) {
            std::fill(out.begin(), out.end(), int16_t(0));
            for (int v = 0; v < kVoices; ++v)
              SDL_MixAudioFormat(reinterpret_cast<Uint8*>(out.data()),
                                 reinterpret_cast<const Uint8*>(converted[size_t(v)].data() + 2 * kBuffer * b),
                                 AUDIO_S16SYS, Uint32(out.size() * 2), 100);
            Keep(out[0]);
          }
        },
        kBuffers, 1e6);
    g_rows.push_back({rate == 22050 ? "effects mix, 4 voices, 512-frame buffer, 22050 Hz"
                                    : "effects mix, 4 voices, 512-frame buffer, at 48 kHz",
                      "us", ours, sdl, "SDL_MixAudioFormat, sounds converted at load"});
  }
}

// ---- Memory --------------------------------------------------------------------------------

// Peak resident memory of the whole process (peak_rss.sh: windowed under Xvfb through the
// opening to the title, the same headless, headless test play), the windowed run again on
// SDL's disk audio driver, where the music is decoded and the effects mixed as on a sound
// device; and the browser tab's renderer in play (web_rss.mjs) where the site is built.
void BenchMemory() {
  if (!std::getenv("SDL_AUDIODRIVER")) setenv("SDL_AUDIODRIVER", "dummy", 1);
  const std::string script = std::string("sh ") + OLV2_BENCH_DIR + "/peak_rss.sh " + OLV2_GAME_DIR;
  const int runs = std::max(1, std::min(g_runs, 3));
  std::vector<double> windowed, headless, play, diskAudio;
  for (int pass = 0; pass < 2; ++pass) {
    const std::string cmd = pass == 0 ? script : "SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/dev/null " + script;
    for (int r = 0; r < runs; ++r) {
      FILE* p = popen(cmd.c_str(), "r");
      if (!p) return;
      char line[256];
      while (std::fgets(line, sizeof line, p)) {
        char name[32];
        double kb = 0;
        if (std::sscanf(line, "rss %31s %lf", name, &kb) != 2) {
          std::fprintf(stderr, "%s", line);
          continue;
        }
        const double mb = kb / 1024;
        if (std::strcmp(name, "windowed") == 0) (pass == 0 ? windowed : diskAudio).push_back(mb);
        else if (pass == 0 && std::strcmp(name, "headless") == 0) headless.push_back(mb);
        else if (pass == 0) play.push_back(mb);
      }
      pclose(p);
    }
  }
  g_rows.push_back({"peak RSS, windowed, opening to title (Xvfb)", "MB", Summarise(windowed), {}, "goal 30 MB"});
  g_rows.push_back({"peak RSS, windowed, opening to title, disk audio", "MB", Summarise(diskAudio), {}, "goal 30 MB"});
  g_rows.push_back({"peak RSS, headless, opening to title", "MB", Summarise(headless), {}, "-"});
  g_rows.push_back({"peak RSS, headless test play (Hard 14)", "MB", Summarise(play), {}, "-"});
  // The browser build's tab, where the site has been built (make web, make test-web).
  const std::string root = std::string(OLV2_BENCH_DIR) + "/..";
  if (!std::filesystem::exists(root + "/build-web/site/olv2.wasm.gz")) return;
  std::map<std::string, std::vector<double>> browser;
  for (int r = 0; r < runs; ++r) {
    FILE* p = popen(("node " + root + "/bench/web_rss.mjs " + root + "/build-web/site").c_str(), "r");
    if (!p) return;
    char line[256];
    while (std::fgets(line, sizeof line, p)) {
      char name[32];
      double kb = 0;
      if (std::sscanf(line, "rss %31s %lf", name, &kb) == 2) browser[name].push_back(kb / 1024);
      else std::fprintf(stderr, "%s", line);
    }
    pclose(p);
  }
  const char* goal = "goal 200 MB";
  for (const auto& [name, what, reference] :
       {std::tuple{"browser", "peak RSS, browser renderer, Normal 12 play", goal},
        std::tuple{"browser-5s", "RSS, browser renderer, 5 s into play", goal},
        std::tuple{"browser-28s", "RSS, browser renderer, 28 s into play", goal},
        std::tuple{"browser-change", "peak RSS, browser renderer, after a track change", goal},
        std::tuple{"browser-visit", "peak RSS, browser renderer, whole visit", "-"}})
    g_rows.push_back({what, "MB", Summarise(browser[name]), {}, reference});
}

// ---- Windowed CPU --------------------------------------------------------------------------

void BenchWindowedCpu(int seconds) {
  const std::string cmd =
      std::string("sh ") + OLV2_BENCH_DIR + "/windowed_cpu.sh " + OLV2_GAME_DIR + " " + std::to_string(seconds);
  std::vector<double> title, play, titleAudio, playAudio;
  const int runs = std::max(1, std::min(g_runs, 3));
  for (int r = 0; r < runs; ++r) {
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return;
    char line[256];
    while (std::fgets(line, sizeof line, p)) {
      char scene[32];
      double percent = 0;
      if (std::sscanf(line, "cpu %31s %lf", scene, &percent) == 2) {
        const std::string name = scene;
        (name == "title"         ? title
         : name == "title-audio" ? titleAudio
         : name == "play-audio"  ? playAudio
                                 : play)
            .push_back(percent);
      } else {
        std::fprintf(stderr, "%s", line);
      }
    }
    pclose(p);
  }
  g_rows.push_back({"windowed CPU, title, Xvfb", "% core", Summarise(title), Stats{}, "-"});
  g_rows.push_back({"windowed CPU, play, Xvfb", "% core", Summarise(play), Stats{}, "-"});
  g_rows.push_back({"windowed CPU, title, audio thread", "% core", Summarise(titleAudio), Stats{}, "-"});
  g_rows.push_back({"windowed CPU, play, audio thread", "% core", Summarise(playAudio), Stats{}, "-"});
}

void PrintTable() {
  std::printf("\n%-58s %-7s %19s %19s %7s  %s\n", "measure", "unit", "ours min / median", "ref min / median", "ratio",
              "reference");
  for (const Row& r : g_rows) {
    // Each cell starts as a dash and is overwritten only when its numbers exist.
    char ours[32] = "-", ref[32] = "-", ratio[16] = "-";
    if (r.ours.valid) std::snprintf(ours, sizeof ours, "%.3g / %.3g", r.ours.min, r.ours.median);
    if (r.reference.valid) std::snprintf(ref, sizeof ref, "%.3g / %.3g", r.reference.min, r.reference.median);
    // Above 1 means ours is faster: 2 us against a reference of 5 us prints 2.50x. A median of
    // zero would divide by zero, so it keeps the dash.
    if (r.ours.valid && r.reference.valid && r.ours.median > 0)
      std::snprintf(ratio, sizeof ratio, "%.2fx", r.reference.median / r.ours.median);
    std::printf("%-58s %-7s %19s %19s %7s  %s\n", r.measure.c_str(), r.unit.c_str(), ours, ref, ratio,
                r.referenceName.c_str());
  }
}

}  // namespace

int main(int argc, char** argv) {
  int cpuSeconds = 30;
  std::string only;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--runs") == 0) g_runs = std::max(1, std::atoi(argv[i + 1]));
    else if (std::strcmp(argv[i], "--cpu-seconds") == 0) cpuSeconds = std::atoi(argv[i + 1]);
    else if (std::strcmp(argv[i], "--only") == 0) only = argv[i + 1];
  }
  if (chdir(OLV2_GAME_DIR) != 0) return 1;
  auto run = [&](const char* name) { return only.empty() || only == name; };
  if (run("blit")) BenchBlit();
  if (run("decoder")) BenchDecoder();
  if (run("conversion")) BenchConversion();
  if (run("startup")) BenchStartup();
  if (run("play")) BenchPlayFrame();
  if (run("persons")) BenchPersons();
  if (run("slack")) BenchSlack();
  if (run("music")) BenchMusic();
  if (run("sound")) BenchEffectMix();
  if (run("memory")) BenchMemory();
  if (run("cpu") && cpuSeconds > 0) BenchWindowedCpu(cpuSeconds);
  PrintTable();
  return 0;
}
