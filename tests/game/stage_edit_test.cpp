// The stage document: each edit gives the bytes `tmqtool build` makes of the stage text
// written by hand; undo and redo walk back and forth through them; the text form of every
// shipped stage reads back to the same bytes; the autotiler keeps the shipped maps as drawn.
#include "game/stage_edit.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "game/autotile.h"
#include "stage_fixture.h"

namespace {

using tmq::StageDocument;

// A 5 x 4 stage with the header and legend every case shares; the child and father stand
// where every case's document starts them (Start) unless `persons` says otherwise.
const char kStartPersons[] = "child 0 0 right\nfather 1 0 right\n";
// The parts come in the order header, persons, legend, map, rest, so a person given in `rest`
// follows those in `persons`. The legend binds each map character to a tile number, e.g. '-' to 15
// and 'o' to 5. Adding a legend line moves the map down and changes the line number that the
// StageCheck test expects.
std::string Text(const std::string& mapRows, const std::string& rest, const std::string& header = "time 120\n",
                 const std::string& persons = kStartPersons) {
  return header + persons +
         "legend\n . 0\n - 15\n o 5\n [ 7\n ] 13\n L 8\n n 9\n u 6\n | 10\n r 11\n J 14\n ? 17\n ~ 74\n ( 70\n ) 76\n "
         "T 19\n"
         " < 67\n ! 69\n h 111\n c 101\n p 103\n q 109\n a 156\n w 157\n e 155\nend\nmap\n" +
         mapRows + "end\n" + rest;
}
const char kGrass[] = ".....\n.....\n.....\n.....\n";

// The kinds and directions are numbers here and words in the text: kind 0 is the child, 1 the
// father, and direction 0 is right. Only the stage is returned, so the edits that set it up are
// not in the undo history of a case's own document.
StageData Start() {
  StageDocument d(tmq::EmptyStage(5, 4));
  d.PlacePerson(0, 0, 0, 0);
  d.PlacePerson(1, 1, 0, 0);
  return d.Stage();
}

// `edit` runs on a document made from Start(), while `expected` goes through the stage text
// reader. The two sides meet only in the final bytes.
struct EditCase {
  const char* name;
  std::function<void(StageDocument&)> edit;
  std::string expected;  // the stage text whose built bytes the edits must give
};

std::vector<EditCase> Cases() {
  return {
      {"nothing", [](StageDocument&) {}, Text(kGrass, "")},
      {"one road cell alone", [](StageDocument& d) { d.Paint(2, 1, 15); }, Text(".....\n..o..\n.....\n.....\n", "")},
      {"a road across joins its cells and runs on past both edges",
       [](StageDocument& d) {
         // Every cell is painted with the lone piece 5, yet all five must come out as 15. The
         // cells at columns 0 and 4 take the through piece too, not the end pieces 7 and 13.
         for (int x = 0; x < 5; ++x) d.Paint(x, 1, 5);
       },
       Text(".....\n-----\n.....\n.....\n", "")},
      {"a road corner and a tee",
       [](StageDocument& d) {
         // Each piece follows from its road neighbours: (1, 1) has right and down and becomes 'r'
         // 11, (2, 1) has left, right and down and becomes 'T' 19, (3, 1) has only left and
         // becomes ']' 13.
         d.Paint(1, 1, 5);
         d.Paint(2, 1, 5);
         d.Paint(3, 1, 5);
         d.Paint(2, 2, 5);
         d.Paint(1, 2, 5);
       },
       Text(".....\n.rT].\n.LJ..\n.....\n", "")},
      {"a river bends",
       [](StageDocument& d) {
         // The bends are (1, 1), joined up and right as '<' 67, and (3, 1), joined left and down
         // as ')' 76. The cells on the top and bottom rows stay the upright piece 69.
         d.Paint(1, 0, 74);
         d.Paint(1, 1, 74);
         d.Paint(2, 1, 74);
         d.Paint(3, 1, 74);
         d.Paint(3, 2, 74);
         d.Paint(3, 3, 74);
       },
       Text(".!...\n.<~).\n...!.\n...!.\n", "")},
      {"a hedge ends at the edge",
       [](StageDocument& d) {
         // Unlike the road above, the hedge cell at column 0 gets an end piece, 'p' 103, so the
         // map's edge is no neighbour to it.
         for (int x = 0; x < 3; ++x) d.Paint(x, 3, 101);
       },
       Text(".....\n.....\n.....\nphq..\n", "")},
      {"house walls join left and right",
       [](StageDocument& d) {
         // All three cells are painted 156. Only the left one keeps it; the middle one becomes 157
         // and the right one 155.
         for (int x = 1; x < 4; ++x) d.Paint(x, 0, 156);
       },
       Text(".awe.\n.....\n.....\n.....\n", "")},
      {"painting grass back re-joins the neighbours",
       [](StageDocument& d) {
         for (int x = 0; x < 5; ++x) d.Paint(x, 1, 5);
         // The gap must change both cells beside it: (1, 1) now joins only left and becomes 13,
         // (3, 1) joins only right and becomes 7. The outer cells stay 15.
         d.Paint(2, 1, 0);
       },
       Text(".....\n-].[-\n.....\n.....\n", "")},
      {"persons placed, the child moved, a truck turned and one removed",
       [](StageDocument& d) {
         d.PlacePerson(1, 1, 0, 2);  // the father turns where he stands
         // Kind 2 is the truck, facing left (1) so that the later turn to up (3) shows in the
         // bytes.
         d.PlacePerson(2, 3, 3, 1);
         d.PlacePerson(3, 4, 3, 3);
         d.PlacePerson(0, 2, 2, 3);  // the child moves, keeping its place in the order
         d.TurnPerson(3, 3);         // left -> up
         d.RemovePerson(4, 3);
       },
       Text(kGrass, "truck 3 3 up\n", "time 120\n", "child 2 2 up\nfather 1 0 down\n")},
      {"objects of each condition, one replaced and one removed",
       [](StageDocument& d) {
         d.PlaceObject(0, 0, 5);
         // The condition's fields are its type, the person, that person's column and row, and the
         // time. The types used here read either the time or the person and cell, and the unused
         // fields stay 0.
         d.PlaceObject(1, 0, 9, {tmq::ObjectCondition::AtTime, 0, 0, 0, 30});
         d.PlaceObject(2, 0, 4, {tmq::ObjectCondition::PersonOnCell, 1, 3, 2, 0});
         d.PlaceObject(3, 0, 20);
         // The second object on (3, 0) replaces the first, so the expected text has a single line
         // for that cell, the lid.
         d.PlaceObject(3, 0, 25);
         d.PlaceObject(4, 0, 14);
         d.RemoveObject(4, 0);
         d.PlaceObject(0, 3, 255, {tmq::ObjectCondition::PersonOnCell, 0, 1, 1, 0});
       },
       Text(kGrass,
            "object 0 0 sign-right\nobject 1 0 drug after 30\nobject 2 0 life when father at 3 2\n"
            "object 3 0 lid\nobject 0 3 nothing when child at 1 1\n")},
      {"triggers: one a cell, the last placed wins",
       [](StageDocument& d) {
         d.PlaceTrigger(0, 4, 3);
         // Kinds 2 and 5 go on the same cell. Only the later one may remain, although the kinds
         // differ.
         d.PlaceTrigger(2, 1, 1);
         d.PlaceTrigger(5, 1, 1);
         d.PlaceTrigger(1, 0, 2);
         d.RemoveTrigger(0, 2);
       },
       Text(kGrass, "trigger goal 4 3\ntrigger father-cw 1 1\n")},
      {"title, time limits and goal sound",
       [](StageDocument& d) {
         // The document takes the title as Shift-JIS bytes while the stage text spells it in
         // UTF-8, so equal bytes also depend on the reader's conversion.
         d.SetTitle("\x82\xa9\x82\xc8");  // かな
         d.SetTimeLimit(99);
         d.SetAbductorTime(20);
         d.SetGoalSound("Wav\\Goal01.wav");
       },
       Text(kGrass, "", "title かな\ntime 99\nabductor-time 20\ngoal-sound Wav\\Goal01.wav\n")},
      {"edits off the map or of nobody change nothing",
       [](StageDocument& d) {
         // Columns run 0 to 4 and rows 0 to 3, so column 5 and row 4 are the first cells outside.
         // The child asked to go to (0, 4) must stay on (0, 0). The last three calls name cells on
         // the map that hold nothing to change.
         d.Paint(5, 0, 5);
         d.PlacePerson(0, 0, 4, 0);
         d.PlaceObject(-1, 0, 4);
         d.PlaceTrigger(0, 9, 9);
         d.TurnPerson(3, 3);  // nobody stands there
         d.RemovePerson(3, 3);
         d.RemoveTrigger(2, 2);
       },
       Text(kGrass, "")},
  };
}

TEST(StageDocument, EditsGiveTheBytesOfTheStageText) {
  for (const EditCase& c : Cases()) {
    SCOPED_TRACE(c.name);
    StageDocument doc(Start());
    c.edit(doc);
    // The document's own text is only printed on a failure. Comparing against it instead would let
    // an error shared by editing and exporting pass.
    EXPECT_EQ(doc.Bytes(), stagetest::BytesOf(c.expected)) << doc.ExportText();
  }
}

TEST(StageDocument, UndoAndRedoWalkThroughEveryStep) {
  StageDocument doc(tmq::EmptyStage(5, 4));
  // seen[i] holds the bytes after i steps, with seen[0] the untouched stage. Four edits make
  // steps, so the walk below goes from seen[4] back to seen[0] and up again. A step recorded for
  // the repeated paint would put the two out of line.
  std::vector<std::vector<uint8_t>> seen = {doc.Bytes()};
  EXPECT_FALSE(doc.Undo());
  ASSERT_TRUE(doc.Paint(1, 1, 5));
  seen.push_back(doc.Bytes());
  ASSERT_TRUE(doc.Paint(2, 1, 5));  // also turns the piece of (1, 1)
  seen.push_back(doc.Bytes());
  EXPECT_FALSE(doc.Paint(2, 1, 5));  // the same again: no step
  ASSERT_TRUE(doc.PlacePerson(0, 1, 1, 0));
  seen.push_back(doc.Bytes());
  ASSERT_TRUE(doc.SetTitle("\x82\xa0"));
  seen.push_back(doc.Bytes());
  for (size_t i = seen.size() - 1; i > 0; --i) {
    ASSERT_TRUE(doc.Undo());
    EXPECT_EQ(doc.Bytes(), seen[i - 1]) << "undo to step " << i - 1;
  }
  EXPECT_FALSE(doc.Undo());
  for (size_t i = 1; i < seen.size(); ++i) {
    ASSERT_TRUE(doc.Redo());
    EXPECT_EQ(doc.Bytes(), seen[i]) << "redo to step " << i;
  }
  EXPECT_FALSE(doc.Redo());
  // A new edit after an undo drops what could have been redone.
  doc.Undo();
  doc.PlaceTrigger(0, 4, 3);
  EXPECT_FALSE(doc.CanRedo());
  doc.Undo();
  // One undo from step 4 led to step 3, and the trigger was placed there. Undoing the trigger must
  // therefore give seen[3], not the title's step.
  EXPECT_EQ(doc.Bytes(), seen[seen.size() - 2]);
}

TEST(StageDocument, UndoKeepsItsLimit) {
  StageDocument doc(tmq::EmptyStage(30, 30));
  // Each edit sets a time limit one higher than the last, so the value left at the end tells which
  // step the history reaches back to.
  for (size_t i = 0; i < StageDocument::kUndoLimit + 10; ++i) doc.SetTimeLimit(int16_t(i + 1));
  size_t undone = 0;
  while (doc.Undo()) ++undone;
  EXPECT_EQ(undone, StageDocument::kUndoLimit);
  // Of kUndoLimit + 10 edits the newest kUndoLimit are undone. The oldest ten have dropped out of
  // the history, which leaves the value of the tenth edit.
  EXPECT_EQ(doc.Stage().timeLimit, 10);
}

std::vector<std::string> ShippedStages() {
  std::vector<std::string> files;
  for (const char* level : {"Easy", "Normal", "Hard"})
    for (const auto& e : std::filesystem::directory_iterator(std::string(OLV2_GAME_DIR) + "/Maps/" + level))
      if (e.path().extension() == ".tmq") files.push_back(e.path().string());
  // A directory iterator gives no fixed order; sorting keeps the order of the checks the same on
  // every machine.
  std::sort(files.begin(), files.end());
  return files;
}

TEST(StageDocument, ExportThenImportGivesTheSameBytesForEveryShippedStage) {
  const std::vector<std::string> files = ShippedStages();
  // Without a lower bound, folders with no stages in them would let the loop pass without checking
  // anything.
  ASSERT_GE(files.size(), 45u);
  for (const std::string& f : files) {
    SCOPED_TRACE(f);
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(ReadStageFile(f.c_str(), &bytes));
    StageData s;
    std::string why;
    ASSERT_TRUE(tmq::LoadStageBytes(bytes, &s, &why)) << why;
    StageDocument doc(s);
    // Taking a stage into a document must not alter it, not even by joining tiles again. This is
    // checked before the text form so that a difference can be told from one made by export or
    // import.
    EXPECT_EQ(doc.Bytes(), bytes);
    StageData back;
    std::vector<tmq::Diag> diags;
    ASSERT_TRUE(tmq::ImportStageText(doc.ExportText(), &back, &diags));
    EXPECT_EQ(WriteStage(back), bytes);
  }
}

TEST(Autotile, KeepsEveryShippedMapAsItWasDrawn) {
  for (const std::string& f : ShippedStages()) {
    SCOPED_TRACE(f);
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(ReadStageFile(f.c_str(), &bytes));
    StageData s;
    ASSERT_TRUE(tmq::LoadStageBytes(bytes, &s, nullptr));
    // AutotileAll changes the tiles in place, so the comparison needs a copy taken first.
    const std::vector<uint8_t> before = s.tiles;
    tmq::AutotileAll(&s);
    EXPECT_EQ(s.tiles, before);
  }
}

TEST(Autotile, ReportsCellsWithoutAPiece) {
  StageData s = tmq::EmptyStage(3, 3);
  // Tile() writes the number straight into the stage, with none of the joining that Paint does.
  // The cells stay as set until AutotileAll runs.
  for (int x = 0; x < 3; ++x) s.Tile(x, 0) = 74;  // a river across the top: joins
  s.Tile(1, 1) = 156;                             // a wall alone
  s.Tile(1, 2) = 74;                              // a river cell under the wall: joins nothing
  const std::vector<tmq::AutotileFault> faults = tmq::AutotileAll(&s);
  ASSERT_EQ(faults.size(), 2u);
  EXPECT_EQ(faults[0].text, "a house wall needs a neighbour wall");
  EXPECT_EQ(faults[1].column, 1);
  EXPECT_EQ(faults[1].row, 2);
  EXPECT_EQ(faults[1].text, "river cell joining alone has no piece in the legend");
  // A cell with no fitting piece is reported but keeps the number it had.
  EXPECT_EQ(s.Tile(1, 1), 156);
  EXPECT_EQ(s.Tile(1, 2), 74);
}

TEST(StageDocument, CheckNamesWhatTheStageLacks) {
  uint8_t attr[256] = {};
  tmq::CheckContext ctx;
  // The context holds a pointer to `attr`, so attributes changed later in the test count at the
  // next check without setting the context again.
  ctx.tileAttr = attr;
  StageDocument doc(tmq::EmptyStage(6, 3));
  // Runs the check anew on each call and keeps the errors only, since a stage with mere warnings
  // counts as good here.
  auto faults = [&] {
    std::vector<std::string> out;
    for (const tmq::Diag& d : doc.Check(ctx))
      if (!d.warning) out.push_back(d.text);
    return out;
  };
  EXPECT_FALSE(faults().empty());
  doc.PlacePerson(0, 0, 1, 0);
  doc.PlacePerson(1, 1, 1, 0);
  doc.PlaceTrigger(0, 5, 1);
  // A child, a father and a reachable goal are enough. The message after << is evaluated only when
  // the expectation fails, so faults()[0] is not read from an empty list.
  EXPECT_TRUE(faults().empty()) << faults()[0];
  // Paint picks the hedge piece that fits the neighbours, which need not be the 111 passed in, so
  // the whole range 101 to 113 is closed. Column 3 is filled on all three rows, between the child
  // at column 0 and the goal at column 5.
  for (int t = 101; t <= 113; ++t) attr[t] = 1;  // hedges close the way
  for (int y = 0; y < 3; ++y) doc.Paint(3, y, 111);
  ASSERT_EQ(faults().size(), 1u);
  EXPECT_NE(faults()[0].find("cannot reach any goal"), std::string::npos) << faults()[0];
}

}  // namespace

namespace {

TEST(StageCheck, WarnsOfPiecesThatDoNotJoin) {
  std::vector<tmq::Diag> diags;
  tmq::StageSource src;
  StageData s;
  // The text reader keeps tiles as they are drawn, so two pieces 15 stand side by side. The left
  // one has a road only to its right and should be 7, the right one only to its left and should be
  // 13. `src` lets the check name the line of the text.
  diags = stagetest::TextDiags(Text(".....\n.--..\n.....\n.....\n", ""), &s, &src);
  tmq::CheckStage(s, &src, {}, &diags);
  std::vector<std::string> joins;
  for (const tmq::Diag& d : diags)
    if (d.text.find("does not join") != std::string::npos) joins.push_back(std::to_string(d.line) + " " + d.text);
  ASSERT_EQ(joins.size(), 2u);
  // The map's second row is line 33 of the text (header, persons and legend before it).
  EXPECT_EQ(joins[0], "33 map: the tile 15 at (1, 1) does not join its neighbours (the joining piece is 7)");
  EXPECT_EQ(joins[1], "33 map: the tile 15 at (2, 1) does not join its neighbours (the joining piece is 13)");
}

}  // namespace
