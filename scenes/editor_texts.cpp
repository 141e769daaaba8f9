#include "scenes/editor_texts.h"

#include "text/texts.h"

int EditorLanguage = 0;

namespace {

struct EditorLine {
  const char* ja;
  const char* en;
};

const EditorLine kLines[] = {
    {TX("じめん"), TX("ＧＲＯＵＮＤ")},                                                            // ToolGround
    {TX("ひと"), TX("ＰＥＲＳＯＮＳ")},                                                            // ToolPersons
    {TX("もの"), TX("ＯＢＪＥＣＴＳ")},                                                            // ToolObjects
    {TX("しかけ"), TX("ＴＲＩＧＧＥＲＳ")},                                                        // ToolTriggers
    {TX("せってい"), TX("ＳＥＴＴＩＮＧＳ")},                                                      // ToolSettings
    {TX("こども"), TX("ＣＨＩＬＤ")},                                                              // Child
    {TX("おとうさん"), TX("ＦＡＴＨＥＲ")},                                                        // Father
    {TX("トラック"), TX("ＴＲＵＣＫ")},                                                            // Truck
    {TX("ひとさらい"), TX("ＡＢＤＵＣＴＯＲ")},                                                    // Abductor
    {TX("すぐでる"), TX("ＡＴ　ＯＮＣＥ")},                                                        // CondAtOnce
    {TX("じかんででる"), TX("ＡＦＴＥＲ　ＴＩＭＥ")},                                              // CondAfter
    {TX("こどもがきたら"), TX("ＣＨＩＬＤ　ＡＴ　ＭＡＲＫ")},                                      // CondChild
    {TX("おとうさんがきたら"), TX("ＦＡＴＨＥＲ　ＡＴ　ＭＡＲＫ")},                                // CondFather
    {TX("ゴ－ル"), TX("ＧＯＡＬ")},                                                                // TrigGoal
    {TX("ミス"), TX("ＭＩＳＳ")},                                                                  // TrigMiss
    {TX("こどもみぎへ"), TX("ＣＨＩＬＤ　ＴＵＲＮＳ　ＣＷ")},                                      // TrigChildCw
    {TX("こどもひだりへ"), TX("ＣＨＩＬＤ　ＴＵＲＮＳ　ＣＣＷ")},                                  // TrigChildCcw
    {TX("こどもうしろへ"), TX("ＣＨＩＬＤ　ＴＵＲＮＳ　ＢＡＣＫ")},                                // TrigChildBack
    {TX("おとうさんみぎへ"), TX("ＦＡＴＨＥＲ　ＴＵＲＮＳ　ＣＷ")},                                // TrigFatherCw
    {TX("おとうさんひだりへ"), TX("ＦＡＴＨＥＲ　ＴＵＲＮＳ　ＣＣＷ")},                            // TrigFatherCcw
    {TX("おとうさんうしろへ"), TX("ＦＡＴＨＥＲ　ＴＵＲＮＳ　ＢＡＣＫ")},                          // TrigFatherBack
    {TX("タイトル"), TX("ＴＩＴＬＥ")},                                                            // SetTitle
    {TX("せいげんじかん"), TX("ＴＩＭＥ　ＬＩＭＩＴ")},                                            // SetTime
    {TX("ひとさらいのじかん"), TX("ＡＢＤＵＣＴＯＲ　ＴＩＭＥ")},                                  // SetAbductorTime
    {TX("ゴ－ルのおと"), TX("ＧＯＡＬ　ＳＯＵＮＤ")},                                              // SetGoalSound
    {TX("なし"), TX("ＮＯＮＥ")},                                                                  // SoundNone
    {TX("ばしょ"), TX("ＣＥＬＬ")},                                                                // Cursor
    {TX("もんだい"), TX("ＦＡＵＬＴＳ")},                                                          // Faults
    {TX("ちゅうい"), TX("ＷＡＲＮＩＮＧＳ")},                                                      // Warnings
    {TX("もんだいなし"), TX("ＮＯ　ＦＡＵＬＴＳ")},                                                // NoFaults
    {TX("クリアずみ"), TX("ＷＯＮ")},                                                              // Solved
    {TX("みクリア"), TX("ＮＯＴ　ＷＯＮ")},                                                        // Unsolved
    {TX("Ｐ：ためす"), TX("Ｐ：ＰＬＡＹ")},                                                        // PanelPlay
    {TX("ＴＡＢ：どうぐ　Ｚ／Ｘ：えらぶ"), TX("ＴＡＢ：ＴＯＯＬ　Ｚ／Ｘ：ＣＨＯＯＳＥ")},          // HelpKeys1
    {TX("ＥＮＴＥＲ：おく　ＤＥＬ：けす"), TX("ＥＮＴＥＲ：ＰＵＴ　ＤＥＬ：ＲＥＭＯＶＥ")},        // HelpKeys2
    {TX("Ｒ：むき　Ｃ：じょうけん　Ｍ：しるし"), TX("Ｒ：ＴＵＲＮ　Ｃ：ＷＨＥＮ　Ｍ：ＭＡＲＫ")},  // HelpKeys3
    {TX("Ｕ：もどす　Ｙ：やりなおす"), TX("Ｕ：ＵＮＤＯ　Ｙ：ＲＥＤＯ")},                          // HelpKeys4
    {TX("Ｐ：ためす　Ｓ：ほぞん　Ｋ：リンク"), TX("Ｐ：ＰＬＡＹ　Ｓ：ＳＡＶＥ　Ｋ：ＬＩＮＫ")},    // HelpKeys5
    {TX("Ｏ：ひらく　Ｎ：あたらしく　ＥＳＣ：おわる"),
     TX("Ｏ：ＯＰＥＮ　Ｎ：ＮＥＷ　ＥＳＣ：ＬＥＡＶＥ")},                                        // HelpKeys6
    {TX("あたらしいステ－ジ"), TX("ＮＥＷ　ＳＴＡＧＥ")},                                        // NewStage
    {TX("よこ"), TX("ＷＩＤＴＨ")},                                                              // Width
    {TX("たて"), TX("ＨＥＩＧＨＴ")},                                                            // Height
    {TX("ＥＮＴＥＲ：けってい　ＥＳＣ：やめる"), TX("ＥＮＴＥＲ：ＯＫ　ＥＳＣ：ＣＡＮＣＥＬ")},  // EnterOk
    {TX("ステ－ジをひらく"), TX("ＯＰＥＮ　Ａ　ＳＴＡＧＥ")},                                    // Open
    {TX("やさしい"), TX("ＥＡＳＹ")},                                                            // Easy
    {TX("ふつう"), TX("ＮＯＲＭＡＬ")},                                                          // Normal
    {TX("むずかしい"), TX("ＨＡＲＤ")},                                                          // Hard
    {TX("じぶんの"), TX("ＭＹ　ＳＴＡＧＥ")},                                                    // Mine
    {TX("あき"), TX("ＥＭＰＴＹ")},                                                              // Empty
    {TX("リンク"), TX("ＬＩＮＫ")},                                                              // Link
    {TX("リンクをファイルにかきました"),
     TX("ＴＨＥ　ＬＩＮＫ　ＩＳ　ＷＲＩＴＴＥＮ　ＴＯ　Ａ　ＦＩＬＥ")},  // LinkWritten
    {TX("もじ"), TX("ＣＨＡＲＳ")},                                      // LinkChars
    {TX("てじゅんなし"), TX("ＮＯ　ＳＯＬＵＴＩＯＮ")},                  // LinkNoSolution
    {TX("てじゅんつき"), TX("ＷＩＴＨ　ＳＯＬＵＴＩＯＮ")},              // LinkWithSolution
    {TX("ほぞんしました"), TX("ＳＡＶＥＤ")},                            // Saved
    {TX("ほぞんできませんでした"), TX("ＣＯＵＬＤ　ＮＯＴ　ＳＡＶＥ")},  // NotSaved
    {TX("クリアのてじゅんをのこしました"), TX("ＴＨＥ　ＷＩＮＮＩＮＧ　ＭＯＶＥＳ　ＡＲＥ　ＫＥＰＴ")},  // SolutionKept
    {TX("もどせません"), TX("ＮＯＴＨＩＮＧ　ＴＯ　ＵＮＤＯ")},      // NothingToUndo
    {TX("やりなおせません"), TX("ＮＯＴＨＩＮＧ　ＴＯ　ＲＥＤＯ")},  // NothingToRedo
    {TX("こどもとおとうさんとゴ－ルがいります"),
     TX("Ａ　ＣＨＩＬＤ　Ａ　ＦＡＴＨＥＲ　ＡＮＤ　Ａ　ＧＯＡＬ　ＡＲＥ　ＮＥＥＤＥＤ")},  // CannotPlay
    {TX("しるしをつけました"), TX("ＭＡＲＫ　ＳＥＴ")},                                    // MarkSet
    {TX("リンクがこわれています"), TX("ＴＨＥ　ＬＩＮＫ　ＩＳ　ＤＡＭＡＧＥＤ")},          // BadLink
    {TX("びょう"), TX("Ｓ")},                                                              // Units
    {TX("こどもがいません"), TX("ＴＨＥＲＥ　ＩＳ　ＮＯ　ＣＨＩＬＤ")},                    // CheckNoChild
    {TX("おとうさんがいません"), TX("ＴＨＥＲＥ　ＩＳ　ＮＯ　ＦＡＴＨＥＲ")},              // CheckNoFather
    {TX("ゴ－ルがありません"), TX("ＴＨＥＲＥ　ＩＳ　ＮＯ　ＧＯＡＬ")},                    // CheckNoGoal
    {TX("こどもがゴ－ルにいけません"), TX("ＴＨＥ　ＣＨＩＬＤ　ＣＡＮＮＯＴ　ＲＥＡＣＨ　Ａ　ＧＯＡＬ")},  // CheckNoWay
    {TX("せいげんじかんがありません"),
     TX("ＴＨＥ　ＴＩＭＥ　ＬＩＭＩＴ　ＩＳ　ＮＯＴ　ＰＯＳＩＴＩＶＥ")},    // CheckTime
    {TX("くさ"), TX("ＧＲＡＳＳ")},                                          // Ground0
    {TX("しばふ"), TX("ＬＡＷＮ")},                                          // Ground1
    {TX("はなばたけ"), TX("ＦＬＯＷＥＲＳ")},                                // Ground2
    {TX("あかいはな"), TX("ＲＥＤ　ＦＬＯＷＥＲＳ")},                        // Ground3
    {TX("クロ－バ－"), TX("ＣＬＯＶＥＲ")},                                  // Ground4
    {TX("いしだたみ"), TX("ＰＡＶＩＮＧ")},                                  // Ground25
    {TX("レンガ"), TX("ＢＲＩＣＫＳ")},                                      // Ground27
    {TX("しきいし"), TX("ＣＯＢＢＬＥＳ")},                                  // Ground28
    {TX("つちのみち"), TX("ＤＩＲＴ　ＰＡＴＨ")},                            // Ground45
    {TX("どうろ"), TX("ＲＯＡＤ")},                                          // Road
    {TX("おうだんほどう"), TX("ＺＥＢＲＡ　ＣＲＯＳＳＩＮＧ")},              // Zebra1
    {TX("おうだんほどう／たて"), TX("ＺＥＢＲＡ　ＣＲＯＳＳＩＮＧ／ＵＤ")},  // Zebra2
    {TX("かわ"), TX("ＲＩＶＥＲ")},                                          // River
    {TX("はし"), TX("ＢＲＩＤＧＥ")},                                        // Bridge1
    {TX("はし／たて"), TX("ＢＲＩＤＧＥ／ＵＤ")},                            // Bridge2
    {TX("いけがき"), TX("ＨＥＤＧＥ")},                                      // Hedge
    {TX("あかいやね"), TX("ＲＥＤ　ＲＯＯＦ")},                              // RedRoof
    {TX("あおいやね"), TX("ＳＬＡＴＥ　ＲＯＯＦ")},                          // SlateRoof
    {TX("まどのかべ"), TX("ＷＡＬＬ　ＷＩＴＨ　ＷＩＮＤＯＷ")},              // WallWindow
    {TX("ドアのかべ"), TX("ＷＡＬＬ　ＷＩＴＨ　ＤＯＯＲ")},                  // WallDoor
    {TX("ゴ－ルのいえ"), TX("ＧＯＡＬ　ＨＯＵＳＥ")},                        // GoalHouse
    {TX("ゴ－ルのまえ"), TX("ＧＯＡＬ　ＤＯＯＲＳＴＥＰ")},                  // GoalStep
    {TX("き"), TX("ＴＲＥＥ")},                                              // Tree
    {TX("まつ"), TX("ＰＩＮＥ")},                                            // Pine
    {TX("りんごのき"), TX("ＡＰＰＬＥ　ＴＲＥＥ")},                          // Apple
    {TX("はなのき"), TX("ＢＬＯＳＳＯＭ　ＴＲＥＥ")},                        // Blossom
    {TX("しげみ"), TX("ＢＵＳＨ")},                                          // Bush
    {TX("かだん"), TX("ＦＬＯＷＥＲ　ＢＥＤ")},                              // FlowerBed
    {TX("ベンチ"), TX("ＢＥＮＣＨ")},                                        // Bench
    {TX("がいとう"), TX("ＳＴＲＥＥＴ　ＬＡＭＰ")},                          // Lamp
    {TX("ふんすい"), TX("ＦＯＵＮＴＡＩＮ")},                                // Fountain
    {TX("いわ"), TX("ＢＯＵＬＤＥＲ")},                                      // Boulder
    {TX("こていひょうしき"), TX("ＦＩＸＥＤ　ＳＩＧＮ")},                    // ObjFixed
    {TX("ライフ"), TX("ＬＩＦＥ")},                                          // ObjLife
    {TX("ひょうしき"), TX("ＳＩＧＮ")},                                      // ObjSign
    {TX("くすり"), TX("ＤＲＵＧ")},                                          // ObjDrug
    {TX("まわせるひょうしき"), TX("ＴＵＲＮＡＢＬＥ　ＳＩＧＮ")},            // ObjTurnable
    {TX("スピ－ド"), TX("ＳＰＥＥＤ")},                                      // ObjSpeed
    {TX("はこべるひょうしき"), TX("ＣＡＲＲＩＥＤ　ＳＩＧＮ")},              // ObjCarry
    {TX("ライフ２"), TX("ＬＩＦＥ　２")},                                    // ObjLife2
    {TX("マンホ－ル"), TX("ＭＡＮＨＯＬＥ")},                                // ObjManhole
    {TX("しんごう／あお"), TX("ＬＩＧＨＴ　ＧＲＥＥＮ")},                    // ObjLightGreen
    {TX("しんごう／きいろ"), TX("ＬＩＧＨＴ　ＹＥＬＬＯＷ")},                // ObjLightYellow
    {TX("しんごう／あか"), TX("ＬＩＧＨＴ　ＲＥＤ")},                        // ObjLightRed
    {TX("なにもおきない"), TX("ＮＯＴＨＩＮＧ　ＨＡＰＰＥＮＳ")},            // ObjNone24
    {TX("ふた"), TX("ＬＩＤ")},                                              // ObjLid
    {TX("すべるみち"), TX("ＳＬＩＰＰＥＲＹ")},                              // ObjSlippery
    {TX("すべったあと"), TX("ＳＬＩＰＰＥＲＹ　ＳＰＥＮＴ")},                // ObjSlipperySpent
    {TX("なにもおきない２"), TX("ＮＯＴＨＩＮＧ　ＨＡＰＰＥＮＳ　２")},      // ObjNone28
    {TX("しるし"), TX("ＭＡＲＫＥＲ")},                                      // ObjMarker
    {TX("しまったマンホ－ル"), TX("ＣＬＯＳＥＤ　ＭＡＮＨＯＬＥ")},          // ObjManholeClosed
    {TX("かくれたなにも"), TX("ＨＩＤＤＥＮ　ＮＯＴＨＩＮＧ")},              // ObjNothing
    {TX("テストプレイ"), TX("ＴＥＳＴ　ＰＬＡＹ")},                          // TestPlay
    {TX("ステ－ジをつくる"), TX("ＭＡＫＥ　Ａ　ＳＴＡＧＥ")},                // EditorName
    {TX("Ｅ：ステ－ジをつくる"), TX("Ｅ：ＭＡＫＥ　Ａ　ＳＴＡＧＥ")},        // TitleHint
};
static_assert(sizeof kLines / sizeof kLines[0] == size_t(Ed::kCount), "one row for every editor text");

}  // namespace

const char* EdText(Ed id) {
  const EditorLine& l = kLines[size_t(id) < size_t(Ed::kCount) ? size_t(id) : 0];
  return EditorLanguage == 1 ? l.en : l.ja;
}
