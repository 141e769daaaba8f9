#include "shell/language_choice.h"

#include "platform/backend.h"
#include "platform/ext_config.h"
#include "platform/system_language.h"
#include "text/language.h"

bool LanguageOptionValid(std::string* error) {
  const std::string& code = PlatformGetConfig().lang;
  if (code.empty() || FindLanguage(code) >= 0) return true;
  std::string known;
  for (int32_t i = 0; i < LanguageCount(); ++i) known += std::string(i ? ", " : "") + LanguageAt(i).code;
  if (error) *error = "olv2: unknown language '" + code + "' for --lang (known: " + known + ")";
  return false;
}

namespace {

int32_t Chosen() {
  const PlatformConfig& config = PlatformGetConfig();
  const int32_t option = FindLanguage(config.lang);
  if (option >= 0) return option;
  const int32_t kept = FindLanguage(PlatformExtConfig().language);
  if (kept >= 0) return kept;
  if (config.headless) return kLanguageJapanese;
  const int32_t system = LanguageForLocale(PlatformSystemLocale());
  PlatformSetLanguage(LanguageAt(system).code);
  return system;
}

}  // namespace

void ChooseLanguage() {
  // A recorded session names its language; its replay shows that one (a language the program
  // does not know leaves the choice as it is).
  const int32_t chosen = Chosen();
  const int32_t session = FindLanguage(PlatformSessionLanguage(LanguageAt(chosen).code));
  SetCurrentLanguage(session >= 0 ? session : chosen);
}
