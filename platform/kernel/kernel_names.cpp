/*
 * Turns object names into text fit for a single file name, working on UTF-8 bytes: "a b/c" becomes
 * "a%20b%2Fc".
 */
#include "platform/kernel/kernel_names.h"

#include "platform/kernel/kernel_internal.h"

#include <cstdio>

namespace ykernel {

std::string EscapeName(LPCWSTR name) {
    std::string escaped;
    // Unsigned, so that bytes from 0x80 up print as two hex digits instead of being sign-extended.
    for (unsigned char c : PathToUtf8(name)) {
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                     c == '.' || c == '_' || c == '-';
        if (plain) {
            escaped += static_cast<char>(c);
        } else {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            escaped += hex;
        }
    }
    return escaped;
}

} // namespace ykernel
