// Command lines by the Windows quoting rules.
#pragma once

#include <string>
#include <vector>

namespace ykernel {

// Splits as the C runtime does: blanks separate, quotes group, 2n backslashes
// before a quote give n and the quote toggles, 2n+1 give n and a literal
// quote; the first word ends at its closing quote or blank, without escapes.
std::vector<std::u16string> SplitCommandLine(const std::u16string& line);
// Quotes where needed so that SplitCommandLine gives the arguments back.
std::u16string JoinCommandLine(const std::vector<std::u16string>& arguments);

} // namespace ykernel
