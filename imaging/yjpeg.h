// JPEG files through the platform's codec over memory blocks.
#pragma once

#include "foundation/ystr.h"
#include "window/ydib.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// A picture beyond the readers' limits gives status 309, every other failure 301.
bool YJpeg_Load(YDIB* picture, const YStr& path, int* status);
bool YJpeg_Decode(YDIB* picture, const std::uint8_t* bytes, std::size_t size, int* status);
// The EXIF orientation the file names, 1 to 8; 1 (upright) when it names none.
int YJpeg_Orientation(const std::uint8_t* bytes, std::size_t size);
// Turns and mirrors a picture stored in an EXIF orientation to the way it is
// seen (orientations 5 to 8 exchange width and height); false when out of memory.
bool YJpeg_Orient(YDIB* picture, int orientation);
// YJpeg_Load, the picture turned the way its EXIF orientation shows it.
bool YJpeg_LoadUpright(YDIB* picture, const YStr& path, int* status);
// 24-bit pictures, 8-bit pictures with the grey mark, and 16- and 32-bit ones as 24 bits.
bool YJpeg_Save(const YDIB& picture, const YStr& path, int quality, int* status);
bool YJpeg_Encode(const YDIB& picture, int quality, std::vector<std::uint8_t>* file, int* status);
