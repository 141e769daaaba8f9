#include "game/playscene.h"
#include "scenes/continue.h"
#include "scenes/ending.h"
#include "scenes/nameentry.h"
#include "scenes/opening.h"
#include "scenes/options_scene.h"
#include "scenes/ranking.h"
#include "scenes/setup.h"
#include "scenes/stageclear.h"
#include "scenes/title.h"
#include "shell/scenes.h"

// One row per scene, in the order of the scene numbers.
const SceneEntry kSceneTable[11] = {
    /* SceneOpening    */ {OpeningFrame, nullptr},
    /* SceneTitle      */ {TitleFrame, TitleKey},
    /* SceneSetup      */ {SetupFrame, SetupKey},
    /* SceneOptions    */ {OptionsFrame, OptionsKey},
    /* ScenePlay       */ {PlayFrame, PlayKey},
    /* SceneStageClear */ {StageClearFrame, nullptr},
    /* SceneContinue   */ {ContinueFrame, ContinueKey},
    /* SceneNameEntry  */ {NameEntryFrame, NameEntryKey},
    /* SceneRanking    */ {RankingFrame, RankingKey},
    /* SceneEnding     */ {EndingFrame, nullptr},
    /* SceneQuit       */ {nullptr, nullptr},
};
