/*
 * Supplies the texts shown before a stage and works out which kinds of thing are new in it. Texts
 * come from constant tables, picked by the current language, level and stage. For the new things,
 * NewFamilies loads the stage files of the level up to the one asked for, turns each into a bit
 * set of families, and keeps the bits no earlier stage had. A family's enum value serves both as
 * its bit number and as its index in the table of lines, so the enum's order matters throughout.
 */
#include "game/briefing.h"

#include <string>

#include "text/texts.h"

namespace {

// Stages count from 1 and levels from 0. Both sizes are also the bounds checked before the tables
// are indexed.
constexpr int32_t kLevels = 3, kStages = 15;

// Per language, per level, per stage: the idea, and a warning where the stage hides a danger.
const StageBriefing kBriefings[int32_t(Language::kCount)][kLevels][kStages] = {
    {
        // Japanese
        {
            // Easy
            {{TX("こどもは　ひとりで　まっすぐ　あるく"), TX("パパは　うしろから　ついていこう")}, nullptr},
            {{TX("あおい　ふだで　こどもが　まがる"), TX("かどでは　はなれて　いよう")}, nullptr},
            {{TX("ふだを　とって　かどに　おこう"), TX("こどもが　くる　まえに！")}, nullptr},
            {{TX("ふだを　まわす（みぎまわり）"), nullptr}, nullptr},
            {{TX("こどもに　みつからないように"), TX("うらみちを　まわって　ふだを　まわそう")}, nullptr},
            {{TX("はねの　くつで　とおくの　ふだへ"), nullptr}, nullptr},
            {{TX("ふたで　マンホールを　ふさごう"), nullptr}, nullptr},
            {{TX("バナナで　こどもを　かわの　むこうへ"), nullptr}, nullptr},
            {{TX("しんごうを　あかにして　トラックを　とめよう"), nullptr}, nullptr},
            {{TX("トラックが　いない　ときに"), TX("ふだを　まわして　こどもを　だそう")}, nullptr},
            {{TX("かくれた　ものが　ある"), nullptr}, TX("ちゅうい！　とちゅうで　マンホールが　あく")},
            {{TX("こどもは　ひとりでに　ぐるぐる　まわる"), TX("ふだで　でぐちを　つくろう")}, nullptr},
            {{TX("ひとさらいは　あいた　マンホールで　とまる"), nullptr}, nullptr},
            {{TX("ふだ、しんごう、バナナ、ふた"), TX("こどもが　いる　じゅんに")}, nullptr},
            {{TX("まちを　こえて　おうちへ　かえろう"), nullptr}, nullptr},
        },
        {
            // Normal
            {{TX("まわす　ふだと　はこぶ　ふだ"), TX("にわの　うらは　みつからない")}, nullptr},
            {{TX("ふたを　さがして　ふたつの　あなを"), nullptr}, nullptr},
            {{TX("あかしんごうを　はこんで"), TX("２だいめの　トラックも　とめよう")}, nullptr},
            {{TX("バナナで　かわを　とびこえる"), TX("むこうぎしが　ひらけた　ところで")}, nullptr},
            {{TX("ふだで　ちかみち"), TX("こうじの　あなは　ふたで　ふさぐ")}, nullptr},
            {{TX("ふだで　トラックを　わきへ　いれよう"), nullptr}, nullptr},
            {{TX("くすりを　のんで　こどもを　おいこそう"), nullptr}, nullptr},
            {{TX("はねの　くつで　とおくの　ふだを"), TX("ひとさらいは　あなで　とめる")}, nullptr},
            {{TX("あおみどりの　ふだを　はしの　さきへ"), nullptr}, nullptr},
            {{TX("バナナで　いけがきを　こえる"), nullptr}, nullptr},
            {{TX("トラックの　いない　すきに"), TX("ふたと　しんごうを")}, nullptr},
            {{TX("こどもは　まちを　ぐるぐる　まわる"), nullptr}, TX("ちゅうい！　ひろばに　しかけが　かくれている")},
            {{TX("ひとさらいが　すぐに　でてくる"), TX("マンホールの　ふたを　とろう")}, nullptr},
            {{TX("トラックで　ひとさらいを　やっつけよう"), nullptr}, nullptr},
            {{TX("ぜんぶ　つかって　おうちへ"), nullptr}, nullptr},
        },
        {
            // Hard
            {{TX("ふだは　ひとつ"), TX("しんごうで　トラックを　とじこめる")}, nullptr},
            {{TX("あなは　みっつ、ふたは　ふたつ"), nullptr}, nullptr},
            {{TX("３だいの　トラックを　しんごうで　とめて"), TX("ふだを　とりに　いこう")}, nullptr},
            {{TX("バナナで　３かい　とびこえる"), nullptr}, nullptr},
            {{TX("ぐるぐる　まわる　いしだたみ"), TX("ふだは　ふたつ：あとで　はこびなおす")}, nullptr},
            {{TX("こうじちゅう：あなが　あいていく"), nullptr}, TX("ちゅうい！　ひかる　ところに　ふたが　ある")},
            {{TX("ふだ　ふたつで　ちかみち"), TX("おそくなると　ひとさらいが　でる")}, nullptr},
            {{TX("いけがきの　めいろ"), TX("くすりで　こどもを　おいこそう")}, nullptr},
            {{TX("はねの　くつで　はしれ！"), nullptr}, nullptr},
            {{TX("ふだで　トラックを　わきみちへ"), nullptr}, nullptr},
            {{TX("かわの　まちを　じゅんばんに"), nullptr}, nullptr},
            {{TX("トラックを　こやに　とじこめる"), nullptr}, nullptr},
            {{TX("よるの　まち：ひとさらいが　みっつ"), nullptr}, nullptr},
            {{TX("ひとつの　ふだを　かどから　かどへ"), nullptr}, nullptr},
            {{TX("さいごの　だいぼうけん"), nullptr}, nullptr},
        },
    },
};

}  // namespace

// The result points into a constant table: it stays valid for the whole run and must not be freed.
const StageBriefing* BriefingFor(int32_t level, int32_t stage) {
  // Read on each call, so a language change shows at the next call, while a pointer fetched
  // earlier still gives the old language.
  const int32_t l = int32_t(TextLanguage);
  if (l < 0 || l >= int32_t(Language::kCount) || level < 0 || level >= kLevels || stage < 1 || stage > kStages)
    return nullptr;
  // Stage 15 of level 1 is entry [1][14]; the check above has already turned stage 0 away, which
  // would index -1.
  return &kBriefings[l][level][stage - 1];
}

LineId FamilyLine(ObjectFamily family) {
  // Must follow the order of ObjectFamily, one line per family. An entry inserted in only one of
  // the two would shift every later explanation.
  static const LineId kLines[kFamilyCount] = {
      LineFixedSign, LineSign,          LineTurnable, LineCarry, LineLife,     LineDrug,  LineSpeed,
      LineManhole,   LineManholeClosed, LineLid,      LineLight, LineSlippery, LineTruck, LineAbductor,
  };
  // A value outside the enum, kFamilyCount included, falls back to the fixed sign's line instead
  // of reading past the table.
  return family >= 0 && family < kFamilyCount ? kLines[family] : LineFixedSign;
}

int32_t FamilyOfKind(uint8_t kind) {
  if (kind <= 3) return FamilyFixedSign;
  if (kind == 4 || kind == 19) return FamilyLife;
  if (kind <= 8) return FamilySign;
  if (kind == 9) return FamilyDrug;
  if (kind <= 13) return FamilyTurnable;
  if (kind == 14) return FamilySpeed;
  if (kind <= 18) return FamilyCarry;
  if (kind == 20) return FamilyManhole;
  if (kind <= 23) return FamilyLight;
  if (kind == 25) return FamilyLid;
  if (kind == 26 || kind == 27) return FamilySlippery;
  if (kind == 30) return FamilyManholeClosed;
  return -1;
}

// The 14 families fit easily into 32 bits, and a family that occurs many times still sets just one
// bit.
uint32_t FamiliesIn(const StageData& stage) {
  uint32_t set = 0;
  for (const StageCellRecord& c : stage.cells) {
    if (c.condition != 0) continue;  // hidden until something happens
    const int32_t f = FamilyOfKind(c.kind);
    // Kinds without a family give -1, which must not reach the shift: a negative shift count is
    // undefined.
    if (f >= 0) set |= 1u << f;
  }
  // Only person kinds 2 and 3 have a family; others, such as the child and the father, add
  // nothing.
  for (const StagePersonRecord& p : stage.persons) {
    if (p.kind == 2) set |= 1u << FamilyTruck;
    if (p.kind == 3) set |= 1u << FamilyAbductor;
  }
  return set;
}

namespace {

// The level indexes kFolders unchecked, so the caller must have tested it.
uint32_t FamiliesOfFile(int32_t level, int32_t stage) {
  static const char* const kFolders[kLevels] = {"Easy", "Normal", "Hard"};
  // Builds the number from two single digits, so stage 7 gives "Stage07.tmq". From 100 on, the
  // first digit would no longer be a digit.
  const std::string path =
      std::string("Maps\\") + kFolders[level] + "\\Stage" + char('0' + stage / 10) + char('0' + stage % 10) + ".tmq";
  std::vector<uint8_t> bytes;
  StageData data;
  // A failed read or parse gives the empty set. If that happens to an earlier stage, its families
  // can be announced as new later on.
  if (!ReadStageFile(path.c_str(), &bytes) || !ParseStage(bytes.data(), bytes.size(), &data, nullptr)) return 0;
  return FamiliesIn(data);
}

}  // namespace

// Nothing is cached: each call reads and parses `stage` files, 15 of them for stage 15, so it
// suits a one-time call per stage rather than one per frame.
std::vector<ObjectFamily> NewFamilies(int32_t level, int32_t stage) {
  std::vector<ObjectFamily> out;
  // The upper limit is what two digits can name, not kStages, so a stage file beyond the
  // briefings' range still works.
  if (level < 0 || level >= kLevels || stage < 1 || stage > 99) return out;
  uint32_t seen = 0;
  // For stage 1 the loop does not run, so everything in that stage counts as new.
  for (int32_t s = 1; s < stage; ++s) seen |= FamiliesOfFile(level, s);
  // With seen = 0011 and this stage = 0110 in binary, fresh is 0100: only family 2,
  // FamilyTurnable, is listed.
  const uint32_t fresh = FamiliesOfFile(level, stage) & ~seen;
  for (int32_t f = 0; f < kFamilyCount; ++f)
    if (fresh & (1u << f)) out.push_back(ObjectFamily(f));
  return out;
}
