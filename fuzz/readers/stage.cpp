// The stage file parser (ParseStage), as the game loads a stage. A stage it accepts must keep
// every promise the loader relies on, and must come back field for field, and byte for byte
// when written once more, after the stage tool's writer (WriteStage) and a second parse.
// (The stage tool's own readers of stage files are fuzz_stage_text's.)
#include "game/stage.h"

#include <string>
#include <vector>

#include "fuzz/readers/stage_compare.h"
#include "fuzz/support/fuzz_support.h"
#include "game/person.h"

using fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<uint8_t> file(data, data + size);  // exact size: a read past it is seen
  StageData stage;
  std::string why;
  if (!ParseStage(file.data(), file.size(), &stage, &why)) {
    Check(!why.empty());
    return 0;
  }
  // What the loader builds the stage from.
  Check(stage.width >= 1 && stage.width <= kMapCapacity && stage.height >= 1 && stage.height <= kMapCapacity);
  const size_t cells = size_t(stage.width) * stage.height;
  Check(stage.cells.size() == cells && stage.tiles.size() == cells);
  Check(stage.persons.size() <= 32767 && stage.triggers.size() <= 32767);
  bool child = false, father = false;
  for (const StagePersonRecord& p : stage.persons) {
    Check(p.kind <= PersonAbductor && p.direction <= DirUp && p.column < stage.width && p.row < stage.height);
    child = child || p.kind == PersonChild;
    father = father || p.kind == PersonFather;
  }
  Check(child && father);
  for (const StageTriggerRecord& t : stage.triggers) Check(t.column < stage.width && t.row < stage.height);

  // Written back and parsed again: the same stage, and the same bytes once more.
  const std::vector<uint8_t> written = WriteStage(stage);
  StageData again;
  Check(ParseStage(written.data(), written.size(), &again, nullptr) == 1);
  Check(fuzz::SameStage(stage, again));
  Check(WriteStage(again) == written);
  return 0;
}
