// A rule reaching up a layer, for the include check's own test.
#include "game/play.h"
#include "scenes/ending.h"
