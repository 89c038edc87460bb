// Tables behind the classification of Unicode values into charsets.
#pragma once

#include <cstdint>

// The charset of a script block of U+0700..U+197F, or 0 outside those blocks.
int YUnicode_BlockCharset(std::uint32_t code);
