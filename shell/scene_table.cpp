#include "shell/scenes.h"

// Scenes are entered here as they are built.
const SceneEntry kSceneTable[11] = {
    /* SceneOpening    */ {nullptr, nullptr},
    /* SceneTitle      */ {nullptr, nullptr},
    /* SceneSetup      */ {nullptr, nullptr},
    /* SceneOptions    */ {nullptr, nullptr},
    /* ScenePlay       */ {nullptr, nullptr},
    /* SceneStageClear */ {nullptr, nullptr},
    /* SceneContinue   */ {nullptr, nullptr},
    /* SceneNameEntry  */ {nullptr, nullptr},
    /* SceneRanking    */ {nullptr, nullptr},
    /* SceneEnding     */ {nullptr, nullptr},
    /* SceneQuit       */ {nullptr, nullptr},
};
