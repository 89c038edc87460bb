#include "platform/kernel/kernel_internal.h"
#include "platform/kernel/utf8.h"

#include <cerrno>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace ykernel {

namespace {

// Length of the well-formed UTF-8 sequence at s (0 when it is not one).
size_t SequenceLength(const unsigned char* s, size_t left, char32_t* code) {
    unsigned char b = s[0];
    size_t n;
    char32_t c;
    if (b < 0x80) {
        *code = b;
        return 1;
    } else if (b >= 0xC2 && b <= 0xDF) {
        n = 2, c = b & 0x1F;
    } else if (b >= 0xE0 && b <= 0xEF) {
        n = 3, c = b & 0x0F;
    } else if (b >= 0xF0 && b <= 0xF4) {
        n = 4, c = b & 0x07;
    } else {
        return 0;
    }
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

} // namespace

std::string PathToUtf8(LPCWSTR path) {
    std::string out;
    if (!path) return out;
    for (const WCHAR* p = path; *p; ++p) {
        char32_t c = *p;
        if (c >= 0xD800 && c <= 0xDBFF && p[1] >= 0xDC00 && p[1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (p[1] - 0xDC00);
            ++p;
        } else if (c >= 0xDC80 && c <= 0xDCFF) {
            out += static_cast<char>(c - 0xDC00); // an escaped native byte
            continue;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD;
        }
        yplat::AppendUtf8(out, c);
    }
    return out;
}

std::u16string NameToUtf16(const std::string& name) {
    std::u16string out;
    const auto* s = reinterpret_cast<const unsigned char*>(name.data());
    size_t left = name.size();
    while (left) {
        char32_t c;
        size_t n = SequenceLength(s, left, &c);
        if (n == 0) {
            out += static_cast<char16_t>(0xDC00 + *s);
            n = 1;
        } else if (c >= 0x10000) {
            out += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
            out += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            out += static_cast<char16_t>(c);
        }
        s += n;
        left -= n;
    }
    return out;
}

bool CopyWide(const std::u16string& text, WCHAR* out, size_t capacity) {
    if (!out || text.size() + 1 > capacity) return false;
    text.copy(out, text.size());
    out[text.size()] = 0;
    return true;
}

// 1601-01-01 to 1970-01-01 in 100 ns units.
constexpr std::uint64_t kUnixEpoch = 116444736000000000ull;

std::uint64_t FileTimeFromUnix(std::int64_t seconds, long nanoseconds) {
    return static_cast<std::uint64_t>(seconds * 10000000 + nanoseconds / 100 +
                                      static_cast<std::int64_t>(kUnixEpoch));
}

FILETIME SplitFileTime(std::uint64_t value) {
    return FILETIME{static_cast<DWORD>(value), static_cast<DWORD>(value >> 32)};
}

std::uint64_t JoinFileTime(const FILETIME& ft) {
    return (static_cast<std::uint64_t>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime;
}

std::string RuntimeFolder() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    std::string base = runtime && runtime[0] == '/' ? runtime : "/tmp";
    std::string folder = base + "/ykernel-" + std::to_string(getuid());
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return {};
    struct stat info;
    if (lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != getuid() ||
        (info.st_mode & 077) != 0)
        return {};
    return folder;
}

} // namespace ykernel
