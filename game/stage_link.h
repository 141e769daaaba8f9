// A stage, and optionally its solution script, packed into a short string that can travel
// in a message or an address ("#s=..." in the browser, --stage-link on the desktop).
//
// The string is base32 (A-Z 2-7, no padding; small letters read as capitals) of:
//   byte 0     the format version (kStageLinkVersion)
//   byte 1     flags: bit 0 a solution follows the stage
//   bytes 2-5  CRC-32 of the packed content, little-endian
//   varint     the content's length (at most kStageLinkMaxContent)
//   the content, compressed (stage_link.cpp describes the compression)
// The content is a varint stage length, the stage file's bytes, then the solution's text.
// Decoding refuses anything it cannot fully account for, with a reason of its own, and
// never reads or writes outside its buffers, whatever the input.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tmq {

constexpr uint8_t kStageLinkVersion = 1;
constexpr size_t kStageLinkMaxChars = 128 * 1024;    // longer strings are refused unread
constexpr size_t kStageLinkMaxContent = 512 * 1024;  // stage and solution, unpacked

enum class LinkError : uint8_t {
  None,
  Empty,           // nothing given
  TooLong,         // more than kStageLinkMaxChars characters
  BadCharacter,    // a character outside the base32 alphabet
  BadLength,       // a length no base32 string can have
  Truncated,       // shorter than its own header says
  UnknownVersion,  // made by a later (or no) version of the game
  BadCompression,  // the packed content does not unpack
  BadChecksum,     // the content is not what was packed: the link was damaged
  NotAStage,       // the content unpacks but the game would refuse its stage
  BadSolution,     // the solution part is not a text
};

// A short English explanation for messages and logs ("the link is damaged (checksum)").
const char* LinkErrorText(LinkError e);
// The name of the error, for tests and traces ("BadChecksum").
const char* LinkErrorName(LinkError e);

struct StageLink {
  std::vector<uint8_t> stage;  // a stage file image the game accepts
  std::string solution;        // empty: none
};

std::string EncodeStageLink(const StageLink& link);
LinkError DecodeStageLink(const std::string& text, StageLink* out);

// The compression of the links, on its own (tests and the fuzz target use it).
std::vector<uint8_t> PackBytes(const std::vector<uint8_t>& in);
// False when `in` is not a packing of exactly `size` bytes.
bool UnpackBytes(const uint8_t* in, size_t n, size_t size, std::vector<uint8_t>* out);
uint32_t Crc32(const uint8_t* data, size_t n);

}  // namespace tmq
