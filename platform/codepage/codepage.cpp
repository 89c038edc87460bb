#include "platform/kernel/utf8.h"
#include "platform/wincodepage.h"

#include "platform/codepage/codepage_table.h"

#include <cstring>
#include <string>

using namespace ycodepage;

namespace {

constexpr char16_t kReplacement = 0xFFFD;

bool IsHigh(char16_t u) {
    return u >= 0xD800 && u <= 0xDBFF;
}
bool IsLow(char16_t u) {
    return u >= 0xDC00 && u <= 0xDFFF;
}

// Length of the well-formed UTF-8 sequence at s, 0 when there is none.
size_t Utf8Sequence(const unsigned char* s, size_t left, char32_t* code) {
    unsigned char b = s[0];
    size_t n;
    char32_t c;
    if (b < 0x80) {
        *code = b;
        return 1;
    }
    if (b >= 0xC2 && b <= 0xDF)
        n = 2, c = b & 0x1F;
    else if (b >= 0xE0 && b <= 0xEF)
        n = 3, c = b & 0x0F;
    else if (b >= 0xF0 && b <= 0xF4)
        n = 4, c = b & 0x07;
    else
        return 0;
    if (left < n) return 0;
    for (size_t i = 1; i < n; ++i) {
        if ((s[i] & 0xC0) != 0x80) return 0;
        c = (c << 6) | (s[i] & 0x3F);
    }
    if ((n == 3 && (c < 0x800 || (c >= 0xD800 && c <= 0xDFFF))) ||
        (n == 4 && (c < 0x10000 || c > 0x10FFFF)))
        return 0;
    *code = c;
    return n;
}

bool DecodeUtf8(const unsigned char* s, size_t n, bool strict, std::u16string* out) {
    while (n) {
        char32_t c;
        size_t used = Utf8Sequence(s, n, &c);
        if (used == 0) {
            if (strict) return false;
            *out += kReplacement;
            used = 1;
        } else if (c >= 0x10000) {
            *out += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
            *out += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            *out += static_cast<char16_t>(c);
        }
        s += used;
        n -= used;
    }
    return true;
}

bool EncodeUtf8(const char16_t* s, size_t n, bool strict, std::string* out) {
    for (size_t i = 0; i < n; ++i) {
        char32_t c = s[i];
        if (IsHigh(s[i]) && i + 1 < n && IsLow(s[i + 1])) {
            c = 0x10000 + ((c - 0xD800) << 10) + (s[i + 1] - 0xDC00);
            ++i;
        } else if (IsHigh(s[i]) || IsLow(s[i])) {
            if (strict) return false;
            c = kReplacement;
        }
        yplat::AppendUtf8(*out, c);
    }
    return true;
}

bool DecodePage(const CodePage& page, const unsigned char* s, size_t n, bool strict,
                std::u16string* out) {
    while (n) {
        size_t used = 1;
        if (!DecodeChar(page, s, n, &used, out)) {
            if (strict) return false;
            *out += page.unicodeDefault;
        }
        s += used;
        n -= used;
    }
    return true;
}

void EncodePage(const CodePage& page, const char16_t* s, size_t n, const std::string& fallback,
                bool* usedDefault, std::string* out) {
    for (size_t i = 0; i < n; ++i) {
        size_t count = IsHigh(s[i]) && i + 1 < n && IsLow(s[i + 1]) ? 2 : 1;
        if (!EncodeChar(page, s + i, count, out)) {
            *out += fallback;
            *usedDefault = true;
        }
        i += count - 1;
    }
}

// Copies a result into a caller's buffer by the Win32 rules (0 = size query).
template <class Text, class Char> int Deliver(const Text& text, Char* out, int capacity) {
    if (capacity == 0) return static_cast<int>(text.size());
    if (text.size() > static_cast<size_t>(capacity)) {
        std::memcpy(out, text.data(), static_cast<size_t>(capacity) * sizeof(Char));
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    std::memcpy(out, text.data(), text.size() * sizeof(Char));
    return static_cast<int>(text.size());
}

int Fail(DWORD error) {
    SetLastError(error);
    return 0;
}

} // namespace

int MultiByteToWideChar(UINT CodePage, DWORD dwFlags, LPCSTR lpMultiByteStr, int cbMultiByte,
                        LPWSTR lpWideCharStr, int cchWideChar) {
    if (!lpMultiByteStr || cbMultiByte == 0 || cbMultiByte < -1 || cchWideChar < 0 ||
        (!lpWideCharStr && cchWideChar > 0))
        return Fail(ERROR_INVALID_PARAMETER);
    size_t size =
        cbMultiByte == -1 ? std::strlen(lpMultiByteStr) + 1 : static_cast<size_t>(cbMultiByte);
    const auto* bytes = reinterpret_cast<const unsigned char*>(lpMultiByteStr);
    bool strict = (dwFlags & MB_ERR_INVALID_CHARS) != 0;
    std::u16string text;
    bool ok;
    if (CodePage == CP_UTF8) {
        ok = DecodeUtf8(bytes, size, strict, &text);
    } else {
        const ycodepage::CodePage* page = FindCodePage(CodePage);
        if (!page) return Fail(ERROR_INVALID_PARAMETER);
        ok = DecodePage(*page, bytes, size, strict, &text);
    }
    if (!ok) return Fail(ERROR_NO_UNICODE_TRANSLATION);
    return Deliver(text, lpWideCharStr, cchWideChar);
}

int WideCharToMultiByte(UINT CodePage, DWORD dwFlags, LPCWSTR lpWideCharStr, int cchWideChar,
                        LPSTR lpMultiByteStr, int cbMultiByte, LPCSTR lpDefaultChar,
                        LPBOOL lpUsedDefaultChar) {
    if (!lpWideCharStr || cchWideChar == 0 || cchWideChar < -1 || cbMultiByte < 0 ||
        (!lpMultiByteStr && cbMultiByte > 0))
        return Fail(ERROR_INVALID_PARAMETER);
    size_t size = cchWideChar == -1 ? std::char_traits<char16_t>::length(lpWideCharStr) + 1
                                    : static_cast<size_t>(cchWideChar);
    std::string text;
    if (CodePage == CP_UTF8) {
        if (lpDefaultChar || lpUsedDefaultChar) return Fail(ERROR_INVALID_PARAMETER);
        if (!EncodeUtf8(lpWideCharStr, size, (dwFlags & WC_ERR_INVALID_CHARS) != 0, &text))
            return Fail(ERROR_NO_UNICODE_TRANSLATION);
        return Deliver(text, lpMultiByteStr, cbMultiByte);
    }
    const ycodepage::CodePage* page = FindCodePage(CodePage);
    if (!page) return Fail(ERROR_INVALID_PARAMETER);
    std::string fallback = "?";
    if (lpDefaultChar && *lpDefaultChar) {
        bool pair = IsLeadByte(*page, static_cast<BYTE>(lpDefaultChar[0])) && lpDefaultChar[1];
        fallback.assign(lpDefaultChar, pair ? 2 : 1);
    }
    bool usedDefault = false;
    EncodePage(*page, lpWideCharStr, size, fallback, &usedDefault, &text);
    if (lpUsedDefaultChar) *lpUsedDefaultChar = usedDefault ? TRUE : FALSE;
    return Deliver(text, lpMultiByteStr, cbMultiByte);
}

BOOL GetCPInfo(UINT CodePage, LPCPINFO lpCPInfo) {
    if (!lpCPInfo) return Fail(ERROR_INVALID_PARAMETER);
    *lpCPInfo = CPINFO{};
    lpCPInfo->DefaultChar[0] = '?';
    if (CodePage == CP_UTF8) {
        lpCPInfo->MaxCharSize = 4;
        return TRUE;
    }
    const ycodepage::CodePage* page = FindCodePage(CodePage);
    if (!page) return Fail(ERROR_INVALID_PARAMETER);
    lpCPInfo->MaxCharSize = page->leads[0].first ? 2 : 1;
    int i = 0;
    for (const LeadRange& range : page->leads) {
        if (!range.first) continue;
        lpCPInfo->LeadByte[i++] = range.first;
        lpCPInfo->LeadByte[i++] = range.last;
    }
    return TRUE;
}

BOOL IsDBCSLeadByteEx(UINT CodePage, BYTE TestChar) {
    const ycodepage::CodePage* page = FindCodePage(CodePage);
    if (!page) return Fail(ERROR_INVALID_PARAMETER);
    return IsLeadByte(*page, TestChar) ? TRUE : FALSE;
}

BOOL IsValidCodePage(UINT CodePage) {
    return CodePage == CP_UTF8 || (CodePage > CP_THREAD_ACP && FindCodePage(CodePage));
}
