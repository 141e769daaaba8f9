#include "platform/headless/script.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <map>
#include <sstream>

#include "platform/ext_config.h"

int HeadlessKeyFromName(const std::string& name) { return InputCodeFromName(name); }

bool HeadlessScript::Parse(const std::string& text, uint32_t* clock, std::string* error) {
  items_.clear();
  next_ = 0;
  base_ = 0;
  matched_ = false;
  std::istringstream in(text);
  std::string line;
  int lineNo = 0;
  while (std::getline(in, line)) {
    ++lineNo;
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
      unsigned long v;
      if (!(ls >> v) || (ls >> extra)) return fail("expected: clock MILLISECONDS");
      if (clock) *clock = uint32_t(v);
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
    char* end = nullptr;
    const unsigned long frame = std::strtoul(number.c_str(), &end, 10);
    if (number.empty() || *end || !std::isdigit(static_cast<unsigned char>(number[0])))
      return fail("expected a frame number, +N, clock or wait, got '" + first + "'");
    if (!(ls >> verb >> key) || (ls >> extra)) return fail("expected: FRAME down|up|press KEY");
    item.frame = uint32_t(frame);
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
      base_ = matchedFrame_ + 1;
      matched_ = false;
      ++next_;
      continue;
    }
    const uint32_t at = it.relative ? base_ + it.frame : it.frame;
    if (at > done + 1) break;
    due.push_back(it);
    ++next_;
  }
  return due;
}

void HeadlessScript::OnEvent(const std::string& text, uint32_t frame) {
  if (next_ >= items_.size() || matched_) return;
  const Item& it = items_[next_];
  if (it.kind != Item::Wait) return;
  if (text == it.text ||
      (text.size() > it.text.size() && text.compare(0, it.text.size(), it.text) == 0 && text[it.text.size()] == ' ')) {
    matched_ = true;
    matchedFrame_ = frame;
  }
}

const HeadlessScript::Item* HeadlessScript::Waiting() const {
  return next_ < items_.size() && items_[next_].kind == Item::Wait ? &items_[next_] : nullptr;
}
