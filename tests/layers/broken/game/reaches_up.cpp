// A rule reaching up a layer, for the include check's own test.
#include "scenes/ending.h"
#include "game/play.h"
