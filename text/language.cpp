/*
 * Keeps the current language and turns a Japanese source text into what is drawn. Lookup finds the
 * line for the text, Place chooses the face and shifts x, and DrawText resolves centring before
 * calling DrawGlyphString. The Japanese text is both the key and the fallback when a line or its
 * text is missing.
 */
#include "text/language.h"

#include <cctype>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "text/captions.h"
#include "text/glyph_draw.h"
#include "text/glyphs.h"

namespace {

int32_t g_current = kLanguageJapanese;

// The lines of each language by their Japanese text, built on first use.
const Translation* Lookup(int32_t language, const char* source) {
  // Keys are views of the source strings and values point into the language tables, so both must
  // outlive the maps. Matching is by content, not by address.
  static std::vector<std::unordered_map<std::string_view, const Translation*>> maps;
  if (maps.empty()) {
    maps.resize(size_t(LanguageCount()));
    for (int32_t l = 0; l < LanguageCount(); ++l) {
      const LanguageDef& def = LanguageAt(l);
      // emplace keeps the first line when a source text occurs twice in a table; later ones are
      // ignored.
      for (int32_t i = 0; i < def.count; ++i) maps[size_t(l)].emplace(def.lines[i].source, &def.lines[i]);
    }
  }
  if (language < 0 || language >= LanguageCount() || !source) return nullptr;
  const auto& map = maps[size_t(language)];
  const auto it = map.find(source);
  return it == map.end() ? nullptr : it->second;
}

}  // namespace

int32_t FindLanguage(const std::string& code) {
  for (int32_t i = 0; i < LanguageCount(); ++i)
    if (code == LanguageAt(i).code) return i;
  return -1;
}

int32_t LanguageForLocale(const std::string& locale) {
  std::string code;
  for (char c : locale) {
    // Takes the whole leading run of letters: "en-GB" gives "en", while "C" gives "c", which is
    // not registered and ends as English.
    if (!std::isalpha(static_cast<unsigned char>(c))) break;
    code += char(std::tolower(static_cast<unsigned char>(c)));
  }
  const int32_t found = FindLanguage(code);
  return found >= 0 ? found : kLanguageEnglish;
}

int32_t CurrentLanguage() { return g_current; }

void SetCurrentLanguage(int32_t index) {
  if (index < 0 || index >= LanguageCount()) return;
  g_current = index;
  // The index is stored first, so that captions set up again here already see the new language.
  RetextCaptions();
}

const Translation* FindTranslation(int32_t language, const char* source) {
  return language == kLanguageJapanese ? nullptr : Lookup(language, source);
}

int32_t TextWidth(const char* text, int32_t size) { return TextLength(text, size) * GlyphCells(size).width; }

namespace {

LocalText Place(int32_t language, const Translation* t, const char* source, int32_t size, int32_t x, TextAlign align) {
  // A line may exist with a null text, as the name-entry dashes do in English; it keeps the
  // Japanese text, size and x.
  if (!t || !t->text) return {source, size, x};
  const int32_t local = LanguageAt(language).latin ? (size == kGlyphLarge ? kGlyphLatinLarge : kGlyphLatinSmall) : size;
  // kCentred must pass through unshifted, or CentreX would no longer recognise it and would take
  // it for a real coordinate.
  if (x == kCentred) return {t->text, local, x};
  const int32_t japanese = TextWidth(source, size), width = TextWidth(t->text, local);
  switch (align) {
    // "オプション" is 5 x 19 = 95 pixels and "Options" 7 x 10 = 70, so x moves right by 12. A wider
    // translation moves it left.
    case TextAlign::Centre: x += (japanese - width) / 2; break;
    case TextAlign::Right: x += japanese - width; break;
    case TextAlign::Left: break;
  }
  return {t->text, local, x};
}

}  // namespace

LocalText LocalizeIn(int32_t language, const char* source, int32_t size, int32_t x) {
  const Translation* t = FindTranslation(language, source);
  return Place(language, t, source, size, x, t ? t->align : TextAlign::Left);
}

LocalText LocalizeIn(int32_t language, const char* source, int32_t size, int32_t x, TextAlign align) {
  return Place(language, FindTranslation(language, source), source, size, x, align);
}

LocalText Localize(const char* source, int32_t size, int32_t x) { return LocalizeIn(g_current, source, size, x); }

// Sees no text, so for a Latin language it gives the Latin size even where Place would fall back
// to Japanese.
int32_t LocalSize(int32_t size) {
  if (!LanguageAt(g_current).latin) return size;
  return size == kGlyphLarge ? kGlyphLatinLarge : kGlyphLatinSmall;
}

void DrawText(const char* source, int32_t size, int32_t x, int32_t y) {
  const LocalText t = Localize(source, size, x);
  // The width is measured on the localized text in its own size, since the Japanese width would
  // centre it wrongly.
  DrawGlyphString(t.text, t.size, CentreX(t.x, TextWidth(t.text, t.size)), y);
}

void DrawText(const char* source, int32_t size, int32_t x, int32_t y, TextAlign align) {
  const LocalText t = LocalizeIn(g_current, source, size, x, align);
  DrawGlyphString(t.text, t.size, CentreX(t.x, TextWidth(t.text, t.size)), y);
}
