// UTF-8 paths as the wide paths of Windows' file calls (the library's Windows bodies only).
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace rzp {

inline std::wstring WidePath(const std::string& s) {
  if (s.empty()) return {};
  const int n = MultiByteToWideChar(CP_UTF8, 0, s.data(), int(s.size()), nullptr, 0);
  std::wstring w(size_t(n > 0 ? n : 0), L'\0');
  if (n > 0) MultiByteToWideChar(CP_UTF8, 0, s.data(), int(s.size()), w.data(), n);
  return w;
}

// A regular file: not a folder, device or reparse point (a link).
inline bool IsRegularAttributes(DWORD a) {
  return a != INVALID_FILE_ATTRIBUTES &&
         !(a & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DEVICE));
}

// Six letters and digits from the system's random source (for new names).
bool RandomTail(char out[7]);

// The names in `folder` with their attributes (no "." and ".."); empty when it cannot be read.
struct FolderEntry {
  std::string name;
  DWORD attributes;
};
std::vector<FolderEntry> FolderEntries(const std::string& folder);

}  // namespace rzp
