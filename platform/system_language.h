// The language of the user's interface as the system names it, for the game's first start.
#pragma once

#include <string>

// A locale name such as "ja_JP.UTF-8", "en_GB" or "de" (empty when the system says nothing).
// On Linux and in the browser it is the first of LC_ALL, LC_MESSAGES and LANG that is set and
// not empty (the browser build's environment carries navigator.language in LANG); on
// Windows it is the user's interface language.
std::string PlatformSystemLocale();
