// What the picture-file readers and writers share: whole-file reads and writes,
// and YDIB pictures seen as codec images.
#pragma once

#include "platform/wincodec.h"
#include "window/ydib.h"

#include <cstdint>
#include <vector>

class YStr;

// The file's bytes; false when it cannot be opened or read.
bool YImageFile_ReadAll(const YStr& path, std::vector<std::uint8_t>* bytes);
// Creates or replaces the file with the bytes; false when it cannot be written,
// the system's code of the failure then the last error.
bool YImageFile_WriteAll(const YStr& path, const std::uint8_t* bytes, std::size_t size);

// Decodes a codec format into the picture (released first, and again on failure).
// In place, a picture that already has the decoded depth and size keeps its
// pixel memory and is written over: for decoders that write every row (PNG).
int YImageFile_DecodeCodec(CODECFORMAT format, YDIB* picture, const std::uint8_t* bytes,
                           std::size_t size, bool inPlace = false);

// A picture of at most 24 bits for saving: the picture itself, or a 24-bit copy
// of a 16- or 32-bit one held in `copy`. Null when the picture has no pixels or
// the copy cannot be made.
const YDIB* YImageFile_SaveDepth(const YDIB& picture, YDIB* copy, bool keep16);
// The colour shown at (x, y): through the colour table for 1 to 8 bits, five
// bits a channel for 16 bits (the readers keep other bit fields as 24 bits).
COLORREF YImageFile_PixelColour(const YDIB& picture, int x, int y);
// The picture as a codec image to encode (1, 4, 8 or 24 bits).
CODECIMAGE YImageFile_View(const YDIB& picture);
