/*
 * Keeps the stage editor's Japanese labels, key help and messages in one constant table and hands
 * them out by id, so callers pass an Ed around instead of a string. The table and the enum are
 * tied by position alone: an id's number is its index, and the lookup at the end trusts that.
 * Separately, plain single-byte text is turned into two-byte Shift_JIS characters, one input byte
 * at a time, through a small character mapping. The two halves share no state, nothing here
 * changes at run time, and calls may come in any order.
 */
#include "scenes/editor_texts.h"

#include "text/texts.h"

namespace {

// The editor's texts by id, in the order of Ed.
const char* const kLines[] = {
    TX("じめん"),                                      // ToolGround
    TX("ひと"),                                        // ToolPersons
    TX("もの"),                                        // ToolObjects
    TX("しかけ"),                                      // ToolTriggers
    TX("せってい"),                                    // ToolSettings
    TX("こども"),                                      // Child
    TX("おとうさん"),                                  // Father
    TX("トラック"),                                    // Truck
    TX("ひとさらい"),                                  // Abductor
    TX("すぐでる"),                                    // CondAtOnce
    TX("じかんででる"),                                // CondAfter
    TX("こどもがきたら"),                              // CondChild
    TX("おとうさんがきたら"),                          // CondFather
    TX("ゴ－ル"),                                      // TrigGoal
    TX("ミス"),                                        // TrigMiss
    TX("こどもみぎへ"),                                // TrigChildCw
    TX("こどもひだりへ"),                              // TrigChildCcw
    TX("こどもうしろへ"),                              // TrigChildBack
    TX("おとうさんみぎへ"),                            // TrigFatherCw
    TX("おとうさんひだりへ"),                          // TrigFatherCcw
    TX("おとうさんうしろへ"),                          // TrigFatherBack
    TX("タイトル"),                                    // SetTitle
    TX("せいげんじかん"),                              // SetTime
    TX("ひとさらいのじかん"),                          // SetAbductorTime
    TX("ゴ－ルのおと"),                                // SetGoalSound
    TX("なし"),                                        // SoundNone
    TX("ばしょ"),                                      // Cursor
    TX("もんだい"),                                    // Faults
    TX("ちゅうい"),                                    // Warnings
    TX("もんだいなし"),                                // NoFaults
    TX("クリアずみ"),                                  // Solved
    TX("みクリア"),                                    // Unsolved
    TX("Ｐ：ためす"),                                  // PanelPlay
    TX("ＴＡＢ：どうぐ　Ｚ／Ｘ：えらぶ"),              // HelpKeys1
    TX("ＥＮＴＥＲ：おく　ＤＥＬ：けす"),              // HelpKeys2
    TX("Ｒ：むき　Ｃ：じょうけん　Ｍ：しるし"),        // HelpKeys3
    TX("Ｕ：もどす　Ｙ：やりなおす"),                  // HelpKeys4
    TX("Ｐ：ためす　Ｓ：ほぞん　Ｋ：リンク"),          // HelpKeys5
    TX("Ｏ：ひらく　Ｎ：あたらしく　ＥＳＣ：おわる"),  // HelpKeys6
    TX("Ｇ：ゆとり　ＣＴＲＬ＋Ｖ：リンクをはる"),      // HelpKeys7
    TX("Ｏのさいご：リンクをはりつける"),              // HelpKeys8
    TX("あたらしいステ－ジ"),                          // NewStage
    TX("よこ"),                                        // Width
    TX("たて"),                                        // Height
    TX("ＥＮＴＥＲ：けってい　ＥＳＣ：やめる"),        // EnterOk
    TX("ステ－ジをひらく"),                            // Open
    TX("やさしい"),                                    // Easy
    TX("ふつう"),                                      // Normal
    TX("むずかしい"),                                  // Hard
    TX("じぶんの"),                                    // Mine
    TX("あき"),                                        // Empty
    TX("リンク"),                                      // Link
    TX("リンクをファイルにかきました"),                // LinkWritten
    TX("もじ"),                                        // LinkChars
    TX("てじゅんなし"),                                // LinkNoSolution
    TX("てじゅんつき"),                                // LinkWithSolution
    TX("ほぞんしました"),                              // Saved
    TX("ほぞんできませんでした"),                      // NotSaved
    TX("クリアのてじゅんをのこしました"),              // SolutionKept
    TX("くりかえせないてじゅんはのこしません"),        // SolutionNotReplayed
    TX("もどせません"),                                // NothingToUndo
    TX("やりなおせません"),                            // NothingToRedo
    TX("こどもとおとうさんとゴ－ルがいります"),        // CannotPlay
    TX("しるしをつけました"),                          // MarkSet
    TX("リンクがこわれています"),                      // BadLink
    TX("びょう"),                                      // Units
    TX("こどもがいません"),                            // CheckNoChild
    TX("おとうさんがいません"),                        // CheckNoFather
    TX("ゴ－ルがありません"),                          // CheckNoGoal
    TX("こどもがゴ－ルにいけません"),                  // CheckNoWay
    TX("せいげんじかんがありません"),                  // CheckTime
    TX("つながらないかけらがあります"),                // CheckUnjoined
    TX("ほかにもつながらないかけらがあります"),        // CheckUnjoinedMore
    TX("こどもかおとうさんがふたりいます"),            // CheckSecondPerson
    TX("ひとがおおすぎておそくなります"),              // CheckPersonsBudget
    TX("ひとさらいがでてきません"),                    // CheckAbductorNever
    TX("ひとさらいがはじめからでてきます"),            // CheckAbductorAtStart
    TX("タイトルがありません"),                        // CheckNoTitle
    TX("タイトルにはんかくもじがあります"),            // CheckTitleSingleByte
    TX("タイトルがパネルにはいりません"),              // CheckTitleLong
    TX("パネルでかけないもじがあります"),              // CheckTitleGlyph
    TX("ゴ－ルのおとがありません"),                    // CheckNoGoalSound
    TX("ゴ－ルのおとのファイルがならせません"),        // CheckGoalSoundBad
    TX("しらないしゅるいのしかけがあります"),          // CheckTriggerKind
    TX("しらないしゅるいのものがあります"),            // CheckObjectKind
    TX("しらないでかたのものがあります"),              // CheckConditionKind
    TX("でかたのしるしがマップのそとです"),            // CheckConditionOutside
    TX("でかたのひとがしらないひとです"),              // CheckConditionPerson
    TX("じかんぎれのあとにでるものがあります"),        // CheckShowsAfterLimit
    TX("トラックとひとがおなじばしょです"),            // CheckTruckOnStart
    TX("タイルのせっていがわかりません"),              // CheckNoAttributes
    TX("ひとがはいれないばしょにたっています"),        // CheckPersonClosed
    TX("ゴ－ルがはいれないばしょにあります"),          // CheckGoalClosed
    TX("おとうさんがとれないものがあります"),          // CheckObjectUnreachable
    TX("でかたのしるしがはいれないばしょです"),        // CheckConditionClosed
    TX("ゲ－ムがよみこめないステ－ジです"),            // CheckRefused
    TX("おなじぎょうがふたつあります"),                // CheckReadTwice
    TX("ばしょはよこもたても０から２９です"),          // CheckReadCoordinates
    TX("はんれいのもじがつかえません"),                // CheckReadLegendCharacter
    TX("はんれいのもじにタイルばんごうがいります"),    // CheckReadLegendTile
    TX("はんれいのもじがもうつかわれています"),        // CheckReadLegendTaken
    TX("マップのぎょうにくうはくがあります"),          // CheckReadMapBlank
    TX("タイルばんごうは０から２５５です"),            // CheckReadTileIndex
    TX("つかうファイルにははんれいだけかけます"),      // CheckReadUsedFile
    TX("つかうファイルがよめません"),                  // CheckReadUseUnreadable
    TX("ブロックにＥＮＤがありません"),                // CheckReadNoEnd
    TX("ＭＡＰとＴＩＬＥＳはどちらかひとつです"),      // CheckReadMapAndTiles
    TX("タイトルにつかえないもじがあります"),          // CheckReadTitleCode
    TX("じかんは－３２７６８から３２７６７です"),      // CheckReadTimeNumber
    TX("おとのなまえにつかえないもじがあります"),      // CheckReadSoundCode
    TX("ＳＩＺＥはよこもたても１から３０です"),        // CheckReadSize
    TX("ひとのぎょうのかきかたがちがいます"),          // CheckReadPersonLine
    TX("むきはＲＩＧＨＴ／ＬＥＦＴ／ＤＯＷＮ／ＵＰ"),  // CheckReadDirection
    TX("しかけのぎょうのかきかたがちがいます"),        // CheckReadTriggerLine
    TX("しかけのしゅるいのなまえがわかりません"),      // CheckReadTriggerKind
    TX("もののぎょうのかきかたがちがいます"),          // CheckReadObjectLine
    TX("もののしゅるいのなまえがわかりません"),        // CheckReadObjectKind
    TX("ＡＦＴＥＲのじかんがよめません"),              // CheckReadObjectTime
    TX("ＰＥＲＳＯＮのばんごうは０から２５５です"),    // CheckReadObjectPerson
    TX("ＲＡＷのあたいがよめません"),                  // CheckReadObjectRaw
    TX("でかたのかきかたがちがいます"),                // CheckReadCondition
    TX("しらないぎょうがあります"),                    // CheckReadUnknownLine
    TX("マップのぎょうのながさがそろっていません"),    // CheckReadRowLength
    TX("はんれいにないもじがマップにあります"),        // CheckReadNotInLegend
    TX("マップがありません"),                          // CheckReadNoMap
    TX("マップはよこもたても１から３０です"),          // CheckReadMapSize
    TX("ＳＩＺＥとマップのおおきさがちがいます"),      // CheckReadSizeMismatch
    TX("ＴＩＭＥのぎょうがありません"),                // CheckReadNoTime
    TX("マップのそとにおいたものがあります"),          // CheckReadOutside
    TX("ひとつのばしょにものがふたつあります"),        // CheckReadCellTaken
    TX("ゆとり"),                                      // SlackLabel
    TX("フレ－ム"),                                    // SlackFrames
    TX("Ｇ：ゆとり"),                                  // SlackKey
    TX("ゆとりをはかっています"),                      // SlackMeasuring
    TX("ＥＳＣ：やめる"),                              // SlackStop
    TX("ゆとりのけっか"),                              // SlackResult
    TX("かんたん（２５）にもむきます"),                // SlackFitsEasy
    TX("ふつう（１５）むき　かんたんは２５"),          // SlackFitsNormal
    TX("むずい（１０）むき　ふつうは１５"),            // SlackFitsHard
    TX("きびしすぎます　むずいでも１０"),              // SlackTooTight
    TX("さきにテストプレイでクリアしよう"),            // SlackNeedsSolution
    TX("このてじゅんははかれません"),                  // SlackCannot
    TX("タイトルのもじ"),                              // KanaTable
    TX("ＥＮＴＥＲ：いれる　ＢＳ：けす"),              // KanaHelp
    TX("ＥＳＣ：おわり"),                              // KanaDone
    TX("くさ"),                                        // Ground0
    TX("しばふ"),                                      // Ground1
    TX("はなばたけ"),                                  // Ground2
    TX("あかいはな"),                                  // Ground3
    TX("クロ－バ－"),                                  // Ground4
    TX("いしだたみ"),                                  // Ground25
    TX("レンガ"),                                      // Ground27
    TX("しきいし"),                                    // Ground28
    TX("つちのみち"),                                  // Ground45
    TX("どうろ"),                                      // Road
    TX("おうだんほどう"),                              // Zebra1
    TX("おうだんほどう／たて"),                        // Zebra2
    TX("かわ"),                                        // River
    TX("はし"),                                        // Bridge1
    TX("はし／たて"),                                  // Bridge2
    TX("いけがき"),                                    // Hedge
    TX("あかいやね"),                                  // RedRoof
    TX("あおいやね"),                                  // SlateRoof
    TX("まどのかべ"),                                  // WallWindow
    TX("ドアのかべ"),                                  // WallDoor
    TX("ゴ－ルのいえ"),                                // GoalHouse
    TX("ゴ－ルのまえ"),                                // GoalStep
    TX("き"),                                          // Tree
    TX("まつ"),                                        // Pine
    TX("りんごのき"),                                  // Apple
    TX("はなのき"),                                    // Blossom
    TX("しげみ"),                                      // Bush
    TX("かだん"),                                      // FlowerBed
    TX("ベンチ"),                                      // Bench
    TX("がいとう"),                                    // Lamp
    TX("ふんすい"),                                    // Fountain
    TX("いわ"),                                        // Boulder
    TX("こていひょうしき"),                            // ObjFixed
    TX("ライフ"),                                      // ObjLife
    TX("ひょうしき"),                                  // ObjSign
    TX("くすり"),                                      // ObjDrug
    TX("まわせるひょうしき"),                          // ObjTurnable
    TX("スピ－ド"),                                    // ObjSpeed
    TX("はこべるひょうしき"),                          // ObjCarry
    TX("ライフ２"),                                    // ObjLife2
    TX("マンホ－ル"),                                  // ObjManhole
    TX("しんごう／あお"),                              // ObjLightGreen
    TX("しんごう／きいろ"),                            // ObjLightYellow
    TX("しんごう／あか"),                              // ObjLightRed
    TX("なにもおきない"),                              // ObjNone24
    TX("ふた"),                                        // ObjLid
    TX("すべるみち"),                                  // ObjSlippery
    TX("すべったあと"),                                // ObjSlipperySpent
    TX("なにもおきない２"),                            // ObjNone28
    TX("しるし"),                                      // ObjMarker
    TX("しまったマンホ－ル"),                          // ObjManholeClosed
    TX("かくれたなにも"),                              // ObjNothing
    TX("テストプレイ"),                                // TestPlay
    TX("ステ－ジをつくる"),                            // EditorName
    TX("Ｅ：ステ－ジをつくる"),                        // TitleHint
    TX("クリップボ－ドにリンクがありません"),          // PasteNoLink
    TX("あたらしいバ－ジョンのリンクです"),            // PasteNewer
    TX("このステ－ジはあそべません"),                  // PasteNotPlayable
    TX("リンクをはりつける"),                          // PasteEntry
    TX("Ｅ：テキストにする　Ｉ：テキストをよむ"),      // HelpKeys9
    TX("ＣＴＲＬ＋Ｖ：テキストもはれる"),              // HelpKeys10
    TX("テキストをかきだしました"),                    // TextExported
    TX("テキストをかきだせませんでした"),              // TextNotExported
    TX("テキストをよみこみました"),                    // TextImported
    TX("テキストのファイルがありません"),              // NoTextFile
    TX("テキストのまちがい　ぎょう"),                  // TextFaultLine
};
// The array takes its length from its entries, so a text added or dropped without its id, or an id
// without its text, stops the build here. EdText relies on this equality: it tests an id against
// Ed::kCount, not against the array's own length. Only the count is compared. Two texts swapped by
// mistake still compile, and each id then shows the other's words, so a new text must go in at the
// same position as its enumerator.
static_assert(sizeof kLines / sizeof kLines[0] == size_t(Ed::kCount), "one text for every editor id");

// Maps one single-byte character to its two-byte Shift_JIS code, lead byte in the high half.
// Letters and digits are computed from the start of their run, signs are looked up one by one, and
// the rest gives a blank, so there is a result for any input. A byte of 0x80 or above matches no
// range or case whether char is signed or not, and so becomes a blank too.
uint16_t WideOf(char c) {
  // Folding to capitals has to come before the next test, which knows capitals only; without it a
  // small letter would fall through to the switch and come out blank. 'k' becomes 'K' here and
  // then 0x826A, so the difference between small and capital letters is lost.
  if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  // The wide capitals follow each other without a gap from 0x8260, so the offset in the alphabet
  // can simply be added: 'Z' is 25 on, 0x8279, still under the same lead byte.
  if (c >= 'A' && c <= 'Z') return uint16_t(0x8260 + (c - 'A'));
  // The digits run on in the same way, from '0' at 0x824F to '9' at 0x8258.
  if (c >= '0' && c <= '9') return uint16_t(0x824F + (c - '0'));
  // The wide signs do not follow ASCII order, so no offset works and each needs a case of its own.
  // A text that uses a further sign needs a case added here first, or the sign silently shows as a
  // gap.
  switch (c) {
    case '(': return 0x8169;
    case ')': return 0x816A;
    case ':': return 0x8146;
    case '/': return 0x815E;
    case '-': return 0x817C;
    case '+': return 0x817B;
    case '.': return 0x8144;
    case ',': return 0x8141;
    case '!': return 0x8149;
    case '?': return 0x8148;
    case '=': return 0x8181;
    case '&': return 0x8195;
    // 0x8140 is the wide blank. It is the right answer for a space, and also stands in for
    // whatever has no case, so "A_B" looks just like "A B". A tab or line break becomes a blank as
    // well and no longer breaks the line.
    default: return 0x8140;
  }
}

}  // namespace

// Widens a whole text: every input byte gives exactly two output bytes, so n characters make a
// string whose size() is 2n, and an empty text stays empty. "30" becomes the bytes 82 52 82 4F.
// The input must be single-byte text. Kana or text already widened would be translated byte by
// byte and ruined, so a label from the table has to be joined to the result afterwards, not passed
// through here.
std::string WideText(const std::string& ascii) {
  std::string out;
  // The loop goes by the string's length, so a zero byte inside it does not end the text but turns
  // into a blank. The output itself holds no zero bytes, since neither half of a code WideOf
  // returns is zero.
  for (char c : ascii) {
    const uint16_t w = WideOf(c);
    // Shift_JIS puts the lead byte first. Splitting the code by hand keeps that order on any
    // machine; copying the uint16_t's memory would reverse the pair on a little-endian one.
    out.push_back(char(w >> 8));
    // The second byte can equal an ordinary ASCII character: the wide '0' ends in 0x4F, which
    // alone is 'O'. Code that cuts or searches the result must therefore step by whole pairs from
    // the start, or it may split a character or find one that is not there.
    out.push_back(char(w & 0xFF));
  }
  return out;
}

// Looks the text up by the id's number and returns the table's own pointer, which the caller must
// not free. An id of Ed::kCount or above gives entry 0, the ground tool's label, instead of
// reading past the array. That fallback looks like a real text, so it does not signal an error:
// EditorCheckText answers Ed::kCount when it has no text for a message, and its callers have to
// test for that before calling here, or the player would read the ground label in place of the
// fault.
const char* EdText(Ed id) { return kLines[size_t(id) < size_t(Ed::kCount) ? size_t(id) : 0]; }
