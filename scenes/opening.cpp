#include "scenes/opening.h"

#include "audio/music.h"
#include "audio/options.h"
#include "audio/sound.h"
#include "base/app.h"
#include "graphics/catalogue.h"
#include "graphics/display.h"
#include "graphics/palette.h"
#include "graphics/surface.h"
#include "platform/platform.h"
#include "platform/vk.h"
#include "rzp2.h"
#include "scenes/common.h"

OpeningRecord Opening;

namespace {

const char* const kFilmFile = "Bmp\\Opening.mov";
constexpr int32_t kOpeningFadeSpeed = 4;
constexpr uint8_t kLogoBackground = 254;

// Whether the logo voice can come at all: the tune's end plays it only with music on, and
// it sounds only with effects on and a loaded voice.
bool LogoVoiceCanCome() {
  const SoundEffect* voice = Sounds[SndLogo];
  return Options.bgmOn && Options.seOn && voice && voice->buffer;
}

bool LogoVoicePlaying() {
  const SoundEffect* voice = Sounds[SndLogo];
  return voice && voice->IsPlaying();
}

// Counts the film's frames; each is decoded when it is drawn (Frame).
void LoadFrames() {
  ReleaseOpeningFrames();
  const int32_t count = GetRZPInfo(kFilmFile, 0, RZP_INFO_IMAGECOUNT);
  Opening.frameCount = count > 0 ? uint32_t(count) : 0;
  if (Opening.frameCount > kOpeningMaxFrames) Opening.frameCount = kOpeningMaxFrames;
  Opening.filmMeasured = false;
  Opening.filmWidth = Opening.filmHeight = 0;
}

// The film's image `index`, decoded in place of the one held before (a frame is drawn for
// five calls in a row, so each image is decoded once).
Surface* Frame(uint32_t index) {
  if (!Opening.frame || Opening.frameIndex != index) {
    delete Opening.frame;
    Opening.frame = nullptr;
    Opening.frame = new Surface(kFilmFile, int32_t(index), false);
    Opening.frameIndex = index;
  }
  if (index == 0 && !Opening.filmMeasured) {
    Opening.filmMeasured = true;
    Opening.filmWidth = Opening.frame->Width();
    Opening.filmHeight = Opening.frame->Height();
  }
  return Opening.frame;
}

// The film can be shown when it has a first frame with a picture.
bool HasFilm() {
  if (Opening.frameCount < 1) return false;
  if (!Opening.filmMeasured) Frame(0);
  return Opening.filmWidth > 0;
}

void DrawLogo() {
  ClearSurface(Canvas->Handle(), kLogoBackground);
  if (!Misc2) return;
  const int32_t w = Misc2->Width(), h = Misc2->Height();
  Misc2->DrawPart((640 - w) / 2, (480 - h) / 2, DDRect{0, 0, w, h}, Canvas->Handle(), false);
}

void DrawFilm() {
  if (Opening.frameTimer >= Opening.framePeriod) {
    Opening.frameTimer = 0;
    if (Opening.currentFrame + 1 < Opening.frameCount) ++Opening.currentFrame;
  } else {
    ++Opening.frameTimer;
  }
  ClearSurface(Canvas->Handle(), kLogoBackground);
  if (!HasFilm()) return;
  const int32_t w = Opening.filmWidth, h = Opening.filmHeight;
  Frame(Opening.currentFrame)->DrawPart((640 - w) / 2, (480 - h) / 2, DDRect{0, 0, w, h}, Canvas->Handle(), false);
}

}  // namespace

void ReleaseOpeningFrames() {
  delete Opening.frame;
  Opening.frame = nullptr;
  Opening.frameIndex = 0;
}

// What this scene does when a sound option is off, the logo tune never ends, or the film is
// missing or short:
// - Music or effects off (or no logo voice loaded): the voice never comes, so the logo
//   stays kLogoQuietCalls calls from its start (as long as tune and voice would take) and
//   then fades out. With both on, a tune that never ends (missing or damaged file) still
//   lets the logo go after kLogoVoiceTimeoutCalls calls.
// - A film that is missing, unreadable, or whose first frame has no picture: after the logo
//   the scene goes straight on to the title (game palette back, no opening tune).
// - The film fades in from black from its very first frame (see step 5).
// - A film of one frame: that frame comes up, and fades out as soon as it has faded in (the
//   fade-out starts at frame count - 2, taken as frame 0 here).
void OpeningFrame() {
  switch (Opening.step) {
    case 0:
      SetFadeSpeed(kOpeningFadeSpeed);
      BeginFadeIn();
      LoadFrames();
      Opening.currentFrame = 0;
      Opening.frameTimer = 0;
      Opening.framePeriod = 4;
      Opening.logoTimer = 0;
      PlayMusic(kMusicLogo);
      Opening.step = 1;
      break;
    case 1:
      ++Opening.logoTimer;
      if (FadeInStep()) Opening.step = 2;
      DrawLogo();
      break;
    case 2:
      ++Opening.logoTimer;
      if (LogoVoicePlaying()) {
        Opening.step = 3;
      } else if (LogoVoiceCanCome() ? Opening.logoTimer >= kLogoVoiceTimeoutCalls
                                    : Opening.logoTimer >= kLogoQuietCalls) {
        Opening.step = 4;
      }
      DrawLogo();
      break;
    case 3:
      if (!LogoVoicePlaying()) Opening.step = 4;
      DrawLogo();
      break;
    case 4:
      BeginFadeOut();
      Opening.step = 5;
      break;
    case 5:
      if (FadeOutStep()) {
        // A film not there at the start (the browser fetches it while the logo shows) is
        // looked for again; a film counted at the start is not read twice.
        if (Opening.frameCount == 0) LoadFrames();
        if (!HasFilm()) {
          Opening.step = 9;
          break;
        }
        ReloadPalette(kFilmFile, 0);
        BeginFadeIn();
        // The film's palette takes effect at once at full strength; its first fade step
        // (level 0) is written straight away, or the first frame would flash up for one
        // frame before fading in from black.
        FadeInStep();
        PlayMusic(kMusicOpening);
        DrawFilm();
        Opening.step = 6;
      } else {
        DrawLogo();
      }
      break;
    case 6:
      if (FadeInStep()) Opening.step = 7;
      break;
    case 7: {
      const uint32_t lastShown = Opening.frameCount >= 2 ? Opening.frameCount - 2 : 0;
      if (Opening.currentFrame >= lastShown) {
        BeginFadeOut();
        Opening.step = 8;
      }
      DrawFilm();
      break;
    }
    case 8:
      if (FadeOutStep()) Opening.step = 9;
      break;
    case 9:
    default:
      ClearSurface(Canvas->Handle(), false);
      ReloadPalette("Bmp\\Pal.rzp", 0);
      ReleaseOpeningFrames();
      App.scene = SceneTitle;
      Opening.step = 0;
      break;
  }
  PresentCanvas();
  // Enter held: the title comes on the next call, from wherever the scene stands.
  if (App.scene == SceneOpening && PlatformKeyHeld(vk::Return)) Opening.step = 9;
}
