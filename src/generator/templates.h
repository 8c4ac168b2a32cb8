#pragma once
// Template lookup, folder lookup and the fill primitives of the page builders. The code lives in the
// design library, whose placeholder filler needs the same lookups.
#include "design/renderfill.h"
#include "design/renderplaces.h"
