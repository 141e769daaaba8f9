// The Shift-JIS table against the system's own CP932 conversion (glibc iconv), the compile-time
// converter and the run-time converters that share the table.
#include "base/sjis.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <cstring>
#include <optional>
#include <set>
#include <string>

namespace {

// Runs iconv over `in`; nullopt when the conversion refuses the input.
std::optional<std::string> Iconv(const char* to, const char* from, const std::string& in) {
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  std::string out(in.size() * 4 + 16, '\0');
  char* ip = const_cast<char*>(in.data());
  size_t il = in.size();
  char* op = out.data();
  size_t ol = out.size();
  const size_t r = iconv(cd, &ip, &il, &op, &ol);
  iconv_close(cd);
  if (r == size_t(-1) || il != 0) return std::nullopt;
  out.resize(out.size() - ol);
  return out;
}

std::string Utf8(char32_t cp) {
  std::string s;
  if (cp < 0x80) {
    s += char(cp);
  } else if (cp < 0x800) {
    s += char(0xC0 | (cp >> 6));
    s += char(0x80 | (cp & 0x3F));
  } else {
    s += char(0xE0 | (cp >> 12));
    s += char(0x80 | ((cp >> 6) & 0x3F));
    s += char(0x80 | (cp & 0x3F));
  }
  return s;
}

std::string CodeBytes(int code) {
  std::string s;
  if (code >= 0x100) s += char(code >> 8);
  s += char(code & 0xFF);
  return s;
}

std::string Hex(const std::string& s) {
  std::string out;
  char buf[4];
  for (unsigned char c : s) {
    std::snprintf(buf, sizeof buf, "%02X ", c);
    out += buf;
  }
  return out;
}

bool IsAlias(char32_t cp) {
  for (char32_t a : sjis::detail::kAliases)
    if (a == cp) return true;
  return false;
}

// Every entry: iconv encodes the code point to the entry's code, and (unless the entry is
// another spelling of a shared code) decodes the code back to the code point.
TEST(SjisTable, EveryEntryMatchesCp932) {
  ASSERT_TRUE(Iconv("CP932", "UTF-8", "a")) << "the system has no CP932 conversion";
  int checked = 0;
  for (int i = 0; i < sjis::detail::kTableSize; ++i) {
    const auto& e = sjis::detail::kTable[i];
    if (i > 0) {
      ASSERT_LT(sjis::detail::kTable[i - 1].cp, e.cp) << "table not sorted at " << i;
    }
    const auto enc = Iconv("CP932", "UTF-8", Utf8(e.cp));
    ASSERT_TRUE(enc) << "iconv cannot encode U+" << std::hex << uint32_t(e.cp);
    EXPECT_EQ(*enc, CodeBytes(e.code)) << "U+" << std::hex << uint32_t(e.cp);
    if (!IsAlias(e.cp)) {
      const auto dec = Iconv("UTF-8", "CP932", CodeBytes(e.code));
      ASSERT_TRUE(dec) << "iconv cannot decode " << Hex(CodeBytes(e.code));
      EXPECT_EQ(*dec, Utf8(e.cp)) << Hex(CodeBytes(e.code));
    }
    ++checked;
  }
  EXPECT_EQ(checked, 7076);
}

// Completeness: every code iconv decodes in ASCII, the half-width katakana and the JIS X 0208
// rows is in the table, and no code appears for two characters that both decode from it.
TEST(SjisTable, HoldsAllOfJisX0208) {
  int doubles = 0;
  std::set<int> codes;
  auto check = [&](int code) {
    const auto dec = Iconv("UTF-32LE", "CP932", CodeBytes(code));
    if (!dec) return;
    ASSERT_EQ(dec->size(), 4u);
    char32_t cp;
    std::memcpy(&cp, dec->data(), 4);
    EXPECT_EQ(sjis::Lookup(cp), code) << Hex(CodeBytes(code));
    EXPECT_TRUE(codes.insert(code).second);
    if (code >= 0x100) ++doubles;
  };
  for (int b = 0x01; b < 0x80; ++b) check(b);
  for (int b = 0xA1; b < 0xE0; ++b) check(b);
  for (int lead = 0x81; lead <= 0xEA; ++lead) {
    if (lead == 0x85) lead = 0x88;  // rows 9-15 are empty in JIS X 0208 (87 is NEC's own)
    if (lead == 0xA0) lead = 0xE0;  // A0-DF are single bytes
    for (int trail = 0x40; trail <= 0xFC; ++trail)
      if (trail != 0x7F) check(lead * 256 + trail);
  }
  EXPECT_EQ(doubles, 6879);  // the characters of JIS X 0208
  // The extension rows stay out, so a text using them fails to build instead of drawing a
  // character no glyph table holds.
  EXPECT_EQ(sjis::Lookup(U'①'), -1);   // NEC row 13
  EXPECT_EQ(sjis::Lookup(U'髙'), -1);  // IBM extension
  EXPECT_EQ(sjis::Lookup(U'¥'), -1);   // folds onto 5C; refused
  EXPECT_EQ(sjis::Lookup(0x1F600), -1);
}

// The compile-time converter: the bytes are fixed when compiling (static_assert), and agree
// with iconv and with the run-time converter for texts of every kind of character.
static_assert(SJA("～")[0] == 0x81 && SJA("～")[1] == 0x60);
static_assert(SJA("－")[0] == 0x81 && SJA("－")[1] == 0x7C);
static_assert(SJA("ー")[0] == 0x81 && SJA("ー")[1] == 0x5B);
static_assert(SJA("〜")[1] == 0x60 && SJA("−")[1] == 0x7C);
static_assert(SJA("ゴ～ル！！").size() == 10);
static_assert(SJA("").size() == 0);
static_assert(sizeof(sjis::kSjis<"A">.data) == 2);

struct Case {
  const char* utf8;
  const char* sjis;  // SJ's result
  size_t bytes;
  const char* expected;  // the bytes written out
};

TEST(SjisConvert, CompileTimeMatchesCp932) {
  const Case cases[] = {
      {"ゴ～ル！！", SJ("ゴ～ル！！"), sizeof(sjis::kSjis<"ゴ～ル！！">.data) - 1,
       "\x83\x53\x81\x60\x83\x8B\x81\x49\x81\x49"},
      {"ステ－ジ", SJ("ステ－ジ"), 8, "\x83\x58\x83\x65\x81\x7C\x83\x57"},
      {"リタ－ンキ－をおしてください", SJ("リタ－ンキ－をおしてください"), 28, nullptr},
      {"ゲームオーバー", SJ("ゲームオーバー"), 14, nullptr},
      {"ＡＢＣＸＹＺ０１９", SJ("ＡＢＣＸＹＺ０１９"), 18, nullptr},
      {"「、。・？」ぁゎヵヶヴ", SJ("「、。・？」ぁゎヵヶヴ"), 22, nullptr},
      {"熙亜腕弌", SJ("熙亜腕弌"), 8, nullptr},  // first and last kanji of both levels
      {"Stage 1: ｽﾃｰｼﾞ", SJ("Stage 1: ｽﾃｰｼﾞ"), 14, nullptr},
      {"", SJ(""), 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.utf8);
    const std::string got(c.sjis);
    EXPECT_EQ(got.size(), c.bytes);
    const auto ref = Iconv("CP932", "UTF-8", c.utf8);
    ASSERT_TRUE(ref);
    EXPECT_EQ(Hex(got), Hex(*ref));
    if (c.expected) {
      EXPECT_EQ(Hex(got), Hex(c.expected));
    }
    EXPECT_EQ(Hex(sjis::FromUtf8(c.utf8)), Hex(got));
    EXPECT_EQ(sjis::ToUtf8(got), c.utf8);
  }
  // SJA and SJW give the same bytes as SJ.
  constexpr auto a = SJA("ゴ～ル");
  EXPECT_EQ(std::string(a.begin(), a.end()), std::string(SJ("ゴ～ル")));
  EXPECT_STREQ(SJW("ゴ～ル"), SJ("ゴ～ル"));
  EXPECT_STREQ(SJ(u8"ゴ～ル"), SJ("ゴ～ル"));
  // The same text is one object wherever it is written.
  EXPECT_EQ(static_cast<const void*>(SJ("ゴ～ル")), static_cast<const void*>(SJ("ゴ～ル")));
}

struct BadCase {
  const char* name;
  std::string utf8;
  size_t errorAt;
  std::string before;  // Shift-JIS of the part before the bad character
};

TEST(SjisConvert, RunTimeRefusals) {
  const BadCase cases[] = {
      {"no code (circled digit)", "スコア①", 9, "\x83\x58\x83\x52\x83\x41"},
      {"no code (emoji)", "A\xF0\x9F\x98\x80", 1, "A"},
      {"cut-off sequence", "ア\xE3\x82", 3, "\x83\x41"},
      {"stray continuation byte", "\x80ア", 0, ""},
      {"overlong slash", "a\xC0\xAF", 1, "a"},
      {"surrogate", "\xED\xA0\x80", 0, ""},
      {"past U+10FFFF", "\xF4\x90\x80\x80", 0, ""},
      {"invalid lead byte", "\xFF", 0, ""},
  };
  for (const BadCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::string out = "junk";
    size_t at = 999;
    EXPECT_FALSE(sjis::TryFromUtf8(c.utf8, out, &at));
    EXPECT_EQ(at, c.errorAt);
    EXPECT_EQ(Hex(out), Hex(c.before));
    // FromUtf8 puts a two-byte "？" in place of the bad character and goes on.
    const std::string sub = sjis::FromUtf8(c.utf8);
    EXPECT_EQ(Hex(sub.substr(0, c.before.size())), Hex(c.before));
    EXPECT_EQ(Hex(sub.substr(c.before.size(), 2)), Hex("\x81\x48"));
  }
  std::string out;
  EXPECT_TRUE(sjis::TryFromUtf8("ゴ～ル", out));
  EXPECT_EQ(out, SJ("ゴ～ル"));
}

TEST(SjisConvert, ToUtf8RoundTripsAndMarksBadBytes) {
  // Every code of the table decodes to the character iconv gives.
  std::string all, expected;
  for (int i = 0; i < sjis::detail::kTableSize; ++i) {
    const auto& e = sjis::detail::kTable[i];
    if (IsAlias(e.cp)) continue;
    all += CodeBytes(e.code);
    expected += Utf8(e.cp);
  }
  EXPECT_EQ(sjis::ToUtf8(all), expected);
  EXPECT_EQ(*Iconv("UTF-8", "CP932", all), expected);
  EXPECT_EQ(sjis::FromUtf8(expected), all);
  // An unassigned pair, a NEC extension code and a lone lead byte at the end.
  EXPECT_EQ(sjis::ToUtf8("\x85\x40"), "\xEF\xBF\xBD");
  EXPECT_EQ(sjis::ToUtf8("\x87\x40"), "\xEF\xBF\xBD");
  EXPECT_EQ(sjis::ToUtf8("A\x83"), "A\xEF\xBF\xBD");
}

}  // namespace
