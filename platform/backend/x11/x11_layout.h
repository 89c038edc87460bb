// The language of an XKB layout group.
#pragma once

#include "platform/wintypes.h"

#include <string_view>

namespace yplat {

// `layouts` is the comma-separated layout list of _XKB_RULES_NAMES ("us,ru");
// unknown codes and missing groups give US English.
LANGID LanguageOfXkbLayout(std::string_view layouts, int group);

} // namespace yplat
