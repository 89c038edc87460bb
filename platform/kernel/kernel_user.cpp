/*
 * Answers GetUserNameW from the password database. The effective uid is looked up first, the USER
 * environment variable serves only when that gives no name, and the result goes out as UTF-16 with
 * the required size reported through lpnSize.
 */
#include "platform/kernel/kernel_user.h"

#include "platform/kernel/kernel_internal.h"
#include "platform/winenv.h"

#include <cerrno>
#include <cstdlib>
#include <pwd.h>
#include <unistd.h>
#include <vector>

namespace ykernel {

namespace {

std::string PasswordName(uid_t uid) {
    const long hint = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(hint > 0 ? static_cast<size_t>(hint) : 1024);
    passwd entry{};
    passwd* found = nullptr;
    for (;;) {
        const int rc = getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found);
        // ERANGE means the entry's strings did not fit, so the lookup repeats with twice the room
        // (1024, 2048, 4096 bytes); once the buffer has reached 1 MiB, it counts as failure.
        if (rc == ERANGE && buffer.size() < (1u << 20)) {
            buffer.resize(buffer.size() * 2);
            continue;
        }
        if (rc != 0 || !found || !found->pw_name) return {};
        // pw_name points into the local buffer, so the text must be copied out before returning.
        return found->pw_name;
    }
}

} // namespace

std::string LoginNameOf(unsigned uid, const char* fallback) {
    std::string name = PasswordName(static_cast<uid_t>(uid));
    if (name.empty() && fallback) name = fallback;
    return name;
}

} // namespace ykernel

BOOL GetUserNameW(LPWSTR lpBuffer, LPDWORD lpnSize) {
    if (!lpnSize) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const std::string name = ykernel::LoginNameOf(geteuid(), std::getenv("USER"));
    if (name.empty()) {
        SetLastError(ERROR_NOT_FOUND);
        return FALSE;
    }
    const std::u16string wide = ykernel::NameToUtf16(name);
    // Counted in UTF-16 units with the terminator: "anna" needs 5.
    const auto needed = static_cast<DWORD>(wide.size() + 1);
    if (!lpBuffer || *lpnSize < needed) {
        *lpnSize = needed;
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    ykernel::CopyWide(wide, lpBuffer, *lpnSize);
    *lpnSize = needed;
    return TRUE;
}
