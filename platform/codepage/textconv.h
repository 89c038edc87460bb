// Text conversions the platform services need at their edges besides UTF-8
// (platform/kernel/utf.h): UTF-16 to and from a code page (synthesized
// CF_TEXT). Malformed input never fails: it becomes the code page's default
// character.
#pragma once

#include "platform/wintypes.h"

#include <string>
#include <string_view>

namespace yplat {

// The zero-terminated UTF-16 text, or empty for null (also for MAKEINTRESOURCE values).
std::u16string WideOrEmpty(LPCWSTR text);
// Through WideCharToMultiByte/MultiByteToWideChar in the given code page; empty
// for a code page they do not know.
std::string Utf16ToCodePage(std::u16string_view text, UINT codePage);
std::u16string CodePageToUtf16(std::string_view bytes, UINT codePage);

} // namespace yplat
