// The screens group: packs the backgrounds, cursors, logo, faces and the opening film.
// With MKASSETS_SCREENS_MOCKUPS set to a folder, it also writes one composed picture per
// scene there (background, cursors and the places where the scene writes its texts), to
// check the layout by eye.
#include "screens/screens.h"

#include <cstdlib>
#include <filesystem>

#include "palette/palette.h"

namespace {

using mk::PackItem;

void BuildScreens(const std::string& assetsDir, const std::string& gameDir) {
  scr::LoadArt(assetsDir);
  const mk::Palette game = mk::GamePalette();
  const std::string bmp = gameDir + "/Bmp/";

  std::vector<PackItem> wnd{
      {"Wnd0.bmp", scr::TallyBackground(), 0},   {"Wnd1.bmp", scr::SlotFrames(), 0},
      {"Wnd2.bmp", scr::TimeBar(), 0},           {"Wnd3.bmp", scr::StatusPanel(), 0},
      {"Wnd4.bmp", scr::TitleBackground(), 0},   {"Wnd5.bmp", scr::SetupBackground(), 0},
      {"Wnd6.bmp", scr::OptionsBackground(), 0}, {"Wnd7.bmp", scr::ContinueBackground(), 0},
      {"Wnd8.bmp", scr::RecordsBackground(), 0}, {"Wnd9.bmp", scr::StaffBackground(), 0},
  };
  mk::PackContainer(bmp + "Wnd.rzp", wnd, {game});

  std::vector<PackItem> misc{
      {"Misc0.bmp", scr::NameCursor(), 0}, {"Misc1.bmp", scr::Pointer(), 0}, {"Misc2.bmp", scr::MakerLogo(), 0}};
  mk::PackContainer(bmp + "Misc.rzp", misc, {game});

  std::vector<PackItem> face{
      {"Face0.bmp", scr::Face(0), 0}, {"Face1.bmp", scr::Face(1), 0}, {"Face2.bmp", scr::FaceHighlights(), 0}};
  mk::PackContainer(bmp + "Face.rzp", face, {game});

  std::vector<PackItem> film;
  const std::vector<mk::Image8> frames = scr::OpeningFrames();
  for (size_t i = 0; i < frames.size(); ++i) film.push_back({"Op" + std::to_string(i) + ".bmp", frames[i], 0});
  mk::PackContainer(bmp + "Opening.mov", film, {scr::OpeningPalette()});

  if (const char* dir = std::getenv("MKASSETS_SCREENS_MOCKUPS"); dir && *dir) scr::WriteMockups(gameDir, dir);
}

}  // namespace

MKASSETS_GROUP(screens, BuildScreens);
