// Animated captions: one line of glyphs that fly in from far off, tremble by a pixel while
// shown, and fly off again. Also the fixed-point conversions and the whole-degree sine and
// cosine tables the motion uses (other scenes borrow them).
//
// A scene calls Appear or Vanish once per frame for every caption it shows; each call
// advances the animation by one frame and draws the caption into Canvas. Phase() tells
// 1 appearing, 2 shown, 3 vanishing, 4 gone.
//
//   CapGoal->Appear(Caption::kScatter, Caption::kFlyIn);   // every frame while it is to be seen
//   if (CapGoal->Phase() == Caption::kShown) ...            // fully in
//   CapGoal->Vanish(Caption::kScatter, Caption::kFlyOut);  // every frame until...
//   if (CapGoal->Phase() == Caption::kGone) ...             // ...it has gone
//
// Effect bits (Caption::kStagger, kScatter, kFan; combined with |): 1 staggered (one glyph
// started every third call, first to last; Phase() is 2 from the first call then), 2 far
// points in random directions, 8 far points at 30 x i degrees (wins over 2). Without 2 or 8
// the far points stay where they were (the screen's top-left corner for a caption that never
// had any).
// Modes (Caption::kSnapHome, kFlyIn, kFlyOut): 1 put the glyph home at once, 2 fly in from
// the far point, 4 fly out from home.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "text/glyphs.h"  // kCentred, glyph sizes

// Fixed point: value = pixels << FixedShift (8, set by BuildMotionTables).
extern int32_t FixedShift;
extern int32_t CosTable[360];
extern int32_t SinTable[360];

// Sets FixedShift to 8 and fills the tables: entry a = trunc(cos / sin(a degrees) * 256).
void BuildMotionTables();

inline int32_t IntToFixed(int32_t v) { return int32_t(uint32_t(v) << FixedShift); }
inline int32_t FixedToInt(int32_t v) { return v >> FixedShift; }  // toward minus infinity

class Caption {
 public:
  enum : int32_t { kAppearing = 1, kShown = 2, kVanishing = 3, kGone = 4 };
  enum : int16_t { kIdle = 0, kFlyingIn = 1, kHome = 2, kFlyingOut = 3 };
  // The effect bits and the modes of Appear and Vanish.
  enum : int32_t { kStagger = 1, kScatter = 2, kFan = 8 };
  enum : int32_t { kSnapHome = 1, kFlyIn = 2, kFlyOut = 4 };

  // One glyph's motion; positions in fixed point.
  struct Glyph {
    int16_t index = 0;  // glyph of the font (FindGlyph)
    int16_t state = kIdle;
    int32_t posX = 0, posY = 0;
    int32_t farX = 0, farY = 0;
    int32_t homeX = 0, homeY = 0;
    int32_t movePeriod = 2, moveCounter = 0;
    int32_t jitterX = 0, jitterY = 0;  // -1 or +1 pixel once chosen
    int32_t jitterTimer = 0;
  };

  Caption() = default;
  virtual ~Caption();
  Caption(const Caption&) = delete;
  Caption& operator=(const Caption&) = delete;

  // A Shift-JIS text of double-byte characters in glyph size 0 or 2 at (x, y), 9999 meaning
  // centred on that axis. Every glyph idle, phase 4.
  void SetText(const char* text, int32_t size, int32_t x, int32_t y);
  // Moves the text (9999 centres); glyphs at home follow at their next move, flying ones
  // head for the new homes.
  void MoveTo(int32_t x, int32_t y);
  void Appear(int32_t effect, int32_t mode);
  void Vanish(int32_t effect, int32_t mode);
  int32_t Phase() const { return phase_; }

  // Read-only views, for the scenes' layout and the tests.
  int32_t Size() const { return size_; }
  int32_t Count() const { return int32_t(glyphs_.size()); }
  int32_t Started() const { return started_; }
  int32_t X() const { return x_; }
  int32_t Y() const { return y_; }
  int32_t Width() const { return width_; }
  int32_t Height() const { return height_; }
  const Glyph& GlyphAt(int32_t i) const { return glyphs_[size_t(i)]; }

 private:
  void BeginPhase(int32_t effect, int32_t mode, int32_t phase);
  void StaggerStep(int32_t effect, int32_t mode);
  void PlaceHomes();
  void StartGlyph(int32_t i, int32_t effect, int32_t mode);
  void StepGlyph(int32_t i);

  int32_t size_ = 0;
  int32_t started_ = 0;
  int32_t staggerTicks_ = 0;
  int32_t phase_ = kGone;
  int16_t width_ = 0;
  int16_t height_ = 0;
  int32_t x_ = 0, y_ = 0;
  std::vector<Glyph> glyphs_;
};
