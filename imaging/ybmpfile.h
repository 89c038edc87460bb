// BMP files: the reader (headers of 12 to 124 bytes, the pixel offset, top-down
// rows, RLE4, RLE8 and bit fields) and the writer.
#pragma once

#include "foundation/ystr.h"
#include "window/ydib.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// Reads the file into the picture; the status takes the picture-file codes.
bool YBmpFile_Load(YDIB* picture, const YStr& path, int* status);
bool YBmpFile_Decode(YDIB* picture, const std::uint8_t* bytes, std::size_t size, int* status);

// Writes 1, 4, 8, 16 and 24 bits as they are, 32 bits as 24.
bool YBmpFile_Save(const YDIB& picture, const YStr& path, int* status);
bool YBmpFile_Encode(const YDIB& picture, std::vector<std::uint8_t>* file, int* status);
