// Which language a run of the game shows its texts in.
#pragma once

#include <string>

// False, with a message for the player, when --lang names no registered language.
bool LanguageOptionValid(std::string* error);
// Sets the current language (text/language.h), before the caption set is made: --lang for
// this run; else the one kept in Olv2Ext.ini; else, on the first start, the system's
// language, which is then kept. A headless run does not look at the system: without --lang
// or a kept language it is Japanese, so tests and traces do not depend on the machine. A
// recording stores the language; its replay takes it.
void ChooseLanguage();
