#include "platform/system_language.h"

#include <cstdlib>

std::string PlatformSystemLocale() {
#ifdef _WIN32
  // The user's interface language (GetUserDefaultUILanguage and LCIDToLocaleName give
  // "ja-JP"); the Windows build fills this in.
  return std::string();
#else
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    if (value && *value) return value;
  }
  return std::string();
#endif
}
