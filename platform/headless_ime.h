// The test seam of the input method: commit text as the input method would.
#pragma once

#include "platform/imm_backend.h"

#include <string>

namespace yplat::headless {

// Commits `text` to the focus window; false when no window has the focus.
inline bool CommitImeText(const std::u16string& text) {
    return DeliverImeResult(nullptr, text);
}

} // namespace yplat::headless
