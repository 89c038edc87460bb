/*
 * Converts text between code pages and UTF-16 behind the Win32 calls, and answers questions about
 * the pages. UTF-8 is handled apart by whole-text helpers; other pages are looked up with
 * FindCodePage and converted one character at a time. A conversion first builds its full result in
 * a string, then Deliver copies it out or reports its length. Failures set the last error and
 * return 0.
 */
#include "platform/kernel/utf.h"
#include "platform/wincodepage.h"

#include "platform/codepage/codepage_table.h"

#include <cstring>
#include <string>

using namespace ycodepage;

namespace {

// DecodeChar says how many bytes a failed character used, so one default character stands for them
// and decoding goes on behind them. In strict mode the first failure ends it, with out partly
// filled.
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
    char32_t c = 0;
    for (size_t i = 0; i < n;) {
        // A surrogate pair is passed on whole, so a page that lacks the character yields one
        // fallback, not two.
        const size_t count = yplat::DecodeUtf16Char(std::u16string_view(s + i, n - i), &c);
        if (!EncodeChar(page, s + i, count, out)) {
            *out += fallback;
            *usedDefault = true;
        }
        i += count;
    }
}

// Copies a result into a caller's buffer by the Win32 rules (0 = size query).
template <class Text, class Char> int Deliver(const Text& text, Char* out, int capacity) {
    // The length has no terminator added; it counts one if the input included it.
    if (capacity == 0) return static_cast<int>(text.size());
    if (text.size() > static_cast<size_t>(capacity)) {
        // A short buffer is still filled: with 5 units and room for 3, three are copied and the
        // result is 0.
        std::memcpy(out, text.data(), static_cast<size_t>(capacity) * sizeof(Char));
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    std::memcpy(out, text.data(), text.size() * sizeof(Char));
    return static_cast<int>(text.size());
}

// The 0 also serves as FALSE for the functions that return BOOL.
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
    // With -1 the terminator is converted and counted too: "abc" gives 4.
    size_t size =
        cbMultiByte == -1 ? std::strlen(lpMultiByteStr) + 1 : static_cast<size_t>(cbMultiByte);
    const auto* bytes = reinterpret_cast<const unsigned char*>(lpMultiByteStr);
    bool strict = (dwFlags & MB_ERR_INVALID_CHARS) != 0;
    std::u16string text;
    bool ok;
    if (CodePage == CP_UTF8) {
        const std::string_view view(lpMultiByteStr, size);
        // Strict UTF-8 is checked as a whole beforehand, so nothing is converted when it is
        // invalid.
        ok = !strict || yplat::IsUtf8(view);
        if (ok) text = yplat::Utf8ToUtf16(view);
    } else {
        // Qualified because the parameter CodePage hides the type of that name.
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
        // As in Win32, a default character cannot be combined with UTF-8.
        if (lpDefaultChar || lpUsedDefaultChar) return Fail(ERROR_INVALID_PARAMETER);
        const std::u16string_view view(lpWideCharStr, size);
        if ((dwFlags & WC_ERR_INVALID_CHARS) && !yplat::IsUtf16(view))
            return Fail(ERROR_NO_UNICODE_TRANSLATION);
        return Deliver(yplat::Utf16ToUtf8(view), lpMultiByteStr, cbMultiByte);
    }
    const ycodepage::CodePage* page = FindCodePage(CodePage);
    if (!page) return Fail(ERROR_INVALID_PARAMETER);
    std::string fallback = "?";
    if (lpDefaultChar && *lpDefaultChar) {
        // The default may be a double-byte character, recognised by its lead byte; otherwise one
        // byte is taken. An empty string keeps the question mark.
        bool pair = IsLeadByte(*page, static_cast<BYTE>(lpDefaultChar[0])) && lpDefaultChar[1];
        fallback.assign(lpDefaultChar, pair ? 2 : 1);
    }
    bool usedDefault = false;
    EncodePage(*page, lpWideCharStr, size, fallback, &usedDefault, &text);
    // Set before Deliver, so it is also valid after a size query or with a buffer that is too
    // small.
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
    // A page with lead bytes has its first range filled, so this one test tells double-byte pages
    // apart.
    lpCPInfo->MaxCharSize = page->leads[0].first ? 2 : 1;
    int i = 0;
    // First and last bytes go in pairs, and the zeros set above end the list: page 932 gives 81 9F
    // E0 FC 00 00.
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
    // The values 0 to 3 stand for a current default page. FindCodePage resolves them, but they are
    // not page numbers themselves.
    return CodePage == CP_UTF8 || (CodePage > CP_THREAD_ACP && FindCodePage(CodePage));
}
