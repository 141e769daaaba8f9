#include "scenes/practice_menu.h"

#include <cstring>

#include "audio/sound.h"
#include "base/app.h"
#include "game/briefing.h"
#include "game/play_notes.h"
#include "game/practice.h"
#include "graphics/catalogue.h"
#include "platform/vk.h"
#include "scenes/common.h"
#include "scenes/practice.h"
#include "text/glyph_draw.h"
#include "text/lines.h"
#include "text/texts.h"

PracticeMenuRecord PracticeMenu;

namespace {

constexpr int32_t kCell = 19;
constexpr int32_t kBandX = 40, kBandY = 60, kBandW = 560, kBandH = 360;
constexpr int32_t kGridX = 130, kGridY = 170, kGridStepX = 80, kGridStepY = 44;

const char* const kLevelNames[kPracticeLevels] = {TX("かんたん"), TX("ふつう"), TX("むずい")};

int32_t Centred(const char* sjis) { return (640 - int32_t(std::strlen(sjis) / 2) * kCell) / 2; }

// The next cleared stage of the level from `from` in steps of `step` (+1 or -1), wrapping;
// `from` itself when no other is cleared, 0 when none is.
int32_t NextCleared(int32_t level, int32_t from, int32_t step) {
  for (int32_t i = 1; i <= kPracticeStages; ++i) {
    const int32_t s = WrapIndex(from - 1 + step * i, kPracticeStages) + 1;
    if (StageCleared(level, s)) return s;
  }
  return 0;
}

void SettleStage() {
  if (!StageCleared(PracticeMenu.level, PracticeMenu.stage)) {
    const int32_t s = NextCleared(PracticeMenu.level, PracticeMenu.stage, 1);
    PracticeMenu.stage = s ? s : 1;
  }
}

}  // namespace

void OpenPracticeMenu() {
  PracticeMenu = PracticeMenuRecord{};
  PracticeMenu.open = true;
  for (int32_t l = 0; l < kPracticeLevels; ++l)
    if (NextCleared(l, kPracticeStages, 1)) {
      PracticeMenu.level = l;
      break;
    }
  SettleStage();
}

void PracticeMenuKey(uint32_t key) {
  if (!PracticeMenu.open || PracticeMenu.start) return;
  switch (key) {
    case vk::Escape:
      PracticeMenu.open = false;
      PlaySound(SndSelect);
      break;
    case vk::Up:
    case vk::Down:
      PracticeMenu.level = WrapIndex(PracticeMenu.level + (key == vk::Up ? -1 : 1), kPracticeLevels);
      SettleStage();
      PlaySound(SndSelect);
      break;
    case vk::Left:
    case vk::Right: {
      const int32_t s = NextCleared(PracticeMenu.level, PracticeMenu.stage, key == vk::Left ? -1 : 1);
      if (s) PracticeMenu.stage = s;
      PlaySound(SndSelect);
      break;
    }
    case vk::Space:
      PracticeMenu.child = 1 - PracticeMenu.child;
      PlaySound(SndSelect);
      break;
    case vk::Return:
      if (StageCleared(PracticeMenu.level, PracticeMenu.stage)) {
        PracticeMenu.start = true;
        PlaySound(SndDecide);
      }
      break;
    default: break;
  }
}

void DrawPracticeMenu() {
  DrawNoteBand(kBandX, kBandY, kBandW, kBandH);
  const char* heading = Line(LinePracticeHeading);
  DrawGlyphString(heading, 0, Centred(heading), kBandY + 12);
  if (!AnyStageCleared()) {
    DrawGlyphString(Line(LinePracticeNone), 0, Centred(Line(LinePracticeNone)), kBandY + 150);
    DrawGlyphString(Line(LinePracticeBack), 0, Centred(Line(LinePracticeBack)), kBandY + kBandH - 32);
    return;
  }
  // The level, and the keys that change it.
  const char* level = kLevelNames[PracticeMenu.level];
  DrawGlyphString(level, 0, Centred(level), kBandY + 52);
  DrawGlyphString(Line(LinePracticeLevel), 0, kBandX + kBandW - 20 - 9 * kCell, kBandY + 52);
  // The fifteen stages: the number of a cleared one, a dot for the others; the chosen one framed.
  for (int32_t s = 1; s <= kPracticeStages; ++s) {
    const int32_t x = kGridX + (s - 1) % 5 * kGridStepX, y = kGridY + (s - 1) / 5 * kGridStepY;
    if (s == PracticeMenu.stage && StageCleared(PracticeMenu.level, s)) DrawNoteBand(x - 8, y - 8, 40, 36);
    if (StageCleared(PracticeMenu.level, s)) DrawNumber(s, 1, x, y, 2);
    else DrawGlyphString(TX("・"), 0, x + 2, y);
  }
  // The chosen stage's idea, the child, the keys.
  if (StageCleared(PracticeMenu.level, PracticeMenu.stage)) {
    const StageBriefing* b = BriefingFor(PracticeMenu.level, PracticeMenu.stage);
    if (b && b->idea[0]) DrawGlyphString(b->idea[0], 0, kBandX + 20, kBandY + 250);
  }
  DrawGlyphString(Line(PracticeMenu.child ? LinePracticeGirl : LinePracticeBoy), 0, kBandX + 20, kBandY + 280);
  DrawGlyphString(Line(LineBriefingStart), 0, kBandX + 20, kBandY + kBandH - 32);
  DrawGlyphString(Line(LinePracticeBack), 0, kBandX + kBandW - 20 - 8 * kCell, kBandY + kBandH - 32);
}

void BeginChosenPractice() {
  const PracticeMenuRecord chosen = PracticeMenu;
  PracticeMenu = PracticeMenuRecord{};
  StartPractice(chosen.level, chosen.stage, chosen.child);
}
