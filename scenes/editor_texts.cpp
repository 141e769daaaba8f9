#include "scenes/editor_texts.h"

#include "text/texts.h"

int EditorLanguage = 0;

namespace {

struct EditorLine {
  const char* ja;  // Shift-JIS
  const char* en;  // ASCII
};

const EditorLine kLines[] = {
    {TX("じめん"), "Ground"},                                                                // ToolGround
    {TX("ひと"), "Persons"},                                                                 // ToolPersons
    {TX("もの"), "Objects"},                                                                 // ToolObjects
    {TX("しかけ"), "Trigger"},                                                               // ToolTriggers
    {TX("せってい"), "Details"},                                                             // ToolSettings
    {TX("こども"), "Child"},                                                                 // Child
    {TX("おとうさん"), "Father"},                                                            // Father
    {TX("トラック"), "Truck"},                                                               // Truck
    {TX("ひとさらい"), "Abductor"},                                                          // Abductor
    {TX("すぐでる"), "At once"},                                                             // CondAtOnce
    {TX("じかんででる"), "After time"},                                                      // CondAfter
    {TX("こどもがきたら"), "Child at mark"},                                                 // CondChild
    {TX("おとうさんがきたら"), "Father at mark"},                                            // CondFather
    {TX("ゴ－ル"), "Goal"},                                                                  // TrigGoal
    {TX("ミス"), "Miss"},                                                                    // TrigMiss
    {TX("こどもみぎへ"), "Child turns CW"},                                                  // TrigChildCw
    {TX("こどもひだりへ"), "Child turns CCW"},                                               // TrigChildCcw
    {TX("こどもうしろへ"), "Child turns back"},                                              // TrigChildBack
    {TX("おとうさんみぎへ"), "Father turns CW"},                                             // TrigFatherCw
    {TX("おとうさんひだりへ"), "Father turns CCW"},                                          // TrigFatherCcw
    {TX("おとうさんうしろへ"), "Father turns back"},                                         // TrigFatherBack
    {TX("タイトル"), "Title"},                                                               // SetTitle
    {TX("せいげんじかん"), "Time limit"},                                                    // SetTime
    {TX("ひとさらいのじかん"), "Abductor time"},                                             // SetAbductorTime
    {TX("ゴ－ルのおと"), "Goal sound"},                                                      // SetGoalSound
    {TX("なし"), "None"},                                                                    // SoundNone
    {TX("ばしょ"), "Cell"},                                                                  // Cursor
    {TX("もんだい"), "Faults"},                                                              // Faults
    {TX("ちゅうい"), "Warnings"},                                                            // Warnings
    {TX("もんだいなし"), "No faults"},                                                       // NoFaults
    {TX("クリアずみ"), "Won"},                                                               // Solved
    {TX("みクリア"), "No win"},                                                              // Unsolved
    {TX("Ｐ：ためす"), "P: play"},                                                           // PanelPlay
    {TX("ＴＡＢ：どうぐ　Ｚ／Ｘ：えらぶ"), "Tab: tool  Z/X: choose"},                        // HelpKeys1
    {TX("ＥＮＴＥＲ：おく　ＤＥＬ：けす"), "Enter: put  Del: remove"},                       // HelpKeys2
    {TX("Ｒ：むき　Ｃ：じょうけん　Ｍ：しるし"), "R: turn  C: when  M: mark"},               // HelpKeys3
    {TX("Ｕ：もどす　Ｙ：やりなおす"), "U: undo  Y: redo"},                                  // HelpKeys4
    {TX("Ｐ：ためす　Ｓ：ほぞん　Ｋ：リンク"), "P: play  S: save  K: link"},                 // HelpKeys5
    {TX("Ｏ：ひらく　Ｎ：あたらしく　ＥＳＣ：おわる"), "O: open  N: new  Esc: leave"},       // HelpKeys6
    {TX("あたらしいステ－ジ"), "New stage"},                                                 // NewStage
    {TX("よこ"), "Width"},                                                                   // Width
    {TX("たて"), "Height"},                                                                  // Height
    {TX("ＥＮＴＥＲ：けってい　ＥＳＣ：やめる"), "Enter: OK  Esc: cancel"},                  // EnterOk
    {TX("ステ－ジをひらく"), "Open a stage"},                                                // Open
    {TX("やさしい"), "Easy"},                                                                // Easy
    {TX("ふつう"), "Normal"},                                                                // Normal
    {TX("むずかしい"), "Hard"},                                                              // Hard
    {TX("じぶんの"), "My stage"},                                                            // Mine
    {TX("あき"), "Empty"},                                                                   // Empty
    {TX("リンク"), "Link"},                                                                  // Link
    {TX("リンクをファイルにかきました"), "Written to MyStageLink.txt"},                      // LinkWritten
    {TX("もじ"), "Chars"},                                                                   // LinkChars
    {TX("てじゅんなし"), "No solution"},                                                     // LinkNoSolution
    {TX("てじゅんつき"), "With solution"},                                                   // LinkWithSolution
    {TX("ほぞんしました"), "Saved"},                                                         // Saved
    {TX("ほぞんできませんでした"), "Could not save"},                                        // NotSaved
    {TX("クリアのてじゅんをのこしました"), "The winning moves are kept"},                    // SolutionKept
    {TX("もどせません"), "Nothing to undo"},                                                 // NothingToUndo
    {TX("やりなおせません"), "Nothing to redo"},                                             // NothingToRedo
    {TX("こどもとおとうさんとゴ－ルがいります"), "A child a father and a goal are needed"},  // CannotPlay
    {TX("しるしをつけました"), "Mark set"},                                                  // MarkSet
    {TX("リンクがこわれています"), "The link is damaged"},                                   // BadLink
    {TX("びょう"), "S"},                                                                     // Units
    {TX("こどもがいません"), "There is no child"},                                           // CheckNoChild
    {TX("おとうさんがいません"), "There is no father"},                                      // CheckNoFather
    {TX("ゴ－ルがありません"), "There is no goal"},                                          // CheckNoGoal
    {TX("こどもがゴ－ルにいけません"), "The child cannot reach a goal"},                     // CheckNoWay
    {TX("せいげんじかんがありません"), "The time limit is not positive"},                    // CheckTime
    {TX("くさ"), "Grass"},                                                                   // Ground0
    {TX("しばふ"), "Lawn"},                                                                  // Ground1
    {TX("はなばたけ"), "Flowers"},                                                           // Ground2
    {TX("あかいはな"), "Red flowers"},                                                       // Ground3
    {TX("クロ－バ－"), "Clover"},                                                            // Ground4
    {TX("いしだたみ"), "Paving"},                                                            // Ground25
    {TX("レンガ"), "Bricks"},                                                                // Ground27
    {TX("しきいし"), "Cobbles"},                                                             // Ground28
    {TX("つちのみち"), "Dirt path"},                                                         // Ground45
    {TX("どうろ"), "Road"},                                                                  // Road
    {TX("おうだんほどう"), "Zebra crossing"},                                                // Zebra1
    {TX("おうだんほどう／たて"), "Zebra CROSSING/UD"},                                       // Zebra2
    {TX("かわ"), "River"},                                                                   // River
    {TX("はし"), "Bridge"},                                                                  // Bridge1
    {TX("はし／たて"), "BRIDGE/UD"},                                                         // Bridge2
    {TX("いけがき"), "Hedge"},                                                               // Hedge
    {TX("あかいやね"), "Red roof"},                                                          // RedRoof
    {TX("あおいやね"), "Slate roof"},                                                        // SlateRoof
    {TX("まどのかべ"), "Wall with window"},                                                  // WallWindow
    {TX("ドアのかべ"), "Wall with door"},                                                    // WallDoor
    {TX("ゴ－ルのいえ"), "Goal house"},                                                      // GoalHouse
    {TX("ゴ－ルのまえ"), "Goal doorstep"},                                                   // GoalStep
    {TX("き"), "Tree"},                                                                      // Tree
    {TX("まつ"), "Pine"},                                                                    // Pine
    {TX("りんごのき"), "Apple tree"},                                                        // Apple
    {TX("はなのき"), "Blossom tree"},                                                        // Blossom
    {TX("しげみ"), "Bush"},                                                                  // Bush
    {TX("かだん"), "Flower bed"},                                                            // FlowerBed
    {TX("ベンチ"), "Bench"},                                                                 // Bench
    {TX("がいとう"), "Street lamp"},                                                         // Lamp
    {TX("ふんすい"), "Fountain"},                                                            // Fountain
    {TX("いわ"), "Boulder"},                                                                 // Boulder
    {TX("こていひょうしき"), "Fixed sign"},                                                  // ObjFixed
    {TX("ライフ"), "Life"},                                                                  // ObjLife
    {TX("ひょうしき"), "Sign"},                                                              // ObjSign
    {TX("くすり"), "Drug"},                                                                  // ObjDrug
    {TX("まわせるひょうしき"), "Turnable sign"},                                             // ObjTurnable
    {TX("スピ－ド"), "Speed"},                                                               // ObjSpeed
    {TX("はこべるひょうしき"), "Carried sign"},                                              // ObjCarry
    {TX("ライフ２"), "Life 2"},                                                              // ObjLife2
    {TX("マンホ－ル"), "Manhole"},                                                           // ObjManhole
    {TX("しんごう／あお"), "Light green"},                                                   // ObjLightGreen
    {TX("しんごう／きいろ"), "Light yellow"},                                                // ObjLightYellow
    {TX("しんごう／あか"), "Light red"},                                                     // ObjLightRed
    {TX("なにもおきない"), "Nothing happens"},                                               // ObjNone24
    {TX("ふた"), "Lid"},                                                                     // ObjLid
    {TX("すべるみち"), "Slippery"},                                                          // ObjSlippery
    {TX("すべったあと"), "Slippery spent"},                                                  // ObjSlipperySpent
    {TX("なにもおきない２"), "Nothing happens 2"},                                           // ObjNone28
    {TX("しるし"), "Marker"},                                                                // ObjMarker
    {TX("しまったマンホ－ル"), "Closed manhole"},                                            // ObjManholeClosed
    {TX("かくれたなにも"), "Hidden nothing"},                                                // ObjNothing
    {TX("テストプレイ"), "Test play"},                                                       // TestPlay
    {TX("ステ－ジをつくる"), "Make a stage"},                                                // EditorName
    {TX("Ｅ：ステ－ジをつくる"), "E: make a stage"},                                         // TitleHint
};
static_assert(sizeof kLines / sizeof kLines[0] == size_t(Ed::kCount), "one row for every editor text");

uint16_t WideOf(char c) {
  if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  if (c >= 'A' && c <= 'Z') return uint16_t(0x8260 + (c - 'A'));
  if (c >= '0' && c <= '9') return uint16_t(0x824F + (c - '0'));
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
    default: return 0x8140;
  }
}

}  // namespace

std::string WideText(const std::string& ascii) {
  std::string out;
  for (char c : ascii) {
    const uint16_t w = WideOf(c);
    out.push_back(char(w >> 8));
    out.push_back(char(w & 0xFF));
  }
  return out;
}

const char* EdEnglish(Ed id) { return kLines[size_t(id) < size_t(Ed::kCount) ? size_t(id) : 0].en; }

const char* EdText(Ed id) {
  const size_t i = size_t(id) < size_t(Ed::kCount) ? size_t(id) : 0;
  if (EditorLanguage != 1) return kLines[i].ja;
  static std::string wide[size_t(Ed::kCount)];
  if (wide[i].empty()) wide[i] = WideText(kLines[i].en);
  return wide[i].c_str();
}
