// Numbers read from strings. They never depend on the process locale.
#pragma once

#include "foundation/ystr.h"

#include <cstdint>

// Skips blanks (code 0x20), takes an optional sign and the digits of the radix
// ('0'..'9' below the radix, letters of either case above 10); stops at the
// first other character. The value wraps modulo 2^32; no number gives 0.
int YStr_ParseInt(const YStr& s, int radix);
int YStr_ToInt(const YStr& s, int radix = 10);
// The same parse read as unsigned.
std::uint32_t YStr_ToUInt(const YStr& s, int radix = 10);

// The text parsed as a real in the strtod form (leading white space, sign,
// decimal or "0x" hexadecimal digits, exponent, inf, nan); no number gives 0,
// too large a value gives an infinity and too small a one 0.
double YStr_ToDouble(const YStr& s);
float YStr_ToFloat(const YStr& s);
