// UTF-8 -> Shift-JIS (CP932) conversion.
//
// The sources are UTF-8; every text the game draws is Shift-JIS. SJ turns a UTF-8 string
// literal into Shift-JIS bytes while compiling, so a text costs nothing at run time, and a
// character with no Shift-JIS code stops the build at the line that uses it:
//
//   const char* t = SJ("ゴ～ル！！");     // zero-terminated static bytes: 83 53 81 60 83 8B 81 49 81 49
//   constexpr auto a = SJA("ステ－ジ");   // std::array<uint8_t, 8>, no terminator
//   const char* w = SJW("ゲ－ムオ－バ－"); // as SJ, but a single-byte character is refused too
//
// SJW is for texts drawn with the glyph fonts, which take two bytes per character: an ASCII
// letter or a half-width kana there would shift every later character by one byte.
//
// The table (base/sjis_table.h) holds ASCII, the half-width katakana and all of JIS X 0208
// exactly as CP932 codes them, so "～" (U+FF5E) is 81 60, "－" (U+FF0D) is 81 7C and "ー"
// (U+30FC) is 81 5B. The other spellings CP932 folds onto those codes are accepted as well:
// "〜" (U+301C, wave dash) -> 81 60, "−" (U+2212, minus) -> 81 7C, "—" (U+2014) -> 81 5C,
// "‖" (U+2016) -> 81 61, "¢" "£" "¬" -> 81 91, 81 92, 81 CA. The NEC and IBM extension rows
// (circled digits, Roman numerals, extra kanji) are not in the table and are refused.
//
// FromUtf8 / TryFromUtf8 / ToUtf8 do the same at run time with the same table, for the tools.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/sjis_table.h"

namespace sjis {

// The Shift-JIS code of a Unicode code point (below 0x100: one byte; else lead * 256 + trail),
// or -1 when it has none.
constexpr int Lookup(char32_t cp) {
  int lo = 0, hi = detail::kTableSize;
  while (lo < hi) {
    const int mid = (lo + hi) / 2;
    if (detail::kTable[mid].cp < cp) lo = mid + 1;
    else hi = mid;
  }
  if (lo < detail::kTableSize && detail::kTable[lo].cp == cp) return detail::kTable[lo].code;
  return -1;
}

namespace detail {

enum class Step { kOk, kBadUtf8, kNoCode, kSingleByte };

// Decodes the UTF-8 sequence at s[i] (n bytes in all) into cp and its length len.
// Overlong forms, surrogates, values past U+10FFFF and cut-off sequences are bad.
constexpr bool DecodeUtf8(const unsigned char* s, size_t n, size_t i, char32_t& cp, size_t& len) {
  const unsigned char b = s[i];
  if (b < 0x80) {
    cp = b;
    len = 1;
    return true;
  }
  size_t need;
  char32_t min;
  if ((b & 0xE0) == 0xC0) {
    need = 1, min = 0x80, cp = b & 0x1F;
  } else if ((b & 0xF0) == 0xE0) {
    need = 2, min = 0x800, cp = b & 0x0F;
  } else if ((b & 0xF8) == 0xF0) {
    need = 3, min = 0x10000, cp = b & 0x07;
  } else {
    return false;
  }
  if (n - i <= need) return false;
  for (size_t k = 1; k <= need; ++k) {
    const unsigned char c = s[i + k];
    if ((c & 0xC0) != 0x80) return false;
    cp = (cp << 6) | (c & 0x3F);
  }
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
  len = need + 1;
  return true;
}

// Converts one character at s[i]: its code and UTF-8 length, or why it cannot be converted.
constexpr Step ConvertOne(const unsigned char* s, size_t n, size_t i, bool wideOnly, int& code, size_t& len) {
  char32_t cp = 0;
  if (!DecodeUtf8(s, n, i, cp, len)) return Step::kBadUtf8;
  code = Lookup(cp);
  if (code < 0) return Step::kNoCode;
  if (wideOnly && code < 0x100) return Step::kSingleByte;
  return Step::kOk;
}

// Never defined and not constexpr: reaching one of these while compiling a text is the
// compile error, and its name says what is wrong with the text.
void character_has_no_shift_jis_code();
void text_is_not_valid_utf8();
void single_byte_character_in_wide_text();

consteval void Refuse(Step st) {
  if (st == Step::kNoCode) character_has_no_shift_jis_code();
  if (st == Step::kBadUtf8) text_is_not_valid_utf8();
  if (st == Step::kSingleByte) single_byte_character_in_wide_text();
}

}  // namespace detail

// A string literal held as a template argument (UTF-8; the terminator is not converted).
template <size_t N>
struct Literal {
  unsigned char text[N] = {};
  consteval Literal(const char (&s)[N]) {
    for (size_t i = 0; i < N; ++i) text[i] = static_cast<unsigned char>(s[i]);
  }
  consteval Literal(const char8_t (&s)[N]) {
    for (size_t i = 0; i < N; ++i) text[i] = static_cast<unsigned char>(s[i]);
  }
  static constexpr size_t kLength = N - 1;
};

// Number of Shift-JIS bytes of the literal; refuses (compile error) what cannot be converted.
template <size_t N>
consteval size_t ConvertedSize(const Literal<N>& s, bool wideOnly) {
  size_t out = 0;
  for (size_t i = 0; i < Literal<N>::kLength;) {
    int code = 0;
    size_t len = 0;
    const detail::Step st = detail::ConvertOne(s.text, Literal<N>::kLength, i, wideOnly, code, len);
    if (st != detail::Step::kOk) detail::Refuse(st);
    out += code < 0x100 ? 1 : 2;
    i += len;
  }
  return out;
}

// M Shift-JIS bytes and a terminator.
template <size_t M>
struct Bytes {
  char data[M + 1] = {};
  static constexpr size_t size = M;
};

template <Literal S, bool WideOnly = false>
consteval auto ConvertArray() {
  constexpr size_t kM = ConvertedSize(S, WideOnly);
  std::array<uint8_t, kM> out{};
  size_t o = 0;
  for (size_t i = 0; i < decltype(S)::kLength;) {
    int code = 0;
    size_t len = 0;
    detail::ConvertOne(S.text, decltype(S)::kLength, i, WideOnly, code, len);
    if (code >= 0x100) out[o++] = static_cast<uint8_t>(code >> 8);
    out[o++] = static_cast<uint8_t>(code & 0xFF);
    i += len;
  }
  return out;
}

template <Literal S, bool WideOnly = false>
consteval auto Convert() {
  constexpr auto kArr = ConvertArray<S, WideOnly>();
  Bytes<kArr.size()> out;
  for (size_t i = 0; i < kArr.size(); ++i) out.data[i] = static_cast<char>(kArr[i]);
  return out;
}

template <Literal S>
inline constexpr auto kSjis = Convert<S>();
template <Literal S>
inline constexpr auto kSjisWide = Convert<S, true>();
template <Literal S>
inline constexpr auto kSjisArray = ConvertArray<S>();

// Run time ----------------------------------------------------------------------------------

// Converts UTF-8 to Shift-JIS. True when every character was converted. Otherwise false,
// `out` holds the conversion of the text before the first bad character and *errorAt (when
// given) is that character's byte offset in `in`.
inline bool TryFromUtf8(std::string_view in, std::string& out, size_t* errorAt = nullptr) {
  out.clear();
  const auto* s = reinterpret_cast<const unsigned char*>(in.data());
  for (size_t i = 0; i < in.size();) {
    int code = 0;
    size_t len = 0;
    if (detail::ConvertOne(s, in.size(), i, false, code, len) != detail::Step::kOk) {
      if (errorAt) *errorAt = i;
      return false;
    }
    if (code >= 0x100) out.push_back(static_cast<char>(code >> 8));
    out.push_back(static_cast<char>(code & 0xFF));
    i += len;
  }
  return true;
}

// Converts UTF-8 to Shift-JIS; a character without a code (or a broken UTF-8 byte) becomes
// "？" (81 48), two bytes, so the double-byte texts of the glyph fonts stay aligned.
inline std::string FromUtf8(std::string_view in) {
  std::string out;
  const auto* s = reinterpret_cast<const unsigned char*>(in.data());
  for (size_t i = 0; i < in.size();) {
    int code = 0;
    size_t len = 0;
    if (detail::ConvertOne(s, in.size(), i, false, code, len) != detail::Step::kOk) {
      code = 0x8148;
      char32_t cp = 0;
      if (!detail::DecodeUtf8(s, in.size(), i, cp, len)) len = 1;
    }
    if (code >= 0x100) out.push_back(static_cast<char>(code >> 8));
    out.push_back(static_cast<char>(code & 0xFF));
    i += len;
  }
  return out;
}

// The character a Shift-JIS code stands for (as Lookup's codes), or U+FFFD when none.
constexpr char32_t Decode(uint16_t code) {
  int lo = 0, hi = detail::kDecodeSize;
  while (lo < hi) {
    const int mid = (lo + hi) / 2;
    if (detail::kDecode[mid].code < code) lo = mid + 1;
    else hi = mid;
  }
  if (lo < detail::kDecodeSize && detail::kDecode[lo].code == code) return detail::kDecode[lo].cp;
  return 0xFFFD;
}

// The UTF-8 form of one character of the table (every one lies below U+10000).
inline std::string EncodeUtf8(char32_t cp) {
  std::string out;
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
  return out;
}

// Shift-JIS back to UTF-8, for messages and tools. A byte pair with no character in the
// table (or a lone lead byte at the end) becomes U+FFFD.
inline std::string ToUtf8(std::string_view in) {
  std::string out;
  auto put = [&out](char32_t cp) { out += EncodeUtf8(cp); };
  const auto* s = reinterpret_cast<const unsigned char*>(in.data());
  for (size_t i = 0; i < in.size();) {
    const unsigned char b = s[i];
    const bool lead = (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
    if (!lead) {
      put(b == 0 ? 0 : Decode(b));
      ++i;
      continue;
    }
    if (i + 1 >= in.size()) {
      put(0xFFFD);
      break;
    }
    put(Decode(uint16_t((b << 8) | s[i + 1])));
    i += 2;
  }
  return out;
}

}  // namespace sjis

#define SJ(s) (::sjis::kSjis<s>.data)
#define SJW(s) (::sjis::kSjisWide<s>.data)
#define SJA(s) (::sjis::kSjisArray<s>)
