// Readers of the glyph source lists in assets/glyphs/: the character lists of the two glyph
// tables (small.txt, large.txt) and the list of the game's texts with their sizes (texts.txt).
// Header-only, so the asset test reads the lists exactly as mkassets does.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/sjis.h"

namespace glyphs {

constexpr int kTableEntries = 264;  // codes per glyph table; cell 264 is the "missing" mark

enum Size { kSmall = 0, kLarge = 2 };  // the glyph sizes of the fonts (Font0, Font2)

namespace detail {

// Decodes one UTF-8 character at s[i]; false on a broken sequence.
inline bool Next(std::string_view s, size_t& i, char32_t& cp) {
  size_t len = 0;
  if (!sjis::detail::DecodeUtf8(reinterpret_cast<const unsigned char*>(s.data()), s.size(), i, cp, len)) return false;
  i += len;
  return true;
}

// The double-byte Shift-JIS code of cp, or -1 when it has none (single-byte or unmapped).
inline int WideCode(char32_t cp) {
  const int code = sjis::Lookup(cp);
  return code >= 0x100 ? code : -1;
}

inline std::string Utf8(char32_t cp) { return sjis::EncodeUtf8(cp); }

}  // namespace detail

// A glyph table's character list: '#' comments, ASCII white space ignored, "@N" checks the
// position of the next character; every other character is one entry. Exactly 264 entries,
// each a double-byte Shift-JIS character, none twice. False with a message naming the line.
inline bool ParseCharList(std::string_view text, std::vector<char32_t>& out, std::string& error) {
  out.clear();
  int line = 1;
  auto fail = [&](const std::string& m) {
    error = "line " + std::to_string(line) + ": " + m;
    return false;
  };
  for (size_t i = 0; i < text.size();) {
    const char c = text[i];
    if (c == '\n') {
      ++line;
      ++i;
    } else if (c == ' ' || c == '\t' || c == '\r') {
      ++i;
    } else if (c == '#') {
      while (i < text.size() && text[i] != '\n') ++i;
    } else if (c == '@') {
      size_t j = i + 1;
      long n = 0;
      while (j < text.size() && text[j] >= '0' && text[j] <= '9' && n < 100000) n = n * 10 + (text[j++] - '0');
      if (j == i + 1) return fail("'@' must be followed by a glyph number");
      if (size_t(n) != out.size())
        return fail("@" + std::to_string(n) + " but the next character is glyph " + std::to_string(out.size()));
      i = j;
    } else {
      char32_t cp = 0;
      if (!detail::Next(text, i, cp)) return fail("broken UTF-8");
      if (detail::WideCode(cp) < 0)
        return fail(std::string("\"") + detail::Utf8(cp) + "\" is not a double-byte Shift-JIS character");
      for (size_t k = 0; k < out.size(); ++k)
        if (out[k] == cp)
          return fail(std::string("\"") + detail::Utf8(cp) + "\" is listed twice (glyphs " + std::to_string(k) +
                      " and " + std::to_string(out.size()) + ")");
      out.push_back(cp);
    }
  }
  if (out.size() != size_t(kTableEntries)) {
    error = "the list holds " + std::to_string(out.size()) + " characters, not " + std::to_string(kTableEntries);
    return false;
  }
  return true;
}

struct Text {
  Size size;
  std::string utf8;
  std::u32string chars;
  int line;
};

// texts.txt: one text a line, "small" or "large", white space, the text (up to the next
// ASCII space, tab or end of line), an optional '#' comment. Blank and comment lines skipped.
inline bool ParseTexts(std::string_view text, std::vector<Text>& out, std::string& error) {
  out.clear();
  int line = 0;
  size_t pos = 0;
  while (pos < text.size()) {
    ++line;
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view l = text.substr(pos, end - pos);
    pos = end + 1;
    const size_t hash = l.find('#');
    if (hash != std::string_view::npos) l = l.substr(0, hash);
    size_t i = 0;
    auto skip = [&] {
      while (i < l.size() && (l[i] == ' ' || l[i] == '\t' || l[i] == '\r')) ++i;
    };
    skip();
    if (i == l.size()) continue;
    size_t w = i;
    while (w < l.size() && l[w] != ' ' && l[w] != '\t') ++w;
    const std::string_view word = l.substr(i, w - i);
    Text t{kSmall, {}, {}, line};
    if (word == "small") {
      t.size = kSmall;
    } else if (word == "large") {
      t.size = kLarge;
    } else {
      error = "line " + std::to_string(line) + ": size must be small or large";
      return false;
    }
    i = w;
    skip();
    size_t e = i;
    while (e < l.size() && l[e] != ' ' && l[e] != '\t' && l[e] != '\r') ++e;
    t.utf8 = std::string(l.substr(i, e - i));
    if (t.utf8.empty()) {
      error = "line " + std::to_string(line) + ": no text";
      return false;
    }
    for (size_t k = 0; k < t.utf8.size();) {
      char32_t cp = 0;
      if (!detail::Next(t.utf8, k, cp)) {
        error = "line " + std::to_string(line) + ": broken UTF-8";
        return false;
      }
      if (detail::WideCode(cp) < 0) {
        error =
            "line " + std::to_string(line) + ": \"" + detail::Utf8(cp) + "\" is not a double-byte Shift-JIS character";
        return false;
      }
      t.chars.push_back(cp);
    }
    i = e;
    skip();
    if (i != l.size()) {
      error = "line " + std::to_string(line) + ": text followed by something other than a comment";
      return false;
    }
    out.push_back(std::move(t));
  }
  return true;
}

// The 528-byte glyph table file: per entry the lead byte, then the trail byte.
inline std::vector<uint8_t> TableBytes(const std::vector<char32_t>& chars) {
  std::vector<uint8_t> b;
  for (char32_t cp : chars) {
    const int code = detail::WideCode(cp);
    b.push_back(uint8_t(code >> 8));
    b.push_back(uint8_t(code & 0xFF));
  }
  return b;
}

}  // namespace glyphs
