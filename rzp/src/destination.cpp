// The container library's destination rules that are the same on every system: the names
// of the writer's temporaries and of the pictures a container may name.
#include "destination.h"

#include <cstring>

namespace rzp {

// Splits after the last '/', so the folder part can be prefixed as it stands: "a/b.rzp" gives "a/"
// and "b.rzp", and "b.rzp" gives "" and "b.rzp".
void WriterTempParts(const std::string& target, std::string* dir, std::string* base) {
  const size_t slash = target.rfind('/');
  *dir = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
  *base = slash == std::string::npos ? target : target.substr(slash + 1);
  // IsWriterTemp makes the same cut; if the two differed, leftovers of long-named targets would go
  // unrecognised.
  if (base->size() > 100) base->resize(100);
}

bool IsWriterTemp(const std::string& entry, const std::string& fullBase) {
  const std::string base = fullBase.size() > 100 ? fullBase.substr(0, 100) : fullBase;
  const std::string head = "." + base + kWriterTempMark;
  const size_t end = sizeof kWriterTempEnd - 1;
  // The exact length comes first, so head, six characters and end cannot overlap and the loop
  // below stays in range. For base "a.rzp" that is 11 + 6 + 4 = 21 bytes.
  if (entry.size() != head.size() + 6 + end || entry.compare(0, head.size(), head) != 0 ||
      entry.compare(entry.size() - end, end, kWriterTempEnd) != 0)
    return false;
  for (size_t i = head.size(); i < head.size() + 6; ++i) {
    const char c = entry[i];
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
  }
  return true;
}

const char* PictureNameFault(const std::string& name) {
  if (name.empty()) return "it is empty";
  // Tested before the letter-or-digit rule, which would also refuse it, to give the more precise
  // reason.
  if (name[0] == '.') return "it names a hidden file (it begins with '.')";
  auto letterOrDigit = [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
  };
  if (!letterOrDigit(name[0])) return "it does not begin with a letter or digit";
  for (char c : name)
    if (!letterOrDigit(c) && !std::strchr("_-. ()", c))
      return "it holds a character other than letters, digits, _ - . ( ) and space";
  // A name under four bytes leaves the tail empty, which fails the comparison below.
  std::string tail = name.size() >= 4 ? name.substr(name.size() - 4) : std::string();
  // Only this copy is lowercased, so "A.BMP" passes.
  for (char& c : tail) c = char(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  if (tail != ".bmp" || name.size() == 4) return "it is not a picture name ending in .bmp";
  return nullptr;
}

}  // namespace rzp
