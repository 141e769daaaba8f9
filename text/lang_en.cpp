// English: one line for every text of the game, keyed by the Japanese text as the game writes
// it (text/language.h). The English texts are printable ASCII, drawn with the Latin faces:
// a small glyph is 10 pixels wide (19 for Japanese), a large one 48 (88 for Japanese).
//
// Align: where the English text stands on the Japanese one's place (its left edge, its
// centre, its right edge). Room: the width in pixels the screen has there when it is more
// than the Japanese text takes. test_text's language tests check that every text of the game
// has a line here and that each fits its room and the screen.
#include "base/sjis.h"
#include "text/language.h"

namespace {

constexpr TextAlign L = TextAlign::Left, C = TextAlign::Centre, R = TextAlign::Right;

}  // namespace

extern const Translation kEnglishLines[] = {
    // Stage-clear tally: the labels end where the Japanese ones end, before their numbers.
    {SJW("のこりじかん＝"), "Time left =", R},
    {SJW("くれじっと　＝"), "Lives left =", R},
    {SJW("ト－タル　　＝"), "Total =", R},
    // The tally's and the play scene's prompt (centred).
    {SJW("リタ－ンキ－をおしてください"), "Press the Return key", C},
    // Game setup: the questions on the calm centre panel (228 pixels), the answers between
    // the pointer (x 263) and the panel's right edge.
    {SJW("どっち？"), "Who goes out?", C, 228},
    {SJW("レベルは？"), "Which level?", C, 228},
    {SJW("はやさは？"), "How fast?", C, 228},
    {SJW("　"), " ", L},
    {SJW("かんたん"), "Easy", C, 112},
    {SJW("ふつう"), "Normal", C, 112},
    {SJW("むずい"), "Hard", C, 112},
    {SJW("はやい"), "Fast", C, 112},
    // Play scene (large).
    {SJW("よ～い"), "READY", C},
    {SJW("どん！"), "GO!", C},
    {SJW("ゴ～ル！！"), "GOAL!!", C},
    {SJW("ミス！"), "MISS!", C},
    {SJW("ポ－ズ！"), "PAUSE", C},
    // The seventh cheat word.
    {SJW("ＴＡＳＫ"), "TASK", C},
    {SJW("ＯＢＥＲＬＹ"), "OBERLY", C},
    {SJW("おねがい。わたしをたおして。"), "Please. Defeat me.", C},
    // Ending and staff roll.
    {SJW("おめでとう！"), "WELL DONE!", C},
    {SJW("ＶＥＭＯ"), "VEMO", C},
    {SJW("ＧＡＭＥ　ＤＥＳＩＧＮ"), "GAME DESIGN", C},
    {SJW("ＭＡＩＮ　ＰＲＯＧＲＡＭ"), "MAIN PROGRAM", C},
    {SJW("ＭＡＰ　ＥＤＩＴＯＲ　ＰＲＯＧＲＡＭ"), "MAP EDITOR PROGRAM", C},
    {SJW("ＣＨＡＲＡＣＴＥＲ　ＤＥＳＩＧＮ"), "CHARACTER DESIGN", C},
    {SJW("ＭＡＰ　ＣＨＩＰ　ＤＥＳＩＧＮ"), "MAP CHIP DESIGN", C},
    {SJW("ＳＯＵＮＤ　ＥＦＦＥＣＴ"), "SOUND EFFECTS", C},
    {SJW("ＭＵＳＩＣ　ＣＯＭＰＯＳＥ"), "MUSIC", C},
    {SJW("ＶＯＩＣＥ　ＡＣＴＯＲ　＆　ＡＣＴＲＥＳＳ"), "VOICE ACTOR & ACTRESS", C},
    {SJW("ＭＡＰ　ＤＥＳＩＧＮ"), "MAP DESIGN", C},
    {SJW("ＳＰＥＣＩＡＬ　ＴＨＡＮＫＳ　ＴＯ．．．"), "SPECIAL THANKS TO...", C},
    {SJW("プログラム"), "Program", C},
    {SJW("サウンド"), "Sound", C},
    {SJW("グラフィック"), "Graphics", C},
    {SJW("ボイス　ワン"), "Voice One", C},
    {SJW("エフェクト"), "Effects", C},
    {SJW("ディレクタ－"), "Director", C},
    {SJW("ステ－ジデザイン"), "Stage Design", C},
    {SJW("ボイス　ツ－"), "Voice Two", C},
    {SJW("ボイス　スリ－"), "Voice Three", C},
    {SJW("ボイス　フォ－"), "Voice Four", C},
    {SJW("あそんでくれた　あなた"), "And you, for playing", C},
    // Status panel: labels at the left of their wells (the plate is 126 pixels wide).
    {SJW("ハイスコア"), "Hi-score", L, 126},
    {SJW("スコア"), "Score", L, 126},
    {SJW("じかん"), "Time", L, 126},
    {SJW("ちず"), "Map", L, 126},
    {SJW("Ｘ"), "x", L},
    // Title menu: centred on the panel, right of the figure cursor (x 240 to 400).
    {SJW("ゲ－ムをはじめる"), "Start game", C, 160},
    {SJW("オプション"), "Options", C, 160},
    {SJW("ランキング"), "Ranking", C, 160},
    {SJW("ゲ－ムをやめる"), "Quit", C, 160},
    {SJW("Ｆ１：そうさせつめい"), "F1: Controls", R},
    // Options: the labels' "=" stand in one column; the values start where they did.
    {SJW("ＥＳＣ　＝　もどる　　　ＥＮＴＥＲ　＝　へんこう"), "Esc = Back      Enter = Change", C},
    {SJW("ＢＧＭ　　　　　＝"), "Music           =", L},
    {SJW("ＳＥ　　　　　　＝"), "Sound effects   =", L},
    {SJW("ゴ－ルサウンド　＝"), "Goal sound      =", L},
    {SJW("ゴールサウンド　＝"), "Goal sound      =", L},
    {SJW("ＯＮ"), "On", L},
    {SJW("ＯＦＦ"), "Off", L},
    // Continue: centred on the panel (x 190 to 450).
    {SJW("コンティニュ－しますか？"), "Continue?", C, 260},
    {SJW("する"), "Yes", C},
    {SJW("しない"), "No", C},
    // Name entry and ranking. The name itself and the line under it stay in the Japanese
    // face: names are full-width capitals in the high-score file.
    {SJW("ランクインおめでとう！！"), "You made the ranking!", C, 368},
    {SJW("－－－－"), nullptr, L},
    {SJW("やさしい"), "Easy", L, 120},
    {SJW("ＳＴ"), "st", L},
    {SJW("ＮＤ"), "nd", L},
    {SJW("ＲＤ"), "rd", L},
    {SJW("ＴＨ"), "th", L},
    // Controls help (F1): labels in a column of 142 pixels, the column heads over theirs.
    {SJW("そうさせつめい"), "Controls", L, 142},
    {SJW("キ－ボ－ド"), "Keyboard", L, 240},
    {SJW("パッド"), "Pad", L, 196},
    {SJW("なにかおすと　もどります"), "Press any key to return", C, 560},
    {SJW("うえ"), "Up", L, 142},
    {SJW("した"), "Down", L, 142},
    {SJW("ひだり"), "Left", L, 142},
    {SJW("みぎ"), "Right", L, 142},
    {SJW("むきをかえる"), "Turn round", L, 142},
    {SJW("てもち１"), "Hand slot 1", L, 142},
    {SJW("てもち２"), "Hand slot 2", L, 142},
    {SJW("てもち３"), "Hand slot 3", L, 142},
    {SJW("つかう"), "Use", L, 142},
    {SJW("ポ－ズ"), "Pause", L, 142},
    {SJW("あきらめる"), "Give up", L, 142},
    {SJW("けってい"), "Confirm", L, 142},
    {SJW("もどる"), "Back", L, 142},
    {SJW("いちもじけす"), "Erase letter", L, 142},
    {SJW("おんりょう－"), "Volume -", L, 142},
    {SJW("おんりょう＋"), "Volume +", L, 142},
    // After the pad's Start in the bindings: it acts when let go.
    {SJW("（はなす）"), " (let go)", L},
    // Options: the lines of the two pages in the options list (nothing stands to their right)
    // and their headings; the controls page (its action labels are the controls help's,
    // their column 160 pixels wide) and the volume page (labels 240, values 200 pixels wide).
    {SJW("そうさせってい"), "Controls", L, 300},
    {SJW("おんりょうとパッド"), "Volume and pad", L, 300},
    {SJW("しょきせっていにもどす"), "Restore the defaults", L, 400},
    {SJW("ＥＮＴＥＲ＝へんこう　ＥＳＣ＝もどる"), "Enter = Change   Esc = Back", C, 560},
    {SJW("キ－かボタンをおしてください"), "Press a key or a button", C, 560},
    {SJW("！＝ほかのそうさとおなじキ－"), "! = the key of another action too", C, 560},
    {SJW("！"), "!", L},
    {SJW("＞"), ">", L},
    {SJW("ぜんたい"), "Master", L, 240},
    {SJW("ＢＧＭ"), "Music", L, 240},
    {SJW("ＳＥ"), "Effects", L, 240},
    {SJW("パッドのＡとＢ"), "Pad's A and B", L, 240},
    {SJW("いれかえ"), "Swapped", L, 200},
    {SJW("←→＝かえる　ＥＳＣ＝もどる"), "Left, Right = Change   Esc = Back", C, 560},
    // Stage titles (the stage files' title lines), on the panel's plate: 11 letters fit.
    {SJW("おさんぽ"), "A Stroll", L, 114},
    {SJW("まがりかど"), "The Corner", L, 114},
    {SJW("かんばん"), "Signboards", L, 114},
    {SJW("くるくる"), "Spin Round", L, 114},
    {SJW("かくれんぼ"), "Hide & Seek", L, 114},
    {SJW("おたから"), "Treasure", L, 114},
    {SJW("マンホール"), "Manholes", L, 114},
    {SJW("バナナ"), "Bananas", L, 114},
    {SJW("しんごう"), "Signals", L, 114},
    {SJW("トラック"), "Trucks", L, 114},
    {SJW("びっくり"), "Surprise!", L, 114},
    {SJW("ぐるぐる"), "Going Round", L, 114},
    {SJW("ひとさらい"), "Kidnappers", L, 114},
    {SJW("おつかい"), "The Errand", L, 114},
    {SJW("おうちへ"), "Homeward", L, 114},
    {SJW("ひとつのふだ"), "One Sign", L, 114},
    {SJW("ふたのゆくえ"), "Lost Lid", L, 114},
    {SJW("トラックのわ"), "Truck Ring", L, 114},
    {SJW("バナナとび"), "Banana Jump", L, 114},
    {SJW("ぐるぐるみち"), "Winding Way", L, 114},
    {SJW("こうじちゅう"), "Roadworks", L, 114},
    {SJW("まちぶせ"), "Ambush", L, 114},
    {SJW("みえないパパ"), "Unseen Papa", L, 114},
    {SJW("はしれパパ"), "Run, Papa!", L, 114},
    {SJW("わきみち"), "Side Street", L, 114},
    {SJW("かわむこう"), "Far Bank", L, 114},
    {SJW("トラックごや"), "Truck Shed", L, 114},
    {SJW("よるのみはり"), "Night Watch", L, 114},
    {SJW("ふだリレー"), "Sign Relay", L, 114},
    {SJW("だいぼうけん"), "Adventure", L, 114},
    {SJW("ふたつかど"), "Two Corners", L, 114},
    {SJW("ふたをさがせ"), "Find a Lid", L, 114},
    {SJW("あかしんごう"), "Red Light", L, 114},
    {SJW("ひとっとび"), "One Leap", L, 114},
    {SJW("こうえん"), "The Park", L, 114},
    {SJW("とおせんぼ"), "Roadblock", L, 114},
    {SJW("とうめいパパ"), "Ghost Papa", L, 114},
    {SJW("ゆうぐれ"), "Dusk", L, 114},
    {SJW("かわのまち"), "River Town", L, 114},
    {SJW("すべりだい"), "The Slide", L, 114},
    {SJW("こうさてん"), "Crossroads", L, 114},
    {SJW("まよいみち"), "Lost Paths", L, 114},
    {SJW("よるのまち"), "Night Town", L, 114},
    {SJW("おおどおり"), "Main Street", L, 114},
    {SJW("さいごのみち"), "Last Road", L, 114},
    {SJW("ただいま"), "Home Again", L, 114},
};
extern const int32_t kEnglishLineCount = int32_t(sizeof kEnglishLines / sizeof kEnglishLines[0]);
