// PNG files of the data file, through the platform's picture codecs.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// 24-bit colour: rgb holds red, green, blue for each pixel, rows from the top.
std::string YDataGen_EncodePngRGB(int width, int height, const std::vector<std::uint8_t>& rgb);
// 8-bit grey, rows from the top.
std::string YDataGen_EncodePngGrey(int width, int height, const std::vector<std::uint8_t>& grey);
