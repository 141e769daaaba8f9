// The one table of key and button names. Every backend translates its keys through it (SDL
// by key symbol and scancode, the browser by the event's key and code, headless scripts by
// name) and Olv2Ext.ini names its keys from it, so a key known to one is known to all.
//
// Input codes: 0..255 keyboard keys as virtual-key codes (platform/vk.h), then the pad
// buttons from kPadBase.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

constexpr int kPadBase = 256;
enum PadButton : int {
  PadA,
  PadB,
  PadX,
  PadY,
  PadLB,
  PadRB,
  PadLT,
  PadRT,
  PadStart,
  PadBack,
  PadUp,
  PadDown,
  PadLeft,
  PadRight,
  kPadButtonCount
};
constexpr int kInputCodeCount = kPadBase + kPadButtonCount;

// Keys the platform itself acts on (never seen by the game): master volume down and up.
constexpr int kVkVolumeDown = 0xBD;  // the minus key
constexpr int kVkVolumeUp = 0xBB;    // the equals key

// One named key.
struct KeyInfo {
  const char* name;  // as written in scripts and Olv2Ext.ini ("Enter", "A", "F1", "Minus")
  int code;          // its virtual-key code
  // The character of the key's symbol (lower case for letters; '\r' Enter, '\033' Escape,
  // '\b' Backspace, '\t' Tab, ' ' Space, '\177' Delete), or 0. A backend that knows the
  // keyboard's layout finds letters, digits, minus and equals by it.
  char ch;
  // The key's positions as USB HID keyboard usages (SDL's scancodes), the second one 0 or a
  // second key of the same name (the keypad's Enter, minus and plus; the right Shift).
  uint16_t usage[2];
  // The same positions as the browser's KeyboardEvent.code values ("KeyA", "NumpadEnter").
  const char* dom[2];
};

// Every named key, letters A..Z, digits, F1..F12, the keypad's digits and the named keys.
const std::vector<KeyInfo>& KeyTable();
// The entry of a virtual-key code, or null.
const KeyInfo* KeyOf(int code);
// The virtual-key code of the key with symbol character `ch` (case-insensitive), of the key at
// HID usage `usage`, or of the key at KeyboardEvent.code `dom`; 0 when none is named.
int KeyFromChar(int ch);
int KeyFromUsage(int usage);
int KeyFromDomCode(const std::string& dom);
// A browser key event: its `key` when that is one character of the table (the layout's
// letter), else its `code` (the position: named keys, and minus or equals typed with Shift).
int KeyFromDomEvent(const std::string& key, const std::string& code);

// The name of pad button `button` ("PadA").
const char* PadButtonName(int button);

// Key and button names (case-insensitive; "Return" and "Esc" are also accepted), a bare
// digit for the digit key of the top row ("1" is Digit1), or a virtual-key code 1..255
// written "Code" and its number ("Code189"). Returns the input code, or -1.
int InputCodeFromName(const std::string& name);
// The same for a headless script line, which also names a key by its bare decimal code
// ("press 65" is A).
int ScriptKeyFromName(const std::string& name);
// The name written for an input code ("Enter", "J", "PadA"); "CodeN" when unnamed.
std::string InputCodeName(int code);
