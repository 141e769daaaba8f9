/*
 * Translates between input codes and the ways a key can be given: a name, a character, a HID usage
 * or a DOM event. Nearly all lookups scan one table, built on first use and constant afterwards,
 * and take the first row that fits. Pad buttons have no rows; their codes are kPadBase plus an
 * index into kPadNames. Lookups by character, usage or DOM code answer 0 when nothing fits, while
 * lookups by name answer -1.
 */
#include "platform/keys.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "platform/vk.h"

namespace {

// The position is the button's offset from kPadBase, both when reading and when writing names, so
// reordering this list changes which code a name stands for.
const char* const kPadNames[kPadButtonCount] = {"PadA",  "PadB",    "PadX",    "PadY",     "PadLB",
                                                "PadRB", "PadLT",   "PadRT",   "PadStart", "PadBack",
                                                "PadUp", "PadDown", "PadLeft", "PadRight"};

// Other names read for a key (never written).
const std::pair<const char*, int> kAliases[] = {{"Return", vk::Return}, {"Esc", vk::Escape}};

std::vector<KeyInfo> MakeTable() {
  // Names and DOM codes of letters, digits and function keys must outlive the table.
  static const char* const kLetters[26] = {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
                                           "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z"};
  static const char* const kLetterDom[26] = {"KeyA", "KeyB", "KeyC", "KeyD", "KeyE", "KeyF", "KeyG", "KeyH", "KeyI",
                                             "KeyJ", "KeyK", "KeyL", "KeyM", "KeyN", "KeyO", "KeyP", "KeyQ", "KeyR",
                                             "KeyS", "KeyT", "KeyU", "KeyV", "KeyW", "KeyX", "KeyY", "KeyZ"};
  static const char* const kDigits[10] = {"Digit0", "Digit1", "Digit2", "Digit3", "Digit4",
                                          "Digit5", "Digit6", "Digit7", "Digit8", "Digit9"};
  static const char* const kFunction[12] = {"F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12"};
  std::vector<KeyInfo> t;
  for (int i = 0; i < 26; ++i)
    t.push_back({kLetters[i], vk::A + i, char('a' + i), {uint16_t(0x04 + i), 0}, {kLetterDom[i], nullptr}});
  // HID numbers the digits 1..9 first, then 0.
  for (int i = 0; i < 10; ++i)
    t.push_back({kDigits[i], vk::Digit0 + i, char('0' + i), {uint16_t(i ? 0x1D + i : 0x27), 0}, {kDigits[i], nullptr}});
  for (int i = 0; i < 12; ++i)
    t.push_back({kFunction[i], vk::F1 + i, 0, {uint16_t(0x3A + i), 0}, {kFunction[i], nullptr}});
  // The keypad's digits by names of their own: a bare digit is the top row's key. HID
  // numbers them 1..9 first, then 0, as the top row.
  static const char* const kKeypad[10] = {"Keypad0", "Keypad1", "Keypad2", "Keypad3", "Keypad4",
                                          "Keypad5", "Keypad6", "Keypad7", "Keypad8", "Keypad9"};
  static const char* const kNumpadDom[10] = {"Numpad0", "Numpad1", "Numpad2", "Numpad3", "Numpad4",
                                             "Numpad5", "Numpad6", "Numpad7", "Numpad8", "Numpad9"};
  for (int i = 0; i < 10; ++i)
    t.push_back({kKeypad[i], vk::Keypad0 + i, 0, {uint16_t(i ? 0x58 + i : 0x62), 0}, {kNumpadDom[i], nullptr}});
  // The two usage and DOM slots let two physical keys share one code, such as both Shift keys or
  // Enter and the keypad's Enter; 0 and nullptr mark an unused slot. Minus and Equals carry the
  // volume codes, so the keypad's minus and plus give those as well.
  const KeyInfo named[] = {
      {"Enter", vk::Return, '\r', {0x28, 0x58}, {"Enter", "NumpadEnter"}},
      {"Escape", vk::Escape, '\033', {0x29, 0}, {"Escape", nullptr}},
      {"Left", vk::Left, 0, {0x50, 0}, {"ArrowLeft", nullptr}},
      {"Right", vk::Right, 0, {0x4F, 0}, {"ArrowRight", nullptr}},
      {"Up", vk::Up, 0, {0x52, 0}, {"ArrowUp", nullptr}},
      {"Down", vk::Down, 0, {0x51, 0}, {"ArrowDown", nullptr}},
      {"Shift", vk::Shift, 0, {0xE1, 0xE5}, {"ShiftLeft", "ShiftRight"}},
      {"Space", vk::Space, ' ', {0x2C, 0}, {"Space", nullptr}},
      {"Pause", vk::Pause, 0, {0x48, 0}, {"Pause", nullptr}},
      {"Backspace", vk::Back, '\b', {0x2A, 0}, {"Backspace", nullptr}},
      {"Tab", vk::Tab, '\t', {0x2B, 0}, {"Tab", nullptr}},
      {"Ctrl", vk::Control, 0, {0xE0, 0xE4}, {"ControlLeft", "ControlRight"}},
      {"Alt", vk::Menu, 0, {0xE2, 0xE6}, {"AltLeft", "AltRight"}},
      {"PageUp", vk::Prior, 0, {0x4B, 0}, {"PageUp", nullptr}},
      {"PageDown", vk::Next, 0, {0x4E, 0}, {"PageDown", nullptr}},
      {"Home", vk::Home, 0, {0x4A, 0}, {"Home", nullptr}},
      {"End", vk::End, 0, {0x4D, 0}, {"End", nullptr}},
      {"Insert", vk::Insert, 0, {0x49, 0}, {"Insert", nullptr}},
      {"Delete", vk::Delete, '\177', {0x4C, 0}, {"Delete", nullptr}},
      {"Minus", kVkVolumeDown, '-', {0x2D, 0x56}, {"Minus", "NumpadSubtract"}},
      {"Equals", kVkVolumeUp, '=', {0x2E, 0x57}, {"Equal", "NumpadAdd"}},
  };
  t.insert(t.end(), std::begin(named), std::end(named));
  return t;
}

std::string Lower(const std::string& s) {
  std::string out;
  // The cast matters: tolower is undefined for a negative char, which a non-ASCII byte can be.
  for (char c : s) out += char(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// A decimal virtual-key code 1..255, digits only (no sign, no space); -1 otherwise.
int DecimalCode(const std::string& s) {
  // Three digits at most keep atoi far from overflow; 0 and 256 to 999 fall to the range check
  // below.
  if (s.empty() || s.size() > 3 ||
      !std::all_of(s.begin(), s.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }))
    return -1;
  const int n = std::atoi(s.c_str());
  return n >= 1 && n <= 255 ? n : -1;
}

}  // namespace

const std::vector<KeyInfo>& KeyTable() {
  static const std::vector<KeyInfo> table = MakeTable();
  return table;
}

// The pointer is into the constant table, so it stays valid while the program runs.
const KeyInfo* KeyOf(int code) {
  for (const KeyInfo& k : KeyTable())
    if (k.code == code) return &k;
  return nullptr;
}

int KeyFromChar(int ch) {
  // Rows hold lower-case ASCII, so 'A' is folded to 'a' before the scan. Keypad digits have no
  // character in their rows, so '5' gives the top row's key.
  if (ch <= 0 || ch >= 0x80) return 0;
  ch = std::tolower(ch);
  for (const KeyInfo& k : KeyTable())
    if (k.ch && k.ch == ch) return k.code;
  return 0;
}

int KeyFromUsage(int usage) {
  // Unused usage slots hold 0, so without this test a usage of 0 would match the first row with an
  // empty second slot.
  if (usage <= 0) return 0;
  for (const KeyInfo& k : KeyTable())
    if (k.usage[0] == usage || k.usage[1] == usage) return k.code;
  return 0;
}

int KeyFromDomCode(const std::string& dom) {
  for (const KeyInfo& k : KeyTable())
    for (const char* d : k.dom)
      if (d && dom == d) return k.code;
  return 0;
}

int KeyFromDomEvent(const std::string& key, const std::string& code) {
  // A keypad digit by its position: its `key` is the same character as the top row's.
  if (code.rfind("Numpad", 0) == 0 && code.size() == 7 && code[6] >= '0' && code[6] <= '9') return KeyFromDomCode(code);
  // The character goes first so that the keyboard layout decides: key "a" with code "KeyQ" gives
  // A. A character without a row falls back to the position: "+" with code "Equal" gives the
  // Equals key. Longer values of key, such as "Enter", go straight to the position.
  if (key.size() == 1)
    if (const int byChar = KeyFromChar(static_cast<unsigned char>(key[0]))) return byChar;
  return KeyFromDomCode(code);
}

const char* PadButtonName(int button) { return button >= 0 && button < kPadButtonCount ? kPadNames[button] : ""; }

// Names match in any letter case. The "Code" form takes one to three digits, hence a length of 5
// to 7, and its number may also be that of a key with a row: "Code65" and "A" give the same code.
int InputCodeFromName(const std::string& name) {
  const std::string lower = Lower(name);
  for (const KeyInfo& k : KeyTable())
    if (lower == Lower(k.name)) return k.code;
  for (const auto& [n, code] : kAliases)
    if (lower == Lower(n)) return code;
  for (int i = 0; i < kPadButtonCount; ++i)
    if (lower == Lower(kPadNames[i])) return kPadBase + i;
  // A bare digit is the digit key of the top row.
  if (name.size() == 1 && name[0] >= '0' && name[0] <= '9') return vk::Digit0 + (name[0] - '0');
  // A virtual-key code 1..255 written "Code" and its decimal digits ("Code189").
  if (lower.size() > 4 && lower.size() < 8 && lower.compare(0, 4, "code") == 0) return DecimalCode(lower.substr(4));
  return -1;
}

// The digit test must come first, because the two readings differ for a single digit: "5" is
// virtual-key code 5 here, but the top row's 5 key in InputCodeFromName. An all-digit name out of
// range, such as "300", gives -1 and is not tried as a name.
int ScriptKeyFromName(const std::string& name) {
  // Scripts name a key by its decimal code too ("press 65" is A), as they always have.
  if (!name.empty() && name.find_first_not_of("0123456789") == std::string::npos) return DecimalCode(name);
  return InputCodeFromName(name);
}

// The result can be read back by InputCodeFromName for pad buttons, for keys with a row and,
// through the "Code" form, for other codes from 1 to 255. Aliases do not appear here: vk::Return
// is written "Enter".
std::string InputCodeName(int code) {
  if (code >= kPadBase && code < kInputCodeCount) return kPadNames[code - kPadBase];
  if (const KeyInfo* k = KeyOf(code)) return k->name;
  return "Code" + std::to_string(code);
}
