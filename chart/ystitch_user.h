// The user identity that charts store as their creator and last saver.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// A non-zero 31-bit hash of a login name; 0 for an empty name.
std::int32_t YStitch_UserIdOfName(std::u16string_view name);
// The id of the process's login name; 0 when the process has none.
std::int32_t YStitch_CurrentUserId();

// Test seam: where the login name comes from (null restores the system's).
// The source answers false when there is no login name.
using YStitch_LoginNameSource = bool (*)(std::u16string& name);
void YStitch_SetLoginNameSource(YStitch_LoginNameSource source);
