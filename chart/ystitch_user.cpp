/*
 * Turns the login name, supplied by a replaceable source function, into a positive number, with 0
 * standing for no name.
 */
#include "chart/ystitch_user.h"

#include "platform/winenv.h"

namespace {

bool SystemLoginName(std::u16string& name) {
    DWORD size = 0;
    // The first call only asks for the needed length, which includes the terminating null.
    GetUserNameW(nullptr, &size);
    if (size == 0) return false;
    name.assign(size, u'\0');
    if (!GetUserNameW(name.data(), &size)) return false;
    // The terminator is counted here too, so it is cut off.
    name.resize(size - 1);
    return !name.empty();
}

YStitch_LoginNameSource gSource = SystemLoginName;

} // namespace

std::int32_t YStitch_UserIdOfName(std::u16string_view name) {
    if (name.empty()) return 0;
    // FNV-1a over the UTF-16 units, low byte first.
    std::uint32_t hash = 2166136261u;
    for (char16_t unit : name) {
        for (int shift = 0; shift < 16; shift += 8) {
            hash ^= (static_cast<std::uint32_t>(unit) >> shift) & 0xFF;
            hash *= 16777619u;
        }
    }
    // Dropping the top bit keeps the id from being negative; a hash of 0 becomes 1, since 0 means
    // no name.
    const auto id = static_cast<std::int32_t>(hash & 0x7FFFFFFF);
    return id != 0 ? id : 1;
}

std::int32_t YStitch_CurrentUserId() {
    std::u16string name;
    return gSource(name) ? YStitch_UserIdOfName(name) : 0;
}

void YStitch_SetLoginNameSource(YStitch_LoginNameSource source) {
    gSource = source ? source : SystemLoginName;
}
