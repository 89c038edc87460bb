/*
 * Gives clipboard format names their ids and finds the names again. The W and A entry points bring
 * a name to UTF-16 and share Register and NameOf, which lock the same table. An id is the name's
 * place in that table plus a base, and entries are only appended, so an id keeps its meaning while
 * the program runs.
 */
#include "platform/codepage/textconv.h"
#include "platform/winclip.h"
#include "platform/winlocale.h"

#include <mutex>
#include <string>
#include <vector>

namespace {

constexpr UINT kFirstRegistered = 0xC000;
constexpr size_t kMaxNameLength = 255;

struct FormatNames {
    std::mutex mutex;
    std::vector<std::u16string> names; // id = kFirstRegistered + index
};

FormatNames& Names() {
    static FormatNames names;
    return names;
}

// Folds only a to z; other letters must match exactly for two names to count as the same.
char16_t Fold(char16_t c) {
    return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - 32) : c;
}

bool SameName(const std::u16string& a, const std::u16string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (Fold(a[i]) != Fold(b[i])) return false;
    return true;
}

UINT Register(const std::u16string& name) {
    if (name.empty() || name.size() > kMaxNameLength) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    auto& table = Names();
    std::lock_guard lock(table.mutex);
    // A name that differs only in case gets the existing id, and the table keeps the first
    // spelling.
    for (size_t i = 0; i < table.names.size(); ++i)
        if (SameName(table.names[i], name)) return kFirstRegistered + static_cast<UINT>(i);
    // The last id given out is thus 0xC000 + 0x3FFE = 0xFFFE.
    if (table.names.size() >= 0x3FFF) return 0;
    table.names.push_back(name);
    return kFirstRegistered + static_cast<UINT>(table.names.size() - 1);
}

bool NameOf(UINT format, std::u16string& name) {
    auto& table = Names();
    std::lock_guard lock(table.mutex);
    // The lower bound is tested first because the unsigned subtraction would wrap for a smaller
    // id.
    if (format < kFirstRegistered || format - kFirstRegistered >= table.names.size()) return false;
    name = table.names[format - kFirstRegistered];
    return true;
}

} // namespace

UINT RegisterClipboardFormatW(LPCWSTR lpszFormat) {
    return Register(yplat::WideOrEmpty(lpszFormat));
}

UINT RegisterClipboardFormatA(LPCSTR lpszFormat) {
    if (!lpszFormat) return Register({});
    return Register(yplat::CodePageToUtf16(lpszFormat, GetACP()));
}

int GetClipboardFormatNameW(UINT format, LPWSTR lpszFormatName, int cchMaxCount) {
    std::u16string name;
    if (!lpszFormatName || cchMaxCount <= 0 || !NameOf(format, name)) return 0;
    // One place is kept for the terminator: with room for 5, "Picture" is cut to "Pict" and 4 is
    // returned.
    const size_t count =
        name.size() < static_cast<size_t>(cchMaxCount - 1) ? name.size() : cchMaxCount - 1;
    name.copy(lpszFormatName, count);
    lpszFormatName[count] = 0;
    return static_cast<int>(count);
}

int GetClipboardFormatNameA(UINT format, LPSTR lpszFormatName, int cchMaxCount) {
    std::u16string name;
    if (!lpszFormatName || cchMaxCount <= 0 || !NameOf(format, name)) return 0;
    const std::string bytes = yplat::Utf16ToCodePage(name, GetACP());
    const size_t count =
        bytes.size() < static_cast<size_t>(cchMaxCount - 1) ? bytes.size() : cchMaxCount - 1;
    bytes.copy(lpszFormatName, count);
    lpszFormatName[count] = 0;
    return static_cast<int>(count);
}
