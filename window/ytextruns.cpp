/*
 * Draws or measures rich text by walking its charset runs from left to right, with the pen
 * position and the running totals held in one Walk. Each run returns its width, which moves the
 * pen, and the visible kinds are judged by the ascent and descent found in the style's metrics.
 * Hidden runs add no width but change the style and device context that later runs use, so runs
 * have to be handled in order, also when only measuring.
 */
#include "window/ytextruns.h"

#include "foundation/yrichtext.h"
#include "window/ytextruns_internal.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace yrich {

// Undoes the inclusive box built by DrawRuns: with the baseline at 0, a box from row -12 to row 2
// gives ascent 12 and descent 3. The empty box (x, y, x - 1, y - 1) gives zeros.
Extent BoxExtent(const YTextStyle& style) {
    return {style.box.right - style.box.left + 1, style.origin.y - style.box.top,
            style.box.bottom - style.origin.y + 1};
}

// On failure the metrics of the run before stay in force.
void TakeMetrics(HDC dc, YTextStyle* style) {
    TEXTMETRICW tm{};
    if (!dc || !GetTextMetricsW(dc, &tm)) return;
    style->metrics = {0, static_cast<int>(tm.tmInternalLeading),
                      static_cast<int>(tm.tmExternalLeading), static_cast<int>(tm.tmAscent),
                      static_cast<int>(tm.tmDescent)};
}

bool RunFont::Make(const LOGFONTW& logFont) {
    // Compares the whole structure, so consecutive runs with equal settings share one GDI font.
    if (font_ && std::memcmp(&logFont, &logFont_, sizeof logFont) == 0) return true;
    std::unique_ptr<YFont> next(new (std::nothrow) YFont(logFont));
    if (!next || !next->Handle()) return false;
    font_ = std::move(next);
    logFont_ = logFont;
    return true;
}

void RunFont::SelectInto(YDC* dc) {
    if (font_ && dc) dc->Select(*font_);
}

LOGFONTW BaseLogFont(const YTextStyle& style, int charset) {
    LOGFONTW lf;
    style.FillLogFont(charset, &lf);
    // A negative height asks GDI for the character height without internal leading; width 0 lets
    // it keep the font's own proportions.
    lf.lfHeight = -style.FontHeight();
    lf.lfWidth = 0;
    lf.lfEscapement = style.rotation;
    lf.lfOrientation = style.rotation;
    return lf;
}

int DecodeEscaped(YCharset charset, const std::uint8_t* bytes, int count, YMem& buffer) {
    const int width = YCharset_Width(charset);
    // Bytes of an incomplete last character are dropped: 10 bytes at width 4 give 2 characters
    // from 8 bytes.
    const int chars = count / width;
    YStr text;
    text.SetRef({charset, charset, bytes, chars * width, chars}, false);
    return buffer.SetWide(text);
}

} // namespace yrich

namespace {

using yrich::GdiScope;

struct Walk {
    YDC* dc;
    YTextStyle* style;
    const YTextStyle* base;
    bool draw;
    int x;
    int y;
    int total = 0;
    int maxAscent = 0;
    int maxDescent = 0;
    // Lives as long as the walk, so a font carries over from one run to the next.
    yrich::RunFont font;
};

// The run font with the style's flags applied.
LOGFONTW StyledLogFont(const YTextStyle& style, int charset) {
    LOGFONTW lf = yrich::BaseLogFont(style, charset);
    lf.lfItalic = style.Has(YTextStyle::kItalic) ? 1 : 0;
    lf.lfUnderline = style.Has(YTextStyle::kUnderline) ? 1 : 0;
    lf.lfWeight = style.Has(YTextStyle::kBold) ? FW_BOLD : 0;
    return lf;
}

int EscapedRun(Walk& w, YCharset charset, const std::uint8_t* bytes, int count) {
    YTextStyle& style = *w.style;
    // The units stay in style.work, which the text pointer below refers to until the run is
    // measured.
    const int units = yrich::DecodeEscaped(charset, bytes, count, style.work);
    const LOGFONTW lf = StyledLogFont(style, charset);
    GdiScope gdi(w.dc);
    w.font.Make(lf);
    w.font.SelectInto(gdi.Target());
    yrich::TakeMetrics(gdi.Handle(), &style);
    const auto* text = reinterpret_cast<LPCWSTR>(style.work.WideCStr());
    if (w.draw) TextOutW(gdi.Handle(), w.x, w.y, text, units);
    SIZE size{};
    GetTextExtentPoint32W(gdi.Handle(), text, units, &size);
    return size.cx;
}

int CodePageRun(Walk& w, YCharset charset, const std::uint8_t* bytes, int count) {
    YTextStyle& style = *w.style;
    LOGFONTW lf = StyledLogFont(style, charset);
    // A face named by a style code takes precedence over the one from the font set.
    if (style.face.Count() > 0) YLogFont_SetFace(style.face, &lf);
    GdiScope gdi(w.dc);
    w.font.Make(lf);
    w.font.SelectInto(gdi.Target());
    yrich::TakeMetrics(gdi.Handle(), &style);
    const auto* text = reinterpret_cast<LPCSTR>(bytes);
    if (w.draw) {
        if (style.Has(YTextStyle::kEtched)) {
            // The white copy goes down first and the grey one covers it one pixel up and left: for
            // (10, 20) white is at (10, 20) and grey at (9, 19). The width returned ignores this
            // shift.
            SetTextColor(gdi.Handle(), 0xFFFFFF);
            TextOutA(gdi.Handle(), w.x, w.y, text, count);
            SetTextColor(gdi.Handle(), 0x808080);
            TextOutA(gdi.Handle(), w.x - 1, w.y - 1, text, count);
        } else {
            TextOutA(gdi.Handle(), w.x, w.y, text, count);
        }
    }
    SIZE size{};
    GetTextExtentPoint32A(gdi.Handle(), text, count, &size);
    return size.cx;
}

int FormulaRun(Walk& w, const YRichRun& run) {
    YRichText::DrawFormula(w.style, run.bytes, w.dc, run.count, w.draw, w.x, w.y);
    // DrawFormula returns nothing; its width comes back through the metrics.
    return w.style->metrics.width;
}

int DrawRun(Walk& w, const YRichRun& run) {
    switch (run.charset) {
    case kCharsetHidden:
        YRichText::ApplyCommands(w.style, w.dc, run.bytes, run.count, w.base);
        return 0;
    case kCharsetFormula:
        return FormulaRun(w, run);
    case kCharsetMark:
        return yrich::MarkRun(*w.style, w.dc, w.x, w.y, run.bytes, run.count, w.draw);
    case kCharsetControl:
        return yrich::ControlRun(*w.style, w.dc, w.x, w.y, run.bytes, run.count, w.draw);
    default:
        break;
    }
    // Charsets that are not native have to be decoded to UTF-16; native bytes go straight to the
    // ANSI calls.
    if (YCharset_Kind(run.charset) != kKindNative)
        return EscapedRun(w, run.charset, run.bytes, run.count);
    return CodePageRun(w, run.charset, run.bytes, run.count);
}

// MarkRun and ControlRun size their cells from the style's metrics and load no metrics themselves,
// so a text that starts with such a run needs these values. They also set the least ascent and
// descent of the box.
void FirstFont(Walk& w, YCharset charset) {
    GdiScope gdi(w.dc);
    w.font.Make(yrich::BaseLogFont(*w.style, charset));
    w.font.SelectInto(gdi.Target());
    yrich::TakeMetrics(gdi.Handle(), w.style);
    w.maxAscent = w.style->metrics.ascent;
    w.maxDescent = w.style->metrics.descent;
}

} // namespace

namespace YRichText {

YPoint DrawRuns(YDC* dc, int x, int y, const YSubStr& view, YTextStyle* style, bool draw) {
    if (!style) return {x - 1, y - 1};
    const YTextRef ref = view.ToRef();
    if (!ref.bytes || ref.byteCount < 1 || !dc || !dc->Handle()) {
        style->box = {x, y, x - 1, y - 1};
        style->origin = {x, y};
        style->metrics = YRichMetrics();
        return {x - 1, y - 1};
    }
    YTextStyle base(dc);
    // Copied before any run is applied, so that a height code of 0 can return to the starting
    // height.
    base.CopyFrom(*style);
    Walk w{dc, style, &base, draw, x, y, 0, 0, 0, {}};
    const auto first = static_cast<YCharset>(ref.first);
    FirstFont(w, first);
    YRichRunReader reader(ref.bytes, ref.byteCount, first);
    YRichRun run;
    while (reader.Next(run)) {
        const int width = DrawRun(w, run);
        w.x += width;
        w.total += width;
        if (run.charset != kCharsetHidden) {
            w.maxAscent = std::max(w.maxAscent, style->metrics.ascent);
            w.maxDescent = std::max(w.maxDescent, style->metrics.descent);
        }
    }
    // Right and bottom are inclusive: x 10, y 50, total 30, ascent 12 and descent 3 give (10, 38,
    // 39, 52). The style's metrics keep the last run's ascent and descent, so the height of the
    // whole text must be taken from the box.
    style->box = {x, y - w.maxAscent, x + w.total - 1, y + w.maxDescent - 1};
    style->origin = {x, y};
    style->metrics.width = w.total;
    return {style->box.right, style->box.bottom};
}

// Style codes still change the style here; pass a copy to keep it.
YPoint Measure(YDC* dc, const YSubStr& view, YTextStyle* style) {
    return DrawRuns(dc, 0, 0, view, style, false);
}

} // namespace YRichText
