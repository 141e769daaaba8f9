// The text form of stage files and the stage tool's checks.
#include "game/stage_text.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <sstream>

#include "audio/wav.h"
#include "base/filesys.h"
#include "base/regular_file.h"
#include "base/sjis.h"
#include "game/autotile.h"
#include "game/cellobject.h"
#include "game/person.h"  // kinds and directions (declarations only)

namespace tmq {

namespace {

// The position in this table is the kind number stored in the stage record: the reader turns a
// name into its index, and TriggerKindName turns the index back. Moving an entry would change the
// meaning of saved stages.
const char* const kTriggerNames[TriggerKindCount] = {"goal",       "miss",      "child-cw",   "child-ccw",
                                                     "child-back", "father-cw", "father-ccw", "father-back"};
// Also indexed by record value: TopLine stores the index found here as the person's kind, and the
// checks compare that number with PersonChild, PersonFather, PersonTruck and PersonAbductor. The
// order has to follow those constants.
const char* const kPersonNames[4] = {"child", "father", "truck", "abductor"};
// The index is the direction byte of a person's record. kStepX and kStepY below use the same
// order, with rows growing downwards.
const char* const kDirectionNames[4] = {"right", "left", "down", "up"};

// Characters the text writer gives to tile indices, in this order; a stage with more
// distinct tiles is written as numbers. 'e' is left out so no written row can read "end".
const char kLegendChars[] =
    ".=+~:-|/*%&@$!?^_,;'\"<>()[]{}`\\"
    "0123456789"
    "abcdfghijklmnopqrstuvwxyz"
    "ABCDEFGHIJKLMNOPQRSTUVWXYZ";

// '#' is excluded because ReadLines cuts a comment off before it looks at the block, so such a
// tile could never be read back. Bytes above 0x7E fail whether char is signed or not.
bool IsTileChar(char c) { return c > 0x20 && c < 0x7F && c != '#'; }

// The carriage return is stripped too, since getline leaves it at the end of each line of a file
// with CR LF line ends.
std::string Trim(const std::string& s) {
  size_t a = 0, b = s.size();
  while (a < b && (s[a] == ' ' || s[a] == '\t' || s[a] == '\r')) ++a;
  while (b > a && (s[b - 1] == ' ' || s[b - 1] == '\t' || s[b - 1] == '\r')) --b;
  return s.substr(a, b - a);
}

std::vector<std::string> Split(const std::string& s) {
  std::vector<std::string> out;
  std::istringstream in(s);
  std::string t;
  while (in >> t) out.push_back(t);
  return out;
}

// Succeeds only when the whole string is one number within lo..hi, and leaves *v alone otherwise.
// "010" is 10 and "0x1F" is 31, while "12a" and the empty string fail.
bool ParseInt(const std::string& s, long long lo, long long hi, long long* v) {
  if (s.empty()) return false;
  // Decimal, or hexadecimal after "0x" (a leading zero does not make octal).
  const bool hex = s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X');
  errno = 0;
  char* end = nullptr;
  const long long x = std::strtoll(s.c_str(), &end, hex ? 16 : 10);
  // errno catches a number too large for long long, which strtoll would otherwise hand back as its
  // limit. *end is nonzero when characters are left over after the digits.
  if (errno || !end || *end || x < lo || x > hi) return false;
  *v = x;
  return true;
}

// Returns the index of the name, or -1. Callers store the index straight into a record byte, so
// they test for -1 first.
int FindName(const std::string& s, const char* const* names, int count) {
  for (int i = 0; i < count; ++i)
    if (s == names[i]) return i;
  return -1;
}

// Checks that a Shift-JIS text is made of double-byte characters only; returns the index of
// the first single-byte character, or -1.
long FirstSingleByte(const std::string& sj) {
  // Walks pair by pair, because a trail byte can have the value of an ASCII character and must not
  // be judged alone. For the bytes 82 60 82 61 43 it steps from 0 to 2 to 4 and returns 4, where
  // 43 is no lead byte.
  for (size_t i = 0; i < sj.size();) {
    const uint8_t b = uint8_t(sj[i]);
    const bool lead = (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
    // A lead byte at the very end, with no trail byte after it, counts as single as well. This
    // keeps callers that take the text two bytes at a time inside it.
    if (!lead || i + 1 >= sj.size()) return long(i);
    i += 2;
  }
  return -1;
}

// Keeps the trailing separator, so a name can be appended directly: "stages/town.txt" gives
// "stages/". A file name without a folder gives an empty string.
std::string Folder(const std::string& file) {
  const size_t slash = file.find_last_of(std::string("/") + fsys::FolderSeparator());
  return slash == std::string::npos ? std::string() : file.substr(0, slash + 1);
}

// An object line as read, held back until Finish. Object lines may stand before the map block, so
// whether the cell lies in the map and is still free can be decided only at the end.
struct PendingObject {
  int x, y;
  uint8_t kind;
  uint32_t conditions;
  int line;
};

// A legend character's tile together with the place that defined it. The file is kept as well as
// the line because a legend may come from a used file, and the message about a second definition
// names both.
struct LegendEntry {
  uint8_t tile;
  std::string file;
  int line;
};

// Reads in two stages: ReadLines collects rows, persons, triggers and objects with their line
// numbers, then Finish resolves them against each other. The blocks and lines of a stage may
// therefore come in any order, a legend after its map included. Nothing is reset between runs, so
// each text needs a reader of its own.
class TextReader {
 public:
  // The reader function is kept by reference and must outlive this object. In ReadStageText both
  // last for the whole call.
  TextReader(std::vector<Diag>* diags, const ReadTextFn& reader) : diags_(diags), reader_(reader) {}

  bool Run(const std::string& text, const std::string& file, StageData* out, StageSource* source);

 private:
  // Records a fault and lets reading go on, so one run can report many. ok_ is never set back to
  // true, which is what stops Finish from handing out a stage.
  void Fault(CheckId id, const std::string& file, int line, const std::string& text) {
    ok_ = false;
    if (diags_) diags_->push_back({file, line, false, text, id});
  }
  void ReadLines(const std::string& text, const std::string& file, bool legendOnly, int depth);
  void TopLine(const std::string& file, int line, const std::string& raw, const std::vector<std::string>& t);
  bool Once(int* seen, const std::string& file, int line, const char* key);
  bool Coordinates(const std::string& file, int line, const std::string& a, const std::string& b, int* x, int* y);
  void LegendLine(const std::string& file, int line, const std::vector<std::string>& t);
  void Finish(const std::string& file, StageData* out, StageSource* source);

  // May be null: faults are then not listed, but ok_ still turns false.
  std::vector<Diag>* diags_;
  const ReadTextFn& reader_;
  bool ok_ = true;

  // The block the current line belongs to. It is shared with the nested ReadLines call for a used
  // file, so that call's caller puts it back to kTop.
  enum Block { kTop, kLegend, kMap, kTiles } block_ = kTop;
  int blockLine_ = 0;

  // One legend for the stage and its used files together, so a character defined in one cannot be
  // defined again in the other.
  std::map<char, LegendEntry> legend_;
  std::vector<std::pair<std::string, int>> mapRows_;            // row text, line
  std::vector<std::pair<std::vector<uint8_t>, int>> tileRows_;  // numbers, line
  // For these line numbers 0 means "not given". Lines are counted from 1, so a real line never
  // looks like a missing one.
  int mapLine_ = 0, tilesLine_ = 0, sizeLine_ = 0;
  int sizeW_ = 0, sizeH_ = 0;
  int timeLine_ = 0, abductorLine_ = 0, titleLine_ = 0, soundLine_ = 0;
  int16_t time_ = 0, abductorTime_ = 0;
  std::string title_, sound_;
  std::vector<StagePersonRecord> persons_;
  // Runs in step with persons_, as triggerLines_ does with triggers_: each push to one is paired
  // with a push to the other, and Finish looks up both with the same index.
  std::vector<int> personLines_;
  std::vector<StageTriggerRecord> triggers_;
  std::vector<int> triggerLines_;
  std::vector<PendingObject> objects_;
};

// Guards a key that may be given only once. The line is recorded before its values are checked, so
// a malformed "time" line still counts as given and Finish does not also report that the time is
// missing.
bool TextReader::Once(int* seen, const std::string& file, int line, const char* key) {
  if (*seen) {
    Fault(CheckId::ReadTwice, file, line,
          std::string(key) + ": given twice (first on line " + std::to_string(*seen) + ")");
    return false;
  }
  *seen = line;
  return true;
}

// Checks against 0..29, the largest map possible, since the real size may not be known yet; Finish
// compares with the actual map. x and y are written only when both numbers are good.
bool TextReader::Coordinates(const std::string& file, int line, const std::string& a, const std::string& b, int* x,
                             int* y) {
  long long vx = 0, vy = 0;
  if (!ParseInt(a, 0, 29, &vx) || !ParseInt(b, 0, 29, &vy)) {
    Fault(CheckId::ReadCoordinates, file, line,
          "a column and a row 0..29 are needed here, not \"" + a + " " + b + "\"");
    return false;
  }
  *x = int(vx);
  *y = int(vy);
  return true;
}

// Adds one "CHARACTER TILE" line to the legend. Giving a character a second time is a fault even
// with the same tile, while several characters may stand for one tile.
void TextReader::LegendLine(const std::string& file, int line, const std::vector<std::string>& t) {
  if (t[0].size() != 1 || !IsTileChar(t[0][0])) {
    Fault(CheckId::ReadLegendCharacter, file, line,
          "legend: \"" + t[0] + "\" is not one printable ASCII character other than '#'");
    return;
  }
  long long v = 0;
  if (t.size() < 2 || !ParseInt(t[1], 0, 255, &v)) {
    Fault(CheckId::ReadLegendTile, file, line, "legend: the character '" + t[0] + "' needs a tile index 0..255");
    return;
  }
  const char c = t[0][0];
  auto it = legend_.find(c);
  if (it != legend_.end()) {
    Fault(CheckId::ReadLegendTaken, file, line,
          std::string("legend: '") + c + "' is already tile " + std::to_string(it->second.tile) + " (" +
              it->second.file + ":" + std::to_string(it->second.line) + ")");
    return;
  }
  legend_[c] = {uint8_t(v), file, line};
}

// Splits a text into lines and sends each one to the open block or to TopLine. For a used file it
// calls itself with legendOnly set and depth 1, so the legend entries land in the same map as the
// stage's own.
void TextReader::ReadLines(const std::string& text, const std::string& file, bool legendOnly, int depth) {
  std::istringstream in(text);
  std::string raw;
  int line = 0;
  block_ = kTop;
  while (std::getline(in, raw)) {
    ++line;
    // Drops the UTF-8 byte order mark, which would otherwise stick to the first word and make its
    // key unknown.
    if (line == 1 && raw.compare(0, 3, "\xEF\xBB\xBF") == 0) raw.erase(0, 3);
    const size_t hash = raw.find('#');
    // The comment is cut before anything else is looked at, inside blocks and titles too, so '#'
    // cannot be part of any value.
    const std::string body = Trim(hash == std::string::npos ? raw : raw.substr(0, hash));
    const std::vector<std::string> t = Split(body);
    if (t.empty()) continue;  // blank (white space of any kind, a vertical tab too)
    // Tested before the block's own handling, so "end" closes any block. A map three cells wide
    // therefore cannot have a row that reads "end".
    if (block_ != kTop && t.size() == 1 && t[0] == "end") {
      block_ = kTop;
      continue;
    }
    switch (block_) {
      case kLegend: LegendLine(file, line, t); continue;
      case kMap:
        if (t.size() != 1) {
          Fault(CheckId::ReadMapBlank, file, line, "map: a row holds one tile character for each cell, without blanks");
          continue;
        }
        // The row is kept as text, because the legend that gives its characters a meaning may
        // still follow.
        mapRows_.push_back({t[0], line});
        continue;
      case kTiles: {
        std::vector<uint8_t> row;
        for (const std::string& n : t) {
          long long v = 0;
          if (!ParseInt(n, 0, 255, &v)) {
            // The first bad number ends the row, so a line gives at most one such fault. The
            // numbers before it are still stored below, which keeps the count of rows right.
            Fault(CheckId::ReadTileIndex, file, line, "tiles: \"" + n + "\" is not a tile index 0..255");
            break;
          }
          row.push_back(uint8_t(v));
        }
        tileRows_.push_back({row, line});
        continue;
      }
      case kTop: break;
    }
    if (t[0] == "legend" && t.size() == 1) {
      block_ = kLegend;
      blockLine_ = line;
      continue;
    }
    // Placed after the legend test and before all other keys, so a used file can add legend
    // entries but cannot change the stage's persons, time or map.
    if (legendOnly) {
      Fault(CheckId::ReadUsedFile, file, line, "a used file holds legend blocks only, not \"" + t[0] + "\"");
      continue;
    }
    if (t[0] == "use" && t.size() >= 2) {
      // Taken from the whole line rather than from t[1], so a file name may contain blanks. "use
      // common.txt" in "stages/town.txt" reads "stages/common.txt"; an absolute name is left as it
      // is.
      const std::string named = Trim(body.substr(3));
      const std::string path = fsys::IsAbsolutePath(named) ? named : Folder(file) + named;
      std::string used;
      if (depth > 0) {
        Fault(CheckId::ReadUsedFile, file, line, "use: a used file cannot use another");
      } else if (!reader_ || !reader_(path, &used)) {
        Fault(CheckId::ReadUseUnreadable, file, line, "use: cannot read \"" + path + "\"");
      } else {
        ReadLines(used, path, true, depth + 1);
        // An unclosed block in a used file is reported here, where its path is at hand. block_ is
        // then reset so that the stage's next line is not taken for a legend line.
        if (block_ != kTop) Fault(CheckId::ReadNoEnd, path, blockLine_, "legend: the block has no \"end\"");
        block_ = kTop;
      }
      continue;
    }
    TopLine(file, line, body, t);
  }
  if (block_ != kTop && depth == 0)
    Fault(CheckId::ReadNoEnd, file, blockLine_,
          std::string(block_ == kLegend ? "legend"
                      : block_ == kMap  ? "map"
                                        : "tiles") +
              ": the block has no \"end\"");
}

// Handles one line outside the blocks. A line with a fault adds nothing to the persons, triggers
// or objects and the next line is read as usual, so each bad line gets its own message.
void TextReader::TopLine(const std::string& file, int line, const std::string& body,
                         const std::vector<std::string>& t) {
  const std::string& key = t[0];
  long long v = 0;
  // The line after its key with inner blanks kept. Titles and sound names need this, since the
  // words in t have lost the spacing between them.
  auto rest = [&]() { return Trim(body.substr(key.size())); };

  if (key == "map" && t.size() == 1) {
    if (Once(&mapLine_, file, line, "map")) {
      if (tilesLine_)
        Fault(CheckId::ReadMapAndTiles, file, line,
              "map: the stage already has a tiles block (line " + std::to_string(tilesLine_) + ")");
      // The block is opened even after the clash with a tiles block was reported, so its rows are
      // read as rows and do not each become an unknown line.
      block_ = kMap;
      blockLine_ = line;
    }
  } else if (key == "tiles" && t.size() == 1) {
    if (Once(&tilesLine_, file, line, "tiles")) {
      if (mapLine_)
        Fault(CheckId::ReadMapAndTiles, file, line,
              "tiles: the stage already has a map block (line " + std::to_string(mapLine_) + ")");
      block_ = kTiles;
      blockLine_ = line;
    }
  } else if (key == "title") {
    if (!Once(&titleLine_, file, line, "title")) return;
    std::string sj;
    size_t at = 0;
    const std::string text = rest();
    if (!sjis::TryFromUtf8(text, sj, &at)) {
      Fault(CheckId::ReadTitleCode, file, line,
            "title: the character at byte " + std::to_string(at) + " has no Shift-JIS code");
      return;
    }
    const long single = FirstSingleByte(sj);
    if (single >= 0) {
      // Every character before the single byte takes two bytes, so its index gives the position:
      // index 4 is character 4 / 2 + 1 = 3.
      Fault(CheckId::TitleSingleByte, file, line,
            "title: only full-width characters can be drawn; character " + std::to_string(single / 2 + 1) +
                " is a single-byte one (write \"　\" for a space, \"ＡＢＣ\" for letters)");
      return;
    }
    title_ = sj;
  } else if (key == "time" || key == "abductor-time") {
    // Both keys share the number check below, but each has its own line marker, so giving one does
    // not block the other.
    int* seen = key == "time" ? &timeLine_ : &abductorLine_;
    if (!Once(seen, file, line, key.c_str())) return;
    if (t.size() != 2 || !ParseInt(t[1], -32768, 32767, &v)) {
      Fault(CheckId::ReadTimeNumber, file, line, key + ": a number of time units -32768..32767 is needed");
      return;
    }
    (key == "time" ? time_ : abductorTime_) = int16_t(v);
  } else if (key == "goal-sound") {
    if (!Once(&soundLine_, file, line, "goal-sound")) return;
    std::string sj;
    size_t at = 0;
    if (!sjis::TryFromUtf8(rest(), sj, &at)) {
      Fault(CheckId::ReadSoundCode, file, line,
            "goal-sound: the character at byte " + std::to_string(at) + " has no Shift-JIS code");
      return;
    }
    sound_ = sj;
  } else if (key == "size") {
    if (!Once(&sizeLine_, file, line, "size")) return;
    long long w = 0, h = 0;
    if (t.size() != 3 || !ParseInt(t[1], 1, 30, &w) || !ParseInt(t[2], 1, 30, &h)) {
      Fault(CheckId::ReadSize, file, line, "size: a width and a height 1..30 are needed");
      return;
    }
    // The size line only states what the map should be. Finish takes the real size from the rows
    // and uses these numbers just to report a difference.
    sizeW_ = int(w);
    sizeH_ = int(h);
  } else if (FindName(key, kPersonNames, 4) >= 0) {
    int x = 0, y = 0;
    if (t.size() != 4) {
      Fault(CheckId::ReadPersonLine, file, line, key + ": write \"" + key + " COLUMN ROW DIRECTION\"");
      return;
    }
    if (!Coordinates(file, line, t[1], t[2], &x, &y)) return;
    const int d = FindName(t[3], kDirectionNames, 4);
    if (d < 0) {
      Fault(CheckId::ReadDirection, file, line,
            key + ": the direction is right, left, down or up, not \"" + t[3] + "\"");
      return;
    }
    persons_.push_back({uint8_t(FindName(key, kPersonNames, 4)), uint8_t(x), uint8_t(y), uint8_t(d)});
    personLines_.push_back(line);
  } else if (key == "trigger") {
    int x = 0, y = 0;
    if (t.size() != 4) {
      Fault(CheckId::ReadTriggerLine, file, line, "trigger: write \"trigger KIND COLUMN ROW\"");
      return;
    }
    // A name is tried first, then a plain number 0..255. Unknown kinds can so be read and written
    // back, and CheckStage is the one to report them.
    int kind = FindName(t[1], kTriggerNames, TriggerKindCount);
    if (kind < 0) {
      if (!ParseInt(t[1], 0, 255, &v)) {
        Fault(CheckId::ReadTriggerKind, file, line, "trigger: unknown kind \"" + t[1] + "\"");
        return;
      }
      kind = int(v);
    }
    if (!Coordinates(file, line, t[2], t[3], &x, &y)) return;
    triggers_.push_back({uint8_t(kind), uint8_t(x), uint8_t(y)});
    triggerLines_.push_back(line);
  } else if (key == "object") {
    int x = 0, y = 0;
    if (t.size() < 4) {
      Fault(CheckId::ReadObjectLine, file, line, "object: write \"object COLUMN ROW KIND [condition]\"");
      return;
    }
    if (!Coordinates(file, line, t[1], t[2], &x, &y)) return;
    int kind = -1;
    // "nothing" is handled apart because its value is not looked up through KindInfo. It lets an
    // empty cell carry a condition, which WriteStageText also writes out.
    if (t[3] == "nothing") kind = CellNothing;
    for (int k = 0; k < CellKindCount && kind < 0; ++k)
      if (t[3] == KindInfo(uint16_t(k)).name) kind = k;
    if (kind < 0) {
      if (!ParseInt(t[3], 0, 255, &v)) {
        Fault(CheckId::ReadObjectKind, file, line, "object: unknown kind \"" + t[3] + "\"");
        return;
      }
      kind = int(v);
    }
    // The condition is packed into 32 bits: the condition kind on top, then the person, the column
    // and the row. Finish splits it into the four record bytes again.
    uint32_t conditions = 0;
    const size_t n = t.size();
    if (n == 4) {
      conditions = 0;
    } else if (n == 6 && t[4] == "after") {
      if (!ParseInt(t[5], -32768, 32767, &v)) {
        Fault(CheckId::ReadObjectTime, file, line, "object: \"after\" needs a number of time units -32768..32767");
        return;
      }
      // The time fills the low 16 bits, where other conditions have column and row, and the person
      // byte stays 0. "after 300" is 0x012C, so the column byte is 1 and the row byte 44; going
      // through int16_t and uint16_t keeps a negative time out of the upper bytes.
      conditions = uint32_t(ShowAtTime) << 24 | uint16_t(int16_t(v));
    } else if (n >= 9 && t[4] == "when" && t[n - 3] == "at" &&
               ((n == 9 && (t[5] == "child" || t[5] == "father")) || (n == 10 && t[5] == "person"))) {
      // With nine words the person is named and only "father" gives 1; with ten words, as in "when
      // person 7 at 5 3", ParseInt replaces the value. Counting the cell from the end of the line
      // serves both lengths.
      long long person = t[5] == "father" ? 1 : 0;
      if (n == 10 && !ParseInt(t[6], 0, 255, &person)) {
        Fault(CheckId::ReadObjectPerson, file, line, "object: \"when person N\" needs a number 0..255");
        return;
      }
      int cx = 0, cy = 0;
      if (!Coordinates(file, line, t[n - 2], t[n - 1], &cx, &cy)) return;
      // For "when father at 5 3" the lower three bytes become 01, 05 and 03.
      conditions = uint32_t(ShowOnPersonCell) << 24 | uint32_t(person) << 16 | uint32_t(cx) << 8 | uint32_t(cy);
    } else if (n == 6 && t[4] == "raw") {
      // Accepts any 32-bit value, so conditions that the other forms cannot express survive being
      // written and read again.
      if (!ParseInt(t[5], 0, 0xFFFFFFFFll, &v)) {
        Fault(CheckId::ReadObjectRaw, file, line, "object: \"raw\" needs the 32-bit value of record bytes 4..7");
        return;
      }
      conditions = uint32_t(v);
    } else {
      Fault(CheckId::ReadCondition, file, line,
            "object: the condition is \"after TIME\", \"when child at COLUMN ROW\", \"when father at COLUMN ROW\" "
            "or nothing");
      return;
    }
    objects_.push_back({x, y, uint8_t(kind), conditions, line});
  } else {
    Fault(CheckId::ReadUnknownLine, file, line, "unknown line \"" + key + "\"");
  }
}

// Turns the collected lines into a stage. The checks come in groups with a return after each,
// because the later ones index with the sizes and tables that the earlier ones establish. out and
// source are written only when no fault was found at all.
void TextReader::Finish(const std::string& file, StageData* out, StageSource* source) {
  StageData s;
  int width = 0, height = 0;
  std::vector<uint8_t> tiles;  // row by row while reading
  if (mapLine_) {
    height = int(mapRows_.size());
    width = height ? int(mapRows_[0].first.size()) : 0;
    for (const auto& [row, line] : mapRows_) {
      if (int(row.size()) != width) {
        Fault(CheckId::ReadRowLength, file, line,
              "map: this row has " + std::to_string(row.size()) + " cells, the first row " + std::to_string(width));
        continue;
      }
      for (size_t i = 0; i < row.size(); ++i) {
        auto it = legend_.find(row[i]);
        if (it == legend_.end()) {
          Fault(CheckId::ReadNotInLegend, file, line,
                std::string("map: '") + row[i] + "' (column " + std::to_string(i) + ") is not in the legend");
          // Stands in for the unknown tile so that the row keeps its length. The stage is already
          // refused by the fault, so this value is never handed out.
          tiles.push_back(0);
        } else {
          tiles.push_back(it->second.tile);
        }
      }
    }
  } else if (tilesLine_) {
    height = int(tileRows_.size());
    width = height ? int(tileRows_[0].first.size()) : 0;
    for (const auto& [row, line] : tileRows_) {
      if (int(row.size()) != width) {
        Fault(CheckId::ReadRowLength, file, line,
              "tiles: this row has " + std::to_string(row.size()) + " cells, the first row " + std::to_string(width));
        continue;
      }
      tiles.insert(tiles.end(), row.begin(), row.end());
    }
  } else {
    Fault(CheckId::ReadNoMap, file, 0, "the stage has no map block");
  }
  const int blockLine = mapLine_ ? mapLine_ : tilesLine_;
  // The rows alone decide the size. A block without rows gives 0 by 0 and is caught here, which is
  // why no empty map gets past this point.
  if (blockLine && (width < 1 || width > 30 || height < 1 || height > 30)) {
    Fault(CheckId::ReadMapSize, file, blockLine,
          "map: " + std::to_string(width) + " columns by " + std::to_string(height) +
              " rows; 1..30 of each are possible");
    width = height = 0;
  }
  if (sizeLine_ && blockLine && (sizeW_ != width || sizeH_ != height))
    Fault(CheckId::ReadSizeMismatch, file, sizeLine_,
          "size: " + std::to_string(sizeW_) + " by " + std::to_string(sizeH_) + ", but the map is " +
              std::to_string(width) + " by " + std::to_string(height));
  if (!timeLine_) Fault(CheckId::ReadNoTime, file, 0, "the stage has no \"time\" line");
  // Up to here a row of the wrong length may have been left out of tiles. Returning now ensures
  // that it holds exactly width * height entries for the copy below.
  if (!ok_) return;

  s.width = uint8_t(width);
  s.height = uint8_t(height);
  s.timeLimit = time_;
  s.abductorTime = abductorTime_;
  s.title.assign(title_.begin(), title_.end());
  // The title carries a closing zero byte, and the writer and CheckStage both read up to the first
  // zero. The sound name below gets none and is used at its full length.
  s.title.push_back(0);
  s.goalSoundName.assign(sound_.begin(), sound_.end());
  s.cells.assign(size_t(width) * height, StageCellRecord{});
  s.tiles.assign(size_t(width) * height, 0);
  // The rows were gathered left to right, top to bottom, so the source index is y * width + x. The
  // Tile accessor takes care of the stage's own order.
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) s.Tile(x, y) = tiles[size_t(y) * width + x];

  // Only the upper bounds are tested, since Coordinates has already refused negative numbers.
  auto outside = [&](int x, int y) { return x >= width || y >= height; };
  auto where = [](int x, int y) { return std::string("(") + std::to_string(x) + ", " + std::to_string(y) + ")"; };
  for (size_t i = 0; i < persons_.size(); ++i)
    if (outside(persons_[i].column, persons_[i].row))
      Fault(CheckId::ReadOutside, file, personLines_[i],
            std::string(kPersonNames[persons_[i].kind]) + ": " + where(persons_[i].column, persons_[i].row) +
                " is outside the map");
  for (size_t i = 0; i < triggers_.size(); ++i)
    if (outside(triggers_[i].column, triggers_[i].row))
      Fault(CheckId::ReadOutside, file, triggerLines_[i],
            "trigger: " + where(triggers_[i].column, triggers_[i].row) + " is outside the map");

  // The line that filled each cell, 0 for a free one. It finds a second object on a cell and later
  // goes to the source, where CheckStage uses it to place its messages.
  std::vector<int> cellLines(s.cells.size(), 0);
  for (const PendingObject& o : objects_) {
    if (outside(o.x, o.y)) {
      Fault(CheckId::ReadOutside, file, o.line, "object: " + where(o.x, o.y) + " is outside the map");
      continue;
    }
    // Cells are stored column by column: with a height of 10, the cell at column 2, row 3 is 2 *
    // 10 + 3 = 23. CheckStage's cellLine has to use the same formula.
    const size_t at = size_t(o.x) * height + o.y;
    if (cellLines[at]) {
      Fault(CheckId::ReadCellTaken, file, o.line,
            "object: the cell " + where(o.x, o.y) + " already has an object (line " + std::to_string(cellLines[at]) +
                ")");
      continue;
    }
    cellLines[at] = o.line;
    StageCellRecord& c = s.cells[at];
    c.kind = o.kind;
    // Unpacks the value made in TopLine; each cast keeps only the low byte of what was shifted
    // down.
    c.conditionRow = uint8_t(o.conditions);
    c.conditionColumn = uint8_t(o.conditions >> 8);
    c.conditionPerson = uint8_t(o.conditions >> 16);
    c.condition = uint8_t(o.conditions >> 24);
  }
  // Only a missing child or father is refused here. A second one is let through, and CheckStage
  // reports it.
  bool child = false, father = false;
  for (const StagePersonRecord& p : persons_) {
    child = child || p.kind == PersonChild;
    father = father || p.kind == PersonFather;
  }
  if (!child) Fault(CheckId::NoChild, file, 0, "the stage has no child (a \"child COLUMN ROW DIRECTION\" line)");
  if (!father) Fault(CheckId::NoFather, file, 0, "the stage has no father (a \"father COLUMN ROW DIRECTION\" line)");
  if (!ok_) return;

  s.persons = persons_;
  s.triggers = triggers_;
  // The loader's own verdict on the bytes, so nothing the game refuses comes out.
  const std::vector<uint8_t> bytes = WriteStage(s);
  std::string why;
  if (!ParseStage(bytes.data(), bytes.size(), nullptr, &why)) {
    Fault(CheckId::Refused, file, 0, "the game would refuse this stage: " + why);
    return;
  }
  // Both results are optional. A caller that only wants the faults can pass null for them, and on
  // failure they keep what they held.
  if (source) {
    source->file = file;
    source->timeLine = timeLine_;
    source->abductorTimeLine = abductorLine_;
    source->titleLine = titleLine_;
    source->soundLine = soundLine_;
    source->mapLine = blockLine;
    source->personLines = personLines_;
    source->triggerLines = triggerLines_;
    source->cellLines = cellLines;
  }
  if (out) *out = std::move(s);
}

bool TextReader::Run(const std::string& text, const std::string& file, StageData* out, StageSource* source) {
  // Finish runs even when reading found faults, so that the map and missing-line faults join the
  // same list.
  ReadLines(text, file, false, 0);
  Finish(file, out, source);
  return ok_;
}

constexpr int kStepX[4] = {1, -1, 0, 0};
constexpr int kStepY[4] = {0, 0, 1, -1};

std::string Coord(int x, int y) { return std::to_string(x) + " " + std::to_string(y); }

}  // namespace

// Builds "FILE:LINE: warning: TEXT" and leaves out what is not known. A line of 0 drops the
// number, so a fault of the whole stage reads "town.txt: TEXT".
std::string FormatDiag(const Diag& d) {
  std::string s;
  if (!d.file.empty()) s += d.file + (d.line ? ":" + std::to_string(d.line) : std::string()) + ": ";
  else if (d.line) s += "line " + std::to_string(d.line) + ": ";
  if (d.warning) s += "warning: ";
  return s + d.text;
}

// Also used by LoadAttributeFile and LoadGlyphFile for their binary tables, so the string may hold
// bytes of any value, zeros included.
bool ReadTextFile(const std::string& path, std::string* text) {
  // Stage texts and the tables they are checked against are small; a pipe or device is not one.
  return ReadRegularFile(path.c_str(), size_t(64) << 20, text);
}

bool ReadStageText(const std::string& text, const std::string& file, StageData* out, StageSource* source,
                   std::vector<Diag>* diags, const ReadTextFn& reader) {
  TextReader r(diags, reader);
  return r.Run(text, file, out, source);
}

// Null means that the kind has no name. WriteStageText then writes the number, which the reader
// accepts in the same place.
const char* ObjectKindName(uint16_t kind) {
  if (kind == CellNothing) return "nothing";
  return kind < CellKindCount ? KindInfo(kind).name : nullptr;
}
const char* TriggerKindName(uint8_t kind) { return kind < TriggerKindCount ? kTriggerNames[kind] : nullptr; }
// Unlike the two functions above, this one and DirectionName never return null, so their results
// can be added to a string without a test.
const char* PersonKindName(uint8_t kind) { return kind < 4 ? kPersonNames[kind] : "person"; }
const char* DirectionName(uint8_t direction) { return direction < 4 ? kDirectionNames[direction] : "right"; }

// Writes a stage in the form ReadStageText reads. The map is written with a legend while the
// characters last, and as numbers otherwise; conditions use the most readable form that still
// gives back the same four bytes.
std::string WriteStageText(const StageData& s) {
  std::ostringstream o;
  o << "# Tarvelo2 stage (docs/stage-format.md)\n";
  size_t titleEnd = 0;
  while (titleEnd < s.title.size() && s.title[titleEnd]) ++titleEnd;
  o << "title " << sjis::ToUtf8(std::string(s.title.begin(), s.title.begin() + long(titleEnd))) << "\n";
  o << "time " << s.timeLimit << "\n";
  o << "abductor-time " << s.abductorTime << "\n";
  if (!s.goalSoundName.empty())
    o << "goal-sound " << sjis::ToUtf8(std::string(s.goalSoundName.begin(), s.goalSoundName.end())) << "\n";
  o << "\n";

  bool used[256] = {};
  for (uint8_t t : s.tiles) used[t] = true;
  int distinct = 0;
  for (bool u : used) distinct += u;
  // The array's closing zero is not a legend character. That leaves 92, so a stage with 93 or more
  // different tiles goes to the numeric form.
  const int legendSize = int(sizeof kLegendChars) - 1;
  if (distinct <= legendSize) {
    char charOf[256] = {};
    int next = 0;
    o << "legend\n";
    // Tiles get their characters in rising order, so the same set of tiles always yields the same
    // legend: tiles 3, 7 and 200 become '.', '=' and '+'.
    for (int t = 0; t < 256; ++t)
      if (used[t]) {
        charOf[t] = kLegendChars[next++];
        o << "  " << charOf[t] << " " << t << "\n";
      }
    o << "end\n\nmap\n";
    for (int y = 0; y < s.height; ++y) {
      o << "  ";
      for (int x = 0; x < s.width; ++x) o << charOf[s.Tile(x, y)];
      o << "\n";
    }
  } else {
    o << "tiles\n";
    for (int y = 0; y < s.height; ++y) {
      o << " ";
      for (int x = 0; x < s.width; ++x) o << " " << int(s.Tile(x, y));
      o << "\n";
    }
  }
  o << "end\n\n";

  for (const StagePersonRecord& p : s.persons)
    o << PersonKindName(p.kind) << " " << Coord(p.column, p.row) << " " << DirectionName(p.direction) << "\n";
  o << "\n";
  for (int x = 0; x < s.width; ++x)
    for (int y = 0; y < s.height; ++y) {
      const StageCellRecord& c = s.Cell(x, y);
      const uint32_t cond = c.Conditions();
      // A cell without an object but with condition bytes set is still written, as "nothing" with
      // its condition, so those bytes are not lost.
      if (c.kind == CellNothing && cond == 0) continue;
      o << "object " << Coord(x, y) << " ";
      if (const char* name = ObjectKindName(c.kind)) o << name;
      else o << int(c.kind);
      if (cond == 0) {
      } else if (c.condition == ShowOnPersonCell && c.conditionPerson <= 1) {
        o << " when " << (c.conditionPerson ? "father" : "child") << " at " << Coord(c.conditionColumn, c.conditionRow);
      } else if (c.condition == ShowOnPersonCell) {
        o << " when person " << int(c.conditionPerson) << " at " << Coord(c.conditionColumn, c.conditionRow);
      } else if (c.condition == ShowAtTime && c.conditionPerson == 0) {
        // Chosen only when the person byte is 0, because reading "after" sets that byte to 0. Any
        // other value goes out as "raw" below, which keeps it.
        o << " after " << c.ConditionTime();
      } else {
        char hex[16];
        std::snprintf(hex, sizeof hex, "0x%08X", unsigned(cond));
        o << " raw " << hex;
      }
      o << "\n";
    }
  o << "\n";
  for (const StageTriggerRecord& t : s.triggers) {
    o << "trigger ";
    if (const char* name = TriggerKindName(t.kind)) o << name;
    else o << int(t.kind);
    o << " " << Coord(t.column, t.row) << "\n";
  }
  return o.str();
}

// Fills attr from a table with an 8-byte header, a little-endian table size and record count,
// followed by 3-byte records of a 16-bit index and a value. Tiles without a record get 0, and of
// two records for one tile the later wins. When the file cannot be read, attr is left as it was.
bool LoadAttributeFile(const std::string& path, uint8_t attr[256]) {
  std::string bytes;
  if (!ReadTextFile(path, &bytes)) return false;
  std::memset(attr, 0, 256);
  // Joins four bytes, lowest first. The uint8_t casts prevent a byte of 0x80 or more from being
  // sign-extended over the others.
  auto u32 = [&](size_t at) {
    return uint32_t(uint8_t(bytes[at])) | uint32_t(uint8_t(bytes[at + 1])) << 8 |
           uint32_t(uint8_t(bytes[at + 2])) << 16 | uint32_t(uint8_t(bytes[at + 3])) << 24;
  };
  if (bytes.size() < 8) return true;
  const uint32_t table = u32(0), records = u32(4);
  // Bounded by the count in the header and by the bytes really there, so a file cut short yields
  // its whole records only. Record 2 starts at 8 + 2 * 3 = 14 and needs 17 bytes.
  for (uint64_t i = 0; i < records && 8 + i * 3 + 3 <= bytes.size(); ++i) {
    const size_t at = size_t(8 + i * 3);
    const int16_t index = int16_t(uint8_t(bytes[at]) | uint8_t(bytes[at + 1]) << 8);
    // Skips indices that are negative, beyond the table size in the header or beyond the 256
    // entries of attr.
    if (index >= 0 && uint32_t(index) < table && index < 256) attr[index] = uint8_t(bytes[at + 2]);
  }
  return true;
}

// Reads 264 codes of two bytes, 528 bytes in all, and ignores anything after them. The high byte
// comes first, which is the order in which CheckStage joins a title's lead and trail bytes for its
// comparison.
bool LoadGlyphFile(const std::string& path, uint16_t codes[264]) {
  std::string bytes;
  if (!ReadTextFile(path, &bytes) || bytes.size() < 528) return false;
  for (int i = 0; i < 264; ++i)
    codes[i] = uint16_t(uint8_t(bytes[size_t(i) * 2]) << 8 | uint8_t(bytes[size_t(i) * 2 + 1]));
  return true;
}

// Runs all checks on a finished stage and returns the number of faults; warnings are listed but
// not counted. src and diags may be null. The checks that need tile attributes come last, so the
// function can return early without them.
int CheckStage(const StageData& s, const StageSource* src, const CheckContext& ctx, std::vector<Diag>* diags) {
  int faults = 0;
  const std::string file = src ? src->file : std::string();
  // The one way into the list, so the returned count and the entries agree. Messages that belong
  // to no cell pass -1 for x and y, and those without a known source line pass 0.
  auto add = [&](CheckId id, int x, int y, int line, bool warning, const std::string& text) {
    if (!warning) ++faults;
    if (diags) diags->push_back({file, line, warning, text, id, x, y});
  };
  auto personLine = [&](size_t i) { return src && i < src->personLines.size() ? src->personLines[i] : 0; };
  auto triggerLine = [&](size_t i) { return src && i < src->triggerLines.size() ? src->triggerLines[i] : 0; };
  auto cellLine = [&](int x, int y) {
    // Same column-by-column index as the one Finish fills. The bounds test covers a source whose
    // table is shorter than the stage.
    const size_t at = size_t(x) * s.height + y;
    return src && at < src->cellLines.size() ? src->cellLines[at] : 0;
  };
  auto at = [](int x, int y) { return std::string("(") + std::to_string(x) + ", " + std::to_string(y) + ")"; };
  auto personName = [&](size_t i) {
    return "person " + std::to_string(i) + " (" + PersonKindName(s.persons[i].kind) + " at " +
           at(s.persons[i].column, s.persons[i].row) + ")";
  };

  // Joining pieces: a road, river, hedge, roof or house-wall piece other than the one that
  // joins its neighbours (the piece the editor and autotile pick); the first few are named.
  if (s.tiles.size() == size_t(s.width) * s.height) {
    // The joining is done on a copy, so the stage being checked stays as it is and the two can be
    // compared cell by cell.
    StageData tiled = s;
    AutotileAll(&tiled);
    int unjoined = 0;
    for (int y = 0; y < s.height; ++y)
      for (int x = 0; x < s.width; ++x) {
        if (tiled.Tile(x, y) == s.Tile(x, y)) continue;
        // Three pieces are named and the rest only counted: with ten unjoined pieces there are
        // three messages and one saying 7 more.
        if (++unjoined <= 3)
          add(CheckId::Unjoined, x, y, src && src->mapLine ? src->mapLine + 1 + y : 0, true,
              "map: the tile " + std::to_string(s.Tile(x, y)) + " at " + at(x, y) +
                  " does not join its neighbours (the joining piece is " + std::to_string(tiled.Tile(x, y)) + ")");
      }
    if (unjoined > 3)
      add(CheckId::UnjoinedMore, -1, -1, 0, true,
          "map: " + std::to_string(unjoined - 3) + " more pieces do not join their neighbours");
  }

  // Persons.
  int child = -1, father = -1;
  for (size_t i = 0; i < s.persons.size(); ++i) {
    const uint8_t k = s.persons[i].kind;
    if (k != PersonChild && k != PersonFather) continue;
    // Picks which of the two indices this person belongs to. The first person of a kind stays the
    // reference for the truck check and the search for a way further down.
    int& first = k == PersonChild ? child : father;
    if (first < 0) {
      first = int(i);
    } else {
      add(CheckId::SecondPerson, s.persons[i].column, s.persons[i].row, personLine(i), false,
          personName(i) + ": a second " + PersonKindName(k) + "; the stage needs exactly one (the first is person " +
              std::to_string(first) + ")");
    }
  }
  if (child < 0) add(CheckId::NoChild, -1, -1, 0, false, "persons: there is no child");
  if (father < 0) add(CheckId::NoFather, -1, -1, 0, false, "persons: there is no father");

  // The frame's budget. Every person's rules and drawing cost time in each 20 ms frame, and so
  // does each truck's check of the child, the father and the abductors filed within a cell of
  // its own (these bunch where they start on or beside trucks). The costs per person and per
  // check are the bench machine's (a field frame of 32,000 persons spread over a town took
  // 6.4 ms, about 200 ns a person, `olv2_bench --only persons` grown to that size; 1,000
  // trucks on 500 hidden abductors in one cell 6.7 ms, about 13 ns a check), taken four times
  // over for a slower
  // machine or the browser, against 15 ms of the frame (the rest draws the tiles and the panel
  // and shows the frame). The checks are counted at the start positions, so this is a guide.
  {
    constexpr double kPersonNs = 200, kCheckNs = 15, kSlower = 4, kPersonsBudgetMs = 15;
    // Counts persons for each cell, so a crowd on one cell is one lookup for each truck instead of
    // a comparison with every person.
    std::map<int, int> filed;  // cell (column * 256 + row) -> the truck's targets on it
    auto isTarget = [](uint8_t k) { return k == PersonChild || k == PersonFather || k == PersonAbductor; };
    for (const StagePersonRecord& p : s.persons)
      if (isTarget(p.kind)) ++filed[p.column * 256 + p.row];
    double checks = 0;
    for (const StagePersonRecord& p : s.persons) {
      if (p.kind != PersonTruck) continue;
      for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy) {
          const int x = p.column + dx, y = p.row + dy;
          // Keeps neighbours within a byte's range. Without it the key of column 5, row -1 would
          // be 5 * 256 - 1, which is the key of column 4, row 255.
          if (x < 0 || y < 0 || x > 255 || y > 255) continue;
          const auto it = filed.find(x * 256 + y);
          if (it != filed.end()) checks += it->second;
        }
    }
    // Nanoseconds, scaled for the slower machine and turned into milliseconds. 20,000 persons
    // without trucks give 20,000 * 200 * 4 / 1e6 = 16 ms and a warning; 18,750 give exactly 15 and
    // pass.
    const double ms = (double(s.persons.size()) * kPersonNs + checks * kCheckNs) * kSlower / 1e6;
    if (ms > kPersonsBudgetMs) {
      char text[256];
      std::snprintf(text, sizeof text,
                    "persons: %zu persons and %.0f truck checks a frame take about %.0f ms of the 20 ms frame on a "
                    "slow machine (%.0f ms allowed); play would slow down",
                    s.persons.size(), checks, ms, kPersonsBudgetMs);
      add(CheckId::PersonsBudget, -1, -1, 0, true, text);
    }
  }

  // Clock.
  if (s.timeLimit <= 0)
    add(CheckId::TimeLimit, -1, -1, src ? src->timeLine : 0, false,
        "time: the time limit is " + std::to_string(s.timeLimit) + "; it must be positive");
  bool abductors = false;
  for (const StagePersonRecord& p : s.persons) abductors = abductors || p.kind == PersonAbductor;
  // Both abductor warnings depend on there being an abductor, as the time has no effect on a stage
  // without one. The second also needs a positive limit, since a bad limit has already been
  // reported as a fault.
  if (abductors && s.abductorTime < 0)
    add(CheckId::AbductorNever, -1, -1, src ? src->abductorTimeLine : 0, true,
        "abductor-time: below 0, so the abductors never appear");
  else if (abductors && s.timeLimit > 0 && s.abductorTime >= s.timeLimit)
    add(CheckId::AbductorAtStart, -1, -1, src ? src->abductorTimeLine : 0, true,
        "abductor-time: not below the time limit, so the abductors are out from the start");

  // Title.
  size_t titleEnd = 0;
  while (titleEnd < s.title.size() && s.title[titleEnd]) ++titleEnd;
  const int titleLine = src ? src->titleLine : 0;
  if (titleEnd == 0) add(CheckId::NoTitle, -1, -1, titleLine, true, "title: the stage has no title");
  if (titleEnd % 2 || FirstSingleByte(std::string(s.title.begin(), s.title.begin() + long(titleEnd))) >= 0)
    add(CheckId::TitleSingleByte, -1, -1, titleLine, false,
        "title: it holds single-byte characters; the status panel draws two bytes a character");
  else {
    // Reached only when every character takes two bytes, so half the length is the number of
    // characters: 12 bytes are six and pass, 14 are seven.
    if (titleEnd / 2 > 6)
      add(CheckId::TitleLong, -1, -1, titleLine, true,
          "title: " + std::to_string(titleEnd / 2) + " characters; the panel shows six whole");
    if (ctx.smallGlyphs)
      for (size_t i = 0; i + 1 < titleEnd; i += 2) {
        // Lead byte high, trail byte low, to match the codes from LoadGlyphFile.
        const uint16_t code = uint16_t(s.title[i] << 8 | s.title[i + 1]);
        bool found = false;
        for (int g = 0; g < 264 && !found; ++g) found = ctx.smallGlyphs[g] == code;
        if (!found) {
          const std::string ch = sjis::ToUtf8(std::string(s.title.begin() + long(i), s.title.begin() + long(i) + 2));
          add(CheckId::TitleGlyph, -1, -1, titleLine, false,
              "title: \"" + ch + "\" is not in the small glyph table (assets/glyphs/small.txt)");
        }
      }
  }

  // Goal sound.
  const int soundLine = src ? src->soundLine : 0;
  if (s.goalSoundName.empty()) {
    add(CheckId::NoGoalSound, -1, -1, soundLine, true,
        "goal-sound: none given; the goal-sound option plays nothing here");
  } else if (!ctx.gameDir.empty()) {
    // A relative name counts from the game folder; an absolute one stands as it is.
    std::string path(s.goalSoundName.begin(), s.goalSoundName.end());
    // A relative name is looked up below the game folder. Backslashes are turned into slashes
    // afterwards, so a name written with either separator is found.
    if (!fsys::IsAbsolutePath(path)) path = ctx.gameDir + "/" + path;
    for (char& c : path)
      if (c == '\\') c = '/';
    // Looked at as the game loads it: a regular WAV file of PCM within the game's size limit.
    const std::string said = "goal-sound: \"" + path + "\" ";
    // The tests below form one chain, so a file gets at most one message, and it is opened only
    // after it is known to be a regular file of an allowed size. All are warnings, since the stage
    // can be played without the sound.
    struct stat st;
    std::vector<uint8_t> bytes;
    WaveData wave;
    if (::stat(path.c_str(), &st) != 0) add(CheckId::GoalSoundBad, -1, -1, soundLine, true, said + "does not exist");
    else if (!S_ISREG(st.st_mode))
      add(CheckId::GoalSoundBad, -1, -1, soundLine, true,
          said + "is not a regular file; the game plays no sound from it");
    else if (st.st_size == 0 || uint64_t(st.st_size) > kMaxWaveFile)
      add(CheckId::GoalSoundBad, -1, -1, soundLine, true,
          said +
              (st.st_size == 0 ? "is empty"
                               : "is larger than the " + std::to_string(kMaxWaveFile >> 20) + " MiB the game loads") +
              "; the game plays no sound from it");
    else if (!ReadRegularFile(path.c_str(), kMaxWaveFile, &bytes))
      add(CheckId::GoalSoundBad, -1, -1, soundLine, true, said + "cannot be read");
    else if (!ParseWave(bytes.data(), bytes.size(), &wave))
      add(CheckId::GoalSoundBad, -1, -1, soundLine, true,
          said + "is not a WAV file the game plays (PCM of 8 or 16 bits, mono or stereo)");
  }

  // Triggers.
  bool goal = false;
  for (size_t i = 0; i < s.triggers.size(); ++i) {
    const StageTriggerRecord& t = s.triggers[i];
    if (t.kind >= TriggerKindCount)
      add(CheckId::TriggerKind, t.column, t.row, triggerLine(i), false,
          "trigger " + std::to_string(i) + " at " + at(t.column, t.row) + ": unknown kind " + std::to_string(t.kind) +
              " (it would do nothing)");
    goal = goal || t.kind == TriggerGoal;
  }
  if (!goal) add(CheckId::NoGoal, -1, -1, 0, false, "triggers: there is no goal trigger");

  // Cell objects and their conditions.
  for (int x = 0; x < s.width; ++x)
    for (int y = 0; y < s.height; ++y) {
      const StageCellRecord& c = s.Cell(x, y);
      const std::string name = "object at " + at(x, y);
      // CellNothing is tested apart because it is a valid value that is not counted among the
      // named kinds.
      if (c.kind != CellNothing && c.kind >= CellKindCount)
        add(CheckId::ObjectKind, x, y, cellLine(x, y), false, name + ": unknown kind " + std::to_string(c.kind));
      // Conditions of empty cells are not checked, because there is nothing there to show. An
      // object of unknown kind goes on and has its condition checked too.
      if (c.kind == CellNothing) continue;
      if (c.condition > ShowAtTime) {
        add(CheckId::ConditionKind, x, y, cellLine(x, y), false,
            name + ": unknown condition " + std::to_string(c.condition) + " (it would never show)");
      } else if (c.condition == ShowOnPersonCell) {
        if (c.conditionColumn >= s.width || c.conditionRow >= s.height)
          add(CheckId::ConditionCellOutside, x, y, cellLine(x, y), false,
              name + ": the condition cell " + at(c.conditionColumn, c.conditionRow) +
                  " is outside the map (it would never show)");
        if (c.conditionPerson > 1)
          add(CheckId::ConditionPerson, x, y, cellLine(x, y), true,
              name + ": condition person " + std::to_string(c.conditionPerson) + " means the stage's first person");
      } else if (c.condition == ShowAtTime && s.timeLimit > 0 && c.ConditionTime() > s.timeLimit) {
        // A time equal to the limit is not reported: with a limit of 100, "after 100" passes and
        // "after 101" gets the warning.
        add(CheckId::ShowsAfterLimit, x, y, cellLine(x, y), true, name + ": it shows only after the time limit");
      }
    }

  // Trucks on the child or the father at the start.
  for (size_t i = 0; i < s.persons.size(); ++i) {
    if (s.persons[i].kind != PersonTruck) continue;
    // Either index is -1 when the stage lacks that person, which was reported above, so it is
    // tested before it is used.
    for (int other : {child, father})
      if (other >= 0 && s.persons[size_t(other)].column == s.persons[i].column &&
          s.persons[size_t(other)].row == s.persons[i].row)
        add(CheckId::TruckOnStart, s.persons[i].column, s.persons[i].row, personLine(i), false,
            personName(i) + ": starts on the " + PersonKindName(s.persons[size_t(other)].kind) +
                "'s cell (an immediate miss)");
  }

  // Tiles: start cells, goal cells and the child's way.
  if (!ctx.tileAttr) {
    add(CheckId::NoAttributes, -1, -1, 0, true,
        "tile attributes unknown: start cells and the way to the goal are not checked");
    // Everything below reads attributes through attr, so the function has to leave here when there
    // is no table.
    return faults;
  }
  // The attribute of the tile on a cell. 0 is open ground, and the checks below treat any other
  // value as closed.
  auto attr = [&](int x, int y) { return ctx.tileAttr[s.Tile(x, y)]; };
  for (size_t i = 0; i < s.persons.size(); ++i) {
    const StagePersonRecord& p = s.persons[i];
    // A child or father on a closed tile is a fault. The kinds above PersonFather, trucks and
    // abductors, only get a warning.
    if (attr(p.column, p.row) != 0)
      add(CheckId::PersonClosed, p.column, p.row, personLine(i), p.kind > PersonFather,
          personName(i) + ": stands on tile " + std::to_string(s.Tile(p.column, p.row)) + " of attribute " +
              std::to_string(attr(p.column, p.row)) + ", which nobody may enter");
  }
  for (size_t i = 0; i < s.triggers.size(); ++i) {
    const StageTriggerRecord& t = s.triggers[i];
    if (t.kind == TriggerGoal && attr(t.column, t.row) != 0)
      add(CheckId::GoalClosed, t.column, t.row, triggerLine(i), false,
          "trigger " + std::to_string(i) + " (goal at " + at(t.column, t.row) + "): its tile has attribute " +
              std::to_string(attr(t.column, t.row)) + "; the child cannot stand there");
  }
  // Objects and condition cells on closed tiles: allowed, but seldom meant. The father takes
  // an object from the cell in front of him whatever its tile, so an object on a closed tile
  // is reachable when an open neighbour lets him face it.
  auto faceable = [&](int x, int y) {
    // One open neighbour among the four is enough. Cells outside the map are skipped before attr
    // is asked about them.
    const int dx[4] = {1, -1, 0, 0}, dy[4] = {0, 0, 1, -1};
    for (int d = 0; d < 4; ++d) {
      const int nx = x + dx[d], ny = y + dy[d];
      if (nx >= 0 && ny >= 0 && nx < s.width && ny < s.height && attr(nx, ny) == 0) return true;
    }
    return false;
  };
  for (int x = 0; x < s.width; ++x)
    for (int y = 0; y < s.height; ++y) {
      const StageCellRecord& c = s.Cell(x, y);
      if (c.kind == CellNothing) continue;
      const std::string name = "object at " + at(x, y);
      if (attr(x, y) != 0 && !faceable(x, y))
        add(CheckId::ObjectUnreachable, x, y, cellLine(x, y), true,
            name + ": stands on tile " + std::to_string(s.Tile(x, y)) + " of attribute " + std::to_string(attr(x, y)) +
                ", which nobody may enter, and no open cell beside it lets the father face it");
      const int cx = c.conditionColumn, cy = c.conditionRow;
      // The bounds are tested before attr reads the tile. A condition cell outside the map already
      // has its own fault from the earlier pass over the objects.
      if (c.condition == ShowOnPersonCell && cx < s.width && cy < s.height && attr(cx, cy) != 0)
        add(CheckId::ConditionCellClosed, x, y, cellLine(x, y), true,
            name + ": the condition cell " + at(cx, cy) + " is on tile " + std::to_string(s.Tile(cx, cy)) +
                " of attribute " + std::to_string(attr(cx, cy)) + ", which nobody may enter (it would never show)");
    }
  // Without a child there is no start for the search, and without a goal no end. Both were
  // reported above, so a message about the way would add nothing.
  if (child < 0 || !goal) return faults;
  // Open ground, four ways; a slippery object also carries the child two cells on.
  std::vector<uint8_t> seen(size_t(s.width) * s.height, 0);
  std::vector<std::pair<int, int>> queue;
  // The search spreads from the first child's cell. Cells are marked when they enter the queue, so
  // each enters once and the loop ends after at most width * height of them.
  const StagePersonRecord& c0 = s.persons[size_t(child)];
  queue.push_back({c0.column, c0.row});
  seen[size_t(c0.column) * s.height + c0.row] = 1;
  for (size_t q = 0; q < queue.size(); ++q) {
    // x and y are copied out of the queue. References would dangle once a push_back below makes
    // the vector move its storage.
    const auto [x, y] = queue[q];
    // The object counts whatever its condition says, so the search assumes that it can be there
    // when the child needs it.
    const bool slide = s.Cell(x, y).kind == CellSlippery;
    for (int d = 0; d < 4; ++d)
      for (int reach = 1; reach <= (slide ? 2 : 1); ++reach) {
        // Each reach is tested by itself. From a slippery cell at (4, 4) the search tries (5, 4)
        // and (6, 4), and a closed tile at the first does not rule out the second.
        const int nx = x + kStepX[d] * reach, ny = y + kStepY[d] * reach;
        if (nx < 0 || ny < 0 || nx >= s.width || ny >= s.height || attr(nx, ny) != 0) continue;
        uint8_t& v = seen[size_t(nx) * s.height + ny];
        if (!v) {
          v = 1;
          queue.push_back({nx, ny});
        }
      }
  }
  // One goal reached is enough. A goal on a closed tile cannot be marked in the search, so it does
  // not count.
  bool reached = false;
  for (const StageTriggerRecord& t : s.triggers)
    reached = reached || (t.kind == TriggerGoal && seen[size_t(t.column) * s.height + t.row]);
  if (!reached)
    add(CheckId::NoWay, c0.column, c0.row, personLine(size_t(child)), false,
        "the child at " + at(c0.column, c0.row) + " cannot reach any goal over open ground (tiles of attribute 0)");
  return faults;
}

}  // namespace tmq
