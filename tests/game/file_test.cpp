// The stage file: what the loader refuses (and that it refuses it with the fatal message),
// what a loaded stage holds, release, reload, hostile bytes, and the two table files.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <random>

#include "audio/options.h"
#include "audio/sound.h"
#include "base/app.h"
#include "game/cellobject.h"
#include "game/field.h"
#include "game/person.h"
#include "game/stage.h"
#include "tests/game/stage_fixture.h"
#include "tests/support/game_harness.h"

using namespace stagetest;

namespace {

// Header offsets of the stage file.
enum : size_t {
  // Bytes 4 to 7 hold the magic, which is why the Magic case damages byte 5. Width and height are
  // single bytes. The fields from kTileOffset on are 32 bits wide, so the last one, at 52, ends at
  // 56, the header's size.
  kTimeLimit = 8,
  kWidth = 12,
  kHeight = 13,
  kTileOffset = 16,
  kTitleSize = 20,
  kTitleOffset = 24,
  kSoundSize = 28,
  kSoundOffset = 32,
  kPersonOffset = 36,
  kPersonCount = 40,
  kCellOffset = 44,
  kTriggerOffset = 48,
  kTriggerCount = 52,
};

// One way to spoil a good stage file, together with the words the parser must use to refuse it.
// Both Refused tests run over the same table of these.
struct RefusedCase {
  // Becomes the last part of the test's name, so it must be unique in the table and made of
  // letters and digits.
  const char* name;
  // Changes the bytes in place and may also shorten them. It finds the person and trigger records
  // through the header's offsets, so those must still be good when it runs.
  std::function<void(std::vector<uint8_t>&)> damage;
  const char* why;  // part of the parser's explanation
};

// Each damages the small stage in one way the loader must refuse.
const RefusedCase kRefused[] = {
    {"ShortHeader", [](auto& b) { b.resize(55); }, "shorter than the 56-byte header"},
    {"EmptyFile", [](auto& b) { b.clear(); }, "shorter than"},
    {"Magic", [](auto& b) { b[5] = 'k'; }, "magic"},
    {"WidthZero", [](auto& b) { b[kWidth] = 0; }, "width 0"},
    {"Width31", [](auto& b) { b[kWidth] = 31; }, "width 31"},
    {"HeightZero", [](auto& b) { b[kHeight] = 0; }, "height 0"},
    {"Height31", [](auto& b) { b[kHeight] = 31; }, "height 31"},
    {"TitlePastEnd", [](auto& b) { Put32(b, kTitleSize, uint32_t(b.size())); }, "title section"},
    {"TitleOffsetWraps", [](auto& b) { Put32(b, kTitleOffset, 0xFFFFFFF0u), Put32(b, kTitleSize, 0x20); },
     "title section"},
    {"SoundPastEnd", [](auto& b) { Put32(b, kSoundOffset, uint32_t(b.size()) - 2), Put32(b, kSoundSize, 3); },
     "goal sound"},
    {"PersonCountPastEnd", [](auto& b) { Put32(b, kPersonCount, uint32_t(b.size())); }, "person section"},
    {"PersonCountHuge", [](auto& b) { Put32(b, kPersonCount, 0x40000001u); }, "more than 32767 persons"},
    {"PersonOffsetPastEnd", [](auto& b) { Put32(b, kPersonOffset, uint32_t(b.size()) - 11); }, "person section"},
    {"CellsPastEnd", [](auto& b) { Put32(b, kCellOffset, uint32_t(b.size()) - 8 * 40 + 1); }, "cell section"},
    {"TriggerCountPastEnd", [](auto& b) { Put32(b, kTriggerCount, 200); }, "trigger section"},
    {"TriggerOffsetPastEnd", [](auto& b) { Put32(b, kTriggerOffset, 0xFFFFFFFFu); }, "trigger section"},
    {"TilesPastEnd", [](auto& b) { Put32(b, kTileOffset, uint32_t(b.size()) - 39); }, "tile section"},
    // A bigger map makes the cell and tile sections run past the end of the file.
    {"WidthGrowsPastSections", [](auto& b) { b[kWidth] = 30; }, "section"},
    // Persons: byte 0 kind, 1 column, 2 row, 3 direction.
    {"PersonColumnOutside", [](auto& b) { b[Get32(b, kPersonOffset) + 4 * 2 + 1] = 8; }, "person 2: stands outside"},
    {"PersonRowOutside", [](auto& b) { b[Get32(b, kPersonOffset) + 2] = 5; }, "person 0: stands outside"},
    {"PersonKind", [](auto& b) { b[Get32(b, kPersonOffset) + 4 * 2] = 4; }, "person 2: kind"},
    {"PersonDirection", [](auto& b) { b[Get32(b, kPersonOffset) + 3] = 4; }, "person 0: direction"},
    {"NoChild", [](auto& b) { b[Get32(b, kPersonOffset)] = 2; }, "no child"},
    {"NoFather", [](auto& b) { b[Get32(b, kPersonOffset) + 4] = 3; }, "no father"},
    {"NoPersons", [](auto& b) { Put32(b, kPersonCount, 0); }, "no child"},
    // Triggers: byte 0 kind, 1 column, 2 row.
    {"TriggerColumnOutside", [](auto& b) { b[Get32(b, kTriggerOffset) + 1] = 200; }, "trigger 0: stands outside"},
    {"TriggerRowOutside", [](auto& b) { b[Get32(b, kTriggerOffset) + 3 + 2] = 5; }, "trigger 1: stands outside"},
};

// Googletest finds this by argument-dependent lookup, so it must stay in the namespace of
// RefusedCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.name; }

class Refused : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(Refused, ParserNamesTheFault) {
  std::vector<uint8_t> b = BytesOf(kSmallStage);
  // The undamaged bytes must parse, or a refusal further down would prove nothing about the
  // damage. Null outputs ask for the verdict alone.
  ASSERT_EQ(ParseStage(b.data(), b.size(), nullptr, nullptr), 1);
  // Several cases sit just past a limit. The 8 by 5 map has 40 cells of 8 bytes, so a cell section
  // starting 319 bytes before the end is one byte short. Others aim at 32-bit sums: offset
  // 0xFFFFFFF0 plus size 0x20 wraps to 0x10, and 0x40000001 persons of 4 bytes wrap to 4, both of
  // which would look as if they fit.
  GetParam().damage(b);
  StageData out;
  // A width no stage can have, as 30 is the limit, so any write to the output shows.
  out.width = 77;
  std::string why;
  EXPECT_EQ(ParseStage(b.data(), b.size(), &out, &why), 0);
  EXPECT_NE(why.find(GetParam().why), std::string::npos) << why;
  EXPECT_EQ(out.width, 77) << "a refused file leaves the output alone";
}

// A refusal ends the process, so the load runs in the child process of a death test. The game is
// booted inside that child, while the damaged file is written beforehand by the parent.
TEST_P(Refused, LoaderEndsWithTheFatalMessage) {
  std::vector<uint8_t> b = BytesOf(kSmallStage);
  GetParam().damage(b);
  TempDir dir;
  const std::string path = dir.Write("bad.tmq", b);
  // If LoadStage returned, the child would print "loaded" and end with code 3, which cannot be
  // mistaken for the fatal exit's code 1.
  EXPECT_EXIT(
      {
        GameHarness game;
        game.Boot(false);
        LoadStage(path.c_str());
        std::fprintf(stderr, "loaded\n");
        std::exit(3);
      },
      ::testing::ExitedWithCode(1), "マップが開けない");
}

// Names the tests after their case, as in Stage/Refused.ParserNamesTheFault/WidthZero, so that one
// case can be picked with a filter.
INSTANTIATE_TEST_SUITE_P(Stage, Refused, ::testing::ValuesIn(kRefused),
                         [](const auto& tc) { return std::string(tc.param.name); });

// The expected text is a regular expression searched for in the child's stderr, hence the escaped
// full stop. Code 3 again stands for a load that wrongly returned.
TEST(StageLoad, MissingFileEndsWithTheFatalMessage) {
  EXPECT_EXIT(
      {
        GameHarness game;
        game.Boot(false);
        LoadStage("Maps\\Nowhere\\Stage99.tmq");
        std::exit(3);
      },
      // The Japanese message, then its English line.
      ::testing::ExitedWithCode(1), "マップが開けない\nThe stage file could not be opened\\.");
}

TEST(StageParse, AcceptsSectionsAnywhereAndTitleWithoutZero) {
  // Sections in reverse order, the title without its terminating zero.
  const StageData s = FromText(kSmallStage);
  // Starts as a bare zeroed header. The sections are appended behind it, and their offsets are
  // filled in as they become known.
  std::vector<uint8_t> b(56, 0);
  std::memcpy(&b[4], kStageMagic, 4);
  b[kTimeLimit] = 50;
  b[kWidth] = s.width;
  b[kHeight] = s.height;
  // Returns the place where the section begins, which is the value its header field needs. The
  // address is taken after the resize because growing may move the buffer, and an empty section
  // skips the copy because b[at] would then lie past the end.
  auto append = [&](const void* p, size_t n) {
    const size_t at = b.size();
    b.resize(at + n);
    if (n) std::memcpy(&b[at], p, n);
    return uint32_t(at);
  };
  Put32(b, kTileOffset, append(s.tiles.data(), s.tiles.size()));
  std::vector<uint8_t> triggers;
  // A trigger takes three bytes in the file, without padding, so the fields are written one by one
  // rather than copied as a struct.
  for (const auto& t : s.triggers) triggers.insert(triggers.end(), {t.kind, t.column, t.row});
  Put32(b, kTriggerOffset, append(triggers.data(), triggers.size()));
  Put32(b, kTriggerCount, uint32_t(s.triggers.size()));
  // Eight bytes per cell with the kind first. The other seven stay zero, so the cells' conditions
  // are not carried over, and the checks below do not compare cells.
  std::vector<uint8_t> cells(s.cells.size() * 8, 0);
  for (size_t i = 0; i < s.cells.size(); ++i) cells[i * 8] = s.cells[i].kind;
  Put32(b, kCellOffset, append(cells.data(), cells.size()));
  // Copied as raw memory, which holds only while a person record is exactly four bytes in file
  // order: kind, column, row, direction.
  Put32(b, kPersonOffset, append(s.persons.data(), s.persons.size() * 4));
  Put32(b, kPersonCount, uint32_t(s.persons.size()));
  const char title[] = "\x82\xA0\x82\xA2";  // "あい", no zero
  // Two Shift-JIS characters make 4 bytes. The array has a fifth, the literal's own zero, which is
  // left out here.
  Put32(b, kTitleOffset, append(title, 4));
  Put32(b, kTitleSize, 4);
  Put32(b, kSoundOffset, 0);
  Put32(b, kSoundSize, 0);

  StageData out;
  std::string why;
  ASSERT_EQ(ParseStage(b.data(), b.size(), &out, &why), 1) << why;
  EXPECT_EQ(out.tiles, s.tiles);
  EXPECT_EQ(out.persons.size(), s.persons.size());
  EXPECT_EQ(out.triggers.size(), s.triggers.size());
  // The parsed title keeps the file's length of 4; the terminating zero appears only in the loaded
  // stage, checked below.
  EXPECT_EQ(out.title.size(), 4u);

  TempDir dir;
  const std::string path = dir.Write("any.tmq", b);
  GameHarness game;
  game.Boot(false);
  LoadStage(path.c_str());
  EXPECT_STREQ(Stage.title, "\x82\xA0\x82\xA2") << "the loader adds the zero";
  EXPECT_STREQ(Stage.goalSoundName, "");
  FreeStage();
}

// A loaded stage in the game's globals.
class LoadedStage : public ::testing::Test {
 protected:
  void SetUp() override { game_.Boot(false); }
  // Stage is a global, so a stage left loaded would reach the next test.
  void TearDown() override { FreeStage(); }
  // Keeps the path in path_ so that a test can load the same file again. A second call writes
  // under the same name and loads over the stage already there.
  void Load(const std::string& text) {
    path_ = dir_.Write("stage.tmq", BytesOf(text));
    LoadStage(path_.c_str());
  }
  GameHarness game_;
  TempDir dir_;
  std::string path_;
};

// Loads a full 30 by 30 map of tile 9 and then the 8 by 5 stage over it, without freeing in
// between, so that whatever the loader fails to clear is seen.
TEST_F(LoadedStage, NarrowMapFillsOnlyItsColumnsAndRows) {
  // Something left over from a bigger earlier stage must not show through.
  std::string wide = "time 5\nlegend\n  x 9\nend\nmap\n";
  for (int y = 0; y < 30; ++y) wide += "  " + std::string(30, 'x') + "\n";
  wide += "end\nchild 0 0 right\nfather 29 29 left\n";
  Load(wide);
  // Makes sure the far corner really was filled; otherwise finding 0 there later would prove
  // nothing.
  ASSERT_EQ(Stage.tiles[29][29], 9);
  // A scroll position the small map could not have, which the next load must put back to 0.
  View.scrollX = 300;
  View.scrollY = 40;

  Load(kSmallStage);
  EXPECT_EQ(Stage.width, 8);
  EXPECT_EQ(Stage.height, 5);
  EXPECT_EQ(Stage.timeLimit, 90);
  EXPECT_EQ(Stage.abductorTime, 15);
  EXPECT_EQ(View.scrollX, 0);
  EXPECT_EQ(View.scrollY, 0);
  const char* rows[5] = {"WWWWWWWW", "W......W", "W.WW.W.W", "W......W", "WWWWWWWW"};
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 30; ++x) {
      // The bounds are tested first because rows has just 5 strings of 8 characters. Place (7, 4)
      // is a 'W' and wants 1, while (8, 0) lies outside and wants 0, although the wide map left a
      // 9 there.
      const int want = x < 8 && y < 5 ? (rows[y][x] == 'W' ? 1 : 0) : 0;
      ASSERT_EQ(Stage.tiles[x][y], want) << x << "," << y;
      // Column-major: element x * 30 + y of the flat grid.
      ASSERT_EQ((&Stage.tiles[0][0])[x * 30 + y], want);
      // Asserted rather than expected, as the lines below read through the pointer.
      ASSERT_NE(Stage.cells[x][y], nullptr) << "every grid place holds an object";
      if (x >= 8 || y >= 5) {
        ASSERT_EQ(Stage.cells[x][y]->kind, CellNothing) << x << "," << y;
      }
      // Holds for places outside the map too: an object there has no kind but still knows its
      // column and row.
      EXPECT_EQ(Stage.cells[x][y]->column, x);
      EXPECT_EQ(Stage.cells[x][y]->row, y);
    }
  EXPECT_EQ(Stage.cells[6][1]->kind, CellPortableSign + 2);
  EXPECT_EQ(Stage.cells[4][1]->kind, CellDrug);
  EXPECT_EQ(Stage.cells[4][1]->condition, ShowAtTime);
  EXPECT_EQ(Stage.cells[4][1]->conditionTime, 10);
  EXPECT_EQ(Stage.cells[3][3]->condition, ShowOnPersonCell);
  EXPECT_EQ(Stage.cells[3][3]->conditionColumn, 4);
  EXPECT_EQ(Stage.cells[3][3]->conditionRow, 3);
  EXPECT_EQ(Stage.cells[3][3]->conditionPerson, 0);
  EXPECT_EQ(Stage.cells[5][3]->conditionPerson, 1);
  EXPECT_EQ(Stage.cells[5][3]->shown, 0);
}

TEST_F(LoadedStage, PersonsTriggersAndTexts) {
  Load(kSmallStage);
  ASSERT_EQ(Stage.personCount, 3);
  // Positions are in pixels, 32 to a cell: the truck at (192, 96) stands on column 6, row 3.
  struct Want {
    uint8_t kind;
    int x, y;
    uint8_t dir;
    int visible;
  } want[3] = {
      {PersonChild, 32, 32, DirRight, 1}, {PersonFather, 32, 96, DirRight, 1}, {PersonTruck, 192, 96, DirLeft, 1}};
  for (int i = 0; i < 3; ++i) {
    const Person* p = Stage.persons[i];
    EXPECT_EQ(p->Index(), i);
    EXPECT_EQ(p->Kind(), want[i].kind);
    EXPECT_EQ(p->AnimSet(), want[i].kind);
    EXPECT_EQ(p->X(), want[i].x);
    EXPECT_EQ(p->Y(), want[i].y);
    EXPECT_TRUE(p->IsAligned());
    EXPECT_EQ(p->Direction(), want[i].dir);
  }
  // Both are indices into Stage.persons, not kinds: the child is the file's first person and the
  // father its second.
  EXPECT_EQ(Stage.childIndex, 0);
  EXPECT_EQ(Stage.playerIndex, 1);
  ASSERT_EQ(Stage.triggerCount, 2);
  EXPECT_EQ(Stage.triggers[0]->kind, TriggerGoal);
  EXPECT_EQ(Stage.triggers[0]->column, 4);
  EXPECT_EQ(Stage.triggers[0]->row, 3);
  EXPECT_EQ(Stage.triggers[1]->kind, TriggerChildClockwise);
  EXPECT_STREQ(Stage.title, "\x82\xBF\x82\xA2\x82\xB3\x82\xC8\x82\xDC\x82\xBF");  // ちいさなまち
  EXPECT_STREQ(Stage.goalSoundName, "Wav\\Score.wav");
  EXPECT_EQ(Stage.elapsed, 0);
  EXPECT_EQ(Stage.tickFrames, 0);
}

// Two fathers and two children follow a truck. The first of each kind counts, giving player 1 and
// child 2, and the later ones stay ordinary persons with their own kind and place.
TEST_F(LoadedStage, FirstFatherAndFirstChildInFileOrderCount) {
  Load(
      "time 9\nlegend\n  . 0\nend\nmap\n  ......\nend\n"
      "truck 0 0 right\nfather 1 0 right\nchild 2 0 right\nfather 3 0 left\nchild 4 0 left\n");
  EXPECT_EQ(Stage.personCount, 5);
  EXPECT_EQ(Stage.playerIndex, 1);
  EXPECT_EQ(Stage.childIndex, 2);
  EXPECT_EQ(Stage.persons[3]->Kind(), PersonFather);
  EXPECT_EQ(Stage.persons[4]->X(), 4 * 32);
}

TEST_F(LoadedStage, ReloadStartsAfreshAndFreeIsRepeatable) {
  Load(kSmallStage);
  // Changes the clock, a cell and a person, so that each of them must come fresh from the file.
  Stage.elapsed = 40;
  Stage.tickFrames = 12;
  Stage.cells[6][1]->SetKind(CellNothing);
  Stage.persons[1]->SetGhost();
  // No FreeStage comes before this, so the loader itself has to replace the stage that is still
  // loaded.
  LoadStage(path_.c_str());
  EXPECT_EQ(Stage.elapsed, 0);
  EXPECT_EQ(Stage.tickFrames, 0);
  EXPECT_EQ(Stage.cells[6][1]->kind, CellPortableSign + 2);
  EXPECT_EQ(Stage.persons[1]->Ghost(), 0);
  FreeStage();
  EXPECT_EQ(Stage.persons, nullptr);
  EXPECT_EQ(Stage.personCount, 0);
  EXPECT_EQ(Stage.triggers, nullptr);
  EXPECT_EQ(Stage.triggerCount, 0);
  EXPECT_EQ(Stage.title, nullptr);
  EXPECT_EQ(Stage.goalSoundName, nullptr);
  EXPECT_EQ(Stage.goalSound, nullptr);
  // A loaded stage has an object in each grid place, but after FreeStage the whole grid is null,
  // so code that reads cells needs a loaded stage.
  for (auto& column : Stage.cells)
    for (CellObject* c : column) ASSERT_EQ(c, nullptr);
  // Freeing an empty stage must do nothing; TearDown then does it once more.
  FreeStage();
}

TEST_F(LoadedStage, GoalSoundFollowsTheOptionAtLoadTime) {
  // The stage names a sound of the data set.
  InitSound();
  ASSERT_EQ(SoundDeviceOpen, 1);
  for (uint32_t on : {0u, 1u}) {
    Options.goalSoundOn = on;
    {
      // The stage names its sound by a relative path, so the load has to run from the data set's
      // folder.
      ScopedChdir cd(GameDir());
      Load(kSmallStage);
    }
    // The sound object exists with the option on or off. Its buffer is what tells whether the file
    // was loaded, so users of goalSound must allow for a null buffer.
    ASSERT_NE(Stage.goalSound, nullptr);
    if (on) EXPECT_NE(Stage.goalSound->buffer, nullptr) << "loaded from " << Stage.goalSoundName;
    else EXPECT_EQ(Stage.goalSound->buffer, nullptr);
  }
  // The stage goes before the sound system, because its goal sound still holds a buffer after the
  // last round.
  FreeStage();
  ReleaseSound();
  Options.goalSoundOn = 0;
}

TEST(StagePath, LevelFolderStageNumberAndTestPlay) {
  struct Case {
    int16_t testPlay;
    const char* testPath;
    int level, stage;
    const char* want;
  } cases[] = {
      {0, nullptr, 1, 3, "Maps\\Normal\\Stage03.tmq"},
      {0, nullptr, 0, 1, "Maps\\Easy\\Stage01.tmq"},
      {0, nullptr, 2, 15, "Maps\\Hard\\Stage15.tmq"},
      {1, "\"C:\\my stage.tmq\"", 2, 15, "\"C:\\my stage.tmq\""},
  };
  for (const Case& c : cases) {
    App.testPlay = c.testPlay;
    // testMapPath is a plain pointer to writable characters, so the text needs a copy that lives
    // until BuildStagePath has returned.
    std::string copy = c.testPath ? c.testPath : "";
    App.testMapPath = c.testPath ? copy.data() : nullptr;
    ::Run.level = c.level;
    ::Run.stage = c.stage;
    // Levels 0, 1 and 2 give Easy, Normal and Hard, and the stage number is padded to two digits,
    // 3 becoming 03. In test play level and stage are ignored and the path comes back with its
    // quotes.
    EXPECT_EQ(BuildStagePath(), c.want);
  }
  // A test-play path of any length is kept whole.
  std::string longPath = "/" + std::string(3000, 'a') + "/stage.tmq";
  App.testPlay = 1;
  // 3011 characters, to catch a path built in a buffer of fixed size.
  App.testMapPath = longPath.data();
  EXPECT_EQ(BuildStagePath(), longPath);
  // Besides restoring the defaults for later tests, this drops the pointer into longPath before
  // that string is destroyed.
  App = AppRecord{};
  ::Run = RunRecord{};
}

// Hostile bytes: damaged copies of good files never crash and never read or write outside a
// buffer (the sanitizer build watches the reads); what is accepted holds only what fits.
TEST(StageParse, RandomDamageIsRefusedOrSafe) {
  GameHarness game;
  game.Boot(false);
  TempDir dir;
  // A fixed seed makes the same 3000 files on each run, so a failure can be repeated.
  std::mt19937 rng(20240617);
  const std::vector<uint8_t> good = BytesOf(kSmallStage);
  int accepted = 0;
  for (int round = 0; round < 3000; ++round) {
    std::vector<uint8_t> b = good;
    const int kind = int(rng() % 4);
    if (kind == 0) {
      // Cuts the file to anything from nothing to its full length; the added 1 makes the full
      // length possible.
      b.resize(rng() % (b.size() + 1));
    } else if (kind == 1) {
      // Spoils one to four bytes from byte 8 on. The magic is spared, since a wrong one would be
      // refused before the rest was looked at.
      for (int n = 1 + int(rng() % 4); n > 0; --n) b[8 + rng() % (b.size() - 8)] = uint8_t(rng());
    } else if (kind == 2) {
      // A header field of 32 bits set at random, sometimes near the file size.
      const size_t field = 16 + 4 * (rng() % 10);
      const uint32_t v = rng() % 2 ? uint32_t(rng()) : uint32_t(b.size() - rng() % 64);
      Put32(b, field, v);
    } else {
      // Values 0 to 32, so both sizes fall on either side of the allowed 1 to 30.
      b[kWidth] = uint8_t(rng() % 33);
      b[kHeight] = uint8_t(rng() % 33);
    }
    StageData s;
    std::string why;
    if (!ParseStage(b.data(), b.size(), &s, &why)) {
      ASSERT_FALSE(why.empty());
      continue;
    }
    ++accepted;
    ASSERT_GE(s.width, 1);
    ASSERT_LE(s.width, 30);
    ASSERT_GE(s.height, 1);
    ASSERT_LE(s.height, 30);
    ASSERT_EQ(s.cells.size(), size_t(s.width) * s.height);
    ASSERT_EQ(s.tiles.size(), size_t(s.width) * s.height);
    for (const StagePersonRecord& p : s.persons) {
      ASSERT_LT(p.column, s.width);
      ASSERT_LT(p.row, s.height);
    }
    for (const StageTriggerRecord& t : s.triggers) {
      ASSERT_LT(t.column, s.width);
      ASSERT_LT(t.row, s.height);
    }
    // Accepted bytes load, and the loaded stage keeps inside its grids.
    const std::string path = dir.Write("r.tmq", b);
    // The loader ends the process when it refuses a file, so a stage the parser accepts and the
    // loader does not would stop the whole test program here.
    LoadStage(path.c_str());
    ASSERT_EQ(Stage.width, s.width);
    // An index below 0 would mean nobody was found; the parser has already refused stages without
    // a child or a father.
    ASSERT_GE(Stage.childIndex, 0);
    ASSERT_GE(Stage.playerIndex, 0);
    for (int i = 0; i < Stage.personCount; ++i) {
      ASSERT_LT(Stage.persons[i]->CellX(), Stage.width);
      ASSERT_LT(Stage.persons[i]->CellY(), Stage.height);
    }
    // And what is accepted writes back into bytes that read the same.
    const std::vector<uint8_t> again = WriteStage(s);
    StageData s2;
    ASSERT_EQ(ParseStage(again.data(), again.size(), &s2, &why), 1) << why;
    ASSERT_EQ(s2.tiles, s.tiles);
  }
  FreeStage();
  // Guards the test itself: if nearly every file were refused, the checks above would hardly run.
  EXPECT_GT(accepted, 100) << "the damage should leave many files loadable";
}

// The tile attribute and item sprite tables, from files the tests write.
class TableFile : public ::testing::Test {
 protected:
  void SetUp() override { game_.Boot(false); }
  void TearDown() override {
    ReleaseTileAttributes();
    FreeItemAnimations();
  }
  // Builds a tile attribute file: table size and record count of 32 bits, then three bytes per
  // record, the index low byte first and the attribute. Index 300 becomes 0x2C 0x01 and -1 becomes
  // 0xFF 0xFF. The count is given apart from the records so that the two can disagree.
  static std::vector<uint8_t> MapDat(uint32_t table, uint32_t count, std::vector<std::pair<int16_t, uint8_t>> records) {
    std::vector<uint8_t> b(8);
    Put32(b, 0, table);
    Put32(b, 4, count);
    for (auto [index, attr] : records) b.insert(b.end(), {uint8_t(index), uint8_t(uint16_t(index) >> 8), attr});
    return b;
  }
  GameHarness game_;
  TempDir dir_;
};

TEST_F(TableFile, TileAttributes) {
  struct Case {
    const char* name;
    std::vector<uint8_t> file;              // empty: no file
    std::vector<std::pair<int, int>> want;  // index, attribute
  } cases[] = {
      {"missing", {}, {{0, 0}, {154, 0}, {255, 0}}},
      {"short header", {0, 1, 0, 0, 3}, {{0, 0}, {1, 0}}},
      {"records", MapDat(256, 3, {{0, 2}, {154, 1}, {255, 4}}), {{0, 2}, {154, 1}, {255, 4}, {1, 0}}},
      {"later record wins", MapDat(256, 2, {{7, 1}, {7, 3}}), {{7, 3}}},
      {"outside the table", MapDat(512, 4, {{-1, 1}, {256, 1}, {300, 1}, {3, 2}}), {{3, 2}, {255, 0}, {0, 0}}},
      {"small table", MapDat(10, 2, {{20, 1}, {9, 3}}), {{20, 0}, {9, 3}}},
      {"fewer records than counted", MapDat(256, 1000, {{5, 1}, {6, 2}}), {{5, 1}, {6, 2}}},
      {"last record cut",
       [] {
         // The last record loses its attribute byte, so it must be dropped whole and tile 6 stay
         // 0.
         auto b = MapDat(256, 2, {{5, 1}, {6, 2}});
         b.pop_back();
         return b;
       }(),
       {{5, 1}, {6, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new folder for each case, so that "missing" or a later case cannot find an earlier file.
    TempDir dir;
    if (!c.file.empty()) dir.Write("Dat/MapDat.dat", c.file);
    // No case expects a 9, so a tile that reads 0 afterwards was cleared by the loader, even when
    // there was no file.
    std::memset(TileAttr, 9, sizeof TileAttr);
    {
      ScopedChdir cd(dir.Path());
      LoadTileAttributes();
    }
    // In "outside the table" tiles 255 and 0 must stay 0, because an index cut to 8 bits would
    // turn -1 into 255 and 256 into 0. In "small table" record 20 is dropped since the file gives
    // its table 10 entries.
    for (auto [index, attr] : c.want) EXPECT_EQ(TileAttr[index], attr) << "tile " << index;
  }
}

TEST_F(TableFile, ItemAnimations) {
  // The count in the header and the entries that follow are set separately. Entry 12 gets column 2
  // and row 2; the two 0xEE bytes fill up its four.
  auto file = [](uint32_t count, int entries) {
    std::vector<uint8_t> b(4);
    Put32(b, 0, count);
    for (int i = 0; i < entries; ++i) b.insert(b.end(), {uint8_t(i % 5), uint8_t(i / 5), 0xEE, 0xEE});
    return b;
  };
  struct Case {
    const char* name;
    std::vector<uint8_t> file;  // empty: no file
    int count;
  } cases[] = {
      {"missing", {}, 0},
      {"whole", file(31, 31), 31},
      {"short", file(31, 12), 12},
      {"cut entry",
       [&] {
         // Three entries less one byte leave two whole ones, and the partial third does not count.
         auto b = file(3, 3);
         b.pop_back();
         return b;
       }(),
       2},
      {"huge count", file(0xFFFFFFF0u, 40), 40},
      {"more than the table holds", file(300, 300), 256},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    if (!c.file.empty()) dir.Write("Dat/ItemAni.dat", c.file);
    {
      ScopedChdir cd(dir.Path());
      LoadItemAnimations();
    }
    // The smallest of the header's count, the whole entries present and the table's 256 places.
    EXPECT_EQ(ItemAnimations.count, c.count);
    for (int k = 0; k < c.count; ++k) {
      const ItemAnimEntry* e = FindItemAnimation(uint16_t(k));
      ASSERT_NE(e, nullptr);
      EXPECT_EQ(e->column, k % 5);
      EXPECT_EQ(e->row, k / 5);
    }
    EXPECT_EQ(FindItemAnimation(uint16_t(c.count)), nullptr);
    // CellNothing is looked up like number 255, so it finds an entry only when the table is full;
    // with fewer entries it gives null.
    EXPECT_EQ(FindItemAnimation(CellNothing), c.count > 255 ? FindItemAnimation(255) : nullptr);
  }
}

}  // namespace
