// The container's shared file helpers; the file classes' bodies are per system
// (file_posix.cpp, file_win.cpp).
#include <cstring>

#include "internal.h"

namespace rzp {

std::string MapPath(const char* path) {
  // Constructing a std::string from a null pointer is undefined, so null becomes an empty path.
  std::string p = path ? path : "";
  for (char& c : p)
    if (c == '\\') c = '/';
  return p;
}

std::string SourceName(const std::string& mappedPath) {
  const size_t slash = mappedPath.rfind('/');
  std::string name = slash == std::string::npos ? mappedPath : mappedPath.substr(slash + 1);
  if (name.size() > kNameSize) name.resize(kNameSize);
  return name;
}

void PutHeader(uint8_t* header, int32_t paletteCount, int32_t imageCount) {
  std::memcpy(header, "RZP2", 4);
  Put32(header + 4, 2);
  Put32(header + 8, uint32_t(kHeaderSize));
  // Put16 keeps the low 16 bits and ImageCount reads them back signed, so a count above 32767
  // would return negative.
  Put16(header + 12, uint32_t(paletteCount));
  Put16(header + 14, uint32_t(imageCount));
}

int OpenContainer(const char* path, InFile* file, uint8_t* header) {
  std::memset(header, 0, size_t(kHeaderSize));
  if (!path || !file->Open(MapPath(path))) return RZP_ERR_OPEN;
  size_t got = 0;
  if (!file->ReadAt(0, header, size_t(kHeaderSize), &got)) return RZP_ERR_HEADER;
  // The fourth byte is left to callers that need it, such as GetOrgName.
  if (std::memcmp(header, "RZP", 3) != 0) return RZP_ERR_NOT_CONTAINER;
  return RZP_OK;
}

int64_t EntryPosition(const uint8_t* header, int32_t index) {
  // With one palette, index 2 gives 16 + 768 + 128 = 912; index is not held against the image
  // count here.
  return kHeaderSize + kPaletteSize * PaletteCount(header) + kEntrySize * int64_t(index);
}

}  // namespace rzp
