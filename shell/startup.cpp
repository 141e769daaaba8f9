#include "shell/startup.h"

#include "audio/options.h"
#include "base/app.h"
#include "base/random.h"
#include "game/cellobject.h"
#include "game/person.h"
#include "game/stage.h"
#include "graphics/catalogue.h"
#include "graphics/display.h"
#include "graphics/palette.h"
#include "platform/platform.h"
#include "scenes/highscores.h"
#include "text/captions.h"
#include "text/glyphs.h"

namespace {

// Where a picture lives (video memory can be lost) and whether its copies skip colour key 0.
constexpr bool kVideo = true, kSystem = false, kKeyed = true, kPlain = false;

Surface* Image(const char* path, int32_t index, bool videoMemory, bool keyed) {
  Surface* s = new Surface(path, index, videoMemory);
  if (keyed) s->SetColorKey(0);
  return s;
}

}  // namespace

void StartupLoad() {
  // 1: the caption motion tables.
  BuildMotionTables();
  // 2: the random generator, seeded from the millisecond clock.
  SeedRandom(PlatformTicks());
  // 3-4: the palette and the colour tables.
  LoadPalette("Bmp\\Pal.rzp");
  LoadBlendTables("Dat\\Blend.pal");
  // 5: the catalogue, in its fixed order.
  Canvas = new Surface(screenWidth, screenHeight, kSystem);
  VideoCanvas = new Surface(screenWidth, screenHeight, kVideo);
  Tiles0 = Image("Bmp\\Tiles.rzp", 0, kVideo, kPlain);
  Tiles1 = Image("Bmp\\Tiles.rzp", 1, kSystem, kKeyed);
  Tiles2 = Image("Bmp\\Tiles.rzp", 2, kSystem, kPlain);
  Tiles3 = Image("Bmp\\Tiles.rzp", 3, kSystem, kPlain);
  Tiles4 = Image("Bmp\\Tiles.rzp", 4, kSystem, kKeyed);
  Wnd3 = Image("Bmp\\Wnd.rzp", 3, kSystem, kPlain);
  Wnd1 = Image("Bmp\\Wnd.rzp", 1, kSystem, kKeyed);
  MiniMap = new Surface(120, 120, kSystem);
  Wnd2 = Image("Bmp\\Wnd.rzp", 2, kSystem, kKeyed);
  Misc0 = Image("Bmp\\Misc.rzp", 0, kSystem, kPlain);
  Misc1 = Image("Bmp\\Misc.rzp", 1, kSystem, kKeyed);
  Misc2 = Image("Bmp\\Misc.rzp", 2, kSystem, kPlain);
  Wnd4 = Image("Bmp\\Wnd.rzp", 4, kSystem, kPlain);
  Wnd5 = Image("Bmp\\Wnd.rzp", 5, kSystem, kPlain);
  Wnd6 = Image("Bmp\\Wnd.rzp", 6, kSystem, kPlain);
  Wnd7 = Image("Bmp\\Wnd.rzp", 7, kSystem, kPlain);
  Wnd8 = Image("Bmp\\Wnd.rzp", 8, kSystem, kPlain);
  Wnd0 = Image("Bmp\\Wnd.rzp", 0, kSystem, kPlain);
  Wnd9 = Image("Bmp\\Wnd.rzp", 9, kSystem, kPlain);
  Face0 = Image("Bmp\\Face.rzp", 0, kSystem, kPlain);
  Face1 = Image("Bmp\\Face.rzp", 1, kSystem, kPlain);
  Face2 = Image("Bmp\\Face.rzp", 2, kSystem, kPlain);
  Font0 = Image("Bmp\\Font.rzp", 0, kSystem, kKeyed);
  Font1 = Image("Bmp\\Font.rzp", 1, kSystem, kKeyed);
  Font2 = Image("Bmp\\Font.rzp", 2, kSystem, kKeyed);
  Font3 = Image("Bmp\\Font.rzp", 3, kSystem, kKeyed);
  Latin0 = Image("Bmp\\Latin.rzp", 0, kSystem, kKeyed);
  Latin1 = Image("Bmp\\Latin.rzp", 1, kSystem, kKeyed);
  // 6: glyph tables. 7: the caption set (needs the glyph tables).
  LoadGlyphTables();
  CreateCaptions();
  // 8: the high-score table.
  LoadHighScores();
  // 9: the sound options (a first start writes its settings file).
  LoadSettingsOrFirstStart();
  // 10-12: the person and item animation tables, the tile attributes.
  LoadPersonAnimations();
  LoadItemAnimations();
  LoadTileAttributes();
  // 13: defaults of a new game.
  Run.stage = 1;
  Run.lives = 3;
  Run.rankEligible = 1;
  // 14: the first scene and the frame clock.
  App.scene = SceneOpening;
  App.frameInterval = 20;
  App.lastTick = PlatformTicks();
}
