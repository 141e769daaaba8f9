// The registry of languages. A language is added here with one line (code, own name, face,
// table) and one file holding its table (lang_en.cpp shows the form); nothing else changes:
// the options scene lists the registry, Olv2Ext.ini, --lang and ?lang= take its codes, and
// the system's locale picks the language of the same two letters.
#include "base/sjis.h"
#include "text/language.h"

extern const Translation kEnglishLines[];
extern const int32_t kEnglishLineCount;

namespace {

const LanguageDef kLanguages[] = {
    // Japanese is the language the texts are written in: no table.
    {"ja", SJW("にほんご"), false, nullptr, 0},
    {"en", "English", true, kEnglishLines, kEnglishLineCount},
};

}  // namespace

int32_t LanguageCount() { return int32_t(sizeof kLanguages / sizeof kLanguages[0]); }

const LanguageDef& LanguageAt(int32_t index) {
  return kLanguages[index >= 0 && index < LanguageCount() ? index : kLanguageJapanese];
}
