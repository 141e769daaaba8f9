/*
 * Turns the player's input into the father's moves, pick-ups and item use. PlayerInput splits two
 * paths: per-frame calls go to FatherFrame, which collects and reads held keys, while key-down
 * messages pause, give up or work the hand slots. The slot keys and Space meet in FindItemTarget,
 * which gives UseItem and PickUpItem the same front cell, ghost state and slot.
 */
#include "game/control.h"

#include "audio/sound.h"
#include "base/app.h"
#include "game/cellobject.h"
#include "game/person.h"
#include "game/play.h"
#include "game/rules.h"
#include "game/stage.h"
#include "platform/platform.h"
#include "platform/vk.h"

const bool* ReplayedKeysHeld = nullptr;

namespace {

// The mask keeps the index within the replay's 256 flags.
bool KeyHeld(int code) { return ReplayedKeysHeld ? ReplayedKeysHeld[code & 255] : PlatformKeyHeld(code) != 0; }

// The father's per-frame control: collecting, then the held arrow keys.
void FatherFrame() {
  Person* father = TheFather();
  // While he is not aligned, neither collecting nor the arrow keys are handled.
  if (!father || !father->IsAligned()) return;

  if (CellObject* here = CellAt(father->CellX(), father->CellY())) {
    switch (KindInfo(here->Kind()).collectEffect) {
      case CollectLife:
        Run.lives += 1;
        PlaySound(Snd1up);
        Run.score += 500;
        // Clearing the cell makes the reward a single one: the next frame may find him aligned on
        // the same cell.
        here->SetKind(CellNothing);
        break;
      case CollectDrug:
        father->StartDrug();
        PlaySound(SndDrug);
        Run.score += 400;
        here->SetKind(CellNothing);
        break;
      case CollectSpeed:
        father->StartAccel();
        PlaySound(SndAccel);
        Run.score += 300;
        here->SetKind(CellNothing);
        break;
      default: break;
    }
  }

  if (PlayMode.autopilot) {
    father->Walk(father->Direction());
    return;
  }

  const bool turnOnly = KeyHeld(vk::Shift) || KeyHeld('X');
  // The order decides: in turn-only mode the last held key wins; when walking the first
  // held key whose cell may be entered starts the move.
  static const struct {
    int key;
    uint8_t direction;
  } kArrows[4] = {{vk::Left, DirLeft}, {vk::Right, DirRight}, {vk::Up, DirUp}, {vk::Down, DirDown}};
  // The loop does not stop at the first held key. With Left and Down held in turn-only mode it
  // calls Turn with DirLeft and then DirDown, so down is what remains.
  for (const auto& a : kArrows) {
    if (!KeyHeld(a.key)) continue;
    if (turnOnly) father->Turn(a.direction);
    else father->Walk(a.direction);
  }
}

// What the item keys work on: the object on the cell in front of the father, that cell,
// whether he goes as a ghost, and the selected slot (the first one when out of range).
// Returns 0 when there is no object in front of him.
struct ItemTarget {
  int32_t cx = 0, cy = 0;
  CellObject* front = nullptr;
  bool ghost = false;
  int16_t slot = 0;
};

int32_t FindItemTarget(ItemTarget* t) {
  if (!FrontCell(&t->cx, &t->cy)) return 0;
  t->front = CellAt(t->cx, t->cy);
  if (!t->front) return 0;
  const Person* father = TheFather();
  t->ghost = father && father->Ghost();
  // An index of -1 or 3 falls back to 0 for this action; PlayState.selectedSlot itself is not
  // corrected.
  t->slot = PlayState.selectedSlot >= 0 && PlayState.selectedSlot < 3 ? PlayState.selectedSlot : 0;
  return 1;
}

// The selection is stored first because PickUpItem and UseItem find their slot through it.
// PickUpItem writes the slot without looking at its content, so the test here is what keeps a held
// item from being overwritten.
void SlotKey(int16_t slot) {
  PlayState.selectedSlot = slot;
  if (PlayState.slots[slot] == kSlotEmpty) PickUpItem();
  else UseItem();
}

}  // namespace

int32_t FrontCell(int32_t* cx, int32_t* cy) {
  const Person* father = TheFather();
  // Directions above DirUp are turned away before they can index the step tables.
  if (!father || father->Direction() > DirUp) return 0;
  const int32_t x = father->CellX() + kDirStepX[father->Direction()];
  const int32_t y = father->CellY() + kDirStepY[father->Direction()];
  if (!CellInMap(x, y)) return 0;
  *cx = x;
  *cy = y;
  return 1;
}

void PlayerInput(uint32_t key, const KeyData& keyData, bool fromKeyboard) {
  (void)keyData;
  if (!fromKeyboard) {
    FatherFrame();
    return;
  }
  switch (key) {
    case vk::Pause:
    case 'P':
      // The tests read the step while only the flag is set here, so a second press before the step
      // has changed repeats the request instead of undoing it.
      if (PlayState.step == PlayStepRunning) {
        PlayState.paused = 1;
        PlaySound(SndPause);
      } else if (PlayState.step == PlayStepPaused) {
        PlayState.paused = 0;
        PlaySound(SndPause);
      }
      break;
    case 'C': SlotKey(0); break;
    case 'V': SlotKey(1); break;
    case 'B': SlotKey(2); break;
    case 'Q': StageMiss("giveup"); break;
    case vk::Space: UseItem(); break;
    default: break;
  }
}

void UseItem() {
  ItemTarget t;
  if (!FindItemTarget(&t)) return;
  CellObject* front = t.front;
  uint16_t& held = PlayState.slots[t.slot];
  const uint16_t kind = front->Kind();

  if (kind == CellNothing) {
    // Putting down also needs a tile of attribute kAttrOpen; otherwise the item stays in the hand.
    if (held != kSlotEmpty && CellAttr(t.cx, t.cy) == kAttrOpen) {
      front->SetKind(held);
      held = kSlotEmpty;
    }
    return;
  }
  if (kind == CellManholeOpen && held == CellLid) {
    front->SetKind(CellManholeClosed);
    held = kSlotEmpty;
  }
  const CellKindInfo& info = KindInfo(kind);
  const uint16_t to = t.ghost ? info.ghostTurnTo : info.turnTo;
  if (to == kNoKind) return;
  front->SetKind(to);
  if (info.turnSound) PlaySound(SndSign);
}

void PickUpItem() {
  ItemTarget t;
  if (!FindItemTarget(&t)) return;
  const CellKindInfo& info = KindInfo(t.front->Kind());
  const uint16_t as = t.ghost ? info.ghostTakeAs : info.takeAs;
  if (as == kNoKind) return;
  PlayState.slots[t.slot] = as;
  // The kind's table entry decides what stays behind, with a separate value for a ghost.
  t.front->SetKind(t.ghost ? info.ghostTakeLeaves : info.takeLeaves);
  PlaySound(SndItem);
}
