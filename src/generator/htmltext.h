#pragma once
// Conversions between HTML and plain text and the small validity tests (shared with the design filler).
#include "design/rendertext.h"
