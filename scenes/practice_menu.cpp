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
#include "scenes/editor.h"
#include "scenes/practice.h"
#include "text/glyph_draw.h"
#include "text/language.h"
#include "text/texts.h"

PracticeMenuRecord PracticeMenu;

namespace {

constexpr int32_t kCell = 19;
constexpr int32_t kBandX = 40, kBandY = 60, kBandW = 560, kBandH = 360;
constexpr int32_t kGridX = 130, kGridY = 170, kGridStepX = 80, kGridStepY = 44, kOwnStepY = 34;

constexpr int32_t kMenuLevels = kPracticeLevels + 1;  // the game's three, then the player's stages
static_assert(kOwnStagesLevel == kPracticeLevels && kOwnStageSlots == kEditorSlots);
const char* const kLevelNames[kMenuLevels] = {TX("かんたん"), TX("ふつう"), TX("むずい"), TX("マイステージ")};

int32_t StagesOf(int32_t level) { return level == kOwnStagesLevel ? kOwnStageSlots : kPracticeStages; }

// Whether stage `s` (1..) of a menu level may be played: cleared, or a slot holding a stage.
bool Playable(int32_t level, int32_t s) {
  if (level == kOwnStagesLevel) return s >= 1 && s <= kOwnStageSlots && (PracticeMenu.own >> (s - 1) & 1);
  return StageCleared(level, s);
}

// Where a Japanese text stands centred on the screen; another language's line keeps the centre.
int32_t Centred(const char* sjis) { return (640 - int32_t(std::strlen(sjis) / 2) * kCell) / 2; }
void DrawCentred(const char* text, int32_t y) { DrawText(text, 0, Centred(text), y, TextAlign::Centre); }

// The next cleared stage of the level from `from` in steps of `step` (+1 or -1), wrapping;
// `from` itself when no other is cleared, 0 when none is.
int32_t NextCleared(int32_t level, int32_t from, int32_t step) {
  const int32_t n = StagesOf(level);
  for (int32_t i = 1; i <= n; ++i) {
    const int32_t s = WrapIndex(from - 1 + step * i, n) + 1;
    if (Playable(level, s)) return s;
  }
  return 0;
}

void SettleStage() {
  if (!Playable(PracticeMenu.level, PracticeMenu.stage)) {
    const int32_t s = NextCleared(PracticeMenu.level, PracticeMenu.stage, 1);
    PracticeMenu.stage = s ? s : 1;
  }
}

}  // namespace

void OpenPracticeMenu() {
  PracticeMenu = PracticeMenuRecord{};
  PracticeMenu.open = true;
  // The player's slots are read once, here: the menu draws them every frame.
  for (int32_t slot = 0; slot < kOwnStageSlots; ++slot) {
    StageData stage;
    std::string solution;
    if (!EditorLoadSlot(slot, &stage, &solution)) continue;
    PracticeMenu.own |= 1u << slot;
    size_t end = 0;
    while (end < stage.title.size() && stage.title[end]) ++end;
    PracticeMenu.ownTitles[slot].assign(stage.title.begin(), stage.title.begin() + long(end & ~size_t(1)));
  }
  for (int32_t l = 0; l < kMenuLevels; ++l)
    if (NextCleared(l, StagesOf(l), 1)) {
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
      PracticeMenu.level = WrapIndex(PracticeMenu.level + (key == vk::Up ? -1 : 1), kMenuLevels);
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
      if (Playable(PracticeMenu.level, PracticeMenu.stage)) {
        PracticeMenu.start = true;
        PlaySound(SndDecide);
      }
      break;
    default: break;
  }
}

void DrawPracticeMenu() {
  DrawNoteBand(kBandX, kBandY, kBandW, kBandH);
  DrawCentred(TX("れんしゅう：ステージを　えらぶ"), kBandY + 12);
  if (!AnyStageCleared() && !PracticeMenu.own) {
    DrawCentred(TX("クリアした　ステージが　まだ　ない"), kBandY + 150);
    DrawCentred(TX("ＥＳＣ：もどる"), kBandY + kBandH - 32);
    return;
  }
  // The level, and the keys that change it (their right edge at the band's margin).
  DrawCentred(kLevelNames[PracticeMenu.level], kBandY + 52);
  DrawText(TX("うえ・した：レベル"), 0, kBandX + kBandW - 20 - 9 * kCell, kBandY + 52, TextAlign::Right);
  // The fifteen stages (the twenty slots, in rows closer together): the number of a cleared
  // one, a dot for the others; the chosen one framed.
  const int32_t level = PracticeMenu.level, stepY = level == kOwnStagesLevel ? kOwnStepY : kGridStepY;
  for (int32_t s = 1; s <= StagesOf(level); ++s) {
    const int32_t x = kGridX + (s - 1) % 5 * kGridStepX, y = kGridY + (s - 1) / 5 * stepY;
    if (s == PracticeMenu.stage && Playable(level, s)) DrawNoteBand(x - 8, y - 8, 40, 36);
    if (Playable(level, s)) DrawNumber(s, 1, x, y, 2);
    else DrawText(TX("・"), 0, x + 2, y);
  }
  // The chosen stage's idea (an own stage's title), the child, the keys.
  if (level == kOwnStagesLevel && Playable(level, PracticeMenu.stage)) {
    const std::string& title = PracticeMenu.ownTitles[PracticeMenu.stage - 1];
    if (!title.empty()) DrawGlyphString(title.c_str(), 0, kBandX + 20, kBandY + 250);
  } else if (Playable(level, PracticeMenu.stage)) {
    const StageBriefing* b = BriefingFor(level, PracticeMenu.stage);
    if (b && b->idea[0]) DrawText(b->idea[0], 0, kBandX + 20, kBandY + 250, TextAlign::Left);
  }
  DrawText(PracticeMenu.child ? TX("スペース：おんなのこ") : TX("スペース：おとこのこ"), 0, kBandX + 20, kBandY + 280);
  DrawText(TX("リターンキーで　スタート"), 0, kBandX + 20, kBandY + kBandH - 32);
  DrawText(TX("ＥＳＣ：もどる"), 0, kBandX + kBandW - 20 - 8 * kCell, kBandY + kBandH - 32, TextAlign::Right);
}

void BeginChosenPractice() {
  const PracticeMenuRecord chosen = PracticeMenu;
  PracticeMenu = PracticeMenuRecord{};
  if (chosen.level == kOwnStagesLevel) StartOwnPractice(chosen.stage - 1, chosen.child);
  else StartPractice(chosen.level, chosen.stage, chosen.child);
}
