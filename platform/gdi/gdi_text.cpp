// Text output and measurement on device contexts.
#include "platform/gdi/font/fontcharset.h"
#include "platform/gdi/font/textdraw.h"
#include "platform/gdi/gdi_font.h"
#include "platform/gdi/gdi_vector.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace yplat {

namespace {

// Draws into a DC's pixel target through its clip.
class DCTextCanvas : public TextCanvas {
public:
    explicit DCTextCanvas(DeviceContext& dc) : dc_(dc) {}
    void FillRect(const RECT& rect, COLORREF colour) override { FillDeviceRect(dc_, rect, colour); }
    void BlendMask(int x, int y, int width, int height, const std::uint8_t* coverage, int stride,
                   COLORREF colour) override {
        BlendCoverageMask(dc_, x, y, coverage, width, height, stride, colour);
    }

private:
    // Held by reference, so the canvas must not outlive the DC. OutputText keeps it on the stack
    // while its own pointer holds the DC.
    DeviceContext& dc_;
};

// Rounds to the nearest unit, halves away from zero: 15 device units at scale 2 give 7.5, so 8. At
// scale 1 the value passes through unchanged.
LONG ToLogical(int device, double scale) {
    return static_cast<LONG>(scale == 1.0 ? device : std::lround(device / scale));
}

// A null pointer or a count of zero or less gives an empty view. Nothing is copied, so the
// caller's buffer must outlive the view.
std::u16string_view Units(LPCWSTR text, int count) {
    return text && count > 0 ? std::u16string_view(text, static_cast<size_t>(count))
                             : std::u16string_view();
}

// Advances given in logical units, made device ones without losing the rounding.
std::vector<INT> DeviceAdvances(const INT* dx, size_t count, double scale) {
    std::vector<INT> out(count);
    // The running total is rounded, not each advance, so errors do not add up. Three advances of 1
    // at scale 1.5 reach 1.5, 3 and 4.5, rounded to 2, 3 and 5, which gives advances of 2, 1 and
    // 2. Rounding each alone would give 6 in total.
    double logical = 0;
    long previous = 0;
    for (size_t i = 0; i < count; ++i) {
        logical += dx[i];
        const long device = std::lround(logical * scale);
        out[i] = static_cast<INT>(device - previous);
        previous = device;
    }
    return out;
}

// The corners are sorted after conversion, so a mapping that flips an axis still gives left <=
// right and top <= bottom.
RECT DeviceRect(const DeviceContext& dc, const RECT& logical) {
    const POINT a = LogicalToDevice(dc, {logical.left, logical.top});
    const POINT b = LogicalToDevice(dc, {logical.right, logical.bottom});
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

// Moves the current position past drawn text, as TA_UPDATECP asks.
void AdvanceCurrentPosition(DCState& state, const RealizedFont& font, int width, double scale) {
    // TA_CENTER contains the TA_RIGHT bit, so the masked value is compared as a whole; testing the
    // TA_RIGHT bit alone would also match centred text.
    const UINT horizontal = state.textAlign & (TA_CENTER | TA_RIGHT);
    if (horizontal == TA_CENTER) return;
    // Right-aligned text ends at the current position, so the position moves back by the width.
    // The width is in device units and the position in logical ones, hence the division.
    const double along = (horizontal == TA_RIGHT ? -width : width) / scale;
    state.currentPos.x += static_cast<LONG>(std::lround(along * std::cos(font.Angle())));
    // Subtracted because y grows downwards while the angle turns anticlockwise. With an angle of
    // pi/2 and a width of 10 at scale 1, x stays and y drops by 10.
    state.currentPos.y -= static_cast<LONG>(std::lround(along * std::sin(font.Angle())));
}

// The common path of the four output functions: lay out the text in device units, align it to the
// reference point, then hand it to the vector sink or draw it through a canvas. With TA_UPDATECP
// the current position replaces x and y, and is moved on afterwards.
BOOL OutputText(HDC hdc, int x, int y, UINT options, const RECT* rect, std::u16string_view text,
                const INT* dx) {
    auto dc = LookupDC(hdc);
    if (!dc) return FALSE;
    DCState& state = dc->State();
    auto font = SelectedFont(*dc);
    const double scale = TextScale(*dc);
    std::vector<INT> deviceDx;
    // At scale 1 the caller's advances are already device units and are used as they are.
    if (dx && scale != 1.0) deviceDx = DeviceAdvances(dx, text.size(), scale);
    const TextLayout layout = LayoutText(*font, text, deviceDx.empty() ? dx : deviceDx.data());

    const bool updateCp = (state.textAlign & TA_UPDATECP) != 0;
    const POINT reference = LogicalToDevice(*dc, updateCp ? state.currentPos : POINT{x, y});
    const POINT origin = AlignTextOrigin(*font, layout.width, state.textAlign, reference);

    const bool opaqueRect = rect && (options & ETO_OPAQUE);
    const bool clipped = rect && (options & ETO_CLIPPED);
    RECT box{};
    if (rect) box = DeviceRect(*dc, *rect);
    TextPaint paint;
    paint.textColour = state.textColor;
    // With ETO_OPAQUE the rectangle already lays down the background colour, so the text does not
    // paint its own background as well.
    paint.opaque = state.bkMode == OPAQUE && !opaqueRect;
    paint.backgroundColour = state.bkColor;
    if (VectorSink* vector = dc->Vector()) {
        // The sink gets pointers to locals of this function and a view of the caller's text, so
        // they are good for the length of this call.
        vector->Text(*dc, VectorText{font.get(), &layout, text, origin, paint,
                                     opaqueRect ? &box : nullptr, clipped ? &box : nullptr});
    } else {
        DCTextCanvas canvas(*dc);
        // The fill must come before the glyphs, or it would cover them.
        if (opaqueRect) canvas.FillRect(box, state.bkColor);
        ClippedTextCanvas clippedCanvas(canvas, box);
        // The cast gives both branches of the conditional the common base type. Without
        // ETO_CLIPPED the clipping canvas is built but not drawn through.
        DrawTextLayout(clipped ? static_cast<TextCanvas&>(clippedCanvas) : canvas, *font, layout,
                       origin, paint);
    }
    if (updateCp) AdvanceCurrentPosition(state, *font, layout.width, scale);
    return TRUE;
}

// Bytes in the selected font's charset, as UTF-16.
std::u16string DecodeForDC(HDC hdc, LPCSTR text, int count) {
    if (!text || count <= 0) return {};
    auto dc = LookupDC(hdc);
    // With an invalid DC the bytes are decoded as ANSI; the callers pass the same handle on to
    // OutputText or Extent, which then return FALSE.
    const BYTE charset = dc ? SelectedFont(*dc)->Metrics().tmCharSet : ANSI_CHARSET;
    return DecodeCharsetBytes(charset, std::string_view(text, static_cast<size_t>(count)));
}

BOOL Extent(HDC hdc, std::u16string_view text, LPSIZE size) {
    auto dc = LookupDC(hdc);
    if (!dc || !size) return FALSE;
    auto font = SelectedFont(*dc);
    const double scale = TextScale(*dc);
    size->cx = ToLogical(TextWidth(*font, text), scale);
    // The height comes from the font, not the text, so it is the same for every string.
    size->cy = ToLogical(font->Metrics().tmHeight, scale);
    return TRUE;
}

TEXTMETRICW LogicalMetrics(DeviceContext& dc) {
    // A copy, so scaling leaves the font's own metrics alone. The fields not listed below, such as
    // the weight and the character codes, are not scaled.
    TEXTMETRICW tm = SelectedFont(dc)->Metrics();
    const double scale = TextScale(dc);
    if (scale == 1.0) return tm;
    for (LONG* v : {&tm.tmHeight, &tm.tmAscent, &tm.tmDescent, &tm.tmInternalLeading,
                    &tm.tmExternalLeading, &tm.tmAveCharWidth, &tm.tmMaxCharWidth, &tm.tmOverhang})
        *v = ToLogical(*v, scale);
    return tm;
}

} // namespace

} // namespace yplat

using namespace yplat;

BOOL WINAPI ExtTextOutW(HDC hdc, int x, int y, UINT options, const RECT* lprect, LPCWSTR lpString,
                        UINT c, const INT* lpDx) {
    // A null string is accepted with a count of zero, so a caller can fill a rectangle with
    // ETO_OPAQUE and no text.
    if (c > 0 && !lpString) return FALSE;
    return OutputText(hdc, x, y, options, lprect, Units(lpString, static_cast<int>(c)), lpDx);
}

BOOL WINAPI ExtTextOutA(HDC hdc, int x, int y, UINT options, const RECT* lprect, LPCSTR lpString,
                        UINT c, const INT* lpDx) {
    if (c > 0 && !lpString) return FALSE;
    const std::u16string text = DecodeForDC(hdc, lpString, static_cast<int>(c));
    // Advances are given per byte: they apply when every byte is one character.
    if (text.size() != c) lpDx = nullptr;
    return OutputText(hdc, x, y, options, lprect, text, lpDx);
}

BOOL WINAPI TextOutW(HDC hdc, int x, int y, LPCWSTR lpString, int c) {
    if (c < 0 || (c > 0 && !lpString)) return FALSE;
    return OutputText(hdc, x, y, 0, nullptr, Units(lpString, c), nullptr);
}

BOOL WINAPI TextOutA(HDC hdc, int x, int y, LPCSTR lpString, int c) {
    if (c < 0 || (c > 0 && !lpString)) return FALSE;
    // The decoded string is a temporary that lives until the call returns, which keeps the view
    // passed to OutputText valid.
    return OutputText(hdc, x, y, 0, nullptr, DecodeForDC(hdc, lpString, c), nullptr);
}

BOOL WINAPI GetTextExtentPoint32W(HDC hdc, LPCWSTR lpString, int c, LPSIZE psizl) {
    if (c < 0 || (c > 0 && !lpString)) return FALSE;
    return Extent(hdc, Units(lpString, c), psizl);
}

BOOL WINAPI GetTextExtentPoint32A(HDC hdc, LPCSTR lpString, int c, LPSIZE psizl) {
    if (c < 0 || (c > 0 && !lpString)) return FALSE;
    return Extent(hdc, DecodeForDC(hdc, lpString, c), psizl);
}

BOOL WINAPI GetTextExtentPointW(HDC hdc, LPCWSTR lpString, int c, LPSIZE lpsz) {
    return GetTextExtentPoint32W(hdc, lpString, c, lpsz);
}

BOOL WINAPI GetTextExtentPointA(HDC hdc, LPCSTR lpString, int c, LPSIZE lpsz) {
    return GetTextExtentPoint32A(hdc, lpString, c, lpsz);
}

// lpnFit and lpnDx may be null, but lpSize is required. The positions and the size cover the whole
// string, not just the part that fits.
BOOL WINAPI GetTextExtentExPointW(HDC hdc, LPCWSTR lpszString, int cchString, int nMaxExtent,
                                  INT* lpnFit, INT* lpnDx, LPSIZE lpSize) {
    if (cchString < 0 || (cchString > 0 && !lpszString) || !lpSize) return FALSE;
    auto dc = LookupDC(hdc);
    if (!dc) return FALSE;
    auto font = SelectedFont(*dc);
    const double scale = TextScale(*dc);
    const TextLayout layout = LayoutText(*font, Units(lpszString, cchString));
    int fit = 0;
    for (size_t i = 0; i < layout.ends.size(); ++i) {
        const LONG end = ToLogical(layout.ends[i], scale);
        if (lpnDx) lpnDx[i] = end;
        // Counts the leading run that fits: once one end is too far, i no longer equals fit and
        // the count stops. With ends 5, 11 and 9 and a limit of 10 the result is 1, though 9 is
        // within the limit.
        if (end <= nMaxExtent && static_cast<int>(i) == fit) ++fit;
    }
    if (lpnFit) *lpnFit = fit;
    lpSize->cx = ToLogical(layout.width, scale);
    lpSize->cy = ToLogical(font->Metrics().tmHeight, scale);
    return TRUE;
}

BOOL WINAPI GetTextMetricsW(HDC hdc, LPTEXTMETRICW lptm) {
    auto dc = LookupDC(hdc);
    if (!dc || !lptm) return FALSE;
    *lptm = LogicalMetrics(*dc);
    return TRUE;
}

BOOL WINAPI GetTextMetricsA(HDC hdc, LPTEXTMETRICA lptm) {
    auto dc = LookupDC(hdc);
    if (!dc || !lptm) return FALSE;
    // The fields below are filled by position, so they must keep the order of TEXTMETRICA.
    // Character codes are cut to their low byte, and the last character is fixed at 0xFF.
    const TEXTMETRICW w = LogicalMetrics(*dc);
    *lptm = TEXTMETRICA{w.tmHeight,
                        w.tmAscent,
                        w.tmDescent,
                        w.tmInternalLeading,
                        w.tmExternalLeading,
                        w.tmAveCharWidth,
                        w.tmMaxCharWidth,
                        w.tmWeight,
                        w.tmOverhang,
                        w.tmDigitizedAspectX,
                        w.tmDigitizedAspectY,
                        static_cast<BYTE>(w.tmFirstChar),
                        0xFF,
                        static_cast<BYTE>(w.tmDefaultChar),
                        static_cast<BYTE>(w.tmBreakChar),
                        w.tmItalic,
                        w.tmUnderlined,
                        w.tmStruckOut,
                        w.tmPitchAndFamily,
                        w.tmCharSet};
    return TRUE;
}

// Both ends of the range count, so lpBuffer needs iLast - iFirst + 1 entries.
BOOL WINAPI GetCharWidth32W(HDC hdc, UINT iFirst, UINT iLast, INT* lpBuffer) {
    auto dc = LookupDC(hdc);
    if (!dc || !lpBuffer || iFirst > iLast) return FALSE;
    auto font = SelectedFont(*dc);
    const double scale = TextScale(*dc);
    for (UINT ch = iFirst; ch <= iLast; ++ch)
        lpBuffer[ch - iFirst] = ToLogical(font->Advance(ch), scale);
    return TRUE;
}

BOOL WINAPI GetCharABCWidthsW(HDC hdc, UINT wFirst, UINT wLast, LPABC lpABC) {
    auto dc = LookupDC(hdc);
    if (!dc || !lpABC || wFirst > wLast) return FALSE;
    auto font = SelectedFont(*dc);
    const double scale = TextScale(*dc);
    for (UINT ch = wFirst; ch <= wLast; ++ch) {
        const FontGlyph& g = font->Glyph(ch);
        // A glyph without ink, such as a space, gets a and b of 0, and its whole advance goes into
        // abcC.
        const int a = g.inkRight > g.inkLeft ? g.inkLeft : 0;
        const int b = g.inkRight > g.inkLeft ? g.inkRight - g.inkLeft : 0;
        ABC& out = lpABC[ch - wFirst];
        out.abcA = ToLogical(a, scale);
        out.abcB = static_cast<UINT>(ToLogical(b, scale));
        // The remainder makes the three widths add up to the advance before scaling: advance 10
        // with ink from 1 to 8 gives 1, 7 and 2. It is negative when the ink reaches past the
        // advance.
        out.abcC = ToLogical(g.advance - a - b, scale);
    }
    return TRUE;
}

int WINAPI GetTextFaceW(HDC hdc, int c, LPWSTR lpName) {
    auto dc = LookupDC(hdc);
    if (!dc) return 0;
    const std::u16string& face = SelectedFont(*dc)->FaceName();
    // Without a buffer the result is the size needed, terminator included.
    if (!lpName) return static_cast<int>(face.size()) + 1;
    if (c <= 0) return 0;
    // One place is kept for the terminator: with c = 5, "Arial" is cut to "Aria" and the result is
    // 5.
    const size_t n = std::min(face.size(), static_cast<size_t>(c - 1));
    std::copy_n(face.begin(), n, lpName);
    lpName[n] = 0;
    return static_cast<int>(n) + 1;
}

int WINAPI GetTextCharset(HDC hdc) {
    auto dc = LookupDC(hdc);
    if (!dc) return DEFAULT_CHARSET;
    return SelectedFont(*dc)->Metrics().tmCharSet;
}
