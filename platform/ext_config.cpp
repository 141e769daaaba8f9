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

std::string Lower(const std::string& s) {
  std::string out;
  for (char c : s) out += char(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::string Trim(const std::string& s) {
  size_t a = 0, b = s.size();
  while (a < b && std::isspace(static_cast<unsigned char>(s[a]))) ++a;
  while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1]))) --b;
  return s.substr(a, b - a);
}

// A language code: two to eight letters (the text layer's registry says which exist).
bool LanguageCode(const std::string& s) {
  if (s.size() < 2 || s.size() > 8) return false;
  for (char ch : s)
    if (!std::isalpha(static_cast<unsigned char>(ch))) return false;
  return true;
}

bool ParseInt(const std::string& s, long lo, long hi, int* out) {
  if (s.empty() || s.size() > 9) return false;
  char* end = nullptr;
  const long v = std::strtol(s.c_str(), &end, 10);
  if (*end || v < lo || v > hi) return false;
  *out = int(v);
  return true;
}

// One line of the file as both the reader and the updater see it: the part before a '#' or
// ';', trimmed. A section header is "[NAME]" (NAME trimmed, in lower case); a line that opens
// with '[' but does not close it is a broken header, whose section is "" -- the settings after
// it belong to no section, for the reader and the updater alike.
struct IniLine {
  enum Kind { kBlank, kSection, kSetting, kOther } kind = kBlank;
  std::string text;     // the line without its comment, trimmed
  std::string section;  // kSection: the section's name, "" for a broken header
  std::string name;     // kSetting: the name before '=' (trimmed, as written)
  std::string value;    // kSetting: the value after it (trimmed)
};

IniLine ReadIniLine(std::string raw) {
  IniLine l;
  if (auto hash = raw.find_first_of("#;"); hash != std::string::npos) raw.resize(hash);
  l.text = Trim(raw);
  if (l.text.empty()) return l;
  if (l.text.front() == '[') {
    l.kind = IniLine::kSection;
    if (l.text.size() >= 2 && l.text.back() == ']') l.section = Lower(Trim(l.text.substr(1, l.text.size() - 2)));
    return l;
  }
  const size_t eq = l.text.find('=');
  if (eq == std::string::npos) {
    l.kind = IniLine::kOther;
    return l;
  }
  l.kind = IniLine::kSetting;
  l.name = Trim(l.text.substr(0, eq));
  l.value = Trim(l.text.substr(eq + 1));
  return l;
}

bool IsKnownSection(const std::string& name) {
  return name == "keys" || name == "pad" || name == "volume" || name == "window" || name == "game";
}

std::string ActionList() {
  std::string s;
  for (const ActionInfo& a : kActions) s += std::string(s.empty() ? "" : ", ") + a.name;
  return s;
}

}  // namespace

const ActionInfo& ActionOf(int action) { return kActions[std::clamp(action, 0, kActionCount - 1)]; }

int ActionFromName(const std::string& name) {
  for (int i = 0; i < kActionCount; ++i)
    if (Lower(name) == Lower(kActions[i].name)) return i;
  return -1;
}

ExtConfig::ExtConfig() {
  for (int i = 0; i < kActionCount; ++i) keys[i] = kActions[i].keys;
  std::copy(std::begin(kDefaultPad), std::end(kDefaultPad), padAction);
}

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
    const IniLine line = ReadIniLine(raw);
    if (line.kind == IniLine::kBlank) continue;
    if (line.kind == IniLine::kSection) {
      inUnknown = !IsKnownSection(line.section);
      section = inUnknown ? "" : line.section;
      if (inUnknown) bad("expected a section [keys], [pad], [volume], [window] or [game], got " + line.text);
      continue;
    }
    if (inUnknown) continue;  // said once at the section's head
    if (section.empty()) {
      bad("expected a section [keys], [pad], [volume], [window] or [game] before settings");
      continue;
    }
    if (line.kind != IniLine::kSetting) {
      bad("expected NAME = VALUE");
      continue;
    }
    const std::string &name = line.name, &value = line.value;
    if (section == "keys") {
      const int action = ActionFromName(name);
      if (action < 0) {
        bad("unknown action '" + name + "' (expected one of " + ActionList() + ")");
        continue;
      }
      std::vector<int> keys;
      std::string why;
      std::stringstream list(value);
      for (std::string item; std::getline(list, item, ',');) {
        item = Trim(item);
        const int code = InputCodeFromName(item);
        if (code < 0 || code >= kPadBase) {
          const bool number = !item.empty() && item.find_first_not_of("0123456789") == std::string::npos;
          why = number
                    ? "'" + item + "' is no key (a digit names the digit key, a key code is written Code" + item + ")"
                : code < 0 ? "unknown key '" + item + "' (expected key names such as Enter, J, Space, F2, 1)"
                           : "'" + item + "' is a pad button (bind it in [pad])";
          break;
        }
        if (std::find(keys.begin(), keys.end(), code) == keys.end()) keys.push_back(code);
      }
      if (why.empty() && keys.empty()) why = "expected one or more keys after '='";
      if (!why.empty()) {
        bad(why);
        continue;
      }
      c->keys[action] = keys;
      c->keysSet[action] = true;
    } else if (section == "pad" && Lower(name) == "layout") {
      if (Lower(value) == "standard") c->padLayout = PadLayout::Standard;
      else if (Lower(value) == "nintendo") c->padLayout = PadLayout::Nintendo;
      else bad("expected layout = standard or nintendo, got '" + value + "'");
    } else if (section == "pad") {
      const int code = InputCodeFromName(name);
      if (code < kPadBase) {
        bad("unknown pad button '" + name + "' (expected PadA, PadB, PadX, PadY, PadLB, PadRB, PadLT, PadRT, " +
            "PadStart, PadBack, PadUp, PadDown, PadLeft or PadRight)");
        continue;
      }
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
    } else if (section == "game") {
      if (Lower(name) != "language") bad("unknown game setting '" + name + "' (expected language)");
      else if (!LanguageCode(value)) bad("expected a language code such as ja or en, got '" + value + "'");
      else c->language = Lower(value);
    } else {  // window
      const std::string key = Lower(name);
      int v = 0;
      if (key == "x" || key == "y") {
        if (!ParseInt(value, -100000, 100000, &v)) bad("expected a position in pixels, got '" + value + "'");
        else (key == "x" ? c->x : c->y) = v, c->hasWindow = true;
      } else if (key == "width" || key == "height") {
        if (!ParseInt(value, 1, 100000, &v)) bad("expected a size in pixels of 1 or more, got '" + value + "'");
        else (key == "width" ? c->width : c->height) = v, c->hasWindow = true, c->sizeLine = lineNo;
      } else if (key == "fullscreen") {
        if (!ParseInt(value, 0, 1, &v)) bad("expected fullscreen = 0 or 1, got '" + value + "'");
        else c->fullscreen = v != 0, c->hasWindow = true;
      } else if (key == "maximized") {
        if (!ParseInt(value, 0, 1, &v)) bad("expected maximized = 0 or 1, got '" + value + "'");
        else c->maximized = v != 0, c->hasWindow = true;
      } else {
        bad("unknown window setting '" + name + "' (expected x, y, width, height, fullscreen or maximized)");
      }
    }
  }
}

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
  out << "\n# Gamepad buttons: PadA = Confirm, or None; layout = nintendo for pads with A and B swapped\n[pad]\n"
      << "layout = " << (c.padLayout == PadLayout::Nintendo ? "nintendo" : "standard") << "\n";
  for (int b = 0; b < kPadButtonCount; ++b)
    out << PadButtonName(b) << " = " << (c.padAction[b] >= 0 ? kActions[c.padAction[b]].name : "None") << "\n";
  out << "\n# 0 to 100; minus and equals (or pad Start + LB / RB) change the master level\n[volume]\n"
      << "master = " << c.master << "\nmusic = " << c.music << "\neffects = " << c.effects << "\n";
  if (!c.language.empty())
    out << "\n# The language of the game's texts: ja or en\n[game]\nlanguage = " << c.language << "\n";
  out << "\n# The window as it was left (kept by the game)\n[window]\n";
  if (c.hasWindow)
    out << "x = " << c.x << "\ny = " << c.y << "\nwidth = " << c.width << "\nheight = " << c.height
        << "\nfullscreen = " << (c.fullscreen ? 1 : 0) << "\nmaximized = " << (c.maximized ? 1 : 0) << "\n";
  return out.str();
}

std::string UpdateExtText(const std::string& text, const std::vector<ExtSetting>& settings) {
  std::vector<std::string> lines;
  {
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) lines.push_back(l);
  }
  for (const ExtSetting& set : settings) {
    const std::string wanted = set.name + " = " + set.value;
    std::string section;
    int found = -1, sectionEnd = -1;  // the setting's line; the section's last line
    for (size_t i = 0; i < lines.size(); ++i) {
      const IniLine l = ReadIniLine(lines[i]);
      if (l.kind == IniLine::kSection) {
        section = l.section;
        if (section == set.section) sectionEnd = int(i);
        continue;
      }
      if (section != set.section) continue;
      if (!Trim(lines[i]).empty()) sectionEnd = int(i);  // comments belong to the section too
      if (l.kind == IniLine::kSetting && Lower(l.name) == Lower(set.name)) found = int(i);
    }
    if (found >= 0) {
      lines[size_t(found)] = wanted;
    } else if (sectionEnd >= 0) {
      lines.insert(lines.begin() + sectionEnd + 1, wanted);
    } else {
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
ExtConfig g_saved;  // the settings as the file last had them (read or saved)
bool g_dirty = false;
int g_map[kInputCodeCount];             // physical code -> game key (0: none)
std::vector<int> g_sources[vk::Count];  // game key -> the physical codes that give it
uint32_t g_volumeChanges = 0;
int g_requested = 100;  // the master volume after the volume messages still queued

void BuildMap() {
  for (int k = 0; k < kPadBase; ++k) g_map[k] = k;
  for (int a = 0; a < kActionCount; ++a) {
    if (!g_config.keysSet[a]) continue;
    for (int d : kActions[a].keys) g_map[d] = 0;
  }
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
  for (auto& s : g_sources) s.clear();
  for (int code = 0; code < kInputCodeCount; ++code)
    if (g_map[code] > 0 && g_map[code] < vk::Count) g_sources[g_map[code]].push_back(code);
}

void ApplyVolume() {
  const ExtConfig& c = g_config;
  PlatformApplyVolume(c.music * c.master / 100, c.effects * c.master / 100);
}

}  // namespace

void PlatformUseExtConfig(const ExtConfig& config) {
  g_config = config;
  g_saved = config;
  g_dirty = false;
  g_requested = config.master;
  BuildMap();
  ApplyVolume();
}

void PlatformLoadExtConfig() {
  ExtConfig config;
  std::string text;
  switch (StorageLoad(kExtFile, kExtFileLimit, &text)) {
    case StorageResult::Found: {
      std::vector<std::string> messages;
      ParseExtConfig(text, &config, &messages);
      for (const std::string& m : messages) std::fprintf(stderr, "Olv2Ext.ini %s\n", m.c_str());
      break;
    }
    case StorageResult::Missing:
      // The first use: the defaults, written out for the player to edit (where files can be
      // saved at all; a failed save says so itself).
      if (StorageAvailable()) StorageSave(kExtFile, FormatExtConfig(config));
      break;
    default:
      // Something else stands there (a folder, a pipe, a huge file): the defaults, and the
      // file is left as it is, now and on the way out.
      std::fprintf(stderr, "Olv2Ext.ini: cannot read %s; the defaults are used and the file is left as it is\n",
                   StorageLocation(kExtFile).c_str());
      break;
  }
  PlatformUseExtConfig(config);
}

const ExtConfig& PlatformExtConfig() { return g_config; }

namespace {
// An action's keys as [keys] writes them ("Enter, J").
std::string KeyList(const std::vector<int>& keys) {
  std::string out;
  for (int k : keys) {
    if (!out.empty()) out.append(", ");
    out.append(InputCodeName(k));
  }
  return out;
}
}  // namespace

void PlatformSaveExtConfig() {
  if (!g_dirty) return;
  g_dirty = false;
  if (!StorageAvailable()) return;
  // Only what changed since the file was read, written over the file as it is now (another
  // game's changes and the player's own edits stay); a file that cannot be read is never
  // replaced.
  const ExtConfig& c = g_config;
  std::vector<ExtSetting> changes;
  if (c.master != g_saved.master) changes.push_back({"volume", "master", std::to_string(c.master)});
  if (c.hasWindow &&
      (!g_saved.hasWindow || c.x != g_saved.x || c.y != g_saved.y || c.width != g_saved.width ||
       c.height != g_saved.height || c.fullscreen != g_saved.fullscreen || c.maximized != g_saved.maximized)) {
    changes.push_back({"window", "x", std::to_string(c.x)});
    changes.push_back({"window", "y", std::to_string(c.y)});
    changes.push_back({"window", "width", std::to_string(c.width)});
    changes.push_back({"window", "height", std::to_string(c.height)});
    changes.push_back({"window", "fullscreen", c.fullscreen ? "1" : "0"});
    changes.push_back({"window", "maximized", c.maximized ? "1" : "0"});
  }
  for (int a = 0; a < kActionCount; ++a)
    if (c.keys[a] != g_saved.keys[a]) changes.push_back({"keys", kActions[a].name, KeyList(c.keys[a])});
  for (int b = 0; b < kPadButtonCount; ++b)
    if (c.padAction[b] != g_saved.padAction[b])
      changes.push_back({"pad", PadButtonName(b), c.padAction[b] >= 0 ? kActions[c.padAction[b]].name : "None"});
  if (c.padLayout != g_saved.padLayout)
    changes.push_back({"pad", "layout", c.padLayout == PadLayout::Nintendo ? "nintendo" : "standard"});
  if (c.music != g_saved.music) changes.push_back({"volume", "music", std::to_string(c.music)});
  if (c.effects != g_saved.effects) changes.push_back({"volume", "effects", std::to_string(c.effects)});
  if (!c.language.empty() && c.language != g_saved.language) {
    changes.push_back({"game", "language", c.language});
  }
  if (changes.empty()) return;
  if (StorageUpdate(kExtFile, kExtFileLimit, [&](const std::string* current, std::string* next) {
        *next = UpdateExtText(current ? *current : std::string(), changes);
        return true;
      }))
    g_saved = g_config;
}

namespace {
void Changed() {
  BuildMap();
  ApplyVolume();
  g_dirty = true;
  PlatformSaveExtConfig();
}
}  // namespace

void PlatformBindInput(int action, int code) {
  if (action < 0 || action >= kActionCount || code <= 0 || code >= kInputCodeCount) return;
  if (code < kPadBase) {
    g_config.keys[action] = {code};
    g_config.keysSet[action] = true;
  } else {
    g_config.padAction[code - kPadBase] = action;
  }
  PlatformTrace("bind %s %s", kActions[action].name, InputCodeName(code).c_str());
  Changed();
}

void PlatformResetBindings() {
  const ExtConfig defaults;
  for (int a = 0; a < kActionCount; ++a) {
    g_config.keys[a] = defaults.keys[a];
    g_config.keysSet[a] = true;
  }
  std::copy(std::begin(defaults.padAction), std::end(defaults.padAction), g_config.padAction);
  Changed();
}

void PlatformSetVolumes(int master, int music, int effects) {
  g_config.master = std::clamp(master, 0, 100);
  g_config.music = std::clamp(music, 0, 100);
  g_config.effects = std::clamp(effects, 0, 100);
  g_requested = g_config.master;
  Changed();
}

void PlatformSetPadLayout(PadLayout layout) {
  g_config.padLayout = layout;
  Changed();
}

std::vector<bool> ActionsInConflict(const ExtConfig& c) {
  std::vector<bool> out(kActionCount, false);
  for (int a = 0; a < kActionCount; ++a)
    for (int b = a + 1; b < kActionCount; ++b)
      for (int k : c.keys[a])
        if (std::find(c.keys[b].begin(), c.keys[b].end(), k) != c.keys[b].end()) out[a] = out[b] = true;
  return out;
}

void PlatformSetLanguage(const std::string& code) {
  if (g_config.language == code) return;
  g_config.language = code;
  g_dirty = true;
  PlatformSaveExtConfig();
}

int PlatformMapInput(int code) { return code >= 0 && code < kInputCodeCount ? g_map[code] : 0; }

const std::vector<int>& PlatformInputSources(int gameKey) {
  static const std::vector<int> none;
  return gameKey > 0 && gameKey < vk::Count ? g_sources[gameKey] : none;
}

int PlatformVolumeRequest(int steps) {
  g_requested = std::clamp((g_requested / 10 + steps) * 10, 0, 100);
  return g_requested;
}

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

void PlatformRememberWindow(int x, int y, int width, int height, bool fullscreen, bool maximized) {
  ExtConfig& c = g_config;
  if (c.hasWindow && c.x == x && c.y == y && c.width == width && c.height == height && c.fullscreen == fullscreen &&
      c.maximized == maximized)
    return;
  c.maximized = maximized;
  c.hasWindow = true;
  c.x = x;
  c.y = y;
  c.width = width;
  c.height = height;
  c.fullscreen = fullscreen;
  g_dirty = true;
}
