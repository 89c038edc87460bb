#include "foundation/yleftover.h"

#include "foundation/yfmt.h"
#include "foundation/yosfile.h"
#include "foundation/ypath.h"
#include "foundation/ystr.h"

#include "platform/winerror.h"
#include "platform/winfile.h"
#include "platform/winobject.h"
#include "platform/winprocess.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <functional>

namespace {

std::uint32_t HostStamp() {
    static const std::uint32_t stamp = [] {
        char name[256] = {};
        DWORD size = sizeof name;
        if (!GetComputerNameA(name, &size)) return 0u;
        std::uint32_t hash = 2166136261u; // FNV-1a
        for (DWORD i = 0; i < size; ++i) {
            hash ^= static_cast<unsigned char>(name[i]);
            hash *= 16777619u;
        }
        return hash;
    }();
    return stamp;
}

int HexDigit(char16_t c) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    return -1;
}

bool AllHex(std::u16string_view text) {
    if (text.empty()) return false;
    for (char16_t c : text)
        if (HexDigit(c) < 0) return false;
    return true;
}

// The value of 1 to 8 hexadecimal digits; false for anything else.
bool ParseHex(std::u16string_view text, std::uint32_t& value) {
    if (text.size() > 8 || !AllHex(text)) return false;
    value = 0;
    for (char16_t c : text)
        value = value * 16 + static_cast<std::uint32_t>(HexDigit(c));
    return true;
}

bool EndsWith(std::u16string_view text, std::u16string_view end) {
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// Deletes the files of the folder matching the pattern whose name tagOf finds
// an ended process's tag in.
int RemoveEnded(const std::u16string& folder, const std::u16string& pattern,
                const std::function<std::u16string_view(std::u16string_view)>& tagOf) {
    WIN32_FIND_DATAW data{};
    HANDLE find = FindFirstFileW((folder + pattern).c_str(), &data);
    if (find == INVALID_HANDLE_VALUE) return 0;
    int removed = 0;
    do {
        const std::u16string name(data.cFileName);
        if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
        if (YProcessTag_Ended(tagOf(name)) && DeleteFileW((folder + name).c_str())) ++removed;
    } while (FindNextFileW(find, &data));
    FindClose(find);
    return removed;
}

// The longest name and path the file system takes, in bytes of their native
// (UTF-8) form, and the longest tag.
constexpr size_t kNameMax = 255;
constexpr size_t kPathMax = 4095;
constexpr size_t kLongestTag = 17;

// The length of the text's native form; a unit that stands for a byte that is
// not UTF-8 is that byte.
size_t NativeBytes(std::u16string_view text) {
    size_t n = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        const bool pair = c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() &&
                          text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF;
        if (c < 0x80 || (c >= 0xDC80 && c <= 0xDCFF))
            n += 1;
        else if (c < 0x800)
            n += 2;
        else
            n += pair ? 4 : 3;
        if (pair) ++i;
    }
    return n;
}

// The longest start of the name whose native form has at most `bytes` bytes.
std::u16string_view CutTo(std::u16string_view name, size_t bytes) {
    size_t end = 0;
    for (size_t used = 0; end < name.size();) {
        const bool pair = end + 1 < name.size() && name[end] >= 0xD800 && name[end] <= 0xDBFF;
        const size_t units = pair ? 2 : 1;
        used += NativeBytes(name.substr(end, units));
        if (used > bytes) break;
        end += units;
    }
    return name.substr(0, end);
}

// A target split into its folder (with the slash) and name, and the room the
// folder leaves for the name of a file beside it.
struct Beside {
    explicit Beside(const std::u16string& target) {
        const size_t slash = target.find_last_of(u'/');
        folder = slash == std::u16string::npos ? u"" : target.substr(0, slash + 1);
        name = target.substr(folder.size());
        const size_t used = NativeBytes(folder);
        room = used < kPathMax ? std::min(kNameMax, kPathMax - used) : 0;
    }
    // "<name, cut to leave room for any tag>.~"; false when the room is too small.
    bool Lead(std::u16string_view ending, std::u16string& lead) const {
        const size_t tail = 2 + kLongestTag + NativeBytes(ending);
        if (room < tail) return false;
        lead = std::u16string(CutTo(name, room - tail)) + u".~";
        return true;
    }
    std::u16string folder;
    std::u16string name;
    size_t room = 0;
};

// "~" and the number in base 36, or the digit alone where the room is one byte.
std::u16string ShortName(unsigned n, size_t room) {
    static const char16_t kDigits[] = u"0123456789abcdefghijklmnopqrstuvwxyz";
    std::u16string digits;
    do {
        digits.insert(digits.begin(), kDigits[n % 36]);
        n /= 36;
    } while (n != 0);
    return room > 1 ? u"~" + digits : digits;
}

// The first short name beside the target that no file had, made empty; the
// last one tried when none could be made (the system tells why when it is used).
std::u16string MakeShortBeside(const Beside& beside) {
    constexpr unsigned kTries = 36 * 36 * 36;
    std::u16string path = beside.folder + ShortName(0, beside.room);
    for (unsigned n = 0; n < kTries; ++n) {
        const std::u16string name = ShortName(n, beside.room);
        if (name.size() > beside.room) break;
        if (name == beside.name) continue;
        path = beside.folder + name;
        HANDLE file = CreateFileW(reinterpret_cast<LPCWSTR>(path.c_str()), GENERIC_WRITE, 0,
                                  nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE) {
            CloseHandle(file);
            return path;
        }
        const DWORD error = GetLastError();
        if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) break;
    }
    return path;
}

} // namespace

std::u16string YProcessTag() {
    char text[24];
    std::snprintf(text, sizeof text, "%lx.%08lx", static_cast<unsigned long>(GetCurrentProcessId()),
                  static_cast<unsigned long>(HostStamp()));
    return std::u16string(text, text + std::char_traits<char>::length(text));
}

bool YProcessTag_Ended(std::u16string_view tag) {
    const size_t dot = tag.find(u'.');
    if (dot == std::u16string_view::npos) return false;
    std::uint32_t pid = 0, host = 0;
    if (!ParseHex(tag.substr(0, dot), pid) || tag.size() - dot - 1 != 8 ||
        !ParseHex(tag.substr(dot + 1), host))
        return false;
    return host == HostStamp() && pid != GetCurrentProcessId() && !IsProcessRunning(pid);
}

std::u16string YFile_NewBeside(const std::u16string& target, std::u16string_view ending) {
    const Beside beside(target);
    std::u16string lead;
    if (!beside.Lead(ending, lead)) return MakeShortBeside(beside);
    return beside.folder + lead + YProcessTag() + std::u16string(ending);
}

std::u16string YFile_NameBeside(const std::u16string& target, std::u16string_view ending) {
    const Beside beside(target);
    const size_t tail = NativeBytes(ending);
    if (beside.room <= tail) return {};
    std::u16string path = beside.folder + std::u16string(CutTo(beside.name, beside.room - tail)) +
                          std::u16string(ending);
    if (path == target) return {};
    return path;
}

int YFile_RemoveEndedBeside(const YStr& target, std::u16string_view ending) {
    const Beside beside(YOsPath_FromStr(target));
    std::u16string lead;
    if (!beside.Lead(ending, lead)) return 0;
    const std::u16string& folder = beside.folder;
    return RemoveEnded(folder, lead + u"*" + std::u16string(ending),
                       [&](std::u16string_view name) -> std::u16string_view {
                           if (name.size() <= lead.size() + ending.size() ||
                               name.substr(0, lead.size()) != lead || !EndsWith(name, ending))
                               return {};
                           return name.substr(lead.size(),
                                              name.size() - lead.size() - ending.size());
                       });
}

int YTempFile_RemoveEnded() {
    YStr folder;
    YStr_Format(folder, YFmtArg_TempPath());
    // "~<prefix>-<tag>-<stamp>.tmp", or that with ".png" after it.
    return RemoveEnded(YOsPath_FromStr(folder), u"~*.tmp*",
                       [](std::u16string_view name) -> std::u16string_view {
                           const size_t tmp = name.find(u".tmp");
                           if (tmp == std::u16string_view::npos) return {};
                           const std::u16string_view after = name.substr(tmp + 4);
                           if (!after.empty() && after != u".png") return {};
                           const std::u16string_view stem = name.substr(0, tmp);
                           const size_t last = stem.rfind(u'-');
                           if (last == stem.npos || last == 0) return {};
                           const size_t before = stem.rfind(u'-', last - 1);
                           if (before == stem.npos || !AllHex(stem.substr(last + 1))) return {};
                           return stem.substr(before + 1, last - before - 1);
                       });
}
