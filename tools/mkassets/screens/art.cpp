// Text-grid pixel art: the small hand-placed pictures of the screens (cursor pointer, icons).
#include <filesystem>
#include <map>
#include <sstream>

#include "palette/palette.h"
#include "screens/paint.h"
#include "screens/screens.h"

namespace scr {

namespace {

// Rows are kept as typed and may differ in length. A character becomes a colour only when the
// piece is drawn, so legend lines may stand before or after the rows that use them.
struct ArtPiece {
  std::vector<std::string> rows;
  std::map<char, uint8_t> legend;
};

// Built on first use and shared by ParseArt(), which fills it, and Piece(), which looks names up
// in it.
std::map<std::string, ArtPiece>& Pieces() {
  static std::map<std::string, ArtPiece> pieces;
  return pieces;
}

// Colour names usable in a legend: singles, and ramps that take a step.
bool ColourByName(const std::string& name, int step, uint8_t& out) {
  using namespace mk::pal;
  static const std::map<std::string, uint8_t> singles{{"key", kKey},         {"black", kBlack},
                                                      {"outline", kOutline}, {"outlinewarm", kOutlineWarm},
                                                      {"shadow", kShadow},   {"shadowlight", kShadowLight},
                                                      {"navy", kNavy},       {"nightblue", kNightBlue},
                                                      {"deepred", kDeepRed}, {"lampglow", kLampGlow},
                                                      {"cream", kCream},     {"logoback", kLogoBack},
                                                      {"white", kWhite}};
  // First index and number of entries. The plain colour words stand for the cloth ramps, so
  // "yellow" is kClothYellow while "gold" is kSignYellow.
  static const std::map<std::string, std::pair<uint8_t, int>> ramps{{"grey", {kGrey, kGreyLength}},
                                                                    {"asphalt", {kAsphalt, 8}},
                                                                    {"pave", {kPave, 8}},
                                                                    {"brick", {kBrick, 8}},
                                                                    {"roofred", {kRoofRed, 8}},
                                                                    {"roofblue", {kRoofBlue, 8}},
                                                                    {"grass", {kGrass, 8}},
                                                                    {"leaf", {kLeaf, 8}},
                                                                    {"water", {kWater, 8}},
                                                                    {"wood", {kWood, 8}},
                                                                    {"plaster", {kPlaster, 8}},
                                                                    {"skin", {kSkin, 8}},
                                                                    {"hairbrown", {kHairBrown, 8}},
                                                                    {"hairgold", {kHairGold, 8}},
                                                                    {"red", {kClothRed, 8}},
                                                                    {"blue", {kClothBlue, 8}},
                                                                    {"pink", {kClothPink, 8}},
                                                                    {"yellow", {kClothYellow, 8}},
                                                                    {"green", {kClothGreen, 8}},
                                                                    {"purple", {kClothPurple, 8}},
                                                                    {"signred", {kSignRed, 8}},
                                                                    {"signblue", {kSignBlue, 8}},
                                                                    {"gold", {kSignYellow, 8}},
                                                                    {"panel", {kPanel, 8}},
                                                                    {"orange", {kOrange, 8}},
                                                                    {"teal", {kTeal, 8}},
                                                                    {"sky", {kSky, 8}},
                                                                    {"sand", {kSand, 8}},
                                                                    {"violet", {kViolet, kVioletLength}}};
  if (auto it = singles.find(name); it != singles.end()) {
    // A single colour takes no step, so "white 3" is refused; -1 from the parser means that no
    // step was written.
    if (step >= 0) return false;
    out = it->second;
    return true;
  }
  if (auto it = ramps.find(name); it != ramps.end()) {
    // "grass 7" gives 72 + 7 = 79, but "grass 8" would be 80, the first leaf green. The ramp's own
    // length is the limit, and a ramp name without a step is refused too.
    if (step < 0 || step >= it->second.second) return false;
    out = uint8_t(it->second.first + step);
    return true;
  }
  return false;
}

// Collects legend and rows in a local piece and stores it after the last line has been read. A
// name that is already known is replaced.
void ParseArt(const std::string& name, const std::string& text) {
  ArtPiece piece;
  std::istringstream in(text);
  std::string line;
  int lineNo = 0;
  while (std::getline(in, line)) {
    ++lineNo;
    // Text with CRLF line ends leaves a carriage return here; it would count as an extra column
    // and keep blank lines from being empty.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Blank lines add no row, so an empty row of the picture has to be written with at least one
    // character such as '.'. A picture row cannot start with '#' or '='.
    if (line.empty() || line[0] == '#') continue;
    if (line[0] == '=') {
      std::istringstream l(line.substr(1));
      std::string ch, colour;
      int step = -1;
      l >> ch >> colour;
      // A word that is not a number sets step to 0, which is a valid ramp step, so it is put back
      // to -1.
      if (!(l >> step)) step = -1;
      uint8_t index = 0;
      // "= g grass 3" maps g to 75. The dot may not be given a colour, so it stays see-through in
      // every piece.
      if (ch.size() != 1 || ch[0] == '.' || !ColourByName(colour, step, index))
        mk::Fail("assets/screens/" + name + ".txt line " + std::to_string(lineNo) + ": bad legend entry");
      piece.legend[ch[0]] = index;
      continue;
    }
    piece.rows.push_back(line);
  }
  if (piece.rows.empty()) mk::Fail("assets/screens/" + name + ".txt holds no picture rows");
  Pieces()[name] = piece;
}

// The lookup result is used right after the check, so this relies on mk::Fail() not returning.
const ArtPiece& Piece(const std::string& name) {
  auto it = Pieces().find(name);
  if (it == Pieces().end()) mk::Fail("missing text-grid art assets/screens/" + name + ".txt");
  return it->second;
}

}  // namespace

// Has to run before SizeOfArt() or DrawArt(), which look up what it stored. A piece is named after
// its file without the extension, and subfolders are not searched.
void LoadArt(const std::string& assetsDir) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::path(assetsDir) / "screens";
  if (!fs::is_directory(dir)) mk::Fail("no folder " + dir.string());
  for (const auto& e : fs::directory_iterator(dir))
    if (e.path().extension() == ".txt") ParseArt(e.path().stem().string(), mk::ReadTextFile(e.path().string()));
}

// The width is that of the longest row, since rows are not padded.
ArtSize SizeOfArt(const std::string& name) {
  const ArtPiece& p = Piece(name);
  int w = 0;
  for (const auto& r : p.rows) w = std::max(w, int(r.size()));
  return {w, int(p.rows.size())};
}

// Paints one block of scale x scale pixels per character, with (x, y) the top left corner of the
// whole piece.
void DrawArt(mk::Image8& img, const std::string& name, int x, int y, int scale, bool mirror) {
  const ArtPiece& p = Piece(name);
  const int w = SizeOfArt(name).w;
  for (size_t j = 0; j < p.rows.size(); ++j)
    for (size_t i = 0; i < p.rows[j].size(); ++i) {
      auto it = p.legend.find(p.rows[j][i]);
      // A character outside the legend leaves the picture beneath as it is, unlike one mapped to
      // "key", which writes index 0.
      if (it == p.legend.end()) continue;
      // Mirrored about the full width, not the row's own length, so short rows stay aligned: in a
      // piece 10 wide, column 0 goes to 9.
      const int cx = mirror ? w - 1 - int(i) : int(i);
      img.fill(x + cx * scale, y + int(j) * scale, scale, scale, it->second);
    }
}

}  // namespace scr
