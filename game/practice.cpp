/*
 * Keeps a per-level record of the stages won and paints the cells the child looks at during a
 * practice. The record is loaded on demand: StageCleared and AnyStageCleared go through
 * ReadCleared, and MarkStageCleared relies on that load before it adds a bit and saves the whole
 * file again. The sight marks reuse one 32 x 32 surface from frame to frame until
 * ReleasePracticeSight deletes it. Their probes repeat those of SightCheck in the rules, so a
 * change to one needs the same change in the other, or the marks would show the wrong cells.
 */
#include "game/practice.h"

#include <string>

#include "base/app.h"
#include "base/bytes.h"
#include "game/field.h"
#include "game/person.h"
#include "game/play.h"
#include "game/play_notes.h"
#include "game/rules.h"
#include "game/stage.h"
#include "graphics/catalogue.h"
#include "graphics/display.h"
#include "graphics/surface.h"
#include "platform/storage.h"

PracticeRecord Practice;

namespace {

constexpr char kClearedFile[] = "Cleared.dat";
constexpr uint8_t kMagic[4] = {'T', 'V', 'C', '1'};
constexpr uint16_t kStageBits = 0xFFFE;  // stages 1..15

struct Cleared {
  bool read = false;
  uint16_t masks[kPracticeLevels] = {};
};
Cleared g_cleared;

void ReadCleared() {
  // The flag is set before the load, so a missing or rejected file is tried once and the masks
  // stay at 0 until ForgetClearedStages.
  if (g_cleared.read) return;
  g_cleared = Cleared{};
  g_cleared.read = true;
  std::string bytes;
  // One byte more than the file should hold is read: a longer file is not ours.
  const StorageResult r = StorageLoad(kClearedFile, kClearedFileSize + 1, &bytes);
  if (r == StorageResult::Found || r == StorageResult::TooLarge)
    ParseCleared(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), g_cleared.masks);
}

Surface* g_mark = nullptr;
int32_t g_markIndex = -1;

}  // namespace

std::vector<uint8_t> FormatCleared(const uint16_t masks[kPracticeLevels]) {
  std::vector<uint8_t> out(kClearedFileSize, 0);
  for (int i = 0; i < 4; ++i) out[size_t(i)] = kMagic[i];
  // Low byte first: Normal (l = 1) with only stage 9 won has the mask 0x0200, so byte 6 is 0x00
  // and byte 7 is 0x02.
  for (int32_t l = 0; l < kPracticeLevels; ++l) {
    out[size_t(4 + 2 * l)] = uint8_t(masks[l] & kStageBits);
    out[size_t(5 + 2 * l)] = uint8_t((masks[l] & kStageBits) >> 8);
  }
  return out;
}

bool ParseCleared(const uint8_t* data, size_t size, uint16_t masks[kPracticeLevels]) {
  for (int32_t l = 0; l < kPracticeLevels; ++l) masks[l] = 0;
  if (!data || size != kClearedFileSize) return false;
  for (int i = 0; i < 4; ++i)
    if (data[i] != kMagic[i]) return false;
  for (int32_t l = 0; l < kPracticeLevels; ++l)
    masks[l] = uint16_t((data[4 + 2 * l] | data[5 + 2 * l] << 8) & kStageBits);
  return true;
}

bool StageCleared(int32_t level, int32_t stage) {
  if (level < 0 || level >= kPracticeLevels || stage < 1 || stage > kPracticeStages) return false;
  ReadCleared();
  return (g_cleared.masks[level] >> stage) & 1;
}

bool AnyStageCleared() {
  ReadCleared();
  return (g_cleared.masks[0] | g_cleared.masks[1] | g_cleared.masks[2]) != 0;
}

void MarkStageCleared(int32_t level, int32_t stage) {
  // StageCleared runs first because it loads the masks; it also answers false out of range, so the
  // range is tested again before the index and the shift.
  if (StageCleared(level, stage) || level < 0 || level >= kPracticeLevels || stage < 1 || stage > kPracticeStages)
    return;
  g_cleared.masks[level] = uint16_t(g_cleared.masks[level] | 1u << stage);
  const std::vector<uint8_t> bytes = FormatCleared(g_cleared.masks);
  StorageSave(kClearedFile, bytes.data(), bytes.size());
}

void NoteStageCleared() {
  // A player's own stage comes from the held bytes, so Run.level and Run.stage do not name it and
  // no bit may be set for them.
  if (!App.testPlay && Practice.slot < 0) MarkStageCleared(Run.level, Run.stage);
}

void ForgetClearedStages() { g_cleared = Cleared{}; }

void DrawPracticeSight() {
  if (!Practice.active || !Canvas) return;
  const Person* child = TheChild();
  if (!child || child->Direction() > DirUp) return;
  if (!g_mark) g_mark = new Surface(32, 32, false);
  int bright = 1, brightSum = -1;
  for (int i = 1; i < 256; ++i) {
    const int sum = Display.basePalette[i][0] + Display.basePalette[i][1] + Display.basePalette[i][2];
    if (sum > brightSum) brightSum = sum, bright = i;
  }
  // The surface holds a palette index, not a colour, so it is refilled when a palette change moves
  // the brightest entry.
  if (bright != g_markIndex) {
    g_markIndex = bright;
    ClearSurface(g_mark->Handle(), uint8_t(bright));
  }
  // Where the field lies on the screen: centred when the map is smaller than the view.
  const int32_t ox = ViewColumns() > Stage.width ? (ViewWidth() - Stage.width * 32) / 2 : 0;
  const int32_t oy = ViewRows() > Stage.height ? (ViewHeight() - Stage.height * 32) / 2 : 0;
  const auto blocked = [](int32_t px, int32_t py) {
    // Rounds down for negative pixels: -1 and -32 give cell -1, -33 gives -2. Plain division would
    // turn -1 into cell 0, inside the map.
    const auto cell = [](int32_t p) { return p >= 0 ? p / 32 : -1 - (-1 - p) / 32; };
    const int32_t a = CellAttr(cell(px), cell(py));
    return a == kAttrWall || a == kAttrSolid;
  };
  const auto mark = [&](int32_t px, int32_t py) {
    g_mark->BlendPart(0, 0, Canvas->Handle(), px - View.scrollX + ox, py - View.scrollY + oy, 32, 32);
  };
  // The same probes as the child's look: ahead from its own square, then to each side.
  const uint8_t d = child->Direction();
  // The reach ahead counts the child's own square, so 4 lights at most three cells; the side reach
  // does not count it.
  const int32_t reach = Run.child ? 4 : 3, sideReach = Run.child ? 2 : 1;
  const int32_t s = (d == DirRight || d == DirDown) ? 1 : -1;
  const bool horizontal = d == DirRight || d == DirLeft;
  const int32_t cx = child->X(), cy = child->Y();
  for (int32_t i = 0; i < reach; ++i) {
    const int32_t px = horizontal ? cx + i * s * 32 : cx, py = horizontal ? cy : cy + i * s * 32;
    if (blocked(px, py)) break;
    if (i > 0) mark(px, py);  // its own square is left clear, so that the child stays clear to see
  }
  // Each side stops at its own first wall, so a blocked side leaves the other lit.
  for (int32_t side = -1; side <= 1; side += 2)
    for (int32_t i = 1; i <= sideReach; ++i) {
      const int32_t px = horizontal ? cx : cx + side * i * 32, py = horizontal ? cy + side * i * 32 : cy;
      if (blocked(px, py)) break;
      mark(px, py);
    }
}

void ReleasePracticeSight() {
  delete g_mark;
  g_mark = nullptr;
  // With -1 no palette index matches, so a newly created surface is filled before its first use.
  g_markIndex = -1;
}
