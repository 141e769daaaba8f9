// fuzz_make_seeds GAME_DIR SOURCE_DIR OUT_DIR: the seeds of every fuzz target, made from a
// built game folder (the data set) and the source tree's stage texts and scripts, into
// OUT_DIR/<target>/. Each seed is a small real input in the form the target takes: cut where
// the file is large (WAV samples), with the target's argument bytes in front (containers).
// Nothing here is committed; scripts/fuzz.sh runs this before every fuzzing run.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "rzp2.h"

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

namespace {

fs::path g_out;
int g_count = 0;

Bytes Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void Seed(const std::string& target, const std::string& name, const Bytes& bytes) {
  const fs::path dir = g_out / target;
  fs::create_directories(dir);
  std::ofstream out(dir / name, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  if (!out) {
    std::fprintf(stderr, "fuzz_make_seeds: cannot write %s\n", (dir / name).c_str());
    std::exit(1);
  }
  ++g_count;
}

Bytes Cat(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

Bytes Text(const std::string& s) { return Bytes(s.begin(), s.end()); }

// Files of a folder (and its subfolders) whose names end in `ext`, in name order.
std::vector<fs::path> Files(const fs::path& dir, const std::string& ext) {
  std::vector<fs::path> out;
  if (!fs::is_directory(dir)) return out;
  for (const auto& e : fs::recursive_directory_iterator(dir))
    if (e.is_regular_file() && e.path().extension() == ext) out.push_back(e.path());
  std::sort(out.begin(), out.end());
  return out;
}

// A seed name from a path below `base`: "Easy/Stage01.tmq" -> "Easy_Stage01.tmq".
std::string Name(const fs::path& path, const fs::path& base) {
  std::string n = fs::relative(path, base).string();
  std::replace(n.begin(), n.end(), '/', '_');
  return n;
}

uint32_t Le32(const Bytes& b, size_t at) {
  return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}
void PutLe32(Bytes& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + size_t(i)] = uint8_t(v >> (8 * i));
}

// A WAV file with its sample data cut to `keep` bytes and the sizes mended; other chunks stay.
Bytes CutWave(const Bytes& file, uint32_t keep) {
  if (file.size() < 12) return file;
  Bytes out(file.begin(), file.begin() + 12);
  size_t pos = 12;
  while (pos + 8 <= file.size()) {
    const uint32_t length = Le32(file, pos + 4);
    const size_t body = pos + 8;
    const size_t available = std::min<size_t>(length, file.size() - body);
    const bool data = std::memcmp(&file[pos], "data", 4) == 0;
    const size_t kept = data ? std::min<size_t>(available, keep) : available;
    const size_t at = out.size();
    out.insert(out.end(), file.begin() + long(pos), file.begin() + long(body + kept));
    PutLe32(out, at + 4, uint32_t(kept));
    if (kept & 1) out.push_back(0);
    pos = body + available + (available & 1);
  }
  PutLe32(out, 4, uint32_t(out.size() - 8));
  return out;
}

// The stage files, for the parser and for the stage tool (which reads them as well).
void StageSeeds(const fs::path& game) {
  for (const fs::path& p : Files(game / "Maps", ".tmq")) {
    Seed("fuzz_stage", Name(p, game / "Maps"), Read(p));
    Seed("fuzz_stage_play", Name(p, game / "Maps"), Read(p));
    if (p.filename() == "Stage01.tmq") Seed("fuzz_stage_text", Name(p, game / "Maps"), Read(p));
  }
  if (fs::exists(game / "Dat/Ending.dat")) Seed("fuzz_stage", "Ending.dat", Read(game / "Dat/Ending.dat"));
}

// The bytes under a stage link's base32 (game/stage_link.h) holding a stage file and, for
// the first stage of each level, its solution: the content is packed as literal runs only
// (the decoder's simplest form), with its CRC-32 in front. fuzz_stage_link writes these
// bytes out as a link itself.
uint32_t Crc32(const Bytes& b) {
  uint32_t crc = 0xFFFFFFFFu;
  for (uint8_t v : b) {
    crc ^= v;
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}
void PutVarint(Bytes* out, size_t v) {
  for (; v >= 0x80; v >>= 7) out->push_back(uint8_t(v | 0x80));
  out->push_back(uint8_t(v));
}
void StageLinkSeeds(const fs::path& game, const fs::path& source) {
  for (const fs::path& p : Files(game / "Maps", ".tmq")) {
    if (p.filename() != "Stage01.tmq" && p.filename() != "Stage07.tmq") continue;
    const Bytes stage = Read(p);
    fs::path solution = source / "assets/stages" / p.parent_path().filename() / p.filename();
    solution.replace_extension(".solution");
    const Bytes script = p.filename() == "Stage01.tmq" && fs::exists(solution) ? Read(solution) : Bytes();
    Bytes content;
    PutVarint(&content, stage.size());
    content = Cat(Cat(content, stage), script);
    Bytes link = {1, uint8_t(script.empty() ? 0 : 1)};
    const uint32_t crc = Crc32(content);
    for (int k = 0; k < 4; ++k) link.push_back(uint8_t(crc >> (8 * k)));
    PutVarint(&link, content.size());
    for (size_t i = 0; i < content.size(); i += 128) {
      const size_t n = std::min<size_t>(128, content.size() - i);
      link.push_back(uint8_t(n - 1));
      link.insert(link.end(), content.begin() + long(i), content.begin() + long(i + n));
    }
    Seed("fuzz_stage_link", Name(p, game / "Maps") + ".link", link);
  }
}

// Each text stage with the files its "use" lines name after zero bytes, in line order.
void StageTextSeeds(const fs::path& stages) {
  for (const fs::path& p : Files(stages, ".txt")) {
    Bytes seed = Read(p);
    std::ifstream in(p);
    std::string line;
    while (std::getline(in, line))
      if (line.compare(0, 4, "use ") == 0) {
        std::string named = line.substr(4);
        named.erase(named.find_last_not_of(" \t\r") + 1);
        seed.push_back(0);
        seed = Cat(seed, Read(p.parent_path() / named));
      }
    Seed("fuzz_stage_text", Name(p, stages), seed);
  }
}

void SoundSeeds(const fs::path& game) {
  for (const fs::path& p : Files(game / "Wav", ".wav")) Seed("fuzz_wav", Name(p, game / "Wav"), CutWave(Read(p), 96));
  for (const fs::path& p : Files(game / "Midi", ".mid")) {
    Seed("fuzz_midi_length", p.filename(), Read(p));
    Seed("fuzz_midi_events", p.filename(), Read(p));
  }
}

void TableSeeds(const fs::path& game) {
  const fs::path dat = game / "Dat";
  const Bytes small = Read(dat / "KanaTbl.dat"), large = Read(dat / "KanaTbl2.dat");
  Bytes glyphs = {uint8_t(small.size()), uint8_t(small.size() >> 8)};
  Seed("fuzz_glyphs", "KanaTbl", Cat(Cat(glyphs, small), large));
  Seed("fuzz_person_animations", "PsnAni.dat", Read(dat / "PsnAni.dat"));
  Seed("fuzz_item_animations", "ItemAni.dat", Read(dat / "ItemAni.dat"));
  Seed("fuzz_tile_attributes", "MapDat.dat", Read(dat / "MapDat.dat"));
  // The table's first rows, and the whole file, the only way to reach the additive half.
  const Bytes blend = Read(dat / "Blend.pal");
  Seed("fuzz_blend", "Blend.rows", Bytes(blend.begin(), blend.begin() + long(std::min<size_t>(blend.size(), 1024))));
  Seed("fuzz_blend", "Blend.pal", blend);
}

// The saves the game writes: the first-start settings of the game folder, and a high-score
// table in the game's layout (scores falling from place to place, four-glyph names).
void SaveSeeds(const fs::path& game) {
  // The game folder's settings when a run of the game wrote them, else the first-start form.
  Seed(
      "fuzz_settings", "Olv2Cfg.ini", fs::exists(game / "Olv2Cfg.ini") ? Read(game / "Olv2Cfg.ini") : [] {
        const std::string text = "BGM     = 1\r\nSE      = 1\r\nGoalSnd = 1\r\n";
        return Bytes(text.begin(), text.end());
      }());
  Seed("fuzz_settings", "off.ini", Text("BGM     = 0\r\nSE      = 1\r\nGoalSnd = 0\r\n"));
  Bytes score;
  for (int level = 0; level < 3; ++level)
    for (int place = 0; place < 6; ++place) {
      const uint32_t value = uint32_t(60000 - 10000 * place + 1000 * level);
      for (int i = 0; i < 4; ++i) score.push_back(uint8_t(value >> (8 * i)));
      for (int i = 0; i < 4; ++i) {
        const uint16_t glyph = uint16_t(place == 5 && i > 1 ? 5 : 133 + 65 + place + i);
        score.push_back(uint8_t(glyph));
        score.push_back(uint8_t(glyph >> 8));
      }
    }
  Seed("fuzz_highscores", "Score.dat", score);
  // Olv2Ext.ini after eight bytes of values to save: a file as the game writes it, edited.
  Seed("fuzz_ext_config", "Olv2Ext.ini",
       Cat({70, 3, 250, 0x84, 3, 200, 1, 1},
           Text("# keys\n[keys]\nConfirm = Enter, J\nTurn = Shift, X\n\n[pad]\nPadA = Confirm\nPadB = None\n\n"
                "[volume]\nmaster = 80\nmusic = 60  ; quiet\neffects = 100\n\n[window]\nx = 10\ny = 20\n"
                "width = 1280\nheight = 960\nfullscreen = 0\n")));
  Seed("fuzz_ext_config", "broken-headers.ini",
       Cat({10, 0, 0, 0, 0, 0, 0, 0}, Text("[volume\nmaster = 10\n[ Window ]\r\nwidth = 5\r\n[sound]\nmaster = 1\n")));
}

// Headless scripts: the stages' solutions and the record-and-replay session. (Recordings of
// a played session are made by scripts/fuzz.sh with the built game.)
void ScriptSeeds(const fs::path& source) {
  for (const fs::path& p : Files(source / "assets/stages", ".solution"))
    Seed("fuzz_script", Name(p, source / "assets/stages"), Read(p));
  if (fs::exists(source / "tests/platform/headless/session.txt"))
    Seed("fuzz_script", "session.txt", Read(source / "tests/platform/headless/session.txt"));
  // Both versions of the format: key presses packed into one word (1), typed lines (2).
  Seed("fuzz_record", "small.rec",
       Text("olv2-record 1\nT 1000000\nM 0 1 0 0\nF 1 1000020\nP 0\nK 1 13 37\nF 2 1000040\nK 2\n"));
  Seed("fuzz_record", "keys.rec",
       Text("olv2-record 2\nT 1000000\nL en\nM 0 2 1\nD 0 13 74 0\nF 1 1000020\nD 1 37 0 1\nK 1 37\nF 2 1000040\n"));
  Seed("fuzz_record", "pointer.rec",
       Text("olv2-record 2\nM 0 2 1\nM 0 10 1059333\nQ 0 517 10 1\nF 1 1000020\nV AEAQ\\n#s=\\\\\nM 1 11 0\nF 2 "
            "1000040\n"));
}

// The container targets take two argument bytes, then the file. The seeds' files: the
// palettes container, and small containers of one and two images cut from the pictures.
void ContainerSeeds(const fs::path& game, const fs::path& work) {
  fs::create_directories(work);
  const std::string misc = (game / "Bmp/Misc.rzp").string(), pal = (game / "Bmp/Pal.rzp").string();
  const std::string bmp = (work / "image.bmp").string(), one = (work / "one.rzp").string(),
                    two = (work / "two.rzp").string(), bmp2 = (work / "image2.bmp").string();
  if (CreateBmpFile(misc.c_str(), 0, bmp.c_str()) != RZP_OK || CompressBmpFile(one.c_str(), bmp.c_str(), 1) != RZP_OK ||
      CreateBmpFile(misc.c_str(), 1, bmp2.c_str()) != RZP_OK ||
      CompressBmpFile(two.c_str(), bmp.c_str(), 1) != RZP_OK ||
      AddBmpToRZP(two.c_str(), bmp2.c_str(), 0, 1) != RZP_OK) {
    std::fprintf(stderr, "fuzz_make_seeds: cannot cut small containers from %s\n", misc.c_str());
    std::exit(1);
  }
  const Bytes containers[3] = {Read(one), Read(two), Read(pal)};
  const char* const names[3] = {"one.rzp", "two.rzp", "Pal.rzp"};
  const char* const readers[] = {"GetRZPInfo",       "ExpandToMemory", "GetPaletteEntry", "GetPalEntryPE",
                                 "GetBmpInfoHeader", "GetOrgName",     "CreateBmpFile",   "AddBmpToRZP",
                                 "SetPaletteEntry",  "SetOrgName"};
  for (const char* fn : readers)
    for (int c = 0; c < 3; ++c)
      for (uint8_t arg = 0; arg < 2; ++arg)
        Seed(std::string("fuzz_rzp_") + fn, std::string(names[c]) + "." + char('0' + arg),
             Cat({arg, uint8_t(arg * 3 + 2)}, containers[c]));
  const Bytes bitmap = Read(bmp);
  Seed("fuzz_rzp_CompressBmpFile", "image.bmp", Cat({1, 0}, bitmap));
  // rzptool's colour files: a bitmap's head and colour table, and 768 raw bytes.
  Seed("fuzz_colour_file", "image.bmp",
       Bytes(bitmap.begin(), bitmap.begin() + long(std::min<size_t>(1078, bitmap.size()))));
  Bytes raw(768);
  for (size_t i = 0; i < raw.size(); ++i) raw[i] = uint8_t(i * 5);
  Seed("fuzz_colour_file", "raw.pal", raw);
  // CalcRZPSize: mode and width, then the pixel rows of the bitmap (after its 1078-byte head).
  const Bytes rows(bitmap.begin() + long(std::min<size_t>(1078, bitmap.size())), bitmap.end());
  for (uint8_t mode = 0; mode < 2; ++mode)
    Seed("fuzz_rzp_CalcRZPSize", "rows." + std::to_string(mode), Cat({mode, 19}, rows));
  fs::remove_all(work);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: fuzz_make_seeds GAME_DIR SOURCE_DIR OUT_DIR\n");
    return 2;
  }
  const fs::path game = argv[1], source = argv[2];
  g_out = argv[3];
  if (!fs::exists(game / "Dat/MapDat.dat")) {
    std::fprintf(stderr, "fuzz_make_seeds: %s is not a built game folder\n", argv[1]);
    return 1;
  }
  fs::remove_all(g_out);
  StageSeeds(game);
  StageTextSeeds(source / "assets/stages");
  SoundSeeds(game);
  TableSeeds(game);
  SaveSeeds(game);
  ScriptSeeds(source);
  StageLinkSeeds(game, source);
  ContainerSeeds(game, g_out / ".work");
  std::printf("fuzz_make_seeds: %d seeds in %s\n", g_count, argv[3]);
  return 0;
}
