// Text conversions the platform services need at their edges: UTF-16 to and
// from UTF-8 (file names, D-Bus, CUPS) and to and from the ANSI code page
// (synthesized CF_TEXT). Malformed input never fails: bad units become U+FFFD
// in UTF-8, and the code page's default character otherwise.
#pragma once

#include "platform/wintypes.h"

#include <string>
#include <string_view>

namespace yplat {

std::string Utf16ToUtf8(std::u16string_view text);
std::u16string Utf8ToUtf16(std::string_view text);
// The zero-terminated UTF-16 text, or empty for null (also for MAKEINTRESOURCE values).
std::u16string WideOrEmpty(LPCWSTR text);
// Through WideCharToMultiByte/MultiByteToWideChar in the given code page; empty
// for a code page they do not know.
std::string Utf16ToCodePage(std::u16string_view text, UINT codePage);
std::u16string CodePageToUtf16(std::string_view bytes, UINT codePage);

} // namespace yplat
