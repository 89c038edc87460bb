/*
 * Lays UTF-16 text out as glyph pointers with pen offsets and paints the result through a
 * TextCanvas. The width from LayoutText feeds AlignTextOrigin, which yields the baseline pen start
 * that DrawTextLayout takes together with the layout. Positions stay as distances along and down
 * from the baseline until the last step, where the font's angle turns them into device pixels.
 * Boxes and lines of rotated fonts become antialiased quadrilaterals, while those of unrotated
 * fonts stay plain rectangles.
 */
#include "platform/gdi/font/textdraw.h"

#include <algorithm>
#include <cmath>

namespace yplat {

namespace {

struct PointD {
    double x;
    double y;
};

// The sign tells on which side of the line from a to b the point lies; zero means on the line.
double Cross(PointD a, PointD b, PointD p) {
    return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
}

// A point is inside when no two edges see it on opposite sides, so either winding works. Zero
// counts for neither side, which makes points on an edge inside.
bool InsideConvex(const PointD (&q)[4], PointD p) {
    bool negative = false, positive = false;
    for (int i = 0; i < 4; ++i) {
        const double c = Cross(q[i], q[(i + 1) % 4], p);
        negative = negative || c < 0;
        positive = positive || c > 0;
    }
    return !(negative && positive);
}

// Coverage of a convex quadrilateral, 4 x 4 samples per pixel.
void BlendQuad(TextCanvas& canvas, const PointD (&q)[4], COLORREF colour) {
    double minX = q[0].x, maxX = q[0].x, minY = q[0].y, maxY = q[0].y;
    for (const PointD& p : q) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    // Rounding outwards keeps partly covered border pixels in the mask: x from 2.3 to 5.1 gives
    // left 2 and width 4.
    const int left = static_cast<int>(std::floor(minX)), top = static_cast<int>(std::floor(minY));
    const int width = static_cast<int>(std::ceil(maxX)) - left;
    const int height = static_cast<int>(std::ceil(maxY)) - top;
    if (width <= 0 || height <= 0) return;
    std::vector<std::uint8_t> mask(static_cast<size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            int hits = 0;
            for (int sy = 0; sy < 4; ++sy)
                for (int sx = 0; sx < 4; ++sx)
                    hits += InsideConvex(q, {left + x + (sx + 0.5) / 4, top + y + (sy + 0.5) / 4});
            // Scales 0..16 hits to 0..255: 8 hits give 127, and 16 give full coverage.
            mask[static_cast<size_t>(y) * width + x] = static_cast<std::uint8_t>(hits * 255 / 16);
        }
    }
    canvas.BlendMask(left, top, width, height, mask.data(), width, colour);
}

// Fills the band [along0, along1) x [down0, down1) of the text frame.
void FillBand(TextCanvas& canvas, const RealizedFont& font, POINT origin, int along0, int along1,
              int down0, int down1, COLORREF colour) {
    if (along1 <= along0 || down1 <= down0) return;
    if (!font.Rotated()) {
        canvas.FillRect({origin.x + along0, origin.y + down0, origin.x + along1, origin.y + down1},
                        colour);
        return;
    }
    // Device y grows downwards, hence the minus on along * s. At 90 degrees, 10 along lands 10
    // pixels above the origin and 10 down lands 10 pixels to its right.
    const double c = std::cos(font.Angle()), s = std::sin(font.Angle());
    auto at = [&](int along, int down) {
        return PointD{origin.x + along * c + down * s, origin.y - along * s + down * c};
    };
    // The corners must follow the outline in order, because InsideConvex joins neighbouring
    // entries as edges.
    const PointD quad[4] = {at(along0, down0), at(along1, down0), at(along1, down1),
                            at(along0, down1)};
    BlendQuad(canvas, quad, colour);
}

} // namespace

void ClippedTextCanvas::FillRect(const RECT& rect, COLORREF colour) {
    const RECT r{std::max(rect.left, clip_.left), std::max(rect.top, clip_.top),
                 std::min(rect.right, clip_.right), std::min(rect.bottom, clip_.bottom)};
    // A rectangle wholly outside the clip comes out empty or inverted here and is not forwarded.
    if (r.left < r.right && r.top < r.bottom) target_.FillRect(r, colour);
}

void ClippedTextCanvas::BlendMask(int x, int y, int width, int height, const std::uint8_t* coverage,
                                  int stride, COLORREF colour) {
    const int left = std::max<int>(x, clip_.left), top = std::max<int>(y, clip_.top);
    const int right = std::min<int>(x + width, clip_.right);
    const int bottom = std::min<int>(y + height, clip_.bottom);
    if (left >= right || top >= bottom) return;
    // Skips the mask rows and columns cut off at the top and left. With x = 5 and a clip starting
    // at 8, each row starts 3 bytes in; the stride stays that of the full mask.
    const std::uint8_t* start = coverage + static_cast<ptrdiff_t>(top - y) * stride + (left - x);
    target_.BlendMask(left, top, right - left, bottom - top, start, stride, colour);
}

// Walks code points and UTF-16 units side by side, since glyphs go by the former and dx and ends
// by the latter. Units 1, 2, 1 with advances 5, 8, 5 give offsets 0, 5, 13, ends 5, 13, 13, 18 and
// width 18. The layout holds glyph pointers, not copies, so the glyphs must outlive it.
TextLayout LayoutText(RealizedFont& font, std::u16string_view text, const INT* dx) {
    TextLayout layout;
    std::vector<int> units;
    const std::u32string points = DecodeUtf16(text, &units);
    font.Glyphs(points, layout.glyphs);
    layout.offsets.reserve(points.size());
    layout.ends.reserve(text.size());
    int pen = 0;
    size_t unit = 0;
    for (size_t i = 0; i < points.size(); ++i) {
        layout.offsets.push_back(pen);
        int advance = layout.glyphs[i]->advance;
        if (dx) {
            advance = dx[unit];
            if (units[i] == 2) advance += dx[unit + 1];
        }
        pen += advance;
        // Both halves of a surrogate pair get the same end, which keeps ends as long as the text.
        for (int k = 0; k < units[i]; ++k)
            layout.ends.push_back(pen);
        unit += units[i];
    }
    layout.width = pen;
    return layout;
}

int TextWidth(RealizedFont& font, std::u16string_view text) {
    std::vector<const FontGlyph*> glyphs;
    font.Glyphs(DecodeUtf16(text), glyphs);
    int width = 0;
    for (const FontGlyph* glyph : glyphs)
        width += glyph->advance;
    return width;
}

POINT TextPoint(const RealizedFont& font, POINT origin, int along, int down) {
    if (!font.Rotated()) return {origin.x + along, origin.y + down};
    const double c = std::cos(font.Angle()), s = std::sin(font.Angle());
    // Each point is rounded from the exact position, so rounding errors do not add up along a
    // rotated line.
    return {origin.x + static_cast<LONG>(std::lround(along * c + down * s)),
            origin.y + static_cast<LONG>(std::lround(-along * s + down * c))};
}

POINT AlignTextOrigin(const RealizedFont& font, int width, UINT align, POINT reference) {
    int along = 0;
    // kCenter contains the kRight bit, and kBaseline the kBottom bit, so the masked value is
    // compared whole instead of testing single bits.
    if ((align & text_align::kHorizontalMask) == text_align::kCenter)
        along = -width / 2;
    else if ((align & text_align::kHorizontalMask) == text_align::kRight)
        along = -width;
    int down = 0;
    if ((align & text_align::kVerticalMask) == text_align::kBaseline)
        down = 0;
    else if ((align & text_align::kVerticalMask) == text_align::kBottom)
        down = -font.Metrics().tmDescent;
    else
        down = font.Metrics().tmAscent;
    // The shift is made in the text's own frame, so rotated text is aligned along its baseline and
    // not along the device axes.
    return TextPoint(font, reference, along, down);
}

void DrawTextLayout(TextCanvas& canvas, RealizedFont& font, const TextLayout& layout, POINT origin,
                    const TextPaint& paint) {
    const TEXTMETRICW& tm = font.Metrics();
    // The background goes first because it would otherwise cover the glyphs.
    if (paint.opaque)
        FillBand(canvas, font, origin, 0, layout.width, -tm.tmAscent, tm.tmDescent,
                 paint.backgroundColour);
    for (size_t i = 0; i < layout.glyphs.size(); ++i) {
        const GlyphMask& mask = layout.glyphs[i]->mask;
        // Glyphs without pixels draw nothing, but their advance is already in the later offsets.
        if (mask.width <= 0 || mask.height <= 0) continue;
        // Only the pen position is turned here; the mask is blended as it stands.
        const POINT pen = TextPoint(font, origin, layout.offsets[i], 0);
        canvas.BlendMask(pen.x + mask.left, pen.y + mask.top, mask.width, mask.height,
                         mask.coverage.data(), mask.width, paint.textColour);
    }
    const FontDecorations& d = font.Decorations();
    // The line spans the layout's width, so it also runs under blanks and follows advances given
    // through dx.
    if (font.LogFont().lfUnderline)
        FillBand(canvas, font, origin, 0, layout.width, d.underlineTop,
                 d.underlineTop + d.underlineHeight, paint.textColour);
    if (font.LogFont().lfStrikeOut)
        FillBand(canvas, font, origin, 0, layout.width, d.strikeoutTop,
                 d.strikeoutTop + d.strikeoutHeight, paint.textColour);
}

} // namespace yplat
