/*
 * Turns stage text into a stage record or file bytes, and gives tests folders of their own to work
 * in. Text passes through one reader: TextDiags returns what the reader reports, FromText makes
 * each report a test failure, and BytesOf writes the resulting stage out. The two guard classes
 * undo their change in the destructor, so a test that returns early still cleans up.
 */
#include "tests/game/stage_fixture.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "base/bytes.h"

namespace stagetest {

const char kSmallStage[] = R"(# a small street
title ちいさなまち
time 90
abductor-time 15
goal-sound Wav\Score.wav

legend
  . 0    open ground
  W 1    wall
end

map
  WWWWWWWW
  W......W
  W.WW.W.W
  W......W
  WWWWWWWW
end

child  1 1 right
father 1 3 right
truck  6 3 left

object 6 1 sign-down
object 4 1 drug after 10
object 3 3 life when child at 4 3
object 5 3 speed when father at 2 3
trigger goal 4 3
trigger child-cw 6 2
)";

std::vector<tmq::Diag> TextDiags(const std::string& text, StageData* out, tmq::StageSource* src) {
  std::vector<tmq::Diag> diags;
  tmq::ReadStageText(text, "test.txt", out, src, &diags, [](const std::string&, std::string*) { return false; });
  return diags;
}

StageData FromText(const std::string& text) {
  StageData s;
  const std::vector<tmq::Diag> diags = TextDiags(text, &s);
  // Warnings fail the test as well as errors. The failure is not fatal, so the caller still gets
  // whatever was read.
  for (const tmq::Diag& d : diags) ADD_FAILURE() << tmq::FormatDiag(d);
  return s;
}

std::vector<uint8_t> BytesOf(const std::string& text) { return WriteStage(FromText(text)); }

uint32_t Get32(const std::vector<uint8_t>& b, size_t at) { return LoadLe32(&b[at]); }

void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v) { StoreLe32(&b[at], v); }

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "olv2-stage-XXXXXX").string();
  // mkdtemp writes the chosen name over the X's, so it needs the string's own writable buffer.
  if (!mkdtemp(pattern.data())) std::abort();
  path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code ec;
  // The overload with an error code does not throw on a failed removal, which would end the
  // program from a destructor.
  std::filesystem::remove_all(path_, ec);
}

std::string TempDir::Write(const std::string& name, const std::vector<uint8_t>& bytes) const {
  const std::filesystem::path p = std::filesystem::path(path_) / name;
  // `name` may contain folders, which are made first.
  std::filesystem::create_directories(p.parent_path());
  std::ofstream out(p, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  return p.string();
}

std::string TempDir::Write(const std::string& name, const std::string& text) const {
  return Write(name, std::vector<uint8_t>(text.begin(), text.end()));
}

ScopedChdir::ScopedChdir(const std::string& dir) {
  old_ = std::filesystem::current_path().string();
  if (chdir(dir.c_str()) != 0) std::abort();
}

ScopedChdir::~ScopedChdir() {
  if (chdir(old_.c_str()) != 0) std::abort();
}

}  // namespace stagetest
