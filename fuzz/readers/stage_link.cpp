// The stage link decoder (DecodeStageLink), as the desktop's --stage-link and the browser's
// address give it a string from anywhere. The input is tried twice: as the link's text, and
// as the bytes under the base32 (written out as a link first), so that mutations reach the
// header, the unpacker and the content directly. Whatever the input, the decoder returns;
// a refusal leaves nothing decoded and has a message; a link it accepts holds a stage the
// game's loader accepts, and encoding what came out gives a link that decodes to the same.
#include "game/stage_link.h"

#include <string>
#include <vector>

#include "fuzz/support/fuzz_support.h"
#include "game/stage.h"

using fuzz::Check;

namespace {

std::string AsLink(const uint8_t* data, size_t size) {
  static const char a[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ234567";
  std::string out;
  uint32_t acc = 0;
  int bits = 0;
  for (size_t i = 0; i < size; ++i) {
    acc = (acc << 8 | data[i]) & 0xFFFF;
    bits += 8;
    while (bits >= 5) {
      bits -= 5;
      out.push_back(a[(acc >> bits) & 31]);
    }
  }
  if (bits) out.push_back(a[(acc << (5 - bits)) & 31]);
  return out;
}

void Try(const std::string& text) {
  tmq::StageLink link;
  const tmq::LinkError e = tmq::DecodeStageLink(text, &link);
  if (e != tmq::LinkError::None) {
    Check(link.stage.empty() && link.solution.empty());
    Check(tmq::LinkErrorText(e)[0] != 0);
    return;
  }
  StageData stage;
  Check(ParseStage(link.stage.data(), link.stage.size(), &stage, nullptr) == 1);
  tmq::StageLink again;
  Check(tmq::DecodeStageLink(tmq::EncodeStageLink(link), &again) == tmq::LinkError::None);
  Check(again.stage == link.stage && again.solution == link.solution);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Try(std::string(reinterpret_cast<const char*>(data), size));
  Try(AsLink(data, size));
  return 0;
}
