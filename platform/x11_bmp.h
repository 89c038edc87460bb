// Packed bitmaps (CF_DIB) as they cross the selection: a BMP file is the
// packed bitmap behind a 14-byte file header.
#pragma once

#include "platform/wintypes.h"

#include <cstddef>
#include <vector>

namespace yplat::x11 {

// Where the pixels of a packed bitmap start (header, masks and colour table
// before them); 0 when the header is not one we read or the pixels do not fit.
size_t PackedDibBitsOffset(const std::vector<BYTE>& dib);

} // namespace yplat::x11
