// libFuzzer target: the tool-bar description language over arbitrary string
// bytes. The first byte chooses the buttons per row and the gap before every
// fifth item; the rest becomes the text as a loaded string is read. Every
// item must lie inside the bounded coordinates and on a page the text made.
#include "foundation/ystr.h"
#include "frames/ytoolbar.h"

#include <cstddef>
#include <cstdint>

namespace {

constexpr std::size_t kMaxInput = 4096;
constexpr std::int32_t kBound = 0x3FFFFFFF;

bool Inside(std::int32_t v) {
    return -kBound <= v && v <= kBound;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1 || size > kMaxInput) return 0;
    YToolBar bar;
    bar.SetButtonsPerRow(data[0] & 0x7);
    bar.SetBarFlags(YToolBar::kFourthGap, (data[0] & 0x8) != 0);
    YStr text;
    if (size > 1) text.Assign(static_cast<int>(size - 1), data + 1, false);
    text.Normalize();
    bar.Parse(text);
    for (int i = 1; i <= bar.ButtonCount(); ++i) {
        const YButtonItem* item = bar.Button(i);
        if (!item) __builtin_trap();
        for (const std::int32_t side : item->rect)
            if (!Inside(side)) __builtin_trap();
        if (item->rect[2] < item->rect[0]) __builtin_trap();
        if (item->page >= bar.PageCount() && bar.PageCount() > 0) __builtin_trap();
        if (item->id != 0 && bar.FindButton(item->id) == 0) __builtin_trap();
        bar.HitTest(item->rect[0] + 1, item->rect[1] + 1);
    }
    return 0;
}
