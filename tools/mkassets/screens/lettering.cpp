/*
 * Draws a title in stages on a layer of its own. The text becomes a plain mask, copies of the mask
 * shifted down and right form the depth, a dithered gradient face covers them, and the outline
 * grows around the result before everything is blitted onto the picture.
 */
#include "screens/lettering.h"

namespace scr {

int TitleWidth(const std::string& text, float size, float weight, const LetterStyle& st) {
  return int(LetteringWidth(text, size, st.spacing) + weight) + st.depth + 2 * st.outline + 2;
}

int PaintTitle(Image8& img, const std::string& text, int x, int y, float size, float weight, const LetterStyle& st) {
  const int pad = st.outline + 2;
  // The padding leaves Outline room to grow. The returned w includes it on both sides, so with
  // outline 2 it is TitleWidth plus 8.
  const int w = TitleWidth(text, size, weight, st) + 2 * pad, h = int(size + weight) + st.depth + 2 * pad + 2;
  Image8 shape(w, h, 0);
  const float ox = float(pad) + weight / 2, oy = float(pad) + weight / 2;
  Lettering(shape, text, ox, oy, size, weight, 1, st.spacing);
  Image8 layer(w, h, 0);
  // Extrusion first, then the face on top.
  for (int d = st.depth; d >= 1; --d)
    for (int j = 0; j < h; ++j)
      for (int i = 0; i < w; ++i)
        if (shape.at(i, j) && layer.inside(i + d, j + d))
          layer.at(i + d, j + d) = d == st.depth ? uint8_t(st.extrude - 1) : st.extrude;
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i) {
      if (!shape.at(i, j)) continue;
      const float t = (float(j) - oy + weight / 2) / (size + weight);
      uint8_t c = Dith(st.fill, st.fillTop + (st.fillBottom - st.fillTop) * t, x + i, y + j);
      // A bright rim where the shape begins from above.
      if (j >= 2 && !shape.at(i, j - 2)) c = st.rim;
      layer.at(i, j) = c;
    }
  // The first pass grows straight sideways, the later ones also diagonally.
  for (int k = 0; k < st.outline; ++k) Outline(layer, mk::pal::kOutline, k > 0);
  img.blit(layer, x - pad, y - pad, true);
  return w;
}

}  // namespace scr
