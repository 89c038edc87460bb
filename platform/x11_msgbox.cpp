// Message boxes of the X11 back end: written to standard error, answered with
// the default button.
#include "platform/backend_x11.h"

#include <cstdio>

namespace yplat {

namespace {

int DefaultButton(UINT type) {
    static const int kSets[7][3] = {{1, 0, 0}, {1, 2, 0}, {3, 4, 5},  {6, 7, 2},
                                    {6, 7, 0}, {4, 2, 0}, {2, 10, 11}};
    const UINT buttons = type & 0xF, def = (type >> 8) & 0xF;
    const int(&set)[3] = kSets[buttons < 7 ? buttons : 0];
    const int answer = def < 3 ? set[def] : 0;
    return answer ? answer : set[0];
}

} // namespace

int X11Backend::MessageBox(const std::u16string& text, const std::u16string& caption, UINT type) {
    std::fprintf(stderr, "%s: %s\n", Utf8OfUtf16(caption).c_str(), Utf8OfUtf16(text).c_str());
    return DefaultButton(type);
}

} // namespace yplat
