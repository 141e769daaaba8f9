// The stage tool: the text form (round trips, faults named by line, used legend files), its
// checks, and tmqtool's commands and exit statuses.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <random>
#include <set>

#include "game/cellobject.h"
#include "game/person.h"
#include "tests/game/stage_fixture.h"

using namespace stagetest;

namespace {

// A stage that uses every kind name, every condition form and every trigger kind.
std::string EveryKindStage() {
  std::string t =
      "title ぜんぶのしゅるい\ntime 300\nabductor-time -1\n"
      "legend\n  . 0\n  # walls are tile 154\n  W 154\nend\nmap\n";
  // Thirty columns by twelve rows, the last row all W. ValuesLandInTheirFields relies on this when
  // it expects tile 154 at (0, 11) and tile 0 at (29, 0).
  for (int y = 0; y < 12; ++y) t += "  " + std::string(30, y == 11 ? 'W' : '.') + "\n";
  t += "end\nchild 0 0 down\nfather 29 10 up\ntruck 5 5 left\nabductor 6 6 right\nchild 1 0 up\n";
  // A cell takes one object, so each kind gets its own: kinds 0 to 29 fill row 1 and kind 30 wraps
  // to column 0 of row 2.
  for (int k = 0; k <= 30; ++k) {
    const std::string at = std::to_string(k % 30) + " " + std::to_string(1 + k / 30);
    const std::string name = tmq::ObjectKindName(uint16_t(k));
    const char* conds[] = {"",
                           " after 10",
                           " after -3",
                           " when child at 3 4",
                           " when father at 29 10",
                           " when person 5 at 0 0",
                           " raw 0x00010203"};
    // The seven condition forms repeat along the kinds. Kind 30 takes conds[30 % 7] = conds[2],
    // which is after -3, and the expected cell table in ValuesLandInTheirFields counts on that
    // pairing.
    t += "object " + at + " " + name + conds[k % 7] + "\n";
  }
  // Rows 1 and 2 hold the named kinds, so these go to row 3: two kinds given by number, and a cell
  // of kind nothing that still carries a condition, which has to survive the round trip as well.
  t += "object 0 3 40\nobject 1 3 nothing after 5\nobject 2 3 254 raw 0xFF00FF00\n";
  for (int k = 0; k < 8; ++k)
    t += "trigger " + std::string(tmq::TriggerKindName(uint8_t(k))) + " " + std::to_string(k) + " 9\n";
  // A trigger kind may also be a plain number. With the eight named ones before it the stage has
  // nine triggers, and this one is at index 8.
  t += "trigger 77 9 9\n";
  return t;
}

// More distinct tiles than legend characters: written as numbers.
std::string ManyTilesStage() {
  std::string t = "time 10\ntiles\n";
  for (int y = 0; y < 10; ++y) {
    t += " ";
    // The 25 by 10 cells hold tiles 0 to 249, each once. Printable ASCII has 94 characters besides
    // the blank, so no legend could name them all and the writer has to fall back to a tiles
    // block.
    for (int x = 0; x < 25; ++x) t.append(" ").append(std::to_string((y * 25 + x) % 256));
    t += "\n";
  }
  return t + "end\nfather 0 0 right\nchild 24 9 left\ntrigger goal 3 3\n";
}

// A map of a single cell, the lower end of the 1..30 size range, so child and father have to share
// cell (0, 0).
std::string OneRowStage() { return "time 1\nlegend\n  = 23\nend\nmap\n  =\nend\nchild 0 0 right\nfather 0 0 left\n"; }

// Goes from text to bytes, to text again, and to bytes again. The bytes are compared rather than
// the texts, because the written text may be laid out differently from the one a person typed.
TEST(StageText, WriteThenReadGivesTheSameBytes) {
  const std::string texts[] = {kSmallStage, EveryKindStage(), ManyTilesStage(), OneRowStage()};
  for (const std::string& text : texts) {
    const std::vector<uint8_t> first = BytesOf(text);
    const std::string dumped = tmq::WriteStageText(FromText(text));
    const std::vector<uint8_t> second = BytesOf(dumped);
    EXPECT_EQ(first, second) << dumped;
    // A file from elsewhere (sections in another order) still reads back into equal bytes
    // once written by the tool.
    StageData parsed;
    ASSERT_EQ(ParseStage(first.data(), first.size(), &parsed, nullptr), 1);
    // The dump above came from a stage read from text, this one comes from a stage parsed from
    // bytes. Equal output means the writer depends on nothing that the bytes fail to keep.
    EXPECT_EQ(tmq::WriteStageText(parsed), dumped);
  }
}

TEST(StageText, ValuesLandInTheirFields) {
  const StageData s = FromText(EveryKindStage());
  EXPECT_EQ(s.width, 30);
  EXPECT_EQ(s.height, 12);
  EXPECT_EQ(s.timeLimit, 300);
  EXPECT_EQ(s.abductorTime, -1);
  EXPECT_EQ(s.Tile(0, 11), 154);
  EXPECT_EQ(s.Tile(29, 0), 0);
  // Persons keep the order of their lines: child, father, truck, abductor, and the second child.
  // Index 1 is therefore the father at (29, 10), and his direction up is stored as 3.
  ASSERT_EQ(s.persons.size(), 5u);
  EXPECT_EQ(s.persons[1].kind, 1);
  EXPECT_EQ(s.persons[1].column, 29);
  EXPECT_EQ(s.persons[1].row, 10);
  EXPECT_EQ(s.persons[1].direction, 3);
  // Title: Shift-JIS with its zero.
  const std::string title(s.title.begin(), s.title.end());
  // Eight characters of two bytes each make the 16 given as the length; the closing zero is part
  // of the stored title and is added separately.
  EXPECT_EQ(title, std::string("\x82\xBA\x82\xF1\x82\xD4\x82\xCC\x82\xB5\x82\xE3\x82\xE9\x82\xA2", 16) + '\0');
  // b4 to b7 are the four condition bytes in the order row, column, person, condition. A time uses
  // the first two as a 16-bit number, low byte first, so -3 = 0xFFFD becomes 0xFD, 0xFF. A raw
  // value is spread the same way over all four: 0x00010203 gives 3, 2, 1, 0.
  struct Cell {
    int x, y;
    uint8_t kind;
    uint8_t b4, b5, b6, b7;
  } cells[] = {
      {0, 1, 0, 0, 0, 0, 0},            // fixed-right, shown at once
      {1, 1, 1, 10, 0, 0, 2},           // after 10
      {2, 1, 2, 0xFD, 0xFF, 0, 2},      // after -3
      {3, 1, 3, 4, 3, 0, 1},            // when child at 3 4: row in byte 4, column in byte 5
      {4, 1, 4, 10, 29, 1, 1},          // when father at 29 10
      {5, 1, 5, 0, 0, 5, 1},            // when person 5 at 0 0
      {6, 1, 6, 3, 2, 1, 0},            // raw 0x00010203
      {0, 2, 30, 0xFD, 0xFF, 0, 2},     // kind 30, after -3
      {0, 3, 40, 0, 0, 0, 0},           // a kind by number
      {1, 3, CellNothing, 5, 0, 0, 2},  // nothing, after 5
      {2, 3, 254, 0, 0xFF, 0, 0xFF},   {5, 5, CellNothing, 0, 0, 0, 0},  // no line: nothing
  };
  for (const Cell& c : cells) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    const StageCellRecord& r = s.Cell(c.x, c.y);
    EXPECT_EQ(r.kind, c.kind);
    EXPECT_EQ(r.conditionRow, c.b4);
    EXPECT_EQ(r.conditionColumn, c.b5);
    EXPECT_EQ(r.conditionPerson, c.b6);
    EXPECT_EQ(r.condition, c.b7);
  }
  ASSERT_EQ(s.triggers.size(), 9u);
  // The stage text names the kinds in rising order, so index and kind agree as long as the reader
  // keeps the order of the lines.
  for (int k = 0; k < 8; ++k) EXPECT_EQ(s.triggers[size_t(k)].kind, k);
  EXPECT_EQ(s.triggers[8].kind, 77);
}

// Each fault of the text reader names its line and says which fault it is (the kind a
// screen says in its own words). `used` is the text of every file a "use" line names.
TEST(StageText, FaultsNameTheirLineAndKind) {
  const std::string head = "time 5\nlegend\n  . 0\n  W 1\nend\nmap\n  ....\n  .WW.\nend\n";  // map on lines 7-8
  const std::string people = "child 0 0 right\nfather 3 1 left\n";                           // lines 10-11
  using tmq::CheckId;
  struct Case {
    const char* name;
    std::string text;
    int line;
    // A part of the message, not all of it, so the wording around it may change without breaking
    // the case.
    const char* says;
    CheckId id;
    const char* used = nullptr;  // null: no file can be read
  } cases[] = {
      {"unknown line", head + people + "chlid 1 1 up\n", 12, "unknown line", CheckId::ReadUnknownLine},
      {"row length", "time 5\nlegend\n  . 0\nend\nmap\n  ...\n  ..\nend\n" + people, 7, "2 cells, the first row 3",
       CheckId::ReadRowLength},
      {"tiles row length", "time 5\ntiles\n  0 0\n  0\nend\n" + people, 4, "1 cells, the first row 2",
       CheckId::ReadRowLength},
      {"not in the legend", "time 5\nlegend\n  . 0\nend\nmap\n  ..x.\nend\n" + people, 6, "'x' (column 2)",
       CheckId::ReadNotInLegend},
      {"legend twice", "time 5\nlegend\n  . 0\n  . 3\nend\nmap\n  ..\nend\n" + people, 4, "already tile 0",
       CheckId::ReadLegendTaken},
      {"legend #", "time 5\nlegend\n  ## 0\nend\n" + people, 0, "no map", CheckId::ReadNoMap},
      {"legend of two characters", "time 5\nlegend\n  ab 0\nend\n" + people, 3, "printable ASCII",
       CheckId::ReadLegendCharacter},
      {"legend index", "time 5\nlegend\n  . 256\nend\n", 3, "tile index 0..255", CheckId::ReadLegendTile},
      {"31 columns", "time 5\nlegend\n  . 0\nend\nmap\n  " + std::string(31, '.') + "\nend\n" + people, 5, "31 columns",
       CheckId::ReadMapSize},
      {"size disagrees", "size 5 2\n" + head + people, 1, "but the map is 4 by 2", CheckId::ReadSizeMismatch},
      {"size range", "size 0 2\n" + head + people, 1, "width and a height 1..30", CheckId::ReadSize},
      {"person outside", head + "child 4 0 right\nfather 3 1 left\n", 10, "(4, 0) is outside the map",
       CheckId::ReadOutside},
      {"trigger outside", head + people + "trigger goal 0 2\n", 12, "outside the map", CheckId::ReadOutside},
      {"object outside", head + people + "object 9 0 life\n", 12, "outside the map", CheckId::ReadOutside},
      {"two objects on a cell", head + people + "object 1 0 life\nobject 1 0 drug\n", 13,
       "already has an object (line 12)", CheckId::ReadCellTaken},
      {"person line", head + "child 0 0\n", 10, "COLUMN ROW DIRECTION", CheckId::ReadPersonLine},
      {"direction", head + "child 0 0 north\n", 10, "right, left, down or up", CheckId::ReadDirection},
      {"coordinates", head + "child 0 x right\n", 10, "column and a row", CheckId::ReadCoordinates},
      {"object line", head + people + "object 1 0\n", 12, "COLUMN ROW KIND", CheckId::ReadObjectLine},
      {"object kind", head + people + "object 1 0 banana\n", 12, "unknown kind \"banana\"", CheckId::ReadObjectKind},
      {"object time", head + people + "object 1 0 life after soon\n", 12, "\"after\" needs", CheckId::ReadObjectTime},
      {"object person", head + people + "object 1 0 life when person 300 at 1 1\n", 12, "when person N",
       CheckId::ReadObjectPerson},
      {"object raw", head + people + "object 1 0 life raw -1\n", 12, "\"raw\" needs", CheckId::ReadObjectRaw},
      {"condition", head + people + "object 1 0 life when mother at 1 1\n", 12, "the condition is",
       CheckId::ReadCondition},
      {"trigger line", head + people + "trigger goal 1\n", 12, "KIND COLUMN ROW", CheckId::ReadTriggerLine},
      {"trigger kind", head + people + "trigger start 1 0\n", 12, "unknown kind \"start\"", CheckId::ReadTriggerKind},
      {"ASCII in the title", "title Stage1\n" + head + people, 1, "single-byte", CheckId::TitleSingleByte},
      {"blank in the title", "title はじめて みち\n" + head + people, 1, "character 5 is a single-byte",
       CheckId::TitleSingleByte},
      {"no Shift-JIS code", "title 🙂\n" + head + people, 1, "no Shift-JIS code", CheckId::ReadTitleCode},
      {"goal sound without a code", "goal-sound 🙂.wav\n" + head + people, 1, "no Shift-JIS code",
       CheckId::ReadSoundCode},
      {"time twice", head + people + "time 6\n", 12, "given twice (first on line 1)", CheckId::ReadTwice},
      {"time range", "time 40000\n" + head.substr(7) + people, 1, "-32768..32767", CheckId::ReadTimeNumber},
      {"no time", head.substr(7) + people, 0, "no \"time\" line", CheckId::ReadNoTime},
      {"no child", head + "father 3 1 left\n", 0, "no child", CheckId::NoChild},
      {"no father", head + "child 0 0 left\n", 0, "no father", CheckId::NoFather},
      {"map without end", "time 5\nlegend\n  . 0\nend\nmap\n  ..\n", 5, "no \"end\"", CheckId::ReadNoEnd},
      {"blank inside a row", "time 5\nlegend\n  . 0\nend\nmap\n  .. ..\nend\n", 6, "without blanks",
       CheckId::ReadMapBlank},
      {"two map blocks", head + "map\n  ..\nend\n" + people, 10, "given twice", CheckId::ReadTwice},
      {"map and tiles", head + "tiles\n  0 0\nend\n" + people, 10, "already has a map block", CheckId::ReadMapAndTiles},
      {"tiles value", "time 5\ntiles\n  0 300\nend\n" + people, 3, "not a tile index", CheckId::ReadTileIndex},
      {"use without a reader", "use town.legend\n" + head + people, 1, "cannot read", CheckId::ReadUseUnreadable},
      {"use in a used file", "use town.legend\n" + head + people, 1, "legend blocks only, not \"use\"",
       CheckId::ReadUsedFile, "use more.legend\n"},
      {"a used file beyond legends", "use town.legend\n" + head + people, 1, "legend blocks only",
       CheckId::ReadUsedFile, "time 5\n"},
      {"a used legend without end", "use town.legend\n" + head + people, 1, "no \"end\"", CheckId::ReadNoEnd,
       "legend\n  x 2\n"},
  };
  // Collects the kinds that the cases expect, for the completeness check after the loop.
  std::set<CheckId> seen;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<tmq::Diag> diags;
    const char* used = c.used;
    // No stage and no source are asked for, so the reader has to report its faults with null
    // outputs too.
    tmq::ReadStageText(c.text, "test.txt", nullptr, nullptr, &diags, [used](const std::string&, std::string* text) {
      if (!used) return false;
      *text = used;
      return true;
    });
    bool found = false;
    std::string all;
    for (const tmq::Diag& d : diags) {
      // One message has to match in line, kind and wording at once. Further messages are allowed,
      // since one fault in a text can bring others with it.
      found = found || (!d.warning && d.line == c.line && d.id == c.id && d.text.find(c.says) != std::string::npos);
      // Holds for the accompanying messages too, not just for the one the case looks for.
      EXPECT_NE(d.id, CheckId::Other) << tmq::FormatDiag(d);
      all += tmq::FormatDiag(d) + "\n";
    }
    EXPECT_TRUE(found) << all;
    seen.insert(c.id);
  }
  // Every kind of the reader's own has a case above.
  for (int id = int(CheckId::ReadTwice); id < int(CheckId::kCount); ++id)
    EXPECT_TRUE(seen.count(CheckId(id))) << "no case for reader fault kind " << id;
}

TEST(StageText, CommentsBlanksAndUsedLegendFiles) {
  // Words after a tile index count as a remark even without a number sign, as grass does here.
  const std::string shared = "# the town's tiles\nlegend\n  . 0   grass\n  W 154 house wall  # attribute 1\nend\n";
  // Mixes what editors leave behind: a byte order mark, CRLF line ends, a line of nothing but
  // white space, remarks after values and map rows, and indented or unindented person lines. None
  // of it may produce a message, not even a warning.
  const std::string text =
      "\xEF\xBB\xBF# made in an editor that writes a BOM\r\n"
      "use ../common/town.legend\r\n"
      "time 30   # half a minute\r\n"
      "\r\n"
      "\v \f\r\n"
      "map  # the town\r\n"
      "  W..W   # row 0\r\n"
      "  W..W\r\n"
      "end\r\n"
      "   child 1 0 down\r\n"
      "father 2 1 up\r\n";
  std::vector<std::string> asked;
  auto reader = [&](const std::string& path, std::string* out) {
    asked.push_back(path);
    // Refusing every other path makes a wrongly joined one fail the read, instead of quietly
    // getting the legend anyway.
    if (path != "stages/../common/town.legend") return false;
    *out = shared;
    return true;
  };
  StageData s;
  std::vector<tmq::Diag> diags;
  ASSERT_TRUE(tmq::ReadStageText(text, "stages/s01.txt", &s, nullptr, &diags, reader));
  EXPECT_TRUE(diags.empty());
  ASSERT_EQ(asked.size(), 1u);
  // The stage has no legend of its own, so 154 for W can come only from the used file.
  EXPECT_EQ(s.Tile(0, 0), 154);
  EXPECT_EQ(s.Tile(1, 1), 0);
  EXPECT_EQ(s.persons[0].direction, 2);

  // A used file holds legends only; its faults name its own lines.
  auto badReader = [](const std::string&, std::string* out) {
    *out = "legend\n  . 0\nend\ntime 5\n";
    return true;
  };
  diags.clear();
  EXPECT_FALSE(tmq::ReadStageText(text, "stages/s01.txt", &s, nullptr, &diags, badReader));
  ASSERT_FALSE(diags.empty());
  EXPECT_EQ(diags[0].file, "stages/../common/town.legend");
  EXPECT_EQ(diags[0].line, 4);
}

// A relative "use" path is joined onto the stage's folder, an absolute one is taken as it stands.
TEST(StageText, UsePathsRelativeAndAbsolute) {
  // file is the stage's own path, use is what its text says, and asked is the path the reader
  // callback has to receive. The dots in a relative path are passed on as they are, and blanks
  // after a path are dropped.
  struct Case {
    const char* file;
    const char* use;
    const char* asked;
  } cases[] = {
      {"stages/s01.txt", "../common/town.legend", "stages/../common/town.legend"},
      {"s01.txt", "town.legend", "town.legend"},
      {"stages/s01.txt", "/srv/common/town.legend", "/srv/common/town.legend"},
      {"/home/a/stages/s01.txt", "/srv/town.legend  ", "/srv/town.legend"},
      {"s01.txt", "/town.legend", "/town.legend"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.use);
    std::vector<std::string> asked;
    auto reader = [&](const std::string& path, std::string* out) {
      asked.push_back(path);
      *out = "legend\n  . 0\nend\n";
      return true;
    };
    // The map uses a character that just the used file defines, so the read succeeds only when
    // that legend was taken in. A goal trigger is left out because its absence is a matter for
    // CheckStage, not for the reader.
    const std::string text = "use " + std::string(c.use) + "\ntime 5\nmap\n  ..\nend\nchild 0 0 up\nfather 1 0 up\n";
    std::vector<tmq::Diag> diags;
    EXPECT_TRUE(tmq::ReadStageText(text, c.file, nullptr, nullptr, &diags, reader));
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], c.asked);
  }
}

TEST(StageText, DamagedTextsNeverGiveABadStage) {
  // The seed is fixed and the standard defines the sequence of mt19937, so a failing round comes
  // back on the next run.
  std::mt19937 rng(7);
  const std::string base = EveryKindStage();
  // The last three bytes are one UTF-8 character, but they are picked singly, so damaged texts
  // also contain broken UTF-8. The picks below use sizeof alphabet - 1 to leave out the closing
  // zero.
  const char alphabet[] = " \n#.W0123456789-xabcdefghijklmnopqrstuvwyz\xE3\x81\x82";
  int accepted = 0;
  for (int round = 0; round < 1000; ++round) {
    std::string t = base;
    // One or two changes per text: enough damage to reach odd paths, little enough that some texts
    // still read.
    for (int n = 1 + int(rng() % 2); n > 0; --n) {
      const size_t at = rng() % t.size();
      switch (rng() % 3) {
        case 0: t[at] = alphabet[rng() % (sizeof alphabet - 1)]; break;
        // Removes 1 to 8 bytes; near the end of the text erase stops at the last byte by itself.
        case 1: t.erase(at, 1 + rng() % 8); break;
        default: t.insert(at, 1, alphabet[rng() % (sizeof alphabet - 1)]); break;
      }
      // The next change takes a remainder by t.size(), which must not be zero.
      if (t.empty()) t = "x";
    }
    StageData s;
    std::vector<tmq::Diag> diags;
    if (!tmq::ReadStageText(t, "t.txt", &s, nullptr, &diags, nullptr)) {
      // A refusal without a message would leave the user with nothing to correct.
      ASSERT_FALSE(diags.empty());
      continue;
    }
    ++accepted;
    // Whatever the text reader accepts has to pass the parser of the binary form, and writing it
    // as text and building again has to give the same bytes.
    const std::vector<uint8_t> bytes = WriteStage(s);
    ASSERT_EQ(ParseStage(bytes.data(), bytes.size(), nullptr, nullptr), 1) << t;
    ASSERT_EQ(BytesOf(tmq::WriteStageText(s)), bytes);
  }
  // Guards the test itself: if every damaged text were refused, the checks on accepted stages
  // would not run and the test would pass without showing anything.
  EXPECT_GT(accepted, 5) << "some damage leaves a stage that reads";
}

TEST(StageText, NumbersAreDecimalOrHex) {
  // A leading zero does not mean octal, which would make 010 equal to 8.
  EXPECT_EQ(FromText("time 010\nlegend\n  . 0\nend\nmap\n  .\nend\nchild 0 0 up\nfather 0 0 up\n").timeLimit, 10);
  EXPECT_EQ(FromText("time 0x10\nlegend\n  . 0x9A\nend\nmap\n  .\nend\nchild 0 0 up\nfather 0 0 up\n").Tile(0, 0),
            0x9A);
}

// The tool's checks, on stages with one fault each; attributes: tile 1 wall, 3 water.
TEST(StageCheck, NamesTheFault) {
  // Attribute 0 is open ground; all tiles but 1 and 3 keep it.
  uint8_t attr[256] = {};
  attr[1] = 1;
  attr[3] = 3;
  const std::string head = "title ちず\ntime 40\ngoal-sound Wav\\Goal.wav\nlegend\n  . 0\n  W 1\n  ~ 3\nend\n";
  const std::string openMap = "map\n  ......\n  ......\nend\n";  // lines 9-12
  // The wall fills column 2 in both rows, which cuts the child in column 0 off from the goal in
  // column 5. The fault is reported on the child's line and cell.
  const std::string wallMap = "map\n  ..W...\n  ..W...\nend\n";
  // The same cut made of water. A slippery object at (1, 0), on the bank, opens the way across, so
  // the case that adds it expects no fault.
  const std::string riverMap = "map\n  ..~...\n  ..~...\nend\n";
  const std::string people = "child 0 0 right\nfather 0 1 right\n";  // lines 13-14
  const std::string goal = "trigger goal 5 1\n";
  using tmq::CheckId;
  struct Case {
    const char* name;
    std::string text;
    int line;          // -1: any line
    const char* says;  // empty: no fault at all
    int faults;
    CheckId id;  // the check that says it, and the cell it names (-1: none)
    int x, y;
  } cases[] = {
      {"good", head + openMap + people + goal, -1, "", 0, CheckId::Other, -1, -1},
      {"second child", head + openMap + people + "child 4 0 left\n" + goal, 15, "a second child", 1,
       CheckId::SecondPerson, 4, 0},
      {"second father", head + openMap + people + "father 4 0 left\n" + goal, 15, "a second father", 1,
       CheckId::SecondPerson, 4, 0},
      {"no goal", head + openMap + people + "trigger miss 5 1\n", 0, "no goal trigger", 1, CheckId::NoGoal, -1, -1},
      {"time 0", "title ちず\ntime 0\nlegend\n  . 0\nend\n" + openMap + people + goal, 2, "must be positive", 1,
       CheckId::TimeLimit, -1, -1},
      {"negative time", "title ちず\ntime -4\nlegend\n  . 0\nend\n" + openMap + people + goal, 2, "must be positive", 1,
       CheckId::TimeLimit, -1, -1},
      {"unknown trigger kind", head + openMap + people + goal + "trigger 12 3 0\n", 16, "unknown kind 12", 1,
       CheckId::TriggerKind, 3, 0},
      {"unknown object kind", head + openMap + people + goal + "object 3 0 31\n", 16, "unknown kind 31", 1,
       CheckId::ObjectKind, 3, 0},
      {"condition cell outside", head + openMap + people + goal + "object 3 0 life when child at 9 9\n", 16,
       "outside the map", 1, CheckId::ConditionCellOutside, 3, 0},
      {"unknown condition", head + openMap + people + goal + "object 3 0 life raw 0x07000000\n", 16,
       "unknown condition 7", 1, CheckId::ConditionKind, 3, 0},
      {"wall in the way", head + wallMap + people + goal, 13, "cannot reach any goal", 1, CheckId::NoWay, 0, 0},
      {"river in the way", head + riverMap + people + goal, 13, "cannot reach any goal", 1, CheckId::NoWay, 0, 0},
      {"slide over the river", head + riverMap + people + goal + "object 1 0 slippery\n", -1, "", 0, CheckId::Other, -1,
       -1},
      {"goal on a wall", head + "map\n  ....W.\n  ......\nend\n" + people + goal + "trigger goal 4 0\n", 16,
       "cannot stand there", 1, CheckId::GoalClosed, 4, 0},
      {"child in a wall", head + wallMap + "child 2 1 right\nfather 0 1 right\ntrigger goal 3 0\n", 13, "attribute 1",
       1, CheckId::PersonClosed, 2, 1},
      {"truck on the father", head + openMap + people + goal + "truck 0 1 right\n", 16, "father's cell", 1,
       CheckId::TruckOnStart, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StageData s;
    tmq::StageSource src;
    const std::vector<tmq::Diag> read = TextDiags(c.text, &s, &src);
    // The text itself has to read without a fault; otherwise a reading fault could be mistaken for
    // one found by CheckStage.
    for (const tmq::Diag& d : read) ASSERT_TRUE(d.warning) << tmq::FormatDiag(d);
    tmq::CheckContext ctx;
    ctx.tileAttr = attr;
    std::vector<tmq::Diag> diags;
    const int faults = tmq::CheckStage(s, &src, ctx, &diags);
    std::string all;
    for (const tmq::Diag& d : diags) all += tmq::FormatDiag(d) + "\n";
    // The return value counts faults and leaves warnings out. Comparing it exactly also catches a
    // second fault that the case did not mean to cause.
    EXPECT_EQ(faults, c.faults) << all;
    if (*c.says) {
      bool found = false;
      // The message has to agree in line, wording, kind and cell together; a case with line -1
      // skips the line.
      for (const tmq::Diag& d : diags)
        found = found || (!d.warning && (c.line < 0 || d.line == c.line) && d.text.find(c.says) != std::string::npos &&
                          d.id == c.id && d.x == c.x && d.y == c.y);
      EXPECT_TRUE(found) << all;
    }
    // Every message of the checks says which check it comes from (the editor's words for it).
    for (const tmq::Diag& d : diags) EXPECT_NE(d.id, CheckId::Other) << tmq::FormatDiag(d);
  }
}

// Objects and condition cells on closed tiles are warned of, not refused; attributes: tile 1 wall, 3 water.
// The father takes an object from the cell he faces, so an object on a closed tile beside an
// open cell is no fault.
TEST(StageCheck, WarnsOfObjectsOnClosedTiles) {
  uint8_t attr[256] = {};
  attr[1] = 1;
  attr[3] = 3;
  const std::string head = "title ちず\ntime 40\ngoal-sound Wav\\Goal.wav\nlegend\n  . 0\n  W 1\n  ~ 3\nend\n";
  // The walls ring the water at (2, 1). The wall at (2, 0) touches walls, water and the map's
  // edge, so nobody can stand beside it, while the wall at (1, 0) has the open cell (0, 0) next to
  // it.
  const std::string map = "map\n  .WWW..\n  .W~W..\n  .WWW..\n  ......\nend\n";      // lines 9-14
  const std::string rest = "child 0 0 right\nfather 0 1 right\ntrigger goal 5 3\n";  // lines 15-17
  // The case after 512 shows why the condition's type has to be looked at first. 512 = 0x0200 is
  // stored as bytes 0 and 2, which read as row 0 and column 2 would name the wall at (2, 0).
  struct Case {
    const char* name;
    const char* object;  // line 18
    const char* says;    // empty: no closed-tile warning
    // Warnings are not counted here. The one case with a fault has its condition cell outside the
    // map, where there is no tile to warn of.
    int faults;
  } cases[] = {
      {"object on a wall with no open side", "object 2 0 life",
       "object at (2, 0): stands on tile 1 of attribute 1, which nobody may enter, and no open cell", 0},
      {"object on a wall beside open ground", "object 1 0 life", "", 0},
      {"object on enclosed water", "object 2 1 drug after 10", "object at (2, 1): stands on tile 3 of attribute 3", 0},
      {"child's cell on a wall", "object 4 0 life when child at 2 0",
       "object at (4, 0): the condition cell (2, 0) is on tile 1 of attribute 1", 0},
      {"father's cell in water", "object 4 1 drug when father at 2 1", "the condition cell (2, 1) is on tile 3", 0},
      {"open cells", "object 4 0 life when child at 5 1", "", 0},
      {"no object on the wall", "object 2 0 nothing when child at 2 1", "", 0},
      {"time bytes are no cell", "object 4 0 life after 512", "", 0},  // 512: bytes 2 and 0
      {"condition cell outside", "object 4 0 life when child at 9 0", "", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StageData s;
    tmq::StageSource src;
    const std::vector<tmq::Diag> read = TextDiags(head + map + rest + c.object + "\n", &s, &src);
    for (const tmq::Diag& d : read) ASSERT_TRUE(d.warning) << tmq::FormatDiag(d);
    tmq::CheckContext ctx;
    ctx.tileAttr = attr;
    std::vector<tmq::Diag> diags;
    const int faults = tmq::CheckStage(s, &src, ctx, &diags);
    std::string all;
    int closed = 0;
    bool found = false;
    for (const tmq::Diag& d : diags) {
      all += tmq::FormatDiag(d) + "\n";
      // Other warnings may appear as well; those about closed tiles are picked out by this phrase,
      // which both checks use.
      if (d.text.find("nobody may enter") == std::string::npos) continue;
      ++closed;
      const bool cellCheck = d.id == tmq::CheckId::ObjectUnreachable || d.id == tmq::CheckId::ConditionCellClosed;
      found = found || (d.warning && d.line == 18 && d.text.find(c.says) != std::string::npos && cellCheck);
    }
    EXPECT_EQ(faults, c.faults) << all;
    // At most one such warning per case, so an object and its condition cell are not both
    // complained about when just one is at fault.
    EXPECT_EQ(closed, *c.says ? 1 : 0) << all;
    EXPECT_TRUE(found || !*c.says) << all;
  }
}

TEST(StageCheck, TitleAgainstTheGlyphTableAndMissingAttributes) {
  const StageData s = FromText(kSmallStage);  // title ちいさなまち
  uint16_t glyphs[264] = {};
  const char* have = "\x82\xBF\x82\xA2\x82\xB3\x82\xC8\x82\xDC";  // ちいさなま, no ち twice needed
  // The table holds a character as its lead byte times 256 plus its second byte, so 0x82 0xBF
  // becomes 0x82BF. The casts to uint8_t are needed because a signed char of 0x82 would extend its
  // sign over the upper bits.
  for (int i = 0; i < 5; ++i) glyphs[i] = uint16_t(uint8_t(have[2 * i]) << 8 | uint8_t(have[2 * i + 1]));
  tmq::CheckContext ctx;
  ctx.smallGlyphs = glyphs;
  std::vector<tmq::Diag> diags;
  // No tile attributes are given, which brings a warning but no fault, so the count is 0 once
  // every character of the title is in the table.
  EXPECT_EQ(tmq::CheckStage(s, nullptr, ctx, &diags), 0);
  glyphs[3] = 0;  // な goes missing
  diags.clear();
  // The missing character is now the single fault; the warning about the attributes still does not
  // count.
  EXPECT_EQ(tmq::CheckStage(s, nullptr, ctx, &diags), 1);
  bool named = false, warned = false;
  for (const tmq::Diag& d : diags) {
    named = named || d.text.find("\"な\" is not in the small glyph table") != std::string::npos;
    warned = warned || (d.warning && d.text.find("tile attributes unknown") != std::string::npos);
  }
  EXPECT_TRUE(named);
  EXPECT_TRUE(warned);
}

// A stage whose persons would take more of the frame than it has is warned of: many persons,
// or trucks that start on a heap of abductors (each truck checks every one of them each frame).
TEST(StageCheck, WarnsOfPersonsBeyondTheFramesBudget) {
  struct Case {
    const char* name;
    // What weighs is the number of pairs close together, not the product alone. 1,000 trucks on
    // 500 abductors make 500,000 pairs on one cell and are warned of, while 3,600 and 400 spread
    // out are not, although their product is 1,440,000.
    int trucks, abductors;
    bool bunched;  // everyone on cell (1, 1), else spread over a 30x30 map
    bool warned;
  } cases[] = {
      {"a busy stage", 60, 20, false, false},
      {"4,000 persons spread", 3600, 400, false, false},
      {"30,000 persons spread", 27000, 3000, false, true},
      {"1,000 trucks on 500 abductors", 1000, 500, true, true},
      {"100 trucks on 50 abductors", 100, 50, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StageData s = FromText(kSmallStage);
    // Trucks come first, then abductors, all added behind the persons the small stage already has.
    for (int i = 0; i < c.trucks + c.abductors; ++i) {
      StagePersonRecord p;
      p.kind = i < c.trucks ? PersonTruck : PersonAbductor;
      p.column = uint8_t(c.bunched ? 1 : i % 30);
      // The spread repeats after 30 * 30 = 900 persons, so 30,000 of them put 33 or 34 on each
      // cell.
      p.row = uint8_t(c.bunched ? 1 : i / 30 % 30);
      s.persons.push_back(p);
    }
    std::vector<tmq::Diag> diags;
    // The fault count is left aside; this test is about the frame warning alone.
    tmq::CheckStage(s, nullptr, tmq::CheckContext{}, &diags);
    bool warned = false;
    for (const tmq::Diag& d : diags)
      warned = warned || (d.warning && d.text.find("of the 20 ms frame") != std::string::npos);
    EXPECT_EQ(warned, c.warned);
  }
}

// The goal sound is looked up in the game folder when its name is relative, as it stands when
// it is absolute, and checked as the game loads it: a regular WAV file of PCM within the
// game's size limit (a folder, a pipe, a device, a huge or a text file plays nothing).
TEST(StageCheck, GoalSoundIsCheckedAsTheGameLoadsIt) {
  // The second folder lies outside the game folder, so a file in it is found only if an absolute
  // name is used as it stands. The sound below needs its length of 46 spelled out, 44 bytes of
  // header and 2 samples, because the header contains zero bytes that would end a plain literal.
  TempDir game, elsewhere;
  // 8-bit mono PCM, two samples.
  const std::string wav(
      "RIFF\x26\0\0\0WAVEfmt \x10\0\0\0\x01\0\x01\0\x11\x2b\0\0\x11\x2b\0\0\x01\0\x08\0data\x02\0\0\0\x80\x80", 46);
  game.Write("Goal.wav", wav);
  game.Write("Text.wav", std::string("root:x:0:0:root:/root:/bin/sh\n"));
  game.Write("Empty.wav", std::string());
  const std::string absolute = elsewhere.Write("Mine.wav", wav);
  const std::string huge = elsewhere.Write("Huge.wav", wav);
  // The file keeps a valid header, so its size is the only reason left to refuse it.
  ASSERT_EQ(truncate(huge.c_str(), off_t(2) << 30), 0);  // sparse: 2 GiB without the disk
  ASSERT_EQ(mkdir((game.Path() + "/Folder.wav").c_str(), 0755), 0);
  // Opening a pipe for reading waits until somebody writes to it, so the check has to look at the
  // file type before opening. Otherwise the test would hang instead of failing.
  ASSERT_EQ(mkfifo((game.Path() + "/Fifo.wav").c_str(), 0644), 0);
  struct Case {
    std::string name;
    const char* says;  // nullptr: no warning
  } cases[] = {
      {"Goal.wav", nullptr},
      {"Gone.wav", "does not exist"},
      {absolute, nullptr},
      {elsewhere.Path() + "/Gone.wav", "does not exist"},
      {"Folder.wav", "is not a regular file"},
      {"Fifo.wav", "is not a regular file"},
      {"/dev/zero", "is not a regular file"},
      {huge, "is larger than the 64 MiB the game loads"},
      {"Empty.wav", "is empty"},
      {"Text.wav", "is not a WAV file the game plays"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StageData s = FromText(kSmallStage);
    // The name is stored here without a closing zero, and the check has to cope with that.
    s.goalSoundName.assign(c.name.begin(), c.name.end());
    tmq::CheckContext ctx;
    ctx.gameDir = game.Path();
    std::vector<tmq::Diag> diags;
    tmq::CheckStage(s, nullptr, ctx, &diags);
    std::string said;
    // Keeps the messages that begin with the goal-sound prefix, so other findings about the small
    // stage do not disturb the comparison.
    for (const tmq::Diag& d : diags)
      if (d.text.rfind("goal-sound: ", 0) == 0) said += d.text;
    if (!c.says) {
      EXPECT_EQ(said, "");
      continue;
    }
    // Mirrors the rule under test: a name that begins with a slash is used as it is, any other is
    // put behind the game folder.
    const std::string path = c.name[0] == '/' ? c.name : game.Path() + "/" + c.name;
    // Searching backwards from position 0 can match only at the start, so the message has to open
    // with the full path and the reason.
    EXPECT_EQ(said.rfind("goal-sound: \"" + path + "\" " + c.says, 0), 0u) << said;
  }
}

// tmqtool itself.
struct ToolResult {
  // The tool's exit status, or -1 if it could not be started or did not end by exiting. No case
  // expects -1, so a crash fails the test.
  int status;
  std::string output;  // standard output and standard error
};

// The command goes through the shell, which splits args at blanks; a path with a blank in it would
// need quotes.
ToolResult Tool(const std::string& args) {
  const std::string cmd = std::string(TMQTOOL_PATH) + " " + args + " 2>&1";
  ToolResult r{-1, {}};
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.output.append(buf, n);
  // The output is read to its end first, so the tool cannot get stuck on a full pipe, and pclose
  // then waits for it and gives its wait status.
  const int st = pclose(p);
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return r;
}

// A file that cannot be opened gives an empty vector, the same as an empty file, so callers first
// make sure the tool reported success.
std::vector<uint8_t> ReadAll(const std::string& path) {
  std::vector<uint8_t> b;
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return b;
  // An int, not a char, so that a byte of 0xFF stays different from EOF.
  int c;
  while ((c = std::fgetc(f)) != EOF) b.push_back(uint8_t(c));
  std::fclose(f);
  return b;
}

TEST(Tmqtool, BuildDumpBuildIsByteIdentical) {
  TempDir dir;
  const std::string texts[] = {kSmallStage, EveryKindStage(), ManyTilesStage(), OneRowStage()};
  int i = 0;
  for (const std::string& text : texts) {
    SCOPED_TRACE(i);
    const std::string n = std::to_string(i++);
    const std::string src = dir.Write(n + ".txt", text);
    // The round trip runs from a, the first build, through d, its dump, to b, the build made from
    // that dump. The running number keeps the files of the four stages apart.
    const std::string a = dir.Path() + "/" + n + "a.tmq", d = dir.Path() + "/" + n + "d.txt",
                      b = dir.Path() + "/" + n + "b.tmq";
    ToolResult r = Tool("build " + src + " " + a);
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(ReadAll(a), BytesOf(text)) << "the tool writes what the library writes";
    r = Tool("dump " + a + " " + d);
    ASSERT_EQ(r.status, 0) << r.output;
    r = Tool("build " + d + " " + b);
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(ReadAll(a), ReadAll(b));
    // Without an output path the dump goes to standard output. Tool mixes standard error into the
    // same string, so a stray message would also break the comparison below.
    r = Tool("dump " + a);
    EXPECT_EQ(r.status, 0);
    const std::vector<uint8_t> dumped = ReadAll(d);
    EXPECT_EQ(r.output, std::string(dumped.begin(), dumped.end())) << "standard output gets the same text";
  }
}

TEST(Tmqtool, ExitStatusesAndMessages) {
  TempDir dir;
  dir.Write("Dat/MapDat.dat", std::vector<uint8_t>{0, 1, 0, 0, 1, 0, 0, 0, 1, 0, 1});  // tile 1: wall
  const std::string good = dir.Write("good.txt", std::string(kSmallStage));
  std::string brokenText = kSmallStage;
  // Both texts are 16 characters long and no line is added or removed. If the small stage lost
  // this trigger line, find would give npos and replace would throw, so the change cannot go
  // missing unnoticed.
  brokenText.replace(brokenText.find("trigger goal 4 3"), 16, "trigger miss 4 3");
  const std::string broken = dir.Write("broken.txt", brokenText);
  const std::string unreadable = dir.Write("bad.txt", "time 5\nmap\n");
  std::vector<uint8_t> refusedBytes = BytesOf(kSmallStage);
  // Byte 12 belongs to the width in the header. 40 lies above the limit of 30, and both check and
  // dump are expected to refuse the file and name that number.
  refusedBytes[12] = 40;
  const std::string refused = dir.Write("refused.tmq", refusedBytes);
  std::string walledText = kSmallStage;
  walledText += "object 0 0 life when child at 7 4\n";
  const std::string walled = dir.Write("walled.txt", walledText);
  const std::string legend = dir.Write("common/town.legend", "legend\n  . 0\nend\n");
  const std::string absolute =
      dir.Write("sub/abs.txt", "use " + legend +
                                   "\ntitle ちず\ntime 5\nmap\n  ..\nend\nchild 0 0 up\nfather 1 0 up\n"
                                   "trigger goal 1 0\n");
  // Written by the successful build case and checked by a later one, so the order of the cases
  // matters.
  const std::string out = dir.Path() + "/out.tmq";
  // Makes the temporary folder the game folder, so the tile attributes written to it above are the
  // ones the checks use.
  const std::string game = " --game " + dir.Path() + " ";
  struct Case {
    std::string args;
    // 0 means done or checked without a fault, even with warnings; 1 means a stage that has a
    // fault or cannot be read; 2 means a wrong command line or tile attributes that cannot be
    // read.
    int status;
    // A single piece of the output, which is why the walled stage is checked three times with the
    // same arguments. An empty string is found in any output, so such a case tests the status
    // alone.
    const char* says;
  } cases[] = {
      {"", 2, "usage"},
      {"frobnicate x", 2, "usage"},
      {"build " + good, 2, "usage"},
      {"check", 2, "usage"},
      {"check --game", 2, "usage"},
      {"check --bogus " + good, 2, "usage"},
      {"check --attr " + dir.Path() + "/none.dat " + good, 2, "cannot read the tile attributes"},
      {"build " + good + " " + out, 0, ""},
      {"build " + unreadable + " " + out, 1, "bad.txt:2: map: the block has no \"end\""},
      {"build " + dir.Path() + "/missing.txt " + out, 1, "cannot read"},
      {"check" + game + good, 0, "good.txt: ok"},
      {"check" + game + out, 0, "out.tmq: ok"},
      {"check" + game + walled, 0, "walled.txt:30: warning: object at (0, 0): stands on tile 1"},
      {"check" + game + walled, 0, "walled.txt:30: warning: object at (0, 0): the condition cell (7, 4) is on tile 1"},
      {"check" + game + walled, 0, "walled.txt: ok"},
      {"check" + game + absolute, 0, "abs.txt: ok"},
      {"check" + game + broken, 1, "no goal trigger"},
      {"check" + game + good + " " + broken, 1, "broken.txt: 1 fault"},
      {"check" + game + refused, 1, "refuses this file (\"マップが開けない\"): header: width 40"},
      {"dump " + refused, 1, "width 40"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    const ToolResult r = Tool(c.args);
    EXPECT_EQ(r.status, c.status) << r.output;
    EXPECT_NE(r.output.find(c.says), std::string::npos) << r.output;
  }
}

}  // namespace
