/*
 * Keeps a parsed script as a queue and hands its items out frame by frame. Parse fills items_ and
 * puts the cursor next_ at the start; Due moves the cursor past what has come due and stops at the
 * first item that has not. A wait holds the cursor until OnEvent sets matched_, and the next Due
 * turns that match into a new base_ for relative lines.
 */
#include "platform/headless/script.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <map>
#include <sstream>

#include "platform/keys.h"

int HeadlessKeyFromName(const std::string& name) { return ScriptKeyFromName(name); }

namespace {

bool IsDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

// A decimal number of 0 to 2^32 - 1, digits only.
bool ParseU32(const std::string& s, uint32_t* out) {
  // Ten digits hold 4294967295 and cannot overflow strtoull; 4294967296 gets past this line and
  // fails the range check. The digit test also refuses "-1", which strtoull would wrap.
  if (s.empty() || s.size() > 10 || !std::all_of(s.begin(), s.end(), IsDigit)) return false;
  const unsigned long long v = std::strtoull(s.c_str(), nullptr, 10);
  if (v > 0xFFFFFFFFull) return false;
  *out = uint32_t(v);
  return true;
}

}  // namespace

// Replaces the earlier script. Items are stored as lines are read, so after a failure those above
// the bad line stay queued, and a clock line among them has already taken effect.
bool HeadlessScript::Parse(const std::string& text, uint32_t* clock, std::string* error) {
  items_.clear();
  next_ = 0;
  base_ = 0;
  matched_ = false;
  std::istringstream in(text);
  std::string line;
  int lineNo = 0;
  int lastAbsoluteLine = 0;  // the last line with an absolute frame, and that frame
  uint32_t lastAbsolute = 0;
  while (std::getline(in, line)) {
    ++lineNo;
    const std::string whole = line;  // a clipboard text may hold a '#'
    if (auto hash = line.find('#'); hash != std::string::npos) line.resize(hash);
    std::istringstream ls(line);
    std::string first, verb, key, extra;
    if (!(ls >> first)) continue;
    auto fail = [&](const std::string& why) {
      if (error) *error = "script line " + std::to_string(lineNo) + ": " + why;
      return false;
    };
    Item item;
    item.line = lineNo;
    if (first == "clock") {
      std::string value;
      uint32_t v;
      if (!(ls >> value) || (ls >> extra) || !ParseU32(value, &v)) return fail("expected: clock MILLISECONDS");
      if (clock) *clock = v;
      continue;
    }
    if (first == "wait") {
      std::string word;
      while (ls >> word) item.text += (item.text.empty() ? "" : " ") + word;
      if (item.text.empty()) return fail("expected: wait EVENT");
      item.kind = Item::Wait;
      items_.push_back(item);
      continue;
    }
    std::string number = first;
    if (number[0] == '+') {
      item.relative = true;
      number.erase(0, 1);
    }
    uint32_t frame = 0;
    if (!ParseU32(number, &frame)) {
      if (!number.empty() && std::all_of(number.begin(), number.end(), IsDigit))
        return fail("frame " + first + " does not fit in 32 bits");
      return fail("expected a frame number, +N, clock or wait, got '" + first + "'");
    }
    // Lines run in file order, so an absolute frame before an earlier line's would run late.
    if (!item.relative) {
      if (lastAbsoluteLine && frame < lastAbsolute)
        return fail("frame " + std::to_string(frame) + " comes before frame " + std::to_string(lastAbsolute) +
                    " of line " + std::to_string(lastAbsoluteLine));
      lastAbsoluteLine = lineNo;
      lastAbsolute = frame;
    }
    if (!(ls >> verb)) return fail("expected: FRAME down|up|press KEY");
    if (verb == "pointer") {
      // FRAME pointer X Y BUTTONS: the mouse at (X, Y) of the picture, buttons 0..3 held.
      long x = -1, y = -1, b = -1;
      if (!(ls >> x >> y >> b) || (ls >> extra) || x < 0 || x > 639 || y < 0 || y > 479 || b < 0 || b > 3)
        return fail("expected: FRAME pointer X Y BUTTONS (0..639, 0..479, 0..3)");
      item.frame = frame;
      item.kind = Item::Pointer;
      item.x = int(x);
      item.y = int(y);
      item.buttons = int(b);
      items_.push_back(item);
      continue;
    }
    if (verb == "clipboard") {
      // The text is the rest of the whole line, comment sign and all.
      const std::string rest = whole.substr(whole.find("clipboard") + 9);
      const size_t from = rest.find_first_not_of(" \t\r"), to = rest.find_last_not_of(" \t\r");
      item.text = from == std::string::npos ? std::string() : rest.substr(from, to - from + 1);
      item.frame = frame;
      item.kind = Item::Clipboard;
      items_.push_back(item);
      continue;
    }
    if (!(ls >> key) || (ls >> extra)) return fail("expected: FRAME down|up|press KEY");
    item.frame = frame;
    item.vkey = HeadlessKeyFromName(key);
    if (item.vkey < 0) return fail("unknown key '" + key + "'");
    if (verb == "down") item.kind = Item::Down;
    else if (verb == "up") item.kind = Item::Up;
    else if (verb == "press") item.kind = Item::Press;
    else return fail("unknown action '" + verb + "' (down, up or press)");
    items_.push_back(item);
  }
  return true;
}

std::vector<HeadlessScript::Item> HeadlessScript::Due(uint32_t done) {
  std::vector<Item> due;
  while (next_ < items_.size()) {
    const Item& it = items_[next_];
    if (it.kind == Item::Wait) {
      if (!matched_) break;
      // A match in frame 7 makes base_ 8, so with done at 7 a following +0 line is returned by
      // this same call. Clearing matched_ makes a second wait need an event of its own.
      base_ = matchedFrame_ + 1;
      matched_ = false;
      ++next_;
      continue;
    }
    const uint32_t at = it.relative ? base_ + it.frame : it.frame;
    // An absolute frame already past, as after a long wait, is due at once: frame 5 with done at
    // 9.
    if (at > done + 1) break;
    due.push_back(it);
    ++next_;
  }
  return due;
}

void HeadlessScript::OnEvent(const std::string& text, uint32_t frame) {
  // An event counts only while its wait is at the cursor; one reported earlier is not remembered.
  if (next_ >= items_.size() || matched_) return;
  const Item& it = items_[next_];
  if (it.kind != Item::Wait) return;
  // The blank after the prefix lets "scene 4" accept "scene 4 x" but not "scene 42".
  if (text == it.text ||
      (text.size() > it.text.size() && text.compare(0, it.text.size(), it.text) == 0 && text[it.text.size()] == ' ')) {
    matched_ = true;
    matchedFrame_ = frame;
  }
}

// Also returns a wait that has matched but that Due has not passed yet, so ask after Due, as Pump
// does. The pointer is into items_ and lasts until the next Parse.
const HeadlessScript::Item* HeadlessScript::Waiting() const {
  return next_ < items_.size() && items_[next_].kind == Item::Wait ? &items_[next_] : nullptr;
}
