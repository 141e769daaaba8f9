#include "text/texts.h"

#include "text/captions.h"

namespace {

// Built on first use, so registrations from other files' start-up code always find it.
std::vector<GameText>& Register() {
  static std::vector<GameText> texts;
  return texts;
}

}  // namespace

void RegisterGameText(const char* text, int32_t size) { Register().push_back(GameText{text, size}); }

std::vector<GameText> AllGameTexts() {
  std::vector<GameText> all = Register();
  const CaptionDef* defs = CaptionDefs();
  for (int32_t i = 0; i < kCaptionCount; ++i) all.push_back(GameText{defs[i].text, defs[i].size});
  return all;
}
