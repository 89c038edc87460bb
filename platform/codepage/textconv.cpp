/*
 * Converts text between UTF-16 and a code page with two passes of the platform call: the first
 * asks for the size, the second fills a string of exactly that size.
 */
#include "platform/codepage/textconv.h"
#include "platform/wincodepage.h"

#include <climits>

namespace yplat {

std::u16string WideOrEmpty(LPCWSTR text) {
    if (!text || IS_INTRESOURCE(text)) return {};
    return std::u16string(text);
}

std::string Utf16ToCodePage(std::u16string_view text, UINT codePage) {
    // The platform calls take an int length, so longer text gives an empty result. Passing the
    // length also means no terminator is counted, and zeros inside the text do not end it.
    if (text.empty() || text.size() > INT_MAX) return {};
    const int length = static_cast<int>(text.size());
    const int size =
        WideCharToMultiByte(codePage, 0, text.data(), length, nullptr, 0, nullptr, nullptr);
    if (size <= 0) return {};
    std::string bytes(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(codePage, 0, text.data(), length, bytes.data(), size, nullptr, nullptr);
    return bytes;
}

std::u16string CodePageToUtf16(std::string_view bytes, UINT codePage) {
    if (bytes.empty() || bytes.size() > INT_MAX) return {};
    const int length = static_cast<int>(bytes.size());
    const int size = MultiByteToWideChar(codePage, 0, bytes.data(), length, nullptr, 0);
    if (size <= 0) return {};
    std::u16string text(static_cast<size_t>(size), u'\0');
    MultiByteToWideChar(codePage, 0, bytes.data(), length, text.data(), size);
    return text;
}

} // namespace yplat
