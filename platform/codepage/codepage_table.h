// The code pages the conversions know, and one-character converters over iconv.
#pragma once

#include "platform/wintypes.h"

#include <string>

namespace ycodepage {

struct LeadRange {
    BYTE first, last;
};

struct CodePage {
    UINT number;
    const char* iconvName;
    LeadRange leads[2]; // empty ranges are {0, 0}
    char16_t unicodeDefault;
};

// Null for a code page that is not supported; CP_ACP and its kin are resolved.
const CodePage* FindCodePage(UINT number);
bool IsLeadByte(const CodePage& page, BYTE byte);

// Decodes one character at s (left > 0 bytes): *used is the bytes it takes;
// false when the bytes are not defined in the code page.
bool DecodeChar(const CodePage& page, const unsigned char* s, size_t left, size_t* used,
                std::u16string* out);
// Encodes one code point (one or two units); false when the code page has no
// bytes that convert back to it.
bool EncodeChar(const CodePage& page, const char16_t* units, size_t count, std::string* out);

} // namespace ycodepage
