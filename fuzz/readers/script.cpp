// Headless scripts (HeadlessScript::Parse), as `olv2 --headless --script FILE` reads them.
// The input is the script. A refused script names its line; an accepted one is then run for
// a while against a game that reports, one frame after it is asked to, the event the script
// waits for: actions come out in file order, each with a known key or pad button (a pointer
// on the picture, a clipboard text of one line), never before its frame.
#include "platform/headless/script.h"

#include <string>

#include "fuzz/support/fuzz_support.h"
#include "platform/ext_config.h"

using fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  HeadlessScript script;
  uint32_t clock = 0;
  std::string error;
  if (!script.Parse(text, &clock, &error)) {
    Check(error.compare(0, 12, "script line ") == 0);
    return 0;
  }
  int lastLine = 0;
  for (uint32_t done = 0; done < 300 && !script.Finished(); ++done) {
    for (const HeadlessScript::Item& item : script.Due(done)) {
      Check(item.kind != HeadlessScript::Item::Wait);
      if (item.kind == HeadlessScript::Item::Pointer) {
        Check(item.x >= 0 && item.x < 640 && item.y >= 0 && item.y < 480 && item.buttons >= 0 && item.buttons <= 3);
      } else if (item.kind == HeadlessScript::Item::Clipboard) {
        // One line's text, without the blanks around it.
        Check(item.text.find('\n') == std::string::npos);
        Check(item.text.empty() || (item.text.front() != ' ' && item.text.back() != ' '));
      } else {
        Check(item.vkey > 0 && item.vkey < kInputCodeCount);
      }
      Check(item.line > lastLine);
      Check(item.relative || item.frame <= done + 1);
      lastLine = item.line;
    }
    if (const HeadlessScript::Item* wait = script.Waiting()) {
      Check(!wait->text.empty() && wait->line > lastLine);
      if (done % 3 == 2) script.OnEvent(wait->text + " 1", done);
    }
  }
  return 0;
}
