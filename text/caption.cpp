#include "text/caption.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "base/clock_lead.h"
#include "base/random.h"
#include "graphics/catalogue.h"
#include "graphics/display.h"
#include "platform/platform.h"
#include "text/glyphs.h"

int32_t FixedShift = 0;
int32_t CosTable[360] = {};
int32_t SinTable[360] = {};

void BuildMotionTables() {
  std::memset(CosTable, 0, sizeof CosTable);
  std::memset(SinTable, 0, sizeof SinTable);
  FixedShift = 8;
  // The degree-to-radian factor is taken in single precision, the rest in double.
  const double factor = double(0.017453292f);
  const double scale = double(1 << FixedShift);
  for (int a = 0; a < 360; ++a) {
    const double angle = a * factor;
    // The cast drops the fraction, and the single-precision factor lies slightly below pi / 180:
    // the sine at 30 degrees comes out just under 128 and is stored as 127, while the cosine at 60
    // is stored as 128.
    CosTable[a] = int32_t(std::cos(angle) * scale);
    SinTable[a] = int32_t(std::sin(angle) * scale);
  }
}

Caption::~Caption() = default;

void Caption::SetText(const char* text, int32_t size, int32_t x, int32_t y) {
  glyphs_.clear();
  const int32_t count = TextLength(text, size);
  glyphs_.assign(size_t(count), Glyph{});
  for (int32_t i = 0; i < count; ++i) glyphs_[size_t(i)].index = int16_t(FindGlyph(size, TextCode(text, size, i)));
  size_ = size;
  started_ = 0;
  staggerTicks_ = 0;
  phase_ = kGone;
  const FontCells cells = GlyphCells(size);
  width_ = int16_t(cells.width * count);
  height_ = int16_t(cells.height);
  x_ = CentreX(x, width_);
  y_ = CentreY(y, height_);
  PlaceHomes();
}

void Caption::MoveTo(int32_t x, int32_t y) {
  x_ = CentreX(x, width_);
  y_ = CentreY(y, height_);
  PlaceHomes();
}

namespace {

// The captions' own generator, drawn from while CaptionsDrawApart is set.
uint32_t g_apartSeed = 1;

// For the length of one Appear or Vanish call with CaptionsDrawApart set: the captions' own
// generator takes the shared one's place, and the shared one is as it was afterwards.
class ApartDraws {
 public:
  ApartDraws() : on_(CaptionsDrawApart) {
    if (on_) std::swap(RandomSeed, g_apartSeed);
  }
  ~ApartDraws() {
    if (on_) std::swap(RandomSeed, g_apartSeed);
  }
  ApartDraws(const ApartDraws&) = delete;
  ApartDraws& operator=(const ApartDraws&) = delete;

 private:
  bool on_;
};

}  // namespace

void Caption::PlaceHomes() {
  const int32_t cell = GlyphCells(size_).width;
  for (int32_t i = 0; i < Count(); ++i) {
    glyphs_[size_t(i)].homeX = IntToFixed(x_ + i * cell);
    glyphs_[size_t(i)].homeY = IntToFixed(y_);
  }
}

// A new appearance or disappearance: without stagger every glyph starts now; the generator is
// reseeded from the clock after the starts.
void Caption::BeginPhase(int32_t effect, int32_t mode, int32_t phase) {
  started_ = (effect & kStagger) ? 0 : Count();
  for (int32_t i = 0; i < started_; ++i) StartGlyph(i, effect, mode);
  phase_ = phase;
  SeedRandom(GameClock(PlatformTicks()));
  staggerTicks_ = 0;
}

// The glyph being started is started anew on three successive calls and joins the moving
// glyphs on the third.
void Caption::StaggerStep(int32_t effect, int32_t mode) {
  if (started_ >= Count()) return;
  // With kScatter each repeat draws a new angle, so the far point of the third call is the one
  // that stays.
  StartGlyph(started_, effect, mode);
  if (staggerTicks_ >= 2) {
    staggerTicks_ = 0;
    ++started_;
  } else {
    ++staggerTicks_;
  }
}

void Caption::Appear(int32_t effect, int32_t mode) {
  const ApartDraws apart;
  if (phase_ == kGone || phase_ == kVanishing) BeginPhase(effect, mode, kAppearing);
  StaggerStep(effect, mode);
  bool allArrived = true;
  for (int32_t i = 0; i < started_; ++i) {
    if (glyphs_[size_t(i)].state == kIdle) continue;
    allArrived = allArrived && glyphs_[size_t(i)].state == kHome;
    StepGlyph(i);
  }
  if (allArrived) phase_ = kShown;
}

void Caption::Vanish(int32_t effect, int32_t mode) {
  const ApartDraws apart;
  if (phase_ == kShown || phase_ == kAppearing) BeginPhase(effect, mode, kVanishing);
  StaggerStep(effect, mode);
  bool allGone = true;
  for (int32_t i = 0; i < Count(); ++i) {
    allGone = allGone && glyphs_[size_t(i)].state == kIdle;
    StepGlyph(i);
  }
  if (allGone) phase_ = kGone;
}

void Caption::StartGlyph(int32_t i, int32_t effect, int32_t mode) {
  Glyph& g = glyphs_[size_t(i)];
  auto farFrom = [&g](int32_t a) {
    // Table entries are already fixed point, hence the conversion of the product to pixels: at 0
    // degrees and a width of 640, 640 * 256 >> 8 puts the far point 640 pixels right of home.
    g.farX = IntToFixed(FixedToInt(g.homeX) + FixedToInt(screenWidth * CosTable[a]));
    g.farY = IntToFixed(FixedToInt(g.homeY) + FixedToInt(screenWidth * SinTable[a]));
  };
  if (effect & kScatter) farFrom(Random() % 360);
  if (effect & kFan) farFrom((30 * i) % 360);
  switch (mode) {
    case kSnapHome:
      g.state = kHome;
      g.posX = g.homeX, g.posY = g.homeY;
      break;
    case kFlyIn:
      g.state = kFlyingIn;
      g.posX = g.farX, g.posY = g.farY;
      break;
    case kFlyOut:
      g.state = kFlyingOut;
      g.posX = g.homeX, g.posY = g.homeY;
      break;
    default: break;
  }
}

namespace {

// One fifth of the way toward (toX, toY); true once within 5 pixels on both axes.
bool Approach(int32_t& x, int32_t& y, int32_t toX, int32_t toY) {
  x += (toX - x) / 5;
  y += (toY - y) / 5;
  // Integer division stalls once fewer than 5 units remain, so the target may never be hit
  // exactly; the test accepts anything under 1280 units, and the kHome case of StepGlyph closes
  // the gap. From 640 pixels away this takes 22 moves.
  return std::abs(toX - x) / 5 < IntToFixed(1) && std::abs(toY - y) / 5 < IntToFixed(1);
}

// +1 with probability 3/8, else -1; the two draws in this order.
int32_t ChooseJitter() {
  const int32_t a = Random() % 4;
  const int32_t b = Random() % 2;
  return a * b != 0 ? 1 : -1;
}

}  // namespace

void Caption::StepGlyph(int32_t i) {
  Glyph& g = glyphs_[size_t(i)];
  if (g.moveCounter >= g.movePeriod) {
    switch (g.state) {
      case kFlyingIn:
        if (Approach(g.posX, g.posY, g.homeX, g.homeY)) g.state = kHome;
        break;
      case kHome: g.posX = g.homeX, g.posY = g.homeY; break;
      case kFlyingOut:
        if (Approach(g.posX, g.posY, g.farX, g.farY)) g.state = kIdle;
        break;
      default: break;
    }
    g.moveCounter = 0;
  }
  if (g.jitterTimer >= 3) {
    g.jitterX = ChooseJitter();
    g.jitterY = ChooseJitter();
    g.jitterTimer = 0;
  } else {
    ++g.jitterTimer;
  }
  Surface* font = FontSurface(GlyphFont(size_));
  if (font && Canvas)
    font->DrawPart(FixedToInt(g.posX) + g.jitterX, FixedToInt(g.posY) + g.jitterY,
                   GlyphSource(GlyphCells(size_), g.index), Canvas->Handle(), true);
  ++g.moveCounter;
}
