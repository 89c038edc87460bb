#include "foundation/yleftover.h"

#include "foundation/yfmt.h"
#include "foundation/yosfile.h"
#include "foundation/ypath.h"
#include "foundation/ystr.h"

#include "platform/winfile.h"
#include "platform/winprocess.h"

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

int YFile_RemoveEndedBeside(const YStr& target, std::u16string_view ending) {
    const std::u16string path = YOsPath_FromStr(target);
    const size_t slash = path.find_last_of(u'/');
    const std::u16string folder = slash == std::u16string::npos ? u"" : path.substr(0, slash + 1);
    const std::u16string lead = path.substr(folder.size()) + u".~";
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
