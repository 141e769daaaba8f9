/*
 * Matches key presses against several secret words side by side, applies the one completed, and
 * carries out the purge over later frames. CheatKey keeps a count per word in CheatProgress; the
 * purge word sets PurgeActive and both times, which RunPurge then works from. RunPurge leaves the
 * last removed person's position in PurgeX and PurgeY for DrawPurgeMarker, and clears PurgeActive
 * once it finds nobody to take.
 */
#include "game/cheat.h"

#include "base/app.h"
#include "base/clock_lead.h"
#include "game/cellobject.h"
#include "game/field.h"
#include "game/person.h"
#include "game/play.h"
#include "game/rules.h"
#include "game/stage.h"
#include "graphics/catalogue.h"
#include "platform/platform.h"
#include "text/captions.h"

const char* const kCheatWords[kCheatWordCount] = {
    "WOLBUK", "PRAMIX", "DROVEL", "KWAZ", "MOLTERVISKAP", "HULDRAPEMO", "TASKOBERLY",
};
int16_t CheatProgress[kCheatWordCount] = {};

uint32_t PurgeActive = 0;
uint32_t PurgeStart = 0;
uint32_t PurgeLast = 0;
int32_t PurgeX = 0;
int32_t PurgeY = 0;

namespace {

static_assert(kCheatWordEnding == 0);
// The values are indices into kCheatWords, because CheatKey switches on the index it found;
// reordering one list means reordering the other.
enum : int32_t { WordEnding, WordGhostFather, WordGhostChild, WordGoal, WordSlippery, WordSign, WordPurge };

int32_t WordLength(int32_t i) {
  int32_t n = 0;
  while (kCheatWords[i][n]) ++n;
  return n;
}

// The first empty hand slot, in slot order, receives `kind`; nothing when all are full.
void GiveToHand(uint16_t kind) {
  for (uint16_t& slot : PlayState.slots)
    if (slot == kSlotEmpty) {
      slot = kind;
      return;
    }
}

void MakeGhost(uint8_t kind) {
  if (Person* p = PersonAt(FindFirstPersonOfKind(kind))) p->SetGhost();
}

}  // namespace

int32_t CheatKey(uint32_t key) {
  int32_t typed = -1;
  for (int32_t i = 0; i < kCheatWordCount; ++i) {
    const int16_t at = CheatProgress[i];
    // A count left out of range (it never is) starts the word over.
    if (at >= 0 && at < WordLength(i) && key == uint32_t(uint8_t(kCheatWords[i][at]))) {
      CheatProgress[i] = int16_t(at + 1);
    } else {
      // After W and O, another W brings WOLBUK back to 0 rather than 1, so a further W is needed
      // to begin it.
      CheatProgress[i] = 0;
    }
    if (CheatProgress[i] >= WordLength(i)) {
      CheatProgress[i] = 0;
      typed = i;
      break;
    }
  }
  switch (typed) {
    case WordEnding: break;  // leaves the scene: the caller's to do
    case WordGhostFather: MakeGhost(PersonFather); break;
    case WordGhostChild: MakeGhost(PersonChild); break;
    case WordGoal: StageGoal(); break;
    case WordSlippery: GiveToHand(CellSlippery); break;
    case WordSign: GiveToHand(CellPortableSign); break;
    case WordPurge:
      PurgeActive = 1;
      // PurgeLast starts equal to PurgeStart, so the 300 ms have long passed when the captions end
      // and the first removal needs no extra wait.
      PurgeStart = PurgeLast = GameClock(PlatformTicks());
      break;
    default: break;
  }
  return typed;
}

void RunPurge() {
  // Times are compared as time passed since the start, so the 32-bit clock's wrap neither
  // stretches the captions nor skips a wait.
  const uint32_t now = GameClock(PlatformTicks());
  Caption* const captions[3] = {CapPurgeWord1, CapPurgeWord2, CapPurgePlea};
  if (now - PurgeStart <= kPurgeCaptionMs) {
    for (Caption* c : captions)
      if (c) c->Appear(Caption::kScatter, Caption::kFlyIn);
    return;
  }
  for (Caption* c : captions)
    if (c) c->Vanish(Caption::kScatter, Caption::kFlyOut);
  if (now - PurgeLast < kPurgeIntervalMs) return;
  PurgeLast = now;
  for (int32_t i = 0; i < PersonCount(); ++i) {
    Person* p = PersonAt(i);
    if (!p || !p->Visible() || (p->Kind() != PersonTruck && p->Kind() != PersonAbductor)) continue;
    // The position is read before Remove, so marker and tile do not depend on what removal leaves
    // in the person.
    PurgeX = p->X();
    PurgeY = p->Y();
    p->Remove();
    const int32_t cx = PurgeX / 32, cy = PurgeY / 32;
    if (CellInMap(cx, cy)) Stage.tiles[cx][cy] = kPurgeTile;
    return;
  }
  // Reached when the search finds nobody, at least 300 ms after the last removal, so the last
  // marker stays up that long.
  PurgeActive = 0;
}

void DrawPurgeMarker() {
  if (!Tiles4 || !VideoCanvas) return;
  Tiles4->DrawPart(PurgeX - View.scrollX, PurgeY - View.scrollY, DDRect{128, 160, 160, 192}, VideoCanvas->Handle(),
                   true);
}
