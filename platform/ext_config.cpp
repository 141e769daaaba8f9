/*
 * Loads, keeps and saves the player's settings: key bindings, pad buttons, volume levels and
 * window placement. ParseExtConfig lays the file's text over the defaults of an ExtConfig, and
 * PlatformUseExtConfig makes the result current in g_config, from which BuildMap derives the two
 * input tables and ApplyVolume the backend's levels. Input is then looked up in those tables
 * alone, so a changed binding takes effect only through another BuildMap. Volume and window
 * changes made while running go into g_config and set g_dirty; PlatformSaveExtConfig later merges
 * just those values into the player's own text through UpdateExtText.
 */
#include "platform/ext_config.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>

#include "platform/platform.h"
#include "platform/storage.h"
#include "platform/vk.h"

namespace {

// More than any settings file of ours could hold: a larger file is not one.
constexpr size_t kExtFileLimit = size_t(1) << 20;
const char* const kExtFile = "Olv2Ext.ini";

// Indexed by the Action enum, so the rows must stand in the enum's order. The first column is also
// what the settings file holds: renaming an action makes lines already written by players unknown.
const ActionInfo kActions[kActionCount] = {
    {"Up", vk::Up, {vk::Up}},
    {"Down", vk::Down, {vk::Down}},
    {"Left", vk::Left, {vk::Left}},
    {"Right", vk::Right, {vk::Right}},
    {"Turn", vk::Shift, {vk::Shift, 'X'}},
    {"Slot1", 'C', {'C'}},
    {"Slot2", 'V', {'V'}},
    {"Slot3", 'B', {'B'}},
    {"Use", vk::Space, {vk::Space}},
    {"Pause", vk::Pause, {'P', vk::Pause}},
    {"GiveUp", 'Q', {'Q'}},
    {"Confirm", vk::Return, {vk::Return}},
    {"Back", vk::Escape, {vk::Escape}},
    {"Erase", vk::Back, {vk::Back}},
    {"Help", vk::F1, {vk::F1}},
    {"VolumeDown", kVkVolumeDown, {kVkVolumeDown}},
    {"VolumeUp", kVkVolumeUp, {kVkVolumeUp}},
    {"FastForward", vk::Tab, {vk::Tab}},
};

// The buttons' actions when [pad] says nothing.
constexpr int kDefaultPad[kPadButtonCount] = {ActConfirm, ActBack,  ActSlot1, ActSlot2, ActTurn, ActSlot3, ActGiveUp,
                                              ActUse,     ActPause, ActHelp,  ActUp,    ActDown, ActLeft,  ActRight};

// The cast to unsigned char is needed because std::tolower is undefined for negative values, which
// a plain char can hold for bytes above 127.
std::string Lower(const std::string& s) {
  std::string out;
  for (char c : s) out += char(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Also strips the carriage return that std::getline leaves on lines ending in CR LF, so such files
// parse like others. A string of nothing but spaces gives an empty one.
std::string Trim(const std::string& s) {
  size_t a = 0, b = s.size();
  while (a < b && std::isspace(static_cast<unsigned char>(s[a]))) ++a;
  while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1]))) --b;
  return s.substr(a, b - a);
}

// Accepts a whole decimal number within lo..hi and leaves *out alone otherwise. The limit of nine
// characters keeps strtol from overflowing even a 32-bit long, and the test of *end refuses
// trailing text: "50" passes, "50%" does not. Empty input needs its own test, since strtol would
// read it as 0.
bool ParseInt(const std::string& s, long lo, long hi, int* out) {
  if (s.empty() || s.size() > 9) return false;
  char* end = nullptr;
  const long v = std::strtol(s.c_str(), &end, 10);
  if (*end || v < lo || v > hi) return false;
  *out = int(v);
  return true;
}

std::string ActionList() {
  std::string s;
  for (const ActionInfo& a : kActions) s += std::string(s.empty() ? "" : ", ") + a.name;
  return s;
}

}  // namespace

// An action out of range is clamped, not refused: -1 gives the entry of Up, and too large a number
// gives FastForward.
const ActionInfo& ActionOf(int action) { return kActions[std::clamp(action, 0, kActionCount - 1)]; }

int ActionFromName(const std::string& name) {
  for (int i = 0; i < kActionCount; ++i)
    if (Lower(name) == Lower(kActions[i].name)) return i;
  return -1;
}

// Copies the default keys but leaves keysSet false. BuildMap relies on that flag, not on the key
// lists, to tell which actions the player configured.
ExtConfig::ExtConfig() {
  for (int i = 0; i < kActionCount; ++i) keys[i] = kActions[i].keys;
  std::copy(std::begin(kDefaultPad), std::end(kDefaultPad), padAction);
}

// Works line by line and changes *c only for a line that is accepted as a whole, so a bad line
// leaves the earlier value standing. When a setting appears twice, the later accepted line wins. A
// null `messages` drops the reports.
void ParseExtConfig(const std::string& text, ExtConfig* c, std::vector<std::string>* messages) {
  std::istringstream in(text);
  std::string raw, section;
  bool inUnknown = false;
  int lineNo = 0;
  auto bad = [&](const std::string& why) {
    if (messages) messages->push_back("line " + std::to_string(lineNo) + ": " + why + "; line ignored");
  };
  while (std::getline(in, raw)) {
    ++lineNo;
    // A '#' or ';' starts a comment anywhere in the line, so "master = 50 # quiet" is read as
    // "master = 50". Neither character can therefore be part of a value.
    if (auto hash = raw.find_first_of("#;"); hash != std::string::npos) raw.resize(hash);
    const std::string line = Trim(raw);
    if (line.empty()) continue;
    if (line.front() == '[') {
      // Drops the leading bracket, and the closing one if present: for "[Keys]" the length is 6 -
      // 2 = 4, giving "keys". A lone "[" gives length 0, so the subtraction never wraps.
      const std::string name = Lower(Trim(line.substr(1, line.size() - (line.back() == ']' ? 2 : 1))));
      inUnknown = line.back() != ']' || (name != "keys" && name != "pad" && name != "volume" && name != "window");
      section = inUnknown ? "" : name;
      if (inUnknown) bad("expected a section [keys], [pad], [volume] or [window], got " + line);
      continue;
    }
    if (inUnknown) continue;  // said once at the section's head
    const size_t eq = line.find('=');
    // Reached with an empty section only before the first section head, because the lines under an
    // unknown head were already skipped above.
    if (section.empty()) {
      bad("expected a section [keys], [pad], [volume] or [window] before settings");
      continue;
    }
    if (eq == std::string::npos) {
      bad("expected NAME = VALUE");
      continue;
    }
    const std::string name = Trim(line.substr(0, eq)), value = Trim(line.substr(eq + 1));
    if (section == "keys") {
      const int action = ActionFromName(name);
      if (action < 0) {
        bad("unknown action '" + name + "' (expected one of " + ActionList() + ")");
        continue;
      }
      std::vector<int> keys;
      // Doubles as the error flag: the keys are stored only if it is still empty after the whole
      // list is read. One bad name in "Enter, Foo" thus rejects the line and does not bind Enter
      // alone.
      std::string why;
      std::stringstream list(value);
      for (std::string item; std::getline(list, item, ',');) {
        item = Trim(item);
        const int code = InputCodeFromName(item);
        if (code < 0 || code >= kPadBase) {
          why = code < 0 ? "unknown key '" + item + "' (expected key names such as Enter, J, Space, F2)"
                         : "'" + item + "' is a pad button (bind it in [pad])";
          break;
        }
        // Repeated keys are stored once, in the order of first mention: "Enter, J, Enter" gives
        // Enter and J.
        if (std::find(keys.begin(), keys.end(), code) == keys.end()) keys.push_back(code);
      }
      if (why.empty() && keys.empty()) why = "expected one or more keys after '='";
      if (!why.empty()) {
        bad(why);
        continue;
      }
      c->keys[action] = keys;
      c->keysSet[action] = true;
    } else if (section == "pad") {
      const int code = InputCodeFromName(name);
      // Catches both an unknown name and a keyboard key, whose code lies below kPadBase. This
      // keeps the index into padAction below from going negative.
      if (code < kPadBase) {
        bad("unknown pad button '" + name + "' (expected PadA, PadB, PadX, PadY, PadLB, PadRB, PadLT, PadRT, " +
            "PadStart, PadBack, PadUp, PadDown, PadLeft or PadRight)");
        continue;
      }
      // -2 stands for an explicit None, to keep it apart from the -1 that ActionFromName returns
      // for an unknown name. Only here do the two differ; None is stored as -1.
      const int action = Lower(value) == "none" ? -2 : ActionFromName(value);
      if (action == -1) {
        bad("unknown action '" + value + "' (expected None or one of " + ActionList() + ")");
        continue;
      }
      c->padAction[code - kPadBase] = action < 0 ? -1 : action;
    } else if (section == "volume") {
      int* target = Lower(name) == "master"    ? &c->master
                    : Lower(name) == "music"   ? &c->music
                    : Lower(name) == "effects" ? &c->effects
                                               : nullptr;
      int v = 0;
      if (!target) bad("unknown volume '" + name + "' (expected master, music or effects)");
      else if (!ParseInt(value, 0, 100, &v)) bad("expected a volume of 0 to 100, got '" + value + "'");
      else *target = v;
    } else {  // window
      const std::string key = Lower(name);
      int v = 0;
      if (key == "x" || key == "y") {
        // The comma operator makes both assignments part of the else branch, so hasWindow is set
        // only when the value was accepted.
        if (!ParseInt(value, -100000, 100000, &v)) bad("expected a position in pixels, got '" + value + "'");
        else (key == "x" ? c->x : c->y) = v, c->hasWindow = true;
      } else if (key == "width" || key == "height") {
        if (!ParseInt(value, 1, 100000, &v)) bad("expected a size in pixels of 1 or more, got '" + value + "'");
        else (key == "width" ? c->width : c->height) = v, c->hasWindow = true, c->sizeLine = lineNo;
      } else if (key == "fullscreen") {
        if (!ParseInt(value, 0, 1, &v)) bad("expected fullscreen = 0 or 1, got '" + value + "'");
        else c->fullscreen = v != 0, c->hasWindow = true;
      } else {
        bad("unknown window setting '" + name + "' (expected x, y, width, height or fullscreen)");
      }
    }
  }
}

// Writes text that ParseExtConfig can read back. The keys of each action are written even when
// they are the defaults, so after the next load keysSet is true for those actions too; BuildMap
// has to give the same mapping in both cases.
std::string FormatExtConfig(const ExtConfig& c) {
  std::ostringstream out;
  out << "# Tarvelo2: keys, gamepad, volume and window. Key names as in headless scripts\n"
         "# (Enter, Escape, Space, Shift, Backspace, Pause, Left, Up, A..Z, F1..F12, Minus, Equals);\n"
         "# an action takes one or more keys: Confirm = Enter, J\n"
         "[keys]\n";
  for (int a = 0; a < kActionCount; ++a) {
    out << kActions[a].name << " = ";
    for (size_t i = 0; i < c.keys[a].size(); ++i) out << (i ? ", " : "") << InputCodeName(c.keys[a][i]);
    out << "\n";
  }
  out << "\n# Gamepad buttons: PadA = Confirm, or None\n[pad]\n";
  for (int b = 0; b < kPadButtonCount; ++b)
    out << PadButtonName(b) << " = " << (c.padAction[b] >= 0 ? kActions[c.padAction[b]].name : "None") << "\n";
  out << "\n# 0 to 100; minus and equals (or pad Start + LB / RB) change the master level\n[volume]\n"
      << "master = " << c.master << "\nmusic = " << c.music << "\neffects = " << c.effects << "\n";
  // The head is written even without a placement, which lets UpdateExtText add the values under
  // this comment later and not in a new section at the end.
  out << "\n# The window as it was left (kept by the game)\n[window]\n";
  if (c.hasWindow)
    out << "x = " << c.x << "\ny = " << c.y << "\nwidth = " << c.width << "\nheight = " << c.height
        << "\nfullscreen = " << (c.fullscreen ? 1 : 0) << "\n";
  return out.str();
}

std::string UpdateExtText(const std::string& text, const std::vector<ExtSetting>& settings) {
  std::vector<std::string> lines;
  {
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) lines.push_back(l);
  }
  // The lines are searched afresh for each setting, because an insertion shifts the indexes after
  // it. It also lets a setting find the section or line that the one before it added, so a new
  // section's values come out in the order given.
  for (const ExtSetting& set : settings) {
    const std::string wanted = set.name + " = " + set.value;
    std::string section;
    int found = -1, sectionEnd = -1;  // the setting's line; the section's last line
    for (size_t i = 0; i < lines.size(); ++i) {
      std::string l = lines[i];
      if (auto hash = l.find_first_of("#;"); hash != std::string::npos) l.resize(hash);
      l = Trim(l);
      if (!l.empty() && l.front() == '[') {
        section = Lower(Trim(l.substr(1, l.size() - (l.back() == ']' ? 2 : 1))));
        if (section == set.section) sectionEnd = int(i);
        continue;
      }
      if (section != set.section) continue;
      // Blank lines do not move the section's end, so a new line goes before the gap that
      // separates it from the next section. With "[volume]", "music = 50", "", "[window]",
      // sectionEnd is 1 and "master = 90" is inserted at index 2.
      if (!Trim(lines[i]).empty()) sectionEnd = int(i);  // comments belong to the section too
      if (l.empty()) continue;
      const size_t eq = l.find('=');
      // The search goes on after a match, so `found` ends at the last one. That is the line whose
      // value counts for ParseExtConfig; replacing an earlier one would have no effect on the next
      // load.
      if (eq != std::string::npos && Lower(Trim(l.substr(0, eq))) == Lower(set.name)) found = int(i);
    }
    if (found >= 0) {
      lines[size_t(found)] = wanted;
    } else if (sectionEnd >= 0) {
      lines.insert(lines.begin() + sectionEnd + 1, wanted);
    } else {
      // Sets a new section off with one blank line, unless the text is empty or already ends with
      // one.
      if (!lines.empty() && !lines.back().empty()) lines.push_back("");
      lines.push_back("[" + set.section + "]");
      lines.push_back(wanted);
    }
  }
  std::string out;
  for (const std::string& l : lines) out += l + "\n";
  return out;
}

// ---- The running settings ------------------------------------------------------------------

namespace {

ExtConfig g_config;
bool g_dirty = false;
int g_map[kInputCodeCount];             // physical code -> game key (0: none)
std::vector<int> g_sources[vk::Count];  // game key -> the physical codes that give it
uint32_t g_volumeChanges = 0;
int g_requested = 100;  // the master volume after the volume messages still queued

// Rebuilds both tables from g_config. Keyboard codes start out standing for themselves, so an
// action that was not configured needs no entry of its own.
void BuildMap() {
  for (int k = 0; k < kPadBase; ++k) g_map[k] = k;
  for (int a = 0; a < kActionCount; ++a) {
    if (!g_config.keysSet[a]) continue;
    for (int d : kActions[a].keys) g_map[d] = 0;
  }
  // Binding waits until the defaults of all configured actions are cleared. With "Slot1 = V" and
  // "Slot2 = C", clearing and binding in one pass would set V to 'C' for Slot1 and then wipe it
  // when clearing Slot2's default V. A key given to two actions goes to the one later in the enum.
  for (int a = 0; a < kActionCount; ++a) {
    if (!g_config.keysSet[a]) continue;
    const std::vector<int>& defaults = kActions[a].keys;
    // A default key bound to its own action keeps its own code, so that the default
    // bindings written out give exactly the keys of the game.
    for (int k : g_config.keys[a])
      g_map[k] = std::find(defaults.begin(), defaults.end(), k) != defaults.end() ? k : kActions[a].gameKey;
  }
  for (int b = 0; b < kPadButtonCount; ++b)
    g_map[kPadBase + b] = g_config.padAction[b] >= 0 ? kActions[g_config.padAction[b]].gameKey : 0;
  // The reverse table is filled last, from the finished g_map. The sources are cleared first,
  // since BuildMap can run more than once and push_back would otherwise keep old codes.
  for (auto& s : g_sources) s.clear();
  for (int code = 0; code < kInputCodeCount; ++code)
    if (g_map[code] > 0 && g_map[code] < vk::Count) g_sources[g_map[code]].push_back(code);
}

// The master level scales the other two as a percentage, rounded down: music 75 with master 50
// gives 75 * 50 / 100 = 37. The stored levels stay unscaled.
void ApplyVolume() {
  const ExtConfig& c = g_config;
  PlatformApplyVolume(c.music * c.master / 100, c.effects * c.master / 100);
}

}  // namespace

// g_config has to be assigned before BuildMap and ApplyVolume, which read it. Until the first call
// g_map is all zero, so PlatformMapInput gives 0 for each code.
void PlatformUseExtConfig(const ExtConfig& config) {
  g_config = config;
  g_dirty = false;
  g_requested = config.master;
  BuildMap();
  ApplyVolume();
}

// `config` starts as the defaults and is put to use on every path, so the mapping and volume are
// set up even without storage or a readable file.
void PlatformLoadExtConfig() {
  ExtConfig config;
  if (StorageAvailable()) {
    std::string text;
    switch (StorageLoad(kExtFile, kExtFileLimit, &text)) {
      case StorageResult::Found: {
        std::vector<std::string> messages;
        ParseExtConfig(text, &config, &messages);
        for (const std::string& m : messages) std::fprintf(stderr, "Olv2Ext.ini %s\n", m.c_str());
        break;
      }
      case StorageResult::Missing:
        // The first use: the defaults, written out for the player to edit.
        if (!StorageSave(kExtFile, FormatExtConfig(config)))
          std::fprintf(stderr, "Olv2Ext.ini: cannot write %s\n", StorageLocation(kExtFile).c_str());
        break;
      default:
        // Something else stands there (a folder, a pipe, a huge file): the defaults, and the
        // file is left as it is.
        std::fprintf(stderr, "Olv2Ext.ini: cannot read %s; the defaults are used\n", StorageLocation(kExtFile).c_str());
        break;
    }
  }
  PlatformUseExtConfig(config);
}

const ExtConfig& PlatformExtConfig() { return g_config; }

// Does nothing unless g_dirty is set, so calling it again without a change costs no file access.
// Key and pad bindings are not among the values written.
void PlatformSaveExtConfig() {
  if (!g_dirty) return;
  g_dirty = false;
  if (!StorageAvailable()) return;
  // The file is read again and merged into, not formatted from g_config, so that bindings and
  // comments the player edited while the program ran are kept.
  std::string text;
  if (StorageLoad(kExtFile, kExtFileLimit, &text) != StorageResult::Found) text.clear();
  std::vector<ExtSetting> changes = {{"volume", "master", std::to_string(g_config.master)}};
  if (g_config.hasWindow) {
    changes.push_back({"window", "x", std::to_string(g_config.x)});
    changes.push_back({"window", "y", std::to_string(g_config.y)});
    changes.push_back({"window", "width", std::to_string(g_config.width)});
    changes.push_back({"window", "height", std::to_string(g_config.height)});
    changes.push_back({"window", "fullscreen", g_config.fullscreen ? "1" : "0"});
  }
  if (!StorageSave(kExtFile, UpdateExtText(text, changes)))
    std::fprintf(stderr, "Olv2Ext.ini: cannot write %s\n", StorageLocation(kExtFile).c_str());
}

int PlatformMapInput(int code) { return code >= 0 && code < kInputCodeCount ? g_map[code] : 0; }

// The reference points into the live table: its contents change when BuildMap runs again. Keys out
// of range share one empty list.
const std::vector<int>& PlatformInputSources(int gameKey) {
  static const std::vector<int> none;
  return gameKey > 0 && gameKey < vk::Count ? g_sources[gameKey] : none;
}

// Works from g_requested and not from the current level, so two quick presses down from 100 ask
// for 90 and then 80 even before the first is applied. The division drops the units first: from
// 75, one step up gives 80.
int PlatformVolumeRequest(int steps) {
  g_requested = std::clamp((g_requested / 10 + steps) * 10, 0, 100);
  return g_requested;
}

// The change count goes up even when the level stays the same, so a press at 100 still registers
// as one. Only a real change marks the settings for saving.
void PlatformSetMasterVolume(int level) {
  level = std::clamp(level, 0, 100);
  ++g_volumeChanges;
  if (g_config.master != level) g_dirty = true;
  g_config.master = level;
  g_requested = level;
  ApplyVolume();
  PlatformTrace("volume %d", level);
}

void PlatformVolumeStep(int steps) { PlatformSetMasterVolume(PlatformVolumeRequest(steps)); }

uint32_t PlatformVolumeChangeCount() { return g_volumeChanges; }

// An unchanged placement returns early, so repeated reports do not cause a write. The first report
// always gets through when no placement is known, as hasWindow is then false.
void PlatformRememberWindow(int x, int y, int width, int height, bool fullscreen) {
  ExtConfig& c = g_config;
  if (c.hasWindow && c.x == x && c.y == y && c.width == width && c.height == height && c.fullscreen == fullscreen)
    return;
  c.hasWindow = true;
  c.x = x;
  c.y = y;
  c.width = width;
  c.height = height;
  c.fullscreen = fullscreen;
  g_dirty = true;
}
