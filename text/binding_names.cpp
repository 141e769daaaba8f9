/*
 * Turns the key and pad bindings of a configuration into rows of text for display. BindingRows
 * goes through the actions in order, collects the keys and pad buttons bound to each, has
 * InputDisplayName letter their codes, and lets JoinInputNames cut each list to its pixel width.
 * The current language is read afresh on each call, so rows built before a language change keep
 * their old lettering.
 */
#include "text/binding_names.h"

#include <cctype>

#include "base/sjis.h"
#include "platform/keys.h"
#include "platform/vk.h"
#include "text/glyphs.h"
#include "text/language.h"
#include "text/texts.h"

namespace {

// Indexed by action number, so the order here must follow the numbering of the actions; a missing
// entry would leave a null pointer at the end.
const char* const kLabels[kActionCount] = {
    TX("うえ"),     TX("した"),         TX("ひだり"),         TX("みぎ"),         TX("むきをかえる"), TX("てもち１"),
    TX("てもち２"), TX("てもち３"),     TX("つかう"),         TX("ポ－ズ"),       TX("あきらめる"),   TX("けってい"),
    TX("もどる"),   TX("いちもじけす"), TX("そうさせつめい"), TX("おんりょう－"), TX("おんりょう＋"), TX("はやおくり"),
};

const char* const kOnRelease = TX("（はなす）");

// A key or button name in the Latin face: as Olv2Ext.ini writes it ("Enter", "PadA" -> "A").
std::string LatinName(int code) {
  switch (code) {
    case kVkVolumeDown: return "-";
    case kVkVolumeUp: return "=";
    default: break;
  }
  std::string name = InputCodeName(code);
  if (code >= kPadBase) name.erase(0, 3);
  if (name.rfind("Digit", 0) == 0) name.erase(0, 5);  // "Digit1" -> "1"
  return name;
}

}  // namespace

// An action outside the table, negative or too large, yields the label of action 0.
const char* ActionLabel(int action) { return kLabels[action >= 0 && action < kActionCount ? action : 0]; }

std::string InputDisplayName(int code) {
  if (LanguageAt(CurrentLanguage()).latin) return LatinName(code);
  switch (code) {
    case kVkVolumeDown: return SJW("－");
    case kVkVolumeUp: return SJW("＝");
    case vk::Escape: return SJW("ＥＳＣ");
    default: break;
  }
  std::string name = InputCodeName(code);
  if (code >= kPadBase) name.erase(0, 3);                      // "PadLB" -> "LB"
  if (name.rfind("Digit", 0) == 0) name.erase(0, 5);           // "Digit1" -> "1"
  if (name.rfind("Keypad", 0) == 0) name.replace(0, 6, "KP");  // "Keypad1" -> "KP1"
  std::string utf8;
  // Each character becomes one full-width character; the cast to unsigned char keeps toupper
  // defined for bytes above 127.
  for (char c : name) {
    const unsigned ch = unsigned(std::toupper(static_cast<unsigned char>(c)));
    const unsigned wide = ch >= 'A' && ch <= 'Z'   ? 0xFF21 + (ch - 'A')
                          : ch >= '0' && ch <= '9' ? 0xFF10 + (ch - '0')
                                                   : 0x30FB;  // a dot for anything else
    // The possible values of `wide` all lie between U+0800 and U+FFFF, so the three-byte UTF-8
    // form fits without a length test: 'A' gives 0xFF21, encoded as EF BC A1.
    utf8 += char(0xE0 | (wide >> 12));
    utf8 += char(0x80 | ((wide >> 6) & 0x3F));
    utf8 += char(0x80 | (wide & 0x3F));
  }
  return sjis::FromUtf8(utf8);
}

std::string JoinInputNames(const std::vector<std::string>& names, int width) {
  const int32_t size = LocalSize(kGlyphSmall);
  const std::string comma = IsLatinSize(size) ? ", " : SJW("、");
  std::string out;
  // Stops at the first name that would overflow, even if a later, shorter one would fit; a first
  // name wider than `width` leaves the result empty.
  for (const std::string& n : names) {
    const std::string next = out.empty() ? n : out + comma + n;
    if (TextWidth(next.c_str(), size) > width) break;
    out = next;
  }
  return out;
}

std::vector<BindingRow> BindingRows(const ExtConfig& c, int keysWidth, int padWidth) {
  std::vector<BindingRow> rows;
  const bool latin = LanguageAt(CurrentLanguage()).latin;
  for (int a = 0; a < kActionCount; ++a) {
    std::vector<std::string> keys, pad;
    for (int k : c.keys[a]) keys.push_back(InputDisplayName(k));
    // padAction maps a button to its action, so this searches it in reverse; several buttons on
    // one action come out in button order.
    for (int b = 0; b < kPadButtonCount; ++b)
      if (c.padAction[b] == a) {
        std::string name = InputDisplayName(kPadBase + b);
        // Start acts when it is let go (held, it is the volume's with a shoulder button).
        if (b == PadStart) name += Localize(kOnRelease, kGlyphSmall, 0).text;
        pad.push_back(name);
      }
    // The pad's volume is Start with a shoulder button, whatever [pad] says.
    if (a == ActVolumeDown) pad.push_back(latin ? "Start+LB" : SJW("ＳＴＡＲＴ＋ＬＢ"));
    if (a == ActVolumeUp) pad.push_back(latin ? "Start+RB" : SJW("ＳＴＡＲＴ＋ＲＢ"));
    // The fixed volume entry was added last, so it is the first to be dropped when padWidth is
    // short.
    rows.push_back({kLabels[a], JoinInputNames(keys, keysWidth), JoinInputNames(pad, padWidth)});
  }
  return rows;
}
