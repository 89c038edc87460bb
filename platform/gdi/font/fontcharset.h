// Font character sets: the code page that decodes a font's bytes, and the
// Symbol encoding's code-to-Unicode map.
#pragma once

#include "platform/wintypes.h"

#include <string>
#include <string_view>

namespace yplat {

// Code page of the bytes drawn with a font of this charset (TextOutA and friends).
// DEFAULT_CHARSET follows the process ANSI code page; SYMBOL_CHARSET answers 42.
UINT CodePageOfCharset(BYTE charset);

// The charset whose fonts hold text of this code page (the inverse of the above).
BYTE CharsetOfCodePage(UINT codePage);

// Decodes bytes of a font charset to UTF-16. Symbol bytes b become U+F000 + b (the
// private-use form Symbol fonts map); undecodable bytes become U+00xx in
// single-byte code pages and '?' in double-byte ones. Never fails.
std::u16string DecodeCharsetBytes(BYTE charset, std::string_view bytes);

// The Unicode character a Symbol-encoded code stands for (0x20..0xFF, also
// accepted in the private range 0xF020..0xF0FF); other codes map to themselves.
char32_t SymbolToUnicode(char32_t code);

} // namespace yplat
