// tmqtool: the stage tool. Turns text stages into stage files (build), stage files back into
// text (dump), checks stages (check), and packs a stage into a link and back (link, unlink).
// Exit status 0 ok, 1 fault, 2 usage.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "base/atomic_file.h"
#include "base/filesys.h"
#include "base/regular_file.h"
#include "game/stage_link.h"
#include "game/stage_text.h"

namespace {

const char kUsage[] =
    "usage:\n"
    "  tmqtool build STAGE.txt OUT.tmq     text stage -> stage file\n"
    "  tmqtool dump STAGE.tmq [OUT.txt]    stage file -> text stage (standard output without OUT)\n"
    "  tmqtool check [--game DIR] FILE...  check stage files or text stages\n"
    "  tmqtool link STAGE.tmq [SOLUTION]   print the stage's link (with its solution script)\n"
    "  tmqtool unlink LINK OUT.tmq [OUT.solution]  a link's stage (and solution) back as files\n"
    "      --game DIR: the game folder, for Dat/MapDat.dat (tile attributes), Dat/KanaTbl.dat\n"
    "      (title characters) and the goal sounds; default: the game folder next to tmqtool\n"
    "      (../game), when it exists\n"
    "  --attr FILE and --glyphs FILE name the two tables one by one.\n"
    "  -- ends the options: the names after it are files, even when they begin with '-'.\n";

// Returns the usage status itself, so a caller can end with "return Usage()".
int Usage() {
  std::fputs(kUsage, stderr);
  return 2;
}

// Check reads text stages through here too, so the stage file limit holds for both kinds.
bool ReadBytes(const std::string& path, std::vector<uint8_t>* out) {
  return ReadRegularFile(path.c_str(), kStageFileLimit, out);
}

// Written through a temporary file renamed over the target, so a failed run leaves no half file.
bool WriteBytes(const std::string& path, const void* data, size_t size) {
  return WriteFileAtomically(path, data, size);
}

// The magic sits in bytes 4 to 7, so the size test has to come before the compare. Check takes
// whatever fails this test, a shorter file included, for a text stage.
bool IsStageFile(const std::vector<uint8_t>& bytes) {
  return bytes.size() >= 8 && std::memcmp(bytes.data() + 4, kStageMagic, 4) == 0;
}

// Messages in line order; those about the stage as a whole come last.
void Print(std::vector<tmq::Diag> diags) {
  std::stable_sort(diags.begin(), diags.end(), [](const tmq::Diag& a, const tmq::Diag& b) {
    return (a.line == 0) != (b.line == 0) ? b.line == 0 : a.line < b.line;
  });
  for (const tmq::Diag& d : diags) std::fprintf(stderr, "%s\n", tmq::FormatDiag(d).c_str());
}

int Build(const std::string& in, const std::string& out) {
  std::string text;
  if (!tmq::ReadTextFile(in, &text)) {
    std::fprintf(stderr, "%s: cannot read\n", in.c_str());
    return 1;
  }
  StageData stage;
  std::vector<tmq::Diag> diags;
  const bool ok = tmq::ReadStageText(text, in, &stage, nullptr, &diags);
  // Printed before the result is looked at, so warnings show even when the build succeeds. On a
  // fault the function ends before writing, and an existing output file stays as it was.
  Print(diags);
  if (!ok) return 1;
  const std::vector<uint8_t> bytes = WriteStage(stage);
  if (!WriteBytes(out, bytes.data(), bytes.size())) {
    std::fprintf(stderr, "%s: cannot write\n", out.c_str());
    return 1;
  }
  return 0;
}

// An empty `out` means standard output; main passes that when only one name is given.
int Dump(const std::string& in, const std::string& out) {
  std::vector<uint8_t> bytes;
  if (!ReadBytes(in, &bytes)) {
    std::fprintf(stderr, "%s: cannot read\n", in.c_str());
    return 1;
  }
  StageData stage;
  std::string why;
  if (!ParseStage(bytes.data(), bytes.size(), &stage, &why)) {
    std::fprintf(stderr, "%s: not a stage the game can load: %s\n", in.c_str(), why.c_str());
    return 1;
  }
  const std::string text = tmq::WriteStageText(stage);
  if (out.empty()) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    // fwrite may only have filled the buffer, so the flush is what brings out a late failure, such
    // as a full disk, in the exit status.
    return std::fflush(stdout) == 0 ? 0 : 1;
  }
  if (!WriteBytes(out, text.data(), text.size())) {
    std::fprintf(stderr, "%s: cannot write\n", out.c_str());
    return 1;
  }
  return 0;
}

std::string DefaultGameDir() {
  std::string dir = fsys::ProgramPath();
  if (dir.empty()) return {};
  // Cuts the program's name off its path, at whichever of "/" or the platform's own separator
  // comes last.
  dir = dir.substr(0, dir.find_last_of(std::string("/") + fsys::FolderSeparator()));
  // The build's game folder beside the tools' one; or, as the Windows zip lays them out, the
  // tool's own folder.
  std::string probe;
  // The first folder with a readable Dat/MapDat.dat wins, so a folder holding only the glyph table
  // is not found. An empty result means there is no game folder.
  for (const std::string& game : {dir + "/../game", dir})
    if (tmq::ReadTextFile(game + "/Dat/MapDat.dat", &probe)) return game;
  return {};
}

int Check(const std::vector<std::string>& args) {
  std::string gameDir, attrPath, glyphPath;
  std::vector<std::string> files;
  // gameGiven is kept apart from gameDir so that an empty --game value still counts as given and
  // turns off the search for a default folder.
  bool gameGiven = false, options = true;
  for (size_t i = 0; i < args.size(); ++i) {
    if (!options) {
      files.push_back(args[i]);
    } else if (args[i] == "--") {
      options = false;
    } else if (args[i] == "--game" || args[i] == "--attr" || args[i] == "--glyphs") {
      if (i + 1 >= args.size()) return Usage();
      std::string& target = args[i] == "--game" ? gameDir : args[i] == "--attr" ? attrPath : glyphPath;
      target = args[++i];
      // The line above has already moved i on to the value, so the option's name is now at i - 1.
      gameGiven = gameGiven || args[i - 1] == "--game";
    } else if (args[i].size() > 1 && args[i][0] == '-') {
      // A lone "-" is too short to count as an option and goes to the file names below.
      return Usage();
    } else {
      files.push_back(args[i]);
    }
  }
  if (files.empty()) return Usage();
  if (!gameGiven) gameDir = DefaultGameDir();
  // Tables named one by one must exist; those of the game folder are used when it has them.
  std::string probe;
  // Noted before the paths are filled in below, so a table named by its own option wins over the
  // one in the game folder.
  const bool attrNamed = !attrPath.empty(), glyphNamed = !glyphPath.empty();
  if (!attrNamed && !gameDir.empty() && tmq::ReadTextFile(gameDir + "/Dat/MapDat.dat", &probe))
    attrPath = gameDir + "/Dat/MapDat.dat";
  if (!glyphNamed && !gameDir.empty() && tmq::ReadTextFile(gameDir + "/Dat/KanaTbl.dat", &probe))
    glyphPath = gameDir + "/Dat/KanaTbl.dat";

  // ctx only points at these two arrays, so they must live until the last file is checked.
  uint8_t attr[256];
  uint16_t glyphs[264];
  tmq::CheckContext ctx;
  ctx.gameDir = gameDir;
  if (!attrPath.empty()) {
    if (!tmq::LoadAttributeFile(attrPath, attr)) {
      std::fprintf(stderr, "%s: cannot read the tile attributes\n", attrPath.c_str());
      // A table that cannot be loaded ends the run with 2 before any stage is looked at; 1 is kept
      // for trouble with the stages themselves.
      return 2;
    }
    ctx.tileAttr = attr;
  }
  if (!glyphPath.empty()) {
    if (!tmq::LoadGlyphFile(glyphPath, glyphs)) {
      std::fprintf(stderr, "%s: cannot read the glyph table\n", glyphPath.c_str());
      return 2;
    }
    ctx.smallGlyphs = glyphs;
  }

  // Once set to 1 this stays so: a bad file does not stop the ones after it, and a later good one
  // does not clear the status.
  int status = 0;
  for (const std::string& file : files) {
    std::vector<uint8_t> bytes;
    if (!ReadBytes(file, &bytes)) {
      std::fprintf(stderr, "%s: cannot read\n", file.c_str());
      status = 1;
      continue;
    }
    StageData stage;
    tmq::StageSource source;
    std::vector<tmq::Diag> diags;
    bool loaded = false;
    if (IsStageFile(bytes)) {
      std::string why;
      loaded = ParseStage(bytes.data(), bytes.size(), &stage, &why);
      if (!loaded) diags.push_back({file, 0, false, "the game refuses this file (\"マップが開けない\"): " + why});
      source.file = file;
    } else {
      loaded = tmq::ReadStageText(std::string(bytes.begin(), bytes.end()), file, &stage, &source, &diags);
    }
    // The reader's faults are counted before CheckStage runs, because it adds to the same list and
    // its result is added on its own. Counting afterwards would take its faults twice. One error
    // and two warnings from the reader plus a result of 2 make 3 faults.
    int faults = 0;
    for (const tmq::Diag& d : diags) faults += !d.warning;
    if (loaded) faults += tmq::CheckStage(stage, &source, ctx, &diags);
    // Messages that came without a file name get this one, so that each printed line can be traced
    // to its file.
    for (tmq::Diag& d : diags)
      if (d.file.empty()) d.file = file;
    Print(diags);
    if (faults) {
      std::fprintf(stderr, "%s: %d fault%s\n", file.c_str(), faults, faults == 1 ? "" : "s");
      status = 1;
    } else {
      std::printf("%s: ok\n", file.c_str());
    }
  }
  return status;
}

int Link(const std::vector<std::string>& args) {
  std::vector<uint8_t> stage;
  StageData parsed;
  std::string why;
  // Parsing is only a test here: the link carries the file's bytes as they were read, not a stage
  // written anew from `parsed`. If the read itself fails, `why` is still empty and the message
  // leaves out the colon and reason.
  if (!ReadBytes(args[0], &stage) || !ParseStage(stage.data(), stage.size(), &parsed, &why)) {
    std::fprintf(stderr, "%s: not a stage the game can load%s%s\n", args[0].c_str(), why.empty() ? "" : ": ",
                 why.c_str());
    return 1;
  }
  // Stays empty when no script is named, and the link is then made with an empty solution.
  std::string solution;
  if (args.size() > 1 && !tmq::ReadTextFile(args[1], &solution)) {
    std::fprintf(stderr, "%s: cannot read\n", args[1].c_str());
    return 1;
  }
  std::printf("%s\n", tmq::EncodeStageLink({stage, solution}).c_str());
  return std::fflush(stdout) == 0 ? 0 : 1;
}

int Unlink(const std::vector<std::string>& args) {
  tmq::StageLink link;
  const tmq::LinkError e = tmq::DecodeStageLink(args[0], &link);
  if (e != tmq::LinkError::None) {
    std::fprintf(stderr, "link: %s (%s)\n", tmq::LinkErrorText(e), tmq::LinkErrorName(e));
    return 1;
  }
  // The stage is written first, so it remains on disk if writing the solution then fails. The
  // solution is written whenever a third name is given, even if it is empty.
  if (!WriteBytes(args[1], link.stage.data(), link.stage.size()) ||
      (args.size() > 2 && !WriteBytes(args[2], link.solution.data(), link.solution.size()))) {
    std::fprintf(stderr, "cannot write\n");
    return 1;
  }
  return 0;
}

}  // namespace

// The argument counts are tested here, which is why Link and Unlink can index `args` without
// checking. A known command with the wrong number of names falls through to the usage text, as an
// unknown one does; Check sorts out its own arguments.
int main(int argc, char** argv) {
  if (argc < 2) return Usage();
  const std::string cmd = argv[1];
  std::vector<std::string> args(argv + 2, argv + argc);
  // "--" ends the options: build and dump take none, so it only goes before their names.
  if ((cmd == "build" || cmd == "dump") && !args.empty() && args[0] == "--") args.erase(args.begin());
  if (cmd == "build" && args.size() == 2) return Build(args[0], args[1]);
  if (cmd == "dump" && (args.size() == 1 || args.size() == 2)) return Dump(args[0], args.size() == 2 ? args[1] : "");
  if (cmd == "check") return Check(args);
  if (cmd == "link" && (args.size() == 1 || args.size() == 2)) return Link(args);
  if (cmd == "unlink" && (args.size() == 2 || args.size() == 3)) return Unlink(args);
  return Usage();
}
