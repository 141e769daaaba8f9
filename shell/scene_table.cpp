#include "shell/scenes.h"

#include "scenes/nameentry.h"
#include "scenes/opening.h"
#include "scenes/options_scene.h"
#include "scenes/setup.h"
#include "scenes/title.h"

// Scenes are entered here as they are built.
const SceneEntry kSceneTable[11] = {
    /* SceneOpening    */ {OpeningFrame, nullptr},
    /* SceneTitle      */ {TitleFrame, TitleKey},
    /* SceneSetup      */ {SetupFrame, SetupKey},
    /* SceneOptions    */ {OptionsFrame, OptionsKey},
    /* ScenePlay       */ {nullptr, nullptr},
    /* SceneStageClear */ {nullptr, nullptr},
    /* SceneContinue   */ {nullptr, nullptr},
    /* SceneNameEntry  */ {NameEntryFrame, NameEntryKey},
    /* SceneRanking    */ {nullptr, nullptr},
    /* SceneEnding     */ {nullptr, nullptr},
    /* SceneQuit       */ {nullptr, nullptr},
};
