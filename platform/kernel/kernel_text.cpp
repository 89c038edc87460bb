/*
 * Converts names between UTF-8 and UTF-16 and times between Unix and FILETIME form, and finds a
 * private per-user folder. Bytes that are not valid UTF-8 travel through UTF-16 as lone low
 * surrogates, so NameToUtf16 followed by PathToUtf8 gives back the same file name.
 */
#include "platform/kernel/kernel_internal.h"
#include "platform/kernel/utf.h"

#include <cerrno>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace ykernel {

std::string PathToUtf8(LPCWSTR path) {
    std::string out;
    if (!path) return out;
    const std::u16string_view text(path);
    char32_t c = 0;
    for (size_t i = 0; i < text.size();) {
        i += yplat::DecodeUtf16Char(text.substr(i), &c);
        // Undoes the escape made in NameToUtf16: 0xDCFF becomes the single byte 0xFF.
        if (c >= 0xDC80 && c <= 0xDCFF)
            out += static_cast<char>(c - 0xDC00);
        else
            yplat::AppendUtf8(out, c);
    }
    return out;
}

std::u16string NameToUtf16(const std::string& name) {
    std::u16string out;
    const std::string_view text(name);
    char32_t c = 0;
    for (size_t i = 0; i < text.size();) {
        const size_t n = yplat::DecodeUtf8Char(text.substr(i), &c);
        // Zero means undecodable. One byte is escaped, for example 0xFF as 0xDCFF, and skipped so
        // that the loop moves on.
        if (n == 0) {
            out += static_cast<char16_t>(0xDC00 + static_cast<unsigned char>(text[i]));
            ++i;
            continue;
        }
        yplat::AppendUtf16(out, c);
        i += n;
    }
    return out;
}

// Capacity includes the terminator, so 32 units hold at most 31 characters. On failure nothing is
// written.
bool CopyWide(const std::u16string& text, WCHAR* out, size_t capacity) {
    if (!out || text.size() + 1 > capacity) return false;
    text.copy(out, text.size());
    out[text.size()] = 0;
    return true;
}

// 1601-01-01 to 1970-01-01 in 100 ns units.
constexpr std::uint64_t kUnixEpoch = 116444736000000000ull;

// Parts below 100 ns are dropped: 1 s and 250 ns give the epoch plus 10000002.
std::uint64_t FileTimeFromUnix(std::int64_t seconds, long nanoseconds) {
    return static_cast<std::uint64_t>(seconds * 10000000 + nanoseconds / 100 +
                                      static_cast<std::int64_t>(kUnixEpoch));
}

FILETIME SplitFileTime(std::uint64_t value) {
    return FILETIME{static_cast<DWORD>(value), static_cast<DWORD>(value >> 32)};
}

std::uint64_t JoinFileTime(const FILETIME& ft) {
    // The cast must come before the shift, as a DWORD has only 32 bits.
    return (static_cast<std::uint64_t>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime;
}

// Returns an empty string when the folder cannot be made or fails the checks below.
std::string RuntimeFolder() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    std::string base = runtime && runtime[0] == '/' ? runtime : "/tmp";
    std::string folder = base + "/ykernel-" + std::to_string(getuid());
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return {};
    struct stat info;
    // The folder may have existed already, so type, owner and mode are tested. lstat does not
    // follow a symbolic link, which therefore fails S_ISDIR.
    if (lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != getuid() ||
        (info.st_mode & 077) != 0)
        return {};
    return folder;
}

} // namespace ykernel
