// The trucks' rule through the person index against the scan of every person: random towns
// crowded with trucks and abductors, each played twice from the same start (same map, clock
// and random seed), once with the index and once without. Every frame must give the same
// events in the same order and leave every person in the same state.
#include "game/person_index.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "base/random.h"
#include "game/rules.h"
#include "game/stage.h"
#include "platform/headless/headless.h"
#include "tests/game/town.h"

namespace {

struct TownShape {
  uint32_t seed;
  int width, height;
  int trucks, abductors;
  int wallPercent;
  bool ghosts;  // some abductors and the father are ghosts (the trucks pass through them)
};

class PersonIndexTest : public TownTest {
 protected:
  void TearDown() override {
    PersonIndexOn = true;
    TownTest::TearDown();
  }

  // Builds the town of `shape` and plays `frames` frames; one line per frame: its events,
  // then every person's kind, position, target, direction and visibility.
  std::vector<std::string> Play(const TownShape& shape, bool index, int frames) {
    PersonIndexOn = index;
    std::mt19937 rng(shape.seed);
    std::vector<std::string> rows(size_t(shape.height), std::string(size_t(shape.width), '.'));
    for (std::string& row : rows)
      for (char& c : row)
        if (int(rng() % 100) < shape.wallPercent) c = '#';
    Map(rows);
    Stage.timeLimit = 100;
    Stage.abductorTime = 100;  // the abductors are out from the start
    auto openCell = [&](int* x, int* y) {
      do {
        *x = int(rng() % uint32_t(shape.width));
        *y = int(rng() % uint32_t(shape.height));
      } while (rows[size_t(*y)][size_t(*x)] != '.');
    };
    auto add = [&](uint8_t kind) {
      int x = 0, y = 0;
      openCell(&x, &y);
      return Add(kind, x, y, uint8_t(rng() % 4));
    };
    // Persons of every kind mixed through the array, so that the order of effects matters.
    std::vector<uint8_t> kinds(size_t(shape.trucks), PersonTruck);
    kinds.insert(kinds.end(), size_t(shape.abductors), PersonAbductor);
    std::shuffle(kinds.begin(), kinds.end(), rng);
    kinds.insert(kinds.begin() + long(rng() % (kinds.size() + 1)), PersonChild);
    kinds.insert(kinds.begin() + long(rng() % (kinds.size() + 1)), PersonFather);
    for (uint8_t k : kinds) {
      Person* p = add(k);
      if (shape.ghosts && k != PersonChild && k != PersonTruck && rng() % 4 == 0) p->SetGhost();
    }
    HeadlessSetClock(kHeadlessClockStart);
    SeedRandom(shape.seed);
    Events();
    std::vector<std::string> lines;
    for (int f = 0; f < frames; ++f) {
      // Halfway, one more abductor and one more truck join the town (a new array).
      if (f == frames / 2) {
        add(PersonAbductor)->SetVisible(1);
        add(PersonTruck);
      }
      Frame();
      std::string line;
      for (const std::string& e : Events()) line += e + "; ";
      for (int32_t i = 0; i < PersonCount(); ++i) {
        const Person* p = PersonAt(i);
        line += std::to_string(p->Kind()) + "@" + std::to_string(p->X()) + "," + std::to_string(p->Y()) + ">" +
                std::to_string(p->TargetX()) + "," + std::to_string(p->TargetY()) + "/" +
                std::to_string(p->Direction()) + (p->Visible() ? "v " : "h ");
      }
      lines.push_back(line);
    }
    return lines;
  }
};

TEST_F(PersonIndexTest, TrucksMeetTheSamePersonsAsTheScanOfEveryone) {
  const TownShape shapes[] = {
      {1, 30, 30, 200, 60, 10, false},  // crowded: trucks run over abductors every frame
      {2, 30, 30, 40, 300, 25, true},   // abductors many times over the trucks, ghosts among them
      {3, 7, 5, 20, 20, 0, false},      // a small map, everyone within a few cells
      {4, 30, 2, 60, 30, 0, true},      // two long rows: the trucks meet head on
  };
  for (const TownShape& s : shapes) {
    SCOPED_TRACE("seed " + std::to_string(s.seed));
    const std::vector<std::string> scan = Play(s, false, 150);
    const std::vector<std::string> indexed = Play(s, true, 150);
    ASSERT_EQ(indexed.size(), scan.size());
    for (size_t f = 0; f < scan.size(); ++f) ASSERT_EQ(indexed[f], scan[f]) << "frame " << f;
    // The towns are busy enough to exercise the rule: misses and abductors taken off.
    int misses = 0, removed = 0;
    for (const std::string& line : scan) misses += line.find("miss truck") != std::string::npos;
    for (size_t at = 0; (at = scan.back().find("99@", at)) != std::string::npos; ++at) ++removed;
    EXPECT_GT(misses + removed, 0);
  }
}

}  // namespace
