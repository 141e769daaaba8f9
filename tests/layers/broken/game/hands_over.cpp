// A rule that hands over to a scene itself, for the layer check's own test.
#include "base/app.h"

void ReachTheEnd() { App.scene = SceneEnding; }
