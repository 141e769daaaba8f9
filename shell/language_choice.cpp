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

void ChooseLanguage() {
  const PlatformConfig& config = PlatformGetConfig();
  const int32_t option = FindLanguage(config.lang);
  if (option >= 0) {
    SetCurrentLanguage(option);
    return;
  }
  const int32_t kept = FindLanguage(PlatformExtConfig().language);
  if (kept >= 0) {
    SetCurrentLanguage(kept);
    return;
  }
  if (config.headless) {
    SetCurrentLanguage(kLanguageJapanese);
    return;
  }
  const int32_t system = LanguageForLocale(PlatformSystemLocale());
  SetCurrentLanguage(system);
  PlatformSetLanguage(LanguageAt(system).code);
}
