#include "scenes/continue.h"
#include "scenes/editor.h"
#include "scenes/ending.h"
#include "scenes/nameentry.h"
#include "scenes/opening.h"
#include "scenes/options_scene.h"
#include "scenes/playscene.h"
#include "scenes/ranking.h"
#include "scenes/setup.h"
#include "scenes/stageclear.h"
#include "scenes/title.h"
#include "shell/scenes.h"

// One row per scene, in the order of the scene numbers.
constexpr SceneEntry kSceneTable[kSceneCount] = {
    {SceneOpening, OpeningFrame, nullptr},
    {SceneTitle, TitleFrame, TitleKey},
    {SceneSetup, SetupFrame, SetupKey},
    {SceneOptions, OptionsFrame, OptionsKey},
    {ScenePlay, PlayFrame, PlayKey},
    {SceneStageClear, StageClearFrame, nullptr},
    {SceneContinue, ContinueFrame, ContinueKey},
    {SceneNameEntry, NameEntryFrame, NameEntryKey},
    {SceneRanking, RankingFrame, RankingKey},
    {SceneEnding, EndingFrame, nullptr},
    {SceneQuit, nullptr, nullptr},
    {SceneEditor, EditorFrame, EditorKey},
};

namespace {

// A new scene needs its number in SceneId and its row here; a row missing or out of place
// stops the build.
constexpr bool RowsInSceneOrder() {
  for (int16_t i = 0; i < kSceneCount; ++i)
    if (kSceneTable[i].scene != i) return false;
  return true;
}
static_assert(RowsInSceneOrder(), "kSceneTable needs one row per SceneId, in order");

}  // namespace
