// The statements of a form text as UTF-16 fields, for the new chart dialog's tests.
#pragma once

#include "foundation/ymem.h"
#include "foundation/ystr.h"

#include <string>
#include <vector>

namespace newimagetest {

inline std::u16string Wide(const YStr& s) {
    YMem m;
    const int n = m.SetWide(s);
    return n > 0
               ? std::u16string(reinterpret_cast<const char16_t*>(m.Data()), static_cast<size_t>(n))
               : std::u16string();
}

inline std::u16string Wide(const char* s) {
    return std::u16string(s, s + std::char_traits<char>::length(s));
}

inline std::vector<std::u16string> Split(const std::u16string& s, char16_t separator) {
    std::vector<std::u16string> parts;
    size_t start = 0;
    for (size_t i = 0; i <= s.size(); ++i)
        if (i == s.size() || s[i] == separator) {
            parts.push_back(s.substr(start, i - start));
            start = i + 1;
        }
    return parts;
}

// The statements, each as keyword, text, id and width (missing fields empty);
// the empty statement after the last ";" is left out.
inline std::vector<std::vector<std::u16string>> Statements(const YStr& form) {
    std::vector<std::vector<std::u16string>> out;
    std::vector<std::u16string> statements = Split(Wide(form), u';');
    if (!statements.empty() && statements.back().empty()) statements.pop_back();
    for (const std::u16string& s : statements) {
        std::vector<std::u16string> f = Split(s, u'`');
        f.resize(4);
        out.push_back(f);
    }
    return out;
}

} // namespace newimagetest
