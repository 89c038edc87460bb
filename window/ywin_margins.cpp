/*
 * Turns a border style and the focus-frame flag into four margins. Both setters end in
 * SetBorderStyle, so changing either one recomputes the sum from the stored pair.
 */
#include "window/ywin.h"

namespace {

// Left, top, right and bottom margins of styles 0 to 17.
constexpr YBorderMargins kMargins[YWin::kBorderStyleCount] = {
    {0, 0, 0, 0}, {1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}, {2, 2, 2, 2}, {2, 2, 2, 2},
    {2, 2, 2, 2}, {3, 3, 3, 3}, {2, 2, 2, 2}, {3, 3, 3, 3}, {0, 0, 0, 0}, {1, 1, 1, 1},
    {2, 2, 2, 2}, {3, 3, 3, 3}, {0, 1, 0, 0}, {0, 0, 0, 1}, {1, 0, 0, 0}, {0, 0, 1, 0},
};

constexpr int kFocusFrameWidth = 2;

} // namespace

// Style 14 with the focus frame gives 2, 3, 2, 2. A style outside the table adds nothing from it;
// -1 passed to SetBorderStyle is stored as 65535 and lands there too.
YBorderMargins YWin_BorderMargins(int style, bool focusFrame) {
    YBorderMargins m;
    if (style >= 0 && style < YWin::kBorderStyleCount) m = kMargins[style];
    if (focusFrame) {
        m.left += kFocusFrameWidth;
        m.top += kFocusFrameWidth;
        m.right += kFocusFrameWidth;
        m.bottom += kFocusFrameWidth;
    }
    return m;
}

void YWin::SetBorderStyle(int style) {
    borderStyle_ = static_cast<std::uint16_t>(style);
    const YBorderMargins m = YWin_BorderMargins(borderStyle_, focusFrame_ != 0);
    SetMargins(m.left, m.top, m.right, m.bottom);
}

void YWin::SetFocusFrame(bool on) {
    focusFrame_ = on ? 1 : 0;
    SetBorderStyle(borderStyle_);
}
