// The eight standard fabric colours.
#pragma once

#include "foundation/ystr.h"
#include "platform/wintypes.h"

constexpr int kYFabricColorCount = 8;

// The name (in the interface language) and colour of a standard fabric colour;
// an index outside 0 to 7 leaves both unchanged.
void YFabricColor_Get(int index, YStr& name, COLORREF& colour);
