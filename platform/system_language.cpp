/*
 * Passes on the file-system layer's interface locale unchanged, asking anew each call.
 */
#include "platform/system_language.h"

#include "base/filesys.h"

std::string PlatformSystemLocale() { return fsys::UserInterfaceLocale(); }
