#include "base/app.h"
#include "graphics/surface.h"
