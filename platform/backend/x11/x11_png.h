// Pictures as PNG files on the selections: many programs offer and take
// image/png only.
#pragma once

#include "platform/wintypes.h"

#include <vector>

namespace yplat::x11 {

// A PNG file of a packed DIB (its colours, no transparency); empty when the DIB
// fails the clipboard's checks or cannot be encoded.
std::vector<unsigned char> PngOfDib(const std::vector<BYTE>& dib);
// A bottom-up 24-bit packed DIB of a PNG file, transparent parts shown over
// white; empty for bytes that are no PNG or a picture larger than the clipboard
// converts.
std::vector<BYTE> DibOfPng(const std::vector<unsigned char>& png);

} // namespace yplat::x11
