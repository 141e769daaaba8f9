// tmqtool's readers, as `tmqtool check FILE` takes a file: a stage file (the magic at offset
// 4) through ParseStage, anything else as a text stage through ReadStageText, then the checks
// (CheckStage) on what was read. For a text, the input's first zero byte ends it; after each
// zero byte comes the text of a file that a "use" line reads (the first "use" gets the first,
// and so on).
//
// Promises: a refused text names a fault; a text stage that is read is one the game's loader
// accepts, and its own text form (dump) reads back (build) into the same stage and the same
// bytes; a stage file's text form reads back with the same map, persons and triggers when
// the text form can hold it at all.
#include "game/stage_text.h"

#include <cstring>
#include <string>
#include <vector>

#include "fuzz/readers/stage_compare.h"
#include "fuzz/support/fuzz_support.h"
#include "game/stage.h"

using fuzz::Check;

namespace {

// The checks' context: every attribute and some glyph codes, so the walk over the map meets
// open ground, walls and water.
const tmq::CheckContext& Context() {
  static uint8_t attr[256];
  static uint16_t glyphs[264];
  static tmq::CheckContext context;
  for (int i = 0; i < 256; ++i) attr[i] = uint8_t(i % 5);
  for (int i = 0; i < 264; ++i) glyphs[i] = uint16_t(0x8140 + i);
  context.tileAttr = attr;
  context.smallGlyphs = glyphs;
  return context;
}

void StageFile(const uint8_t* data, size_t size) {
  const std::vector<uint8_t> file(data, data + size);
  StageData stage;
  std::string why;
  if (!ParseStage(file.data(), file.size(), &stage, &why)) return;
  tmq::StageSource source;
  source.file = "in.tmq";
  std::vector<tmq::Diag> diags;
  tmq::CheckStage(stage, &source, Context(), &diags);
  // dump, then build.
  StageData rebuilt;
  diags.clear();
  if (tmq::ReadStageText(tmq::WriteStageText(stage), "dump.txt", &rebuilt, nullptr, &diags)) {
    Check(rebuilt.width == stage.width && rebuilt.height == stage.height && rebuilt.tiles == stage.tiles);
    Check(rebuilt.persons.size() == stage.persons.size() && rebuilt.triggers.size() == stage.triggers.size());
  }
}

void TextStage(const uint8_t* data, size_t size) {
  const std::vector<std::string> parts = fuzz::SplitAtZero(data, size);
  size_t next = 1;
  const tmq::ReadTextFn reader = [&](const std::string&, std::string* text) {
    if (next >= parts.size()) return false;
    *text = parts[next++];
    return true;
  };
  StageData stage;
  tmq::StageSource source;
  std::vector<tmq::Diag> diags;
  const bool ok = tmq::ReadStageText(parts[0], "stages/in.txt", &stage, &source, &diags, reader);
  bool fault = false;
  for (const tmq::Diag& d : diags) fault = fault || !d.warning;
  Check(ok != fault);
  if (!ok) return;

  const std::vector<uint8_t> bytes = WriteStage(stage);
  StageData loaded;
  Check(ParseStage(bytes.data(), bytes.size(), &loaded, nullptr) == 1);
  Check(fuzz::SameStage(stage, loaded));
  Check(source.cellLines.size() == stage.cells.size());
  diags.clear();
  tmq::CheckStage(stage, &source, Context(), &diags);

  StageData back;
  diags.clear();
  Check(tmq::ReadStageText(tmq::WriteStageText(stage), "dump.txt", &back, nullptr, &diags));
  Check(fuzz::SameStage(stage, back));
  Check(WriteStage(back) == bytes);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size >= 8 && std::memcmp(data + 4, kStageMagic, 4) == 0) StageFile(data, size);
  else TextStage(data, size);
  return 0;
}
