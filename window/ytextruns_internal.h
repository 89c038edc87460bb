// Helpers shared by the rich-text renderer's sources.
#pragma once

#include "foundation/ystr.h"
#include "platform/wingdi_font.h"
#include "window/ydc.h"
#include "window/ygdiobj.h"
#include "window/ytextstyle.h"

#include <memory>

namespace yrich {

// GDI drawing on a device context that may be bound to GDI+: the binding is
// flushed and lent out while the scope lives.
class GdiScope {
public:
    explicit GdiScope(YDC* dc) : temp_(dc), dc_(dc) {}
    YDC* Target() { return temp_.Handle() ? static_cast<YDC*>(&temp_) : dc_; }
    HDC Handle() { return Target() ? Target()->Handle() : nullptr; }

private:
    YTempGDIMode temp_;
    YDC* dc_;
};

// Width, ascent and descent of something laid out on a baseline.
struct Extent {
    int width = 0;
    int ascent = 0;
    int descent = 0;
    int Height() const { return ascent + descent; }
};

// The extent of the style's measured box.
Extent BoxExtent(const YTextStyle& style);
// The style's metrics from the font selected in the device context (width 0).
void TakeMetrics(HDC dc, YTextStyle* style);

// The font a run is drawn with. A font that cannot be made leaves the previous
// one; asking again for the font held keeps it.
class RunFont {
public:
    bool Make(const LOGFONTW& logFont);
    void SelectInto(YDC* dc);
    bool Ready() const { return font_ != nullptr; }

private:
    std::unique_ptr<YFont> font_;
    LOGFONTW logFont_{};
};

// FillLogFont plus the style's height and rotation.
LOGFONTW BaseLogFont(const YTextStyle& style, int charset);

// UTF-16 of an escaped run into the buffer; returns the units.
int DecodeEscaped(YCharset charset, const std::uint8_t* bytes, int count, YMem& buffer);

// A mark-glyph run (two bytes a glyph) from x on the baseline y; returns its width.
int MarkRun(YTextStyle& style, YDC* dc, int x, int y, const std::uint8_t* bytes, int count,
            bool draw);

// A control-code run (codes stored + 0x20) from x on the baseline y; returns its width.
int ControlRun(YTextStyle& style, YDC* dc, int x, int y, const std::uint8_t* bytes, int count,
               bool draw);

// Makes a line tool the current pen: selected under GDI, written into a GDI+
// binding otherwise.
void UsePen(YDC* dc, YTextTools* tools, YTextTools::Tool tool);

} // namespace yrich
