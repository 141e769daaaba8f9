// "Olv2Ext.ini" (ParseExtConfig, UpdateExtText, FormatExtConfig). The input's first eight
// bytes choose the values a save changes (master volume and the window's placement); the rest
// is the file. Whatever the file holds: reading it, updating it with those values and reading
// the result again gives the first reading with the new values and nothing else changed (the
// reader and the updater see one grammar), and the whole file written from such a reading
// reads back as that reading, without a message.
#include "platform/ext_config.h"

#include <cstring>
#include <string>
#include <vector>

#include "fuzz/support/fuzz_support.h"

using fuzz::Check;

namespace {

ExtConfig Parse(const std::string& text, std::vector<std::string>* messages = nullptr) {
  ExtConfig c;
  ParseExtConfig(text, &c, messages);
  return c;
}

// Everything a reading gives except the line numbers kept for messages (and, for a file
// written whole, which actions it named: it names them all).
bool Same(const ExtConfig& a, const ExtConfig& b, bool named = true) {
  for (int i = 0; i < kActionCount; ++i)
    if (a.keys[i] != b.keys[i] || (named && a.keysSet[i] != b.keysSet[i])) return false;
  return std::memcmp(a.padAction, b.padAction, sizeof a.padAction) == 0 && a.master == b.master && a.music == b.music &&
         a.effects == b.effects && a.hasWindow == b.hasWindow && a.x == b.x && a.y == b.y && a.width == b.width &&
         a.height == b.height && a.fullscreen == b.fullscreen;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 8) return 0;
  const int master = data[0] % 101, x = int(int8_t(data[1])) * 100, y = int(int8_t(data[2])) * 37;
  const int width = 1 + (data[3] | data[4] << 8), height = 1 + data[5] * 3, fullscreen = data[6] & 1;
  const bool window = data[7] & 1;
  const std::string text(reinterpret_cast<const char*>(data + 8), size - 8);

  ExtConfig expected = Parse(text);
  std::vector<ExtSetting> changes = {{"volume", "master", std::to_string(master)}};
  expected.master = master;
  if (window) {
    changes.push_back({"window", "x", std::to_string(x)});
    changes.push_back({"window", "y", std::to_string(y)});
    changes.push_back({"window", "width", std::to_string(width)});
    changes.push_back({"window", "height", std::to_string(height)});
    changes.push_back({"window", "fullscreen", fullscreen ? "1" : "0"});
    expected.hasWindow = true;
    expected.x = x, expected.y = y, expected.width = width, expected.height = height;
    expected.fullscreen = fullscreen != 0;
  }
  const std::string updated = UpdateExtText(text, changes);
  Check(Same(Parse(updated), expected));

  // The whole file as the game writes it, from a reading whose window (if any) is one the
  // game keeps (a file giving only some window values leaves a size of 0): no message.
  if (expected.hasWindow && (expected.width < 1 || expected.height < 1)) return 0;
  std::vector<std::string> messages;
  const ExtConfig written = Parse(FormatExtConfig(expected), &messages);
  Check(messages.empty());
  Check(Same(written, expected, false));
  return 0;
}
