#include "game/play_notes.h"

#include <cstring>
#include <string>

#include "base/app.h"
#include "game/cellobject.h"
#include "game/person.h"
#include "game/play.h"
#include "game/practice.h"
#include "graphics/catalogue.h"
#include "graphics/display.h"
#include "graphics/surface.h"
#include "text/glyph_draw.h"
#include "text/language.h"
#include "text/texts.h"

MissNoteRecord MissNote;

namespace {

constexpr int32_t kCell = 19;  // small glyphs
constexpr int32_t kLineHeight = 21;
constexpr int32_t kFieldWidth = 504;  // the field left of the status panel
constexpr int32_t kBandX = 6, kBandWidth = kFieldWidth - 12;

// Where a Japanese text stands centred in the field; its line in another language keeps the
// centre (DrawText).
int32_t CentredInField(const char* sjis) { return (kFieldWidth - int32_t(std::strlen(sjis) / 2) * kCell) / 2; }

// The darkest and the brightest colour of the palette as loaded.
void BandColours(uint8_t* dark, uint8_t* bright) {
  int darkSum = 1 << 30, brightSum = -1;
  *dark = 0;
  *bright = 0;
  for (int i = 0; i < 256; ++i) {
    const int sum = Display.basePalette[i][0] + Display.basePalette[i][1] + Display.basePalette[i][2];
    if (sum < darkSum) darkSum = sum, *dark = uint8_t(i);
    if (sum > brightSum) brightSum = sum, *bright = uint8_t(i);
  }
}

constexpr int32_t kBandMaxHeight = 480;
Surface* g_bandDark = nullptr;
Surface* g_bandLight = nullptr;
int32_t g_bandColours = -1;  // dark | bright << 8 as last cleared

// The two grounds of a band, cleared again when the palette's darkest or brightest colour moved.
void EnsureBands() {
  if (!g_bandDark) {
    g_bandDark = new Surface(640, kBandMaxHeight, false);
    g_bandLight = new Surface(640, kBandMaxHeight, false);
  }
  uint8_t dark, bright;
  BandColours(&dark, &bright);
  if (g_bandColours == (dark | bright << 8)) return;
  g_bandColours = dark | bright << 8;
  ClearSurface(g_bandDark->Handle(), dark);
  ClearSurface(g_bandLight->Handle(), bright);
}

// The cached briefing of one stage: the new families are read from the stage files once.
struct BriefingCache {
  bool valid = false;
  int32_t level = -1, stage = -1;
  std::vector<ObjectFamily> families;
};
BriefingCache g_briefing;

// The level and stage being played: the run's, or in test play those of a stage file path
// that ends in <Level>/StageNN.tmq (either slash); false for any other test stage and for a
// player's own stage in practice (it has no briefing).
bool PlayedStage(int32_t* level, int32_t* stage) {
  if (Practice.slot >= 0) return false;
  if (!App.testPlay) {
    *level = Run.level;
    *stage = Run.stage;
    return true;
  }
  if (!App.testMapPath) return false;
  std::string path = App.testMapPath;
  for (char& c : path)
    if (c == '\\') c = '/';
  static const char* const kFolders[3] = {"Easy/Stage", "Normal/Stage", "Hard/Stage"};
  for (int32_t l = 0; l < 3; ++l) {
    const std::string tail = kFolders[l];
    const size_t at = path.rfind(tail);
    if (at == std::string::npos || (at > 0 && path[at - 1] != '/')) continue;
    const std::string rest = path.substr(at + tail.size());
    if (rest.size() != 6 || rest.compare(2, 4, ".tmq") != 0 || rest[0] < '0' || rest[0] > '9' || rest[1] < '0' ||
        rest[1] > '9')
      continue;
    *level = l;
    *stage = (rest[0] - '0') * 10 + (rest[1] - '0');
    return true;
  }
  return false;
}

const std::vector<ObjectFamily>& CurrentNewFamilies(int32_t level, int32_t stage) {
  if (!g_briefing.valid || g_briefing.level != level || g_briefing.stage != stage) {
    g_briefing.valid = true;
    g_briefing.level = level;
    g_briefing.stage = stage;
    g_briefing.families = NewFamilies(level, stage);
  }
  return g_briefing.families;
}

void DrawMissLine(int32_t y) {
  if (MissNote.cause == MissCause::None) return;
  const char* text = MissCauseText(MissNote.cause);
  DrawNoteBand(kBandX, y, kBandWidth, kLineHeight + 10);
  DrawText(text, 0, CentredInField(text), y + 6, TextAlign::Centre);
}

// A line of the ready screen's top band: a text of the game, after a lead-in text when given
// (the last miss's "まえの　ミス：" before its cause), both in the current language.
struct NoteLine {
  const char* lead;
  const char* text;
};

// Ready: the idea and the warning at the top (the last miss's cause first), the new objects
// at the bottom, the "ready" caption between them.
void DrawBriefing() {
  int32_t level = -1, stage = -1;
  const bool known = PlayedStage(&level, &stage);
  const StageBriefing* b = known ? BriefingFor(level, stage) : nullptr;
  std::vector<NoteLine> top;
  if (Practice.active) top.push_back({nullptr, TX("れんしゅう：あきらめる　キーで　やりなおし")});
  if (MissNote.cause != MissCause::None) top.push_back({TX("まえの　ミス："), MissCauseText(MissNote.cause)});
  if (b) {
    for (const char* idea : b->idea)
      if (idea) top.push_back({nullptr, idea});
    if (b->warning) top.push_back({nullptr, b->warning});
  }
  if (!top.empty()) {
    DrawNoteBand(kBandX, 6, kBandWidth, int32_t(top.size()) * kLineHeight + 10);
    int32_t y = 12;
    for (const NoteLine& line : top) {
      int32_t x = 16;
      if (line.lead) {
        DrawText(line.lead, 0, x, y, TextAlign::Left);
        const LocalText lead = Localize(line.lead, 0, x);
        x += TextWidth(lead.text, lead.size);
      }
      DrawText(line.text, 0, x, y, TextAlign::Left);
      y += kLineHeight;
    }
  }
  if (!known) return;
  const std::vector<ObjectFamily>& fresh = CurrentNewFamilies(level, stage);
  if (fresh.empty()) return;
  const int32_t rows = int32_t(fresh.size() < 4 ? fresh.size() : 4);
  const int32_t h = kLineHeight + rows * 34 + 12;
  const int32_t y0 = 480 - 6 - h;
  DrawNoteBand(kBandX, y0, kBandWidth, h);
  DrawText(TX("この　ステージの　あたらしい　もの"), 0, 16, y0 + 6, TextAlign::Left);
  for (int32_t i = 0; i < rows; ++i) {
    const int32_t y = y0 + 6 + kLineHeight + i * 34;
    DrawFamilyIcon(fresh[size_t(i)], 16, y);
    DrawText(FamilyText(fresh[size_t(i)]), 0, 56, y + 7, TextAlign::Left);
  }
}

}  // namespace

MissCause MissCauseFromName(const char* name) {
  static const struct {
    const char* name;
    MissCause cause;
  } kNames[] = {
      {"seen", MissCause::Seen},   {"manhole", MissCause::Manhole}, {"truck", MissCause::Truck},
      {"river", MissCause::River}, {"wall", MissCause::Wall},       {"abductor", MissCause::Abductor},
      {"time", MissCause::Time},   {"trigger", MissCause::Trigger}, {"giveup", MissCause::GiveUp},
  };
  if (!name) return MissCause::None;
  for (const auto& n : kNames)
    if (std::strcmp(n.name, name) == 0) return n.cause;
  return MissCause::None;
}

const char* MissCauseText(MissCause cause) {
  switch (cause) {
    case MissCause::Seen: return TX("こどもに　パパが　みつかった！");
    case MissCause::Manhole: return TX("こどもが　マンホールに　おちた！");
    case MissCause::Truck: return TX("トラックに　ひかれた！");
    case MissCause::River: return TX("こどもが　かわに　おちた！");
    case MissCause::Wall: return TX("こどもが　かべに　ぶつかった！");
    case MissCause::Abductor: return TX("ひとさらいに　つれさられた！");
    case MissCause::Time: return TX("じかんぎれ！");
    case MissCause::GiveUp: return TX("あきらめた");
    case MissCause::Trigger:
    case MissCause::None: break;
  }
  return TX("こどもが　あぶない　ところに　はいった！");
}

void NoteMiss(const char* cause) {
  if (App.scene == ScenePlay) MissNote.cause = MissCauseFromName(cause);
}

void ForgetMiss() { MissNote = MissNoteRecord{}; }

void ReleasePlayNotes() {
  delete g_bandDark;
  delete g_bandLight;
  g_bandDark = g_bandLight = nullptr;
  g_bandColours = -1;
  g_briefing = BriefingCache{};
}

void DrawNoteBand(int32_t x, int32_t y, int32_t w, int32_t h) {
  if (!Canvas || w <= 2 || h <= 2) return;
  if (w > 640) w = 640;
  if (h > kBandMaxHeight) h = kBandMaxHeight;
  EnsureBands();
  g_bandLight->DrawPart(x, y, DDRect{0, 0, w, h}, Canvas->Handle(), false);
  g_bandDark->DrawPart(x + 1, y + 1, DDRect{0, 0, w - 2, h - 2}, Canvas->Handle(), false);
}

void DrawFamilyIcon(ObjectFamily family, int32_t x, int32_t y) {
  if (!Canvas) return;
  if (family == FamilyTruck || family == FamilyAbductor) {
    const AnimEntry* e =
        FindAnimEntry(family == FamilyTruck ? PersonTruck : PersonAbductor, 2);  // standing, facing down
    if (!e || !Tiles1) return;
    const int32_t sx = int32_t(e->firstColumn) * 32, sy = int32_t(e->row) * 32;
    Tiles1->DrawPart(x, y, DDRect{sx, sy, sx + 32, sy + 32}, Canvas->Handle(), true);
    return;
  }
  static const uint8_t kKind[kFamilyCount] = {0, 5, 10, 15, 4, 9, 14, 20, 30, 25, 23, 26, 0, 0};
  const ItemAnimEntry* e = FindItemAnimation(kKind[family]);
  if (!e || !Tiles4) return;
  const int32_t sx = int32_t(e->column) * 32, sy = int32_t(e->row) * 32;
  Tiles4->DrawPart(x, y, DDRect{sx, sy, sx + 32, sy + 32}, Canvas->Handle(), true);
}

void DrawPlayNotes() {
  if (App.scene != ScenePlay) return;
  switch (PlayState.step) {
    case PlayStepReady: DrawBriefing(); break;
    case PlayStepRunning: DrawPracticeSight(); break;
    case PlayStepMissShown:
    case PlayStepMissFade: DrawMissLine(300); break;
    default: break;
  }
}
