/*
 * Draws and measures text on a device context in two forms: coded bytes, whose markers are
 * skipped, and wide text. Coded text is split into stretches that go to GDI one after another.
 * Wide text goes through the context's GDI+ binding when it has one and through plain GDI
 * otherwise. The functions return zero sizes or do nothing without a device context.
 */
#include "window/ytextout.h"

#include "platform/wingdi_font.h"
#include "window/ydc.h"
#include "window/ydraw_internal.h"
#include "window/ygraphics.h"

#include <algorithm>

namespace {

// Calls visit(bytes, count) for each stretch between three-byte markers.
template <class Visit> void Stretches(const YSubStr& view, Visit visit) {
    const YTextRef ref = view.ToRef();
    if (!ref.bytes) return;
    int start = 0;
    int i = 0;
    while (i < ref.byteCount) {
        if (ref.bytes[i] != kMarkerByte) {
            ++i;
            continue;
        }
        if (i > start) visit(ref.bytes + start, i - start);
        // A marker takes three bytes, its own and the two after it. For a, b, marker, two bytes, c
        // the visits are "ab" and then "c" from index 5. The limit keeps a marker cut off at the
        // end from moving past the text.
        i = std::min(i + 3, ref.byteCount);
        start = i;
    }
    if (i > start) visit(ref.bytes + start, i - start);
}

int Units(YMem& text) {
    return text.Length() / 2;
}

// The binding's font, or one made from the font selected in the device context.
class BindingFont {
public:
    BindingFont(YGraphics* binding, HDC dc) : font_(binding->Font()) {
        // Only a font made here is deleted by the destructor; the binding's own font is just
        // borrowed. GDI+ can refuse the selected font, for example a bitmap font, and Get() then
        // returns null.
        if (!font_ && GdipCreateFontFromDC(dc, &made_) == Gdiplus::Ok) font_ = made_;
    }
    ~BindingFont() {
        if (made_) GdipDeleteFont(made_);
    }
    BindingFont(const BindingFont&) = delete;
    BindingFont& operator=(const BindingFont&) = delete;
    GpFont* Get() const { return font_; }

private:
    GpFont* font_ = nullptr;
    GpFont* made_ = nullptr;
};

} // namespace

int YDC_TextOutCoded(YDC* dc, int x, int y, const YSubStr& view) {
    if (!dc || !dc->Handle()) return 0;
    int width = 0;
    Stretches(view, [&](const std::uint8_t* bytes, int n) {
        const auto* text = reinterpret_cast<LPCSTR>(bytes);
        // Each stretch starts where the measured widths of the earlier ones end, so the markers
        // leave no gap.
        TextOutA(dc->Handle(), x + width, y, text, n);
        SIZE size{};
        GetTextExtentPointA(dc->Handle(), text, n, &size);
        width += size.cx;
    });
    return width;
}

SIZE YDC_MeasureCoded(YDC* dc, const YSubStr& view) {
    SIZE total{0, 0};
    if (!dc || !dc->Handle()) return total;
    Stretches(view, [&](const std::uint8_t* bytes, int n) {
        SIZE size{};
        GetTextExtentPointA(dc->Handle(), reinterpret_cast<LPCSTR>(bytes), n, &size);
        total.cx += size.cx;
        // Stretches lie side by side, so widths add up and the tallest sets the height: 30 by 12
        // and 20 by 16 give 50 by 16.
        total.cy = std::max(total.cy, size.cy);
    });
    return total;
}

void YDC_TextOutWide(YMem& text, YDC* dc, int x, int y) {
    if (!dc || !dc->Handle()) return;
    const char16_t* units = text.WideCStr();
    YGraphics* binding = dc->Graphics();
    if (!binding) {
        TextOutW(dc->Handle(), x, y, units, Units(text));
        return;
    }
    BindingFont font(binding, dc->Handle());
    GpSolidFill* brush = binding->Brush();
    GpSolidFill* made = nullptr;
    // Without a brush of its own the binding gets a temporary one in the GDI text colour, so both
    // drawing paths use the same colour.
    if (!brush &&
        GdipCreateSolidFill(ydraw::ToArgb(GetTextColor(dc->Handle())), &made) == Gdiplus::Ok)
        brush = made;
    GpFont* previousFont = binding->Font();
    GpSolidFill* previousBrush = binding->Brush();
    binding->SetFont(font.Get());
    binding->SetBrush(brush);
    binding->DrawString(units, static_cast<float>(x), static_cast<float>(y));
    // The former font and brush go back before the temporary ones are deleted, or the binding
    // would keep pointers to freed objects.
    binding->SetFont(previousFont);
    binding->SetBrush(previousBrush);
    if (made) GdipDeleteBrush(made);
}

SIZE YDC_MeasureWide(YMem& text, YDC* dc) {
    SIZE size{0, 0};
    if (!dc || !dc->Handle()) return size;
    const char16_t* units = text.WideCStr();
    YGraphics* binding = dc->Graphics();
    if (!binding) {
        GetTextExtentPoint32W(dc->Handle(), units, Units(text), &size);
        return size;
    }
    BindingFont font(binding, dc->Handle());
    GpRectF box{};
    // Zero is the GDI+ success status; on any other the size stays 0 by 0.
    if (binding->MeasureString(font.Get(), units, Units(text), GpPointF{0, 0}, &box) == 0)
        size = {ydraw::Truncate(box.Width), ydraw::Truncate(box.Height)};
    return size;
}

int YDC_TextOutMeasureA(YDC* dc, int count, const char* text, bool draw, int x, int y) {
    if (!dc || !dc->Handle() || !text || count <= 0) return 0;
    // Measuring does not depend on drawing, so a caller can ask for the width alone with draw
    // false; count is in bytes here and in UTF-16 units in the wide variant.
    if (draw) TextOutA(dc->Handle(), x, y, text, count);
    SIZE size{};
    GetTextExtentPoint32A(dc->Handle(), text, count, &size);
    return size.cx;
}

int YDC_TextOutMeasureW(YDC* dc, int count, const char16_t* text, bool draw, int x, int y) {
    if (!dc || !dc->Handle() || !text || count <= 0) return 0;
    const char16_t* wide = text;
    if (draw) TextOutW(dc->Handle(), x, y, wide, count);
    SIZE size{};
    GetTextExtentPoint32W(dc->Handle(), wide, count, &size);
    return size.cx;
}

bool YTextMetrics::Read(YDC* dc) {
    TEXTMETRICW tm{};
    // On failure the fields keep their previous values.
    if (!dc || !dc->Handle() || !GetTextMetricsW(dc->Handle(), &tm)) return false;
    height = tm.tmHeight;
    ascent = tm.tmAscent;
    descent = tm.tmDescent;
    internalLeading = tm.tmInternalLeading;
    externalLeading = tm.tmExternalLeading;
    return true;
}
