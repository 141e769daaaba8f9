// The game palette of Tarvelo2: one designed set of 256 colours shared by every picture of
// the data set (palette 0 of Bmp/Pal.rzp), and its evening variant (palette 1), which keeps
// every index's role and only shifts the colours towards a warm dusk.
//
// Layout. Index 0 is black and the colour key; index 255 is white; index 254 is the
// background of the maker's logo (a warm paper cream, 248,244,232). Everything else is
// grouped in ramps of 8 entries, entry 0 the darkest and entry 7 the lightest, so a picture
// shades a material by stepping inside its ramp: pal::kGrass + 0 .. pal::kGrass + 7.
// Shadows lean cool and highlights lean warm inside each ramp, which keeps neighbouring
// materials readable against each other.
//
// Indices 8..15 hold the exact mini-map colours, so a nearest-colour search for them finds
// an exact match.
//
// The index assignment below is final: other groups draw with these names.
#pragma once

#include <cstdint>

#include "common/mkassets.h"

namespace mk {

Palette GamePalette();     // palette 0 of Bmp/Pal.rzp, the palette of the whole game
Palette EveningPalette();  // palette 1: the same indices at dusk (the ending's town)

namespace pal {

constexpr int kRampLength = 8;  // every ramp below: first + 0 (darkest) .. first + 7 (lightest)

// Singles.
constexpr uint8_t kKey = 0;  // colour key of keyed sheets, and black
constexpr uint8_t kBlack = 0;
constexpr uint8_t kOutline = 1;      // the dark outline of every figure and object (cool ink)
constexpr uint8_t kOutlineWarm = 2;  // outline for skin, wood and warm materials
constexpr uint8_t kShadow = 3;       // cast shadow on ground (dark blue-grey)
constexpr uint8_t kShadowLight = 4;  // softer shadow
constexpr uint8_t kNavy = 5;         // deep navy (text backdrops)
constexpr uint8_t kNightBlue = 6;    // dark blue for night skies / frames
constexpr uint8_t kDeepRed = 7;      // dark red (text shadow, danger)

// Mini-map colours (exact).
constexpr uint8_t kMiniOpen = 8;     // 0,255,0
constexpr uint8_t kMiniSolid1 = 9;   // 150,150,250
constexpr uint8_t kMiniSolid2 = 10;  // 100,250,100
constexpr uint8_t kMiniWater = 11;   // 0,0,255
constexpr uint8_t kMiniChild = 12;   // 255,150,150
constexpr uint8_t kMiniFather = 13;  // 50,255,255
constexpr uint8_t kMiniOther = 14;   // 255,0,0
constexpr uint8_t kMiniGoal = 15;    // 255,255,0

// Neutral greys: 16 entries, kGrey + 0 near black .. kGrey + 15 near white.
constexpr uint8_t kGrey = 16;
constexpr int kGreyLength = 16;

// Ramps of 8.
constexpr uint8_t kAsphalt = 32;     // road surface, cool blue-grey
constexpr uint8_t kPave = 40;        // pavement slabs, kerbs, stone: warm grey-beige
constexpr uint8_t kBrick = 48;       // brick walls, red-brown
constexpr uint8_t kRoofRed = 56;     // roof tiles, terracotta red
constexpr uint8_t kRoofBlue = 64;    // slate roofs, blue-grey
constexpr uint8_t kGrass = 72;       // lawn and verges
constexpr uint8_t kLeaf = 80;        // tree crowns and hedges, deep green
constexpr uint8_t kWater = 88;       // river
constexpr uint8_t kWood = 96;        // fences, bridges, doors, sign posts
constexpr uint8_t kPlaster = 104;    // house walls, cream plaster
constexpr uint8_t kSkin = 112;       // skin tones
constexpr uint8_t kHairBrown = 120;  // dark brown hair
constexpr uint8_t kHairGold = 128;   // auburn / golden hair
constexpr uint8_t kClothRed = 136;
constexpr uint8_t kClothBlue = 144;
constexpr uint8_t kClothPink = 152;
constexpr uint8_t kClothYellow = 160;
constexpr uint8_t kClothGreen = 168;
constexpr uint8_t kClothPurple = 176;
constexpr uint8_t kSignRed = 184;     // sign faces: stop / prohibition red
constexpr uint8_t kSignBlue = 192;    // sign faces: direction blue
constexpr uint8_t kSignYellow = 200;  // sign faces: warning yellow, gold, coins
constexpr uint8_t kPanel = 208;       // window and status panel blues
constexpr uint8_t kOrange = 216;      // trucks, flowers, lamps
constexpr uint8_t kTeal = 224;        // window glass, cyan accents
constexpr uint8_t kSky = 232;         // sky gradient, 0 = deep evening blue .. 7 = pale day sky
constexpr uint8_t kSand = 240;        // earth, sand, dirt paths

// Short ramp of 4 and singles at the top.
constexpr uint8_t kViolet = 248;  // 4 entries: flowers, magic, purple accents
constexpr int kVioletLength = 4;
constexpr uint8_t kLampGlow = 252;  // pale warm yellow light
constexpr uint8_t kCream = 253;     // near-white warm highlight
constexpr uint8_t kLogoBack = 254;  // the logo's background, 248,244,232
constexpr uint8_t kWhite = 255;

}  // namespace pal
}  // namespace mk
