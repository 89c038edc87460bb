// Text layout and drawing in device pixels, independent of device contexts:
// the GDI text calls lay text out with a realized font and draw it through a
// canvas that applies the device context's clip.
#pragma once

#include "platform/gdi/font/fontengine.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace yplat {

// Where text pixels go. Rectangles are device pixels, right and bottom exclusive.
class TextCanvas {
public:
    virtual ~TextCanvas() = default;
    virtual void FillRect(const RECT& rect, COLORREF colour) = 0;
    // Blends `colour` with 8-bit coverage; the mask's top-left pixel lands on (x, y).
    virtual void BlendMask(int x, int y, int width, int height, const std::uint8_t* coverage,
                           int stride, COLORREF colour) = 0;
};

// A canvas that forwards only what lies inside a rectangle.
class ClippedTextCanvas : public TextCanvas {
public:
    ClippedTextCanvas(TextCanvas& target, const RECT& clip) : target_(target), clip_(clip) {}
    void FillRect(const RECT& rect, COLORREF colour) override;
    void BlendMask(int x, int y, int width, int height, const std::uint8_t* coverage, int stride,
                   COLORREF colour) override;

private:
    TextCanvas& target_;
    RECT clip_;
};

struct TextLayout {
    std::vector<const FontGlyph*> glyphs;
    std::vector<int> offsets; // pen offset of each glyph along the baseline, pixels
    std::vector<int> ends;    // pen offset after each UTF-16 unit (for extents and fits)
    int width = 0;            // total advance
};

// Lays out UTF-16 text. `dx`, when given, holds one advance per UTF-16 unit
// (the advance of a surrogate pair is the sum of its two entries).
TextLayout LayoutText(RealizedFont& font, std::u16string_view text, const INT* dx = nullptr);
// The width LayoutText gives without advances, in device units.
int TextWidth(RealizedFont& font, std::u16string_view text);

// Text alignment bits (SetTextAlign values).
namespace text_align {
constexpr UINT kUpdateCp = 1;
constexpr UINT kRight = 2;
constexpr UINT kCenter = 6;
constexpr UINT kBottom = 8;
constexpr UINT kBaseline = 24;
constexpr UINT kHorizontalMask = 6;
constexpr UINT kVerticalMask = 24;
} // namespace text_align

// The pen start on the baseline for a reference point and alignment, device pixels.
POINT AlignTextOrigin(const RealizedFont& font, int width, UINT align, POINT reference);

// The device point `along` pixels along the baseline and `down` pixels below it.
POINT TextPoint(const RealizedFont& font, POINT origin, int along, int down);

struct TextPaint {
    COLORREF textColour = 0;
    bool opaque = false; // fill the text box with the background colour first
    COLORREF backgroundColour = 0xFFFFFF;
};

// Draws the laid-out text with its pen start at `origin` (device pixels):
// background box, glyphs, then underline and strike-out.
void DrawTextLayout(TextCanvas& canvas, RealizedFont& font, const TextLayout& layout, POINT origin,
                    const TextPaint& paint);

} // namespace yplat
