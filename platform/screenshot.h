// A test and tool seam: the pixels a real display shows, read back from it.
#pragma once

#include "platform/wintypes.h"

#include <cstdint>
#include <vector>

namespace yplat {

// The pixels (0x00RRGGBB, row by row) that the display shows in the screen
// rectangle (exclusive right and bottom), after every drawing request has
// reached it. False on the headless back end, for an empty rectangle or one
// reaching past the screen.
bool ReadScreenPixels(const RECT& screen, std::vector<std::uint32_t>* pixels);

} // namespace yplat
