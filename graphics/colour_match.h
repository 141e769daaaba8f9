// Nearest-colour search over a 256-entry palette, shared by the data-set builder (the
// colour tables of Dat/Blend.pal) and the game (NearestColour for the mini-map), so both
// always agree on which index stands for a colour.
//
// Distance: squared Euclidean distance in RGB, (dr² + dg² + db²), unweighted.
// Tie-break: the lowest index wins (the scan keeps the first best and replaces it only
// on a strictly smaller distance).
// Every one of the 256 entries is a candidate, index 0 included.
#pragma once

#include <cstdint>

namespace colour {

inline int32_t Distance2(const uint8_t a[3], int r, int g, int b) {
  const int32_t dr = int32_t(a[0]) - r, dg = int32_t(a[1]) - g, db = int32_t(a[2]) - b;
  return dr * dr + dg * dg + db * db;
}

// The index of the entry of `rgb` nearest to (r, g, b); channels outside 0..255 are
// limited to that range first.
inline uint8_t Nearest(const uint8_t rgb[256][3], int r, int g, int b) {
  r = r < 0 ? 0 : (r > 255 ? 255 : r);
  g = g < 0 ? 0 : (g > 255 ? 255 : g);
  b = b < 0 ? 0 : (b > 255 ? 255 : b);
  int best = 0;
  int32_t bestD = Distance2(rgb[0], r, g, b);
  for (int i = 1; i < 256 && bestD != 0; ++i) {
    const int32_t d = Distance2(rgb[i], r, g, b);
    if (d < bestD) {
      bestD = d;
      best = i;
    }
  }
  return uint8_t(best);
}

}  // namespace colour
