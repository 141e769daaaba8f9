/*
 * Serves fixed lines from a table indexed directly by language and LineId. Line reads TextLanguage
 * on each call, so a change shows from the next call on, while pointers already handed out still
 * refer to the earlier language's text. TextLanguage is a separate setting from the current
 * language in language.cpp.
 */
#include "text/lines.h"

#include "text/texts.h"

Language TextLanguage = Language::Japanese;

namespace {

// One row a language, one entry a line, in the order of LineId. Each line fits the play
// field's width (25 small glyphs) and uses only characters of the small glyph table.
const char* const kLines[int32_t(Language::kCount)][kLineCount] = {
    {
        // Japanese
        TX("こどもに　パパが　みつかった！"),
        TX("こどもが　マンホールに　おちた！"),
        TX("トラックに　ひかれた！"),
        TX("こどもが　かわに　おちた！"),
        TX("こどもが　かべに　ぶつかった！"),
        TX("ひとさらいに　つれさられた！"),
        TX("じかんぎれ！"),
        TX("こどもが　あぶない　ところに　はいった！"),
        TX("あきらめた"),
        TX("まえの　ミス："),
        TX("あおい　ふだ：むきは　かわらない"),
        TX("きいろい　ふだ：もてる。まわせる"),
        TX("オレンジの　ふだ：まわせる。もてない"),
        TX("あおみどりの　ふだ：もてる。まわせない"),
        TX("ハート：ライフが　ひとつ　ふえる"),
        TX("くすり：１５びょう　こどもに　みえない"),
        TX("はねの　くつ：１５びょう　２ばいの　はやさ"),
        TX("マンホール：こどもが　おちる"),
        TX("しまった　マンホール：ふたを　とれる"),
        TX("ふた：あいた　マンホールを　ふさぐ"),
        TX("しんごう：あかで　トラックが　とまる"),
        TX("バナナ：こどもが　２マス　すべる"),
        TX("トラック：こどもも　パパも　ひかれる"),
        TX("ひとさらい：こどもを　つれさる"),
        TX("こどもの　め：みえたら　ミス"),
        TX("おとこのこ：まえ３マス　よこ１マス"),
        TX("おんなのこ：まえ４マス　よこ２マス"),
        TX("パパは　まだ　みえない"),
        TX("もののせつめい"),
        TX("Ｆ１：つぎの　ページ"),
        TX("この　ステージの　あたらしい　もの"),
        TX("リターンキーで　スタート"),
        TX("まえ３マス　よこ１マス"),
        TX("まえ４マス　よこ２マス"),
        TX("よく　みえるので　むずかしい！"),
        TX("はやおくり"),
        TX("れんしゅう：ステージを　えらぶ"),
        TX("クリアした　ステージが　まだ　ない"),
        TX("れんしゅう：あきらめる　キーで　やりなおし"),
        TX("ＥＳＣ：もどる"),
        TX("スペース：おとこのこ"),
        TX("スペース：おんなのこ"),
        TX("Ｒ：れんしゅう"),
        TX("うえ・した：レベル"),
    },
};

}  // namespace

// Both enums have int32_t underneath and can carry values without a name, hence the check at both
// ends before indexing. kCount and kLineCount are the table's dimensions, so they are refused as
// well. A refused request yields an empty string rather than null, which DrawGlyphString draws as
// nothing because its length is 0.
const char* LineIn(Language language, LineId id) {
  const int32_t l = int32_t(language);
  if (l < 0 || l >= int32_t(Language::kCount) || id < 0 || id >= kLineCount) return "";
  return kLines[l][id];
}

const char* Line(LineId id) { return LineIn(TextLanguage, id); }
