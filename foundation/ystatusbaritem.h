// One status-bar pane record, the element of the status bar's pane array.
#pragma once

#include <cstdint>

// Text is the string type of the pane text. Copies copy all four fields.
template <class Text> struct YStatusBarItemOf {
    int id = 0;
    Text text;
    std::uint16_t flags = 16;
    std::int16_t value = 0;
};
