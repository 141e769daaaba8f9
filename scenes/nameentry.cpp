#include "scenes/nameentry.h"

#include "audio/music.h"
#include "audio/sound.h"
#include "base/app.h"
#include "graphics/catalogue.h"
#include "graphics/palette.h"
#include "graphics/surface.h"
#include "platform/platform.h"
#include "platform/vk.h"
#include "scenes/common.h"
#include "text/glyph_draw.h"
#include "text/language.h"
#include "text/texts.h"

NameEntryRecord NameEntry;

namespace {

constexpr int32_t kNameEntryFadeSpeed = 8;
constexpr int32_t kNameX = 282, kNameY = 200, kLineY = 213;
constexpr int32_t kMarkerSize = 19;

const char* const kCongratulations = TX("ランクインおめでとう！！");
const char* const kNameLine = TX("－－－－");

// The run is over without a name: back to the title, or on to the ending after the last stage.
void LeaveWithoutName() {
  Run.score = 0;
  App.scene = Run.stage >= kCompleteRunStage ? SceneEnding : SceneTitle;
}

void Draw() {
  DrawBackground(Wnd8);
  if (NameEntry.step == 1) return;
  DrawText(kCongratulations, 0, 206, 100);
  DrawNameGlyphs(NameEntry.name, kNameX, kNameY);
  DrawText(kNameLine, 0, kNameX, kLineY);
  if (Misc0)
    Misc0->BlendPart(0, 0, Canvas->Handle(), kNameX + kMarkerSize * int32_t(NameEntry.position), kNameY, kMarkerSize,
                     kMarkerSize);
}

}  // namespace

int WritePasswordFile() { return WritePasswordLine(NameEntry.name, Run.score); }

void NameEntryFrame() {
  switch (NameEntry.step) {
    case 0:
      // Runs that do not enter the table hand over at once, without drawing.
      if (Run.rankEligible == 0) {  // the run used a continue
        LeaveWithoutName();
        return;
      }
      if (App.testPlay) {  // test play never enters the table
        Run.score = 0;
        App.scene = App.testPlay == 2 ? SceneEditor : SceneTitle;
        return;
      }
      // A ranked score is saved at once with the empty name, and the name at each key.
      for (int16_t& g : NameEntry.name) g = kNameEmptyGlyph;
      NameEntry.rankIndex = int16_t(EnterHighScore(NameEntry.name));
      if (NameEntry.rankIndex >= kHighScorePlaces) {
        LeaveWithoutName();
        return;
      }
      PlatformTrace("rank %d", NameEntry.rankIndex);  // the index 0..5 of the new entry
      NameEntry.position = 0;
      SetFadeSpeed(kNameEntryFadeSpeed);
      BeginFadeIn();
      PlayMusic(kMusicHighScores);
      NameEntry.step = 1;
      break;
    case 1:
      if (FadeInStep()) NameEntry.step = 2;
      Draw();
      break;
    case 2: Draw(); break;
    case 3:
      BeginFadeOut();
      NameEntry.step = 4;
      break;
    case 4:
      if (FadeOutStep()) NameEntry.step = 5;
      Draw();
      break;
    case 5:
    default: {
      // A table that cannot be saved is kept in memory; the password line is then not
      // written either, so it never proves a result Score.dat lacks.
      SaveResult(NameEntry.name, Run.score);
      EndHighScoreEntry();
      App.scene = Run.stage >= kCompleteRunStage ? SceneEnding : SceneRanking;
      Run.score = 0;
      NameEntry.step = 0;
      break;
    }
  }
  PresentCanvas();
}

void NameEntryKey(uint32_t key, const KeyData& keyData) {
  if (NameEntry.step != 2) return;
  // The name is typed: a letter key gives its letter whatever it is bound to.
  if (keyData.letter >= 'A' && keyData.letter <= 'Z') key = keyData.letter;
  if (key >= 'A' && key <= 'Z') {
    PlaySound(SndDecide);
    if (NameEntry.position < uint32_t(kNameLength)) {
      NameEntry.name[NameEntry.position] = int16_t(int32_t(key) + kNameLetterOffset);
      RenameHighScore(NameEntry.name);
    }
    ++NameEntry.position;
    if (NameEntry.position >= uint32_t(kNameLength)) NameEntry.step = 3;
  } else if (key == uint32_t(vk::Back)) {
    if (NameEntry.position > 0) {
      --NameEntry.position;
      NameEntry.name[NameEntry.position] = kNameEmptyGlyph;
      RenameHighScore(NameEntry.name);
    }
  } else if (key == uint32_t(vk::Return)) {
    PlaySound(SndDecide);
    NameEntry.step = 3;
  }
}
