// Stage links: every shipped stage with its solution goes through a link and back whole and
// short; a damaged, cut or hostile link is refused with its own reason.
#include "game/stage_link.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "game/stage.h"
#include "game/stage_edit.h"

namespace {

using tmq::LinkError;

// A file that cannot be read fails the test without stopping it, and the result is then whatever
// the read left in `bytes`.
std::vector<uint8_t> Stage(const char* name) {
  std::vector<uint8_t> bytes;
  EXPECT_TRUE(ReadStageFile((std::string(OLV2_GAME_DIR) + "/Maps/" + name).c_str(), &bytes)) << name;
  return bytes;
}

const char kSolution[] =
    "wait scene 2\n+60 press Enter\n+120 press Enter\nwait scene 4\n+20 press Enter\n"
    "wait step 3\n+0 press C\n+1 down Left\n+49 up Left\n";

TEST(StageLink, ShippedStagesGoThroughWholeAndShort) {
  for (const char* level : {"Easy", "Normal", "Hard"})
    for (const auto& e : std::filesystem::directory_iterator(std::string(OLV2_GAME_DIR) + "/Maps/" + level)) {
      SCOPED_TRACE(e.path().string());
      std::vector<uint8_t> bytes;
      ASSERT_TRUE(ReadStageFile(e.path().c_str(), &bytes));
      const std::string link = tmq::EncodeStageLink({bytes, kSolution});
      // A base32 character carries 5 bits, so two thirds of the size in characters is about 42
      // percent of it in bytes. The solution has to fit within that as well.
      EXPECT_LT(link.size(), bytes.size() * 2 / 3) << "under two thirds of the file's size in characters";
      // The alphabet has no '=' in it, so padding would fail here too.
      EXPECT_EQ(link.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ234567"), std::string::npos);
      tmq::StageLink back;
      ASSERT_EQ(tmq::DecodeStageLink(link, &back), LinkError::None);
      EXPECT_EQ(back.stage, bytes);
      EXPECT_EQ(back.solution, kSolution);
    }
}

TEST(StageLink, AStageWithoutSolution) {
  const std::vector<uint8_t> bytes = Stage("Easy/Stage01.tmq");
  tmq::StageLink back;
  // With an empty solution the link must still decode without an error, and not as a solution that
  // is missing.
  ASSERT_EQ(tmq::DecodeStageLink(tmq::EncodeStageLink({bytes, ""}), &back), LinkError::None);
  EXPECT_EQ(back.stage, bytes);
  EXPECT_TRUE(back.solution.empty());
}

// A link's bytes and back (base32), to build hostile ones from.
const std::string kBase32 = "ABCDEFGHIJKLMNOPQRSTUVWXYZ234567";
// Collects 5 bits a character and gives out a byte once 8 are there. At most 12 bits wait at a
// time, so the 16-bit mask loses nothing. Bits left at the end are the encoder's filling and are
// dropped. Every character must be a capital or digit of the alphabet, since the lookup has no
// check.
std::vector<uint8_t> Raw(const std::string& link) {
  std::vector<uint8_t> out;
  uint32_t acc = 0;
  int bits = 0;
  for (char c : link) {
    acc = (acc << 5 | uint32_t(kBase32.find(c))) & 0xFFFF;
    bits += 5;
    if (bits >= 8) {
      bits -= 8;
      out.push_back(uint8_t(acc >> bits));
    }
  }
  return out;
}
// The inverse of Raw. The last bits are shifted up to fill a whole character: the byte 0xFF gives
// 11111 and then 111, which becomes 11100, so the text is "74".
std::string Link(const std::vector<uint8_t>& b) {
  std::string out;
  uint32_t acc = 0;
  int bits = 0;
  for (uint8_t v : b) {
    acc = (acc << 8 | v) & 0xFFFF;
    bits += 8;
    while (bits >= 5) {
      bits -= 5;
      out.push_back(kBase32[(acc >> bits) & 31]);
    }
  }
  if (bits) out.push_back(kBase32[(acc << (5 - bits)) & 31]);
  return out;
}

// A link of our own content (packed as the encoder does) with a right checksum.
// `checked` is what the checksum is made of (the content itself unless given).
std::string Forged(uint8_t flags, const std::vector<uint8_t>& content, const std::vector<uint8_t>* checked = nullptr) {
  // The layout is version, flags, four checksum bytes with the lowest first, the content's size
  // before packing, then the packed content. The checksum covers the unpacked content, so passing
  // other bytes in `checked` gives a link that unpacks well and fails only on the checksum.
  std::vector<uint8_t> b = {tmq::kStageLinkVersion, flags};
  if (!checked) checked = &content;
  const uint32_t crc = tmq::Crc32(checked->data(), checked->size());
  for (int k = 0; k < 4; ++k) b.push_back(uint8_t(crc >> (8 * k)));
  size_t v = content.size();
  // The size goes out 7 bits at a time, lowest first, with the top bit set on all bytes but the
  // last: 300 becomes 0xAC 0x02.
  while (v >= 0x80) {
    b.push_back(uint8_t(v | 0x80));
    v >>= 7;
  }
  b.push_back(uint8_t(v));
  const std::vector<uint8_t> packed = tmq::PackBytes(content);
  b.insert(b.end(), packed.begin(), packed.end());
  return Link(b);
}

TEST(StageLink, DamagedAndHostileLinksAreRefusedWithTheirReason) {
  const std::vector<uint8_t> stage = Stage("Easy/Stage03.tmq");
  const std::string good = tmq::EncodeStageLink({stage, kSolution});
  std::vector<uint8_t> raw = Raw(good);

  std::vector<uint8_t> crc = raw;
  // Bytes 2 to 5 hold the checksum, so this leaves the header's form and the content as they were.
  crc[3] ^= 1;
  std::vector<uint8_t> version = raw;
  version[0] = 2;
  std::vector<uint8_t> flags = raw;
  // Bit 0 says that a solution follows; bit 1 is the one the decoder must not know.
  flags[1] = 3;
  // The four size bytes say 268435455. The checksum is left zero here and in the next two, as the
  // decoder has to refuse them before it could compare one.
  std::vector<uint8_t> huge = {tmq::kStageLinkVersion, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x7F, 0x00, 'x'};
  // Only the byte 'a' has been unpacked when the copy asks for bytes from further back than that.
  std::vector<uint8_t> farBack = {tmq::kStageLinkVersion, 0, 0, 0, 0, 0, 10, 0x00, 'a', 0x85, 0x09, 0x00};
  // The value would be 2^28, which needs a fifth size byte. The refusal differs from that of
  // `huge`, whose four bytes are still read as a size.
  std::vector<uint8_t> longVarint = {tmq::kStageLinkVersion, 0, 0, 0, 0, 0, 0x80, 0x80, 0x80, 0x80, 0x01};

  std::vector<uint8_t> notStage = stage;
  notStage[4] = 'X';  // the magic
  // The content is the stage's length in the same 7-bit form, the stage, and then the solution.
  // The solution has no length of its own: it is all that remains.
  auto content = [](const std::vector<uint8_t>& s, const std::string& tail) {
    std::vector<uint8_t> c;
    size_t v = s.size();
    while (v >= 0x80) {
      c.push_back(uint8_t(v | 0x80));
      v >>= 7;
    }
    c.push_back(uint8_t(v));
    c.insert(c.end(), s.begin(), s.end());
    c.insert(c.end(), tail.begin(), tail.end());
    return c;
  };
  const std::vector<uint8_t> whole = content(stage, "");
  std::vector<uint8_t> flipped = whole;
  flipped[60] ^= 0x10;                                  // a byte of the stage's title, packed as it came
  std::vector<uint8_t> oversized = {0xFF, 0xFF, 0x03};  // says 65535 bytes of stage, holds none

  // Eight characters make five whole bytes, so cutting at a multiple of 8 keeps the length valid
  // and damages only the content. One character more holds 5 bits, less than a byte, which no
  // encoder produces. Four characters give two bytes, the version and flags, and end before the
  // checksum.
  const struct {
    const char* name;
    std::string link;
    LinkError expected;
  } cases[] = {
      {"empty", "", LinkError::Empty},
      {"too long", std::string(tmq::kStageLinkMaxChars + 1, 'A'), LinkError::TooLong},
      {"a character outside the alphabet", good.substr(0, 10) + "1" + good.substr(11), LinkError::BadCharacter},
      {"small letters read as capitals",
       [&] {
         // The cast is needed because tolower is undefined for negative char values. Digits pass
         // through unchanged.
         std::string s = good;
         for (char& ch : s) ch = char(std::tolower(static_cast<unsigned char>(ch)));
         return s;
       }(),
       LinkError::None},
      {"a blank inside", good.substr(0, 10) + " " + good.substr(11), LinkError::BadCharacter},
      {"a length no base32 string has", good.substr(0, good.size() - good.size() % 8) + "A", LinkError::BadLength},
      {"cut to its header", good.substr(0, 4), LinkError::Truncated},
      {"cut in the content", good.substr(0, good.size() - good.size() % 8 - 8), LinkError::BadCompression},
      {"a later version", Link(version), LinkError::UnknownVersion},
      {"unknown flags", Link(flags), LinkError::UnknownVersion},
      {"a flipped content byte", Forged(0, flipped, &whole), LinkError::BadChecksum},
      {"a flipped checksum", Link(crc), LinkError::BadChecksum},
      {"a content size beyond the limit", Link(huge), LinkError::BadCompression},
      {"a copy from before the start", Link(farBack), LinkError::BadCompression},
      {"a size of five varint bytes", Link(longVarint), LinkError::Truncated},
      {"a stage the game refuses", Forged(0, content(notStage, "")), LinkError::NotAStage},
      {"a stage length past the content", Forged(0, oversized), LinkError::NotAStage},
      {"a solution without its flag", Forged(0, content(stage, "wait step 3\n")), LinkError::BadSolution},
      {"the flag without a solution", Forged(1, content(stage, "")), LinkError::BadSolution},
      {"a solution with control bytes", Forged(1, content(stage, std::string("a\0b", 3))), LinkError::BadSolution},
      {"the good link", good, LinkError::None},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    tmq::StageLink out;
    const LinkError got = tmq::DecodeStageLink(c.link, &out);
    EXPECT_EQ(got, c.expected) << tmq::LinkErrorName(got) << ": " << tmq::LinkErrorText(got);
    if (got != LinkError::None) {
      // A refused link must leave nothing in the result, even when the fault shows up only after
      // the stage has been unpacked, as with a bad solution.
      EXPECT_TRUE(out.stage.empty() && out.solution.empty());
    }
  }
}

TEST(StageLink, PackingRoundTripsAndRefusesWrongSizes) {
  std::vector<uint8_t> data;
  // Six bytes of 255 follow each changing byte, so the data mixes repeats with values that break
  // them.
  for (int i = 0; i < 5000; ++i) data.push_back(uint8_t(i % 7 == 0 ? i : 255));
  const std::vector<uint8_t> packed = tmq::PackBytes(data);
  std::vector<uint8_t> back;
  ASSERT_TRUE(tmq::UnpackBytes(packed.data(), packed.size(), data.size(), &back));
  EXPECT_EQ(back, data);
  // The size given must be met exactly: one byte less or more is refused, though the packed data
  // itself is good.
  EXPECT_FALSE(tmq::UnpackBytes(packed.data(), packed.size(), data.size() - 1, &back));
  EXPECT_FALSE(tmq::UnpackBytes(packed.data(), packed.size(), data.size() + 1, &back));
  const std::vector<uint8_t> empty = tmq::PackBytes({});
  EXPECT_TRUE(empty.empty());
  // Nothing packs to nothing, and a null pointer is accepted when the length is 0.
  EXPECT_TRUE(tmq::UnpackBytes(nullptr, 0, 0, &back));
  // This is the standard check value of CRC-32 over these nine digits. It ties the checksum to the
  // common variant, which a round trip through the same function would not show.
  EXPECT_EQ(tmq::Crc32(reinterpret_cast<const uint8_t*>("123456789"), 9), 0xCBF43926u);
}

}  // namespace
