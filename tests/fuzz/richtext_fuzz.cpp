// libFuzzer target: the rich-text renderer over arbitrary string bytes. The
// bytes become a string as a loaded document's text does (taken as is, then
// normalised), and are measured, drawn and placed in a rectangle.
#include "fuzz_options.h"

#include "foundation/ystr.h"
#include "platform/wingdi.h"
#include "window/ybitmap.h"
#include "window/ydc.h"
#include "window/ytextruns.h"
#include "window/ytextstyle.h"

#include <cstddef>
#include <cstdint>

namespace {

constexpr std::size_t kMaxInput = 4096;

struct Canvas {
    Canvas() {
        YClientDC screen(nullptr);
        dc.CreateCompatible(&screen);
        bitmap.CreateCompatible(&screen, 96, 48);
        dc.Select(bitmap);
        dc.SetExtraObject(&bitmap);
    }
    YBitmap bitmap;
    YMemDC dc;
};

int Width(const YTextStyle& style) {
    return style.box.right - style.box.left + 1;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > kMaxInput) return 0;
    static Canvas* canvas = new Canvas;
    YStr text;
    if (size) text.Assign(static_cast<int>(size), data, false);
    text.Normalize();
    const YSubStr view = YSubStr::Of(text);
    YTextStyle measured(&canvas->dc);
    YRichText::Measure(&canvas->dc, view, &measured);
    YTextStyle drawn(&canvas->dc);
    YRichText::DrawRuns(&canvas->dc, 2, 30, view, &drawn, true);
    // Drawing lays the text out as measuring does.
    if (Width(measured) != Width(drawn) || measured.box.top != drawn.box.top - 30 ||
        measured.box.bottom != drawn.box.bottom - 30)
        __builtin_trap();
    YTextStyle placed(&canvas->dc);
    YRichText::DrawInRect(&canvas->dc, &placed, size % 3 | (size % 5 == 0 ? 0x10 : 0),
                          {0, 0, 95, 47}, view, 0, 0);
    return 0;
}
