#include "game/person.h"

#include "base/app.h"
#include "base/bytes.h"
#include "base/clock_lead.h"
#include "base/datafile.h"
#include "game/cellobject.h"
#include "game/control.h"
#include "game/field.h"
#include "game/person_index.h"
#include "game/play.h"
#include "game/rules.h"
#include "graphics/catalogue.h"
#include "graphics/surface.h"
#include "platform/platform.h"

const int8_t kDirStepX[4] = {1, -1, 0, 0};
const int8_t kDirStepY[4] = {0, 0, 1, -1};

const uint8_t kTurnClockwise[4] = {DirDown, DirUp, DirLeft, DirRight};
const uint8_t kTurnCounterClockwise[4] = {DirUp, DirDown, DirRight, DirLeft};
const uint8_t kTurnReverse[4] = {DirLeft, DirRight, DirUp, DirDown};

PersonAnimationTable PersonAnimations;

namespace {

// No person uses more than 256 sets (the set number is a byte), and a person looks at twelve
// entries of its set (three states of four directions); a set keeps at most 64. What a file
// declares beyond these limits is read past and not kept, so a damaged count cannot make the
// table huge.
constexpr uint32_t kMaxSets = 256;
constexpr uint32_t kMaxEntries = 64;

// How long an item effect lasts, in milliseconds.
constexpr uint32_t kEffectMs = 15000;

uint32_t ReadU32(DataFile& f, int* ok) {
  uint8_t b[4] = {0, 0, 0, 0};
  uint32_t got = 0;
  if (!f.ReadCounted(b, 4, &got) || got != 4) *ok = 0;
  return LoadLe32(b);
}

// The cell sheet source of a person's animation frame: 32x32 at (column, row).
DDRect CellRect(int32_t column, int32_t row) { return DDRect{column * 32, row * 32, column * 32 + 32, row * 32 + 32}; }

}  // namespace

void FreePersonAnimations() {
  for (int32_t i = 0; i < PersonAnimations.setCount; ++i) delete[] PersonAnimations.sets[i];
  delete[] PersonAnimations.sets;
  delete[] PersonAnimations.entryCounts;
  PersonAnimations = PersonAnimationTable{};
}

void LoadPersonAnimations() {
  FreePersonAnimations();
  DataFile f;
  if (!f.Open("Dat\\PsnAni.dat", DataFileMode::Read)) return;
  int ok = 1;
  uint32_t sets = ReadU32(f, &ok);
  if (!ok) sets = 0;
  if (sets > kMaxSets) sets = kMaxSets;
  PersonAnimations.setCount = int32_t(sets);
  PersonAnimations.entryCounts = new int32_t[sets ? sets : 1]();
  PersonAnimations.sets = new AnimEntry*[sets ? sets : 1]();
  for (uint32_t s = 0; s < sets; ++s) {
    uint32_t entries = ok ? ReadU32(f, &ok) : 0;
    if (!ok) entries = 0;
    const uint32_t kept = entries < kMaxEntries ? entries : kMaxEntries;
    PersonAnimations.entryCounts[s] = int32_t(kept);
    PersonAnimations.sets[s] = new AnimEntry[kept ? kept : 1]();
    for (uint32_t e = 0; e < entries && ok; ++e) {
      uint8_t b[4] = {0, 0, 0, 0};
      uint32_t got = 0;
      if (!f.ReadCounted(b, 4, &got) || got != 4) ok = 0;
      if (e < kept) PersonAnimations.sets[s][e] = AnimEntry{b[0], b[1], b[2], b[3]};
    }
  }
  f.Close();
}

const AnimEntry* FindAnimEntry(int32_t set, int32_t entry) {
  if (set < 0 || set >= PersonAnimations.setCount || entry < 0) return nullptr;
  if (entry >= PersonAnimations.entryCounts[set]) return nullptr;
  return &PersonAnimations.sets[set][entry];
}

Person::~Person() = default;

void Person::Init(int16_t index, uint8_t kind, uint8_t animSet, int32_t column, int32_t row, uint8_t direction) {
  index_ = index;
  kind_ = kind;
  animSet_ = animSet;
  x_ = targetX_ = column * 32;
  y_ = targetY_ = row * 32;
  direction_ = direction;
  visible_ = kind == PersonAbductor ? 0 : 1;
  animState_ = 0;
  frame_ = 0;
  frameTimer_ = 0;
  accelStart_ = 0;
  drugStart_ = 0;
  ghost_ = 0;
  PersonIndexInvalidate();
}

void Person::SetAnimState(int32_t state) {
  animState_ = state;
  frame_ = 0;
  frameTimer_ = 0;
}

void Person::StartAccel() { accelStart_ = GameClock(PlatformTicks()); }
void Person::StartDrug() { drugStart_ = GameClock(PlatformTicks()); }
// Measured as the time since the start, so that an effect taken shortly before the 32-bit
// clock wraps still lasts its 15 seconds (start + 15000 > now would end it at once there).
// Never taken (0), an effect counts as active only while the clock is below 15000.
bool Person::AccelActive() const { return uint32_t(GameClock(PlatformTicks()) - accelStart_) < kEffectMs; }
bool Person::DrugActive() const { return uint32_t(GameClock(PlatformTicks()) - drugStart_) < kEffectMs; }

int32_t Person::Step() const {
  switch (kind_) {
    case PersonChild: return PlayMode.autopilot ? 1 : Run.speed + 1;
    case PersonFather: {
      if (PlayMode.autopilot) return 1;
      const int32_t step = 2 * Run.speed + 2;
      if ((AccelActive() || ghost_) && x_ % (2 * step) == 0 && y_ % (2 * step) == 0) return 2 * step;
      return step;
    }
    case PersonTruck: return 4 * Run.speed + 4;
    case PersonAbductor: return 2;
    default: return 0;
  }
}

void Person::Update() {
  if (kind_ == PersonRemoved) return;

  // Animation: each frame shows for frame hold + 1 updates; a finished run of frames drops
  // back to standing. An entry that does not exist counts as all zeros.
  static const AnimEntry kNone{};
  const AnimEntry* e = FindAnimEntry(animSet_, animState_ * 4 + direction_);
  if (!e) e = &kNone;
  if (frameTimer_ >= e->frameHold) {
    frameTimer_ = 0;
    ++frame_;
    if (frame_ >= e->frameCount) {
      animState_ = 0;
      frame_ = 0;
    }
  } else {
    ++frameTimer_;
  }

  switch (kind_) {
    case PersonChild: ChildThink(); break;
    case PersonFather: PlayerInput(0, KeyData{}, false); break;
    case PersonTruck: TruckThink(index_); break;
    case PersonAbductor: AbductorThink(index_); break;
    default: break;
  }
  if (kind_ == PersonRemoved) return;

  const int32_t step = Step();
  const int32_t oldX = x_, oldY = y_;
  if (x_ < targetX_) x_ += step;
  else if (x_ > targetX_) x_ -= step;
  if (y_ < targetY_) y_ += step;
  else if (y_ > targetY_) y_ -= step;
  if (x_ != oldX || y_ != oldY) PersonIndexMoved(this, oldX, oldY);
}

void Person::Draw() {
  if (kind_ == PersonRemoved || !visible_ || !Tiles1 || !VideoCanvas) return;
  const AnimEntry* e = FindAnimEntry(animSet_, animState_ * 4 + direction_);
  if (!e) return;
  const DDRect src = CellRect(int32_t(e->firstColumn) + frame_, e->row);
  const int32_t dx = x_ - View.scrollX, dy = y_ - View.scrollY;
  if (ghost_ || DrugActive()) Tiles1->BlendPart(src.left, src.top, VideoCanvas->Handle(), dx, dy, 32, 32);
  else Tiles1->DrawPart(dx, dy, src, VideoCanvas->Handle(), true);
}

void Person::MoveBy(int32_t dx, int32_t dy) {
  if (!IsAligned()) return;
  const int32_t w = MapWidth(), h = MapHeight();
  if (w <= 0 || h <= 0) return;
  int32_t cx = CellX() + dx, cy = CellY() + dy;
  if (cx < 0) cx = 0;
  if (cx > w - 1) cx = w - 1;
  if (cy < 0) cy = 0;
  if (cy > h - 1) cy = h - 1;
  if (!ghost_) {
    const uint16_t there = KindAt(cx, cy);
    if (there == CellManholeOpen && kind_ != PersonChild) return;
    if (there == CellSwitch3 && kind_ == PersonTruck) return;
  }
  const int32_t attr = ghost_ ? kAttrOpen : CellAttr(cx, cy);
  if (attr == kAttrOpen || (attr <= kAttrWater && kind_ == PersonChild && animState_ == AnimSlide)) {
    targetX_ = cx * 32;
    targetY_ = cy * 32;
  }
}

void Person::Walk(uint8_t direction) {
  if (!IsAligned() || direction > DirUp) return;
  direction_ = direction;
  animState_ = AnimWalk;
  MoveBy(kDirStepX[direction], kDirStepY[direction]);
}

void Person::Slide(uint8_t direction) {
  if (!IsAligned() || direction > DirUp) return;
  direction_ = direction;
  animState_ = AnimSlide;
  MoveBy(2 * kDirStepX[direction], 2 * kDirStepY[direction]);
}

int16_t FindFirstPersonOfKind(uint8_t kind) {
  const int32_t n = PersonCount();
  for (int32_t i = 0; i < n; ++i) {
    const Person* p = PersonAt(i);
    if (p && p->Kind() == kind) return int16_t(i);
  }
  return -1;
}
