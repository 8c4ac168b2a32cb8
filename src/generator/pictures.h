#pragma once
// Picture lookup, picture references, picture URLs and sizes (shared with the design filler).
#include "design/renderplaces.h"
