// Helpers of the stage suite: small stages written as text, their file bytes, private
// temporary folders.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "game/stage.h"
#include "game/stage_text.h"

namespace stagetest {

// A small good stage: 8 columns by 5 rows, walls round a street, a child, a father, a truck,
// objects with each condition, a goal and a turn trigger. Tiles: '.' 0 open, 'W' 1 wall.
extern const char kSmallStage[];

// The stage of a text; fails the test on a fault.
StageData FromText(const std::string& text);
// The file bytes of a text stage.
std::vector<uint8_t> BytesOf(const std::string& text);
// Faults and warnings of a text (none when it reads cleanly).
std::vector<tmq::Diag> TextDiags(const std::string& text, StageData* out = nullptr, tmq::StageSource* src = nullptr);

// Little-endian access to file bytes.
uint32_t Get32(const std::vector<uint8_t>& b, size_t at);
void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v);

// A fresh folder under the system's temporary folder, removed with the object.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  const std::string& Path() const { return path_; }
  std::string Write(const std::string& name, const std::vector<uint8_t>& bytes) const;
  std::string Write(const std::string& name, const std::string& text) const;

 private:
  std::string path_;
};

// Runs with the working folder changed, restoring it afterwards.
class ScopedChdir {
 public:
  explicit ScopedChdir(const std::string& dir);
  ~ScopedChdir();

 private:
  std::string old_;
};

}  // namespace stagetest
