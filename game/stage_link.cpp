// Stage links (see stage_link.h).
//
// The compression is a small LZ77: a control byte c < 0x80 is followed by c + 1 literal
// bytes; c >= 0x80 copies (c & 0x7F) + 3 bytes from a distance of 1..65535 bytes back,
// given in the two bytes that follow (little-endian). Stage files are mostly repeated cell
// records and runs of one tile, which this packs to a small fraction.
#include "game/stage_link.h"

#include <algorithm>
#include <cstring>

#include "game/stage.h"

namespace tmq {

namespace {

// Turns a stage and its optional solution into a base32 string and back. Encoding joins both into
// one content block, takes its checksum, compresses it, puts a small header in front and converts
// the whole to characters. Decoding undoes these steps in reverse and stops at the first one that
// fails, with an error for that step; ParseStage has the last word on the stage. The match lengths
// and the window belong to the format, so PackBytes and UnpackBytes must agree on them.
constexpr size_t kMinMatch = 3, kMaxMatch = 0x7F + kMinMatch, kMaxLiterals = 0x80;
// The farthest distance that two bytes can hold.
constexpr size_t kWindow = 0xFFFF;
// How many earlier positions are tried for each match. It trades packing time for size, and
// UnpackBytes does not depend on it, so changing it leaves existing links readable.
constexpr int kChainDepth = 48;

// Base32 of RFC 4648 (A-Z, 2-7) without padding: URL-safe, and in capitals and digits only,
// so the game's own small font can show a link and a player can read one out or type it.
// Small letters are read as capitals.
const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ234567";

int AlphabetValue(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a';
  if (c >= '2' && c <= '7') return c - '2' + 26;
  return -1;
}

// Collects bits in `acc` and emits them five at a time, highest first. At most 4 bits wait when a
// byte arrives, so 16 bits are plenty. The last group is filled with zero bits on the right: the
// single byte 0xFF gives 31 and then 28, the string "74".
std::string ToBase32(const std::vector<uint8_t>& b) {
  std::string out;
  uint32_t acc = 0;
  int bits = 0;
  for (uint8_t v : b) {
    acc = (acc << 8 | v) & 0xFFFF;
    bits += 8;
    while (bits >= 5) {
      bits -= 5;
      out.push_back(kAlphabet[(acc >> bits) & 31]);
    }
  }
  if (bits) out.push_back(kAlphabet[(acc << (5 - bits)) & 31]);
  return out;
}

LinkError FromBase32(const std::string& s, std::vector<uint8_t>* out) {
  // 8 characters carry 5 bytes; a last group of 1, 3 or 6 characters carries no whole byte.
  const size_t tail = s.size() % 8;
  if (tail == 1 || tail == 3 || tail == 6) return LinkError::BadLength;
  out->clear();
  out->reserve(s.size() * 5 / 8 + 1);
  uint32_t acc = 0;
  int bits = 0;
  for (char c : s) {
    const int v = AlphabetValue(c);
    if (v < 0) return LinkError::BadCharacter;
    acc = (acc << 5 | uint32_t(v)) & 0xFFFF;
    bits += 5;
    if (bits >= 8) {
      bits -= 8;
      // The cast drops the bits above the byte, which earlier rounds have already used.
      out->push_back(uint8_t(acc >> bits));
    }
  }
  // The bits left over must be zero, so that one byte string has exactly one link.
  if (bits && (acc & ((1u << bits) - 1))) return LinkError::BadLength;
  return LinkError::None;
}

// Seven bits a byte, lowest first, with the top bit set on all but the last: 300 becomes 0xAC
// 0x02.
void PutVarint(std::vector<uint8_t>* out, size_t v) {
  while (v >= 0x80) {
    out->push_back(uint8_t(v | 0x80));
    v >>= 7;
  }
  out->push_back(uint8_t(v));
}

// Reads a varint of at most 4 bytes (values below 2^28); false when it runs out or is longer.
bool GetVarint(const uint8_t* p, size_t n, size_t* at, size_t* v) {
  *v = 0;
  for (int shift = 0; shift < 28; shift += 7) {
    if (*at >= n) return false;
    const uint8_t b = p[(*at)++];
    *v |= size_t(b & 0x7F) << shift;
    if (!(b & 0x80)) return true;
  }
  return false;
}

bool IsSolutionText(const std::string& s) {
  // Read as unsigned so that bytes from 0x80 up, as in UTF-8 text, pass instead of comparing as
  // negative.
  for (unsigned char c : s)
    if (c < 0x20 && c != '\n' && c != '\r' && c != '\t') return false;
  return true;
}

}  // namespace

// The common reflected CRC-32, one bit at a time. Negating the low bit gives a mask of all ones or
// all zeros, which applies the polynomial without a branch. "123456789" gives 0xCBF43926, and
// empty input gives 0.
uint32_t Crc32(const uint8_t* data, size_t n) {
  uint32_t crc = 0xFFFFFFFFu;
  for (size_t i = 0; i < n; ++i) {
    crc ^= data[i];
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

// Greedy packing: each position takes the longest match found among earlier ones, or else its byte
// joins the pending literals. Eight bytes of 0x41 become one literal and a copy of 7 from distance
// 1: 00 41 84 01 00.
std::vector<uint8_t> PackBytes(const std::vector<uint8_t>& in) {
  std::vector<uint8_t> out;
  const size_t n = in.size();
  // Hash chains over three-byte prefixes: head[h] the last position, prev[i] the one before.
  std::vector<int32_t> head(1 << 14, -1), prev(n, -1);
  // Reads three bytes, so callers first make sure that many remain. Different prefixes may share a
  // value; that costs time but not correctness, since matches are measured on the bytes
  // themselves.
  auto hash = [&](size_t i) { return ((in[i] << 10) ^ (in[i + 1] << 5) ^ in[i + 2]) & ((1 << 14) - 1); };
  std::vector<uint8_t> literals;
  auto flush = [&] {
    // Splits long runs to fit the control byte: 300 literals go out as 128, 128 and 44, with
    // control bytes 127, 127 and 43.
    for (size_t i = 0; i < literals.size(); i += kMaxLiterals) {
      const size_t k = std::min(kMaxLiterals, literals.size() - i);
      out.push_back(uint8_t(k - 1));
      out.insert(out.end(), literals.begin() + long(i), literals.begin() + long(i + k));
    }
    literals.clear();
  };
  auto insert = [&](size_t i) {
    if (i + kMinMatch > n) return;
    const int h = hash(i);
    prev[i] = head[h];
    head[h] = int32_t(i);
  };
  size_t i = 0;
  while (i < n) {
    size_t bestLen = 0, bestDist = 0;
    if (i + kMinMatch <= n) {
      int32_t cand = head[hash(i)];
      for (int depth = 0; cand >= 0 && depth < kChainDepth; ++depth, cand = prev[size_t(cand)]) {
        const size_t dist = i - size_t(cand);
        // The chain runs from newer to older positions, so all that follow are even farther away.
        if (dist > kWindow) break;
        size_t len = 0;
        // The match may run on past position i into the bytes it is producing, which is how a run
        // of one tile packs into few copies.
        const size_t limit = std::min(kMaxMatch, n - i);
        while (len < limit && in[size_t(cand) + len] == in[i + len]) ++len;
        if (len > bestLen) {
          bestLen = len;
          bestDist = dist;
          if (len == limit) break;
        }
      }
    }
    if (bestLen >= kMinMatch) {
      // Pending literals come before this copy in the input, so they must be written first.
      flush();
      out.push_back(uint8_t(0x80 | (bestLen - kMinMatch)));
      out.push_back(uint8_t(bestDist & 0xFF));
      out.push_back(uint8_t(bestDist >> 8));
      // The covered positions are entered too, so later matches can start inside this one.
      // Entering happens after the search, or a position would find itself at distance 0.
      for (size_t k = 0; k < bestLen; ++k) insert(i + k);
      i += bestLen;
    } else {
      literals.push_back(in[i]);
      insert(i);
      ++i;
    }
  }
  flush();
  return out;
}

bool UnpackBytes(const uint8_t* in, size_t n, size_t size, std::vector<uint8_t>* out) {
  out->clear();
  out->reserve(size);
  size_t at = 0;
  while (at < n) {
    const uint8_t c = in[at++];
    if (c < 0x80) {
      const size_t k = size_t(c) + 1;
      // Both limits are written as subtractions that cannot wrap, because `at` never passes n and
      // the output never passes `size`.
      if (k > n - at || k > size - out->size()) return false;
      out->insert(out->end(), in + at, in + at + k);
      at += k;
    } else {
      if (n - at < 2) return false;
      const size_t len = size_t(c & 0x7F) + kMinMatch;
      const size_t dist = size_t(in[at]) | size_t(in[at + 1]) << 8;
      at += 2;
      if (dist == 0 || dist > out->size() || len > size - out->size()) return false;
      const size_t from = out->size() - dist;
      // Goes byte by byte because the source may overlap the bytes being added: distance 1 repeats
      // the last byte `len` times.
      for (size_t k = 0; k < len; ++k) out->push_back((*out)[from + k]);
    }
  }
  return out->size() == size;
}

std::string EncodeStageLink(const StageLink& link) {
  std::vector<uint8_t> content;
  PutVarint(&content, link.stage.size());
  content.insert(content.end(), link.stage.begin(), link.stage.end());
  content.insert(content.end(), link.solution.begin(), link.solution.end());
  std::vector<uint8_t> bytes = {kStageLinkVersion, uint8_t(link.solution.empty() ? 0 : 1)};
  // Taken over the content before compression, so decoding can compare it only after unpacking.
  const uint32_t crc = Crc32(content.data(), content.size());
  for (int k = 0; k < 4; ++k) bytes.push_back(uint8_t(crc >> (8 * k)));
  PutVarint(&bytes, content.size());
  const std::vector<uint8_t> packed = PackBytes(content);
  bytes.insert(bytes.end(), packed.begin(), packed.end());
  return ToBase32(bytes);
}

// *out is cleared first and filled at the very end, so any error leaves it empty.
LinkError DecodeStageLink(const std::string& text, StageLink* out) {
  *out = StageLink{};
  if (text.empty()) return LinkError::Empty;
  if (text.size() > kStageLinkMaxChars) return LinkError::TooLong;
  std::vector<uint8_t> bytes;
  if (LinkError e = FromBase32(text, &bytes); e != LinkError::None) return e;
  if (bytes.empty()) return LinkError::Truncated;
  if (bytes[0] != kStageLinkVersion) return LinkError::UnknownVersion;
  // Six fixed bytes and at least one byte of the length. The version is tested earlier, so a short
  // link of another version is reported as such.
  if (bytes.size() < 7) return LinkError::Truncated;
  const uint8_t flags = bytes[1];
  if (flags & ~1u) return LinkError::UnknownVersion;  // flags this version does not know
  uint32_t crc = 0;
  for (int k = 0; k < 4; ++k) crc |= uint32_t(bytes[size_t(2 + k)]) << (8 * k);
  size_t at = 6, size = 0;
  if (!GetVarint(bytes.data(), bytes.size(), &at, &size)) return LinkError::Truncated;
  // Must precede UnpackBytes, which reserves the stated size up front.
  if (size > kStageLinkMaxContent) return LinkError::BadCompression;
  std::vector<uint8_t> content;
  if (!UnpackBytes(bytes.data() + at, bytes.size() - at, size, &content)) return LinkError::BadCompression;
  if (Crc32(content.data(), content.size()) != crc) return LinkError::BadChecksum;
  size_t pos = 0, stageSize = 0;
  if (!GetVarint(content.data(), content.size(), &pos, &stageSize) || stageSize > content.size() - pos)
    return LinkError::NotAStage;
  std::vector<uint8_t> stage(content.begin() + long(pos), content.begin() + long(pos + stageSize));
  std::string solution(content.begin() + long(pos + stageSize), content.end());
  // Flag and text must agree both ways: an unannounced solution is refused, and so is an announced
  // but empty one.
  if (!(flags & 1) && !solution.empty()) return LinkError::BadSolution;
  if ((flags & 1) && solution.empty()) return LinkError::BadSolution;
  if (!IsSolutionText(solution)) return LinkError::BadSolution;
  StageData parsed;
  // Parsed only for the verdict; the caller receives the original bytes.
  if (!ParseStage(stage.data(), stage.size(), &parsed, nullptr)) return LinkError::NotAStage;
  out->stage = std::move(stage);
  out->solution = std::move(solution);
  return LinkError::None;
}

const char* LinkErrorText(LinkError e) {
  switch (e) {
    case LinkError::None: return "the link is good";
    case LinkError::Empty: return "the link is empty";
    case LinkError::TooLong: return "the link is too long to be a stage";
    case LinkError::BadCharacter: return "the link holds a character no link has";
    case LinkError::BadLength: return "the link is cut short or has extra characters";
    case LinkError::Truncated: return "the link is cut short";
    case LinkError::UnknownVersion: return "the link was made by another version of the game";
    case LinkError::BadCompression: return "the link is damaged (its content does not unpack)";
    case LinkError::BadChecksum: return "the link is damaged (checksum)";
    case LinkError::NotAStage: return "the link holds no stage the game can play";
    case LinkError::BadSolution: return "the link's solution is damaged";
  }
  // Reached only by a value outside the enum, since each named error returns above.
  return "the link is damaged";
}

const char* LinkErrorName(LinkError e) {
  switch (e) {
    case LinkError::None: return "None";
    case LinkError::Empty: return "Empty";
    case LinkError::TooLong: return "TooLong";
    case LinkError::BadCharacter: return "BadCharacter";
    case LinkError::BadLength: return "BadLength";
    case LinkError::Truncated: return "Truncated";
    case LinkError::UnknownVersion: return "UnknownVersion";
    case LinkError::BadCompression: return "BadCompression";
    case LinkError::BadChecksum: return "BadChecksum";
    case LinkError::NotAStage: return "NotAStage";
    case LinkError::BadSolution: return "BadSolution";
  }
  return "?";
}

}  // namespace tmq
