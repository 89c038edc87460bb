/*
 * Keeps the state a text is drawn with and turns it into a GDI font description. Heights given in
 * points or pixels end up in pixelHeight, from which FontHeight derives the scaled size. Drawing
 * tools and the mark font are made on first use, and copies borrow them from their source, so a
 * style must outlive the copies that use its objects. The owns flags decide who deletes them.
 */
#include "window/ytextstyle.h"

#include "window/ydc.h"
#include "window/ydraw_internal.h"
#include "window/yfontset.h"
#include "window/ygraphics.h"
#include "window/ymarkfont.h"

#include <new>

namespace {

// Indexed by Tool, so the order must follow that enumeration. Red is the low byte: 0x0000FF is red
// and 0xFF0000 blue.
constexpr COLORREF kToolColours[YTextTools::kToolCount] = {
    0xC0C0C0, 0x404040, 0, 0, 0x0000FF, 0xFF0000, 0x404040, 0x808080,
};

} // namespace

// ---- YTextTools ----------------------------------------------------------

YTextTools::YTextTools(YDC* dc) {
    // The text colour is read once, here; later colour changes do not reach these tools.
    const COLORREF text = dc && dc->Handle() ? GetTextColor(dc->Handle()) : 0;
    for (int i = 0; i < kToolCount; ++i) {
        colours_[i] = i == kTextPen || i == kTextBrush ? text : kToolColours[i];
        const Gdiplus::ARGB argb = ydraw::ToArgb(colours_[i]);
        // This slot holds a brush in both systems and gets no pen. The other slots get a GDI pen
        // and its GDI+ twin, so that a device context can be used with or without a binding.
        if (i == kTextBrush) {
            textBrush_.Create(colours_[i]);
            GdipCreateSolidFill(argb, &gpTextBrush_);
            continue;
        }
        pens_[i].Create(1, colours_[i]);
        GdipCreatePen1(argb, 1, Gdiplus::UnitWorld, &gpPens_[i]);
    }
}

YTextTools::~YTextTools() {
    for (GpPen* pen : gpPens_)
        if (pen) GdipDeletePen(pen);
    if (gpTextBrush_) GdipDeleteBrush(gpTextBrush_);
}

YPen* YTextTools::Pen(Tool tool) {
    return tool == kTextBrush || tool >= kToolCount ? nullptr : &pens_[tool];
}

GpPen* YTextTools::GpPenOf(Tool tool) const {
    return tool >= kToolCount ? nullptr : gpPens_[tool];
}

// ---- YTextStyle ----------------------------------------------------------

YTextStyle::YTextStyle(YDC* dc) : dc(dc) {
    // The resolution has to be known before Reset, which converts pointSize to pixels with it.
    if (dc && dc->Handle()) {
        xResolution = GetDeviceCaps(dc->Handle(), LOGPIXELSX);
        yResolution = GetDeviceCaps(dc->Handle(), LOGPIXELSY);
    }
    Reset();
}

YTextStyle::~YTextStyle() {
    FreeTools();
    FreeMarkFont();
}

void YTextStyle::FreeMarkFont() {
    // A borrowed font is only let go, not deleted.
    if (ownsMarkFont) delete markFont;
    markFont = nullptr;
    ownsMarkFont = false;
}

YMarkFont* YTextStyle::EnsureMarkFont() {
    if (!markFont) {
        markFont = new (std::nothrow) YMarkFont(dc);
        // After a failed allocation nothing is owned, and the next call tries again.
        ownsMarkFont = markFont != nullptr;
    }
    return markFont;
}

void YTextStyle::ResizeMarkFont() {
    if (!markFont) return;
    const int size = FontHeight();
    markFont->SetSize(size, size);
}

void YTextStyle::FreeTools() {
    if (ownsTools) delete tools;
    tools = nullptr;
    ownsTools = false;
}

// Tools, mark font, mark settings and customFontSet are kept. The height comes last because
// resizing the mark font uses the scales set above.
void YTextStyle::Reset() {
    xScale = 1.0;
    yScale = 1.0;
    flags = 0;
    face.Clear();
    fontSetIndex = kDefaultFontSet;
    rotation = 0;
    SetPointSize(pointSize);
}

// A point is 1/72 inch: 12 points are 16 pixels at 96 dpi, or 423 units in hundredths of a
// millimetre. Without a device context handle points count as pixels. The points are not stored in
// pointSize, so Reset still returns to the earlier size.
void YTextStyle::SetPointSize(double points) {
    double pixels = points;
    if (dc && dc->GetPageMode() == YDC::kPageHundredthMm)
        pixels = points * 100 * 25.4 / 72;
    else if (dc && dc->Handle())
        pixels = points * yResolution / 72;
    SetPixelHeight(ydraw::Truncate(pixels));
}

void YTextStyle::SetPixelHeight(int pixels) {
    pixelHeight = pixels;
    ResizeMarkFont();
}

int YTextStyle::Scaled(double value) const {
    // Avoids a division by zero; the font height is then 0.
    if (yScale == 0) return 0;
    return ydraw::Truncate(value * xScale / yScale);
}

int YTextStyle::FontHeight() const {
    return Scaled(pixelHeight);
}

// A partial copy: flags, rotation, fontSetIndex, mark settings and dc keep their values.
void YTextStyle::CopyFrom(const YTextStyle& other) {
    box = other.box;
    origin = other.origin;
    metrics = other.metrics;
    face.AssignRef(other.face.GetRef());
    pixelHeight = other.pixelHeight;
    xScale = other.xScale;
    yScale = other.yScale;
    customFontSet = other.customFontSet;
    pointSize = other.pointSize;
    xResolution = other.xResolution;
    yResolution = other.yResolution;
    // Tools this style owns are kept; otherwise the source's are borrowed and ownsTools stays
    // false, so the destructor leaves them alone.
    if (!ownsTools) tools = other.tools;
    if (!ownsMarkFont) markFont = other.markFont;
    ResizeMarkFont();
}

void YTextStyle::Assign(const YTextStyle& other) {
    // Owned objects must go before their pointers are overwritten below. This also clears the owns
    // flags, which marks the pointers taken from the source as borrowed.
    FreeTools();
    FreeMarkFont();
    box = other.box;
    origin = other.origin;
    metrics = other.metrics;
    markFraming = other.markFraming;
    markSpacing = other.markSpacing;
    flags = other.flags;
    face.AssignRef(other.face.GetRef());
    pointSize = other.pointSize;
    pixelHeight = other.pixelHeight;
    xScale = other.xScale;
    yScale = other.yScale;
    xResolution = other.xResolution;
    yResolution = other.yResolution;
    dc = other.dc;
    rotation = other.rotation;
    fontSetIndex = other.fontSetIndex;
    customFontSet = other.customFontSet;
    tools = other.tools;
    markFont = other.markFont;
    // The text buffer is scratch space and is not copied.
    work.Free();
}

YTextTools* YTextStyle::EnsureTools() {
    if (!tools) {
        tools = new (std::nothrow) YTextTools(dc);
        ownsTools = tools != nullptr;
    }
    // Every call puts the text pen and brush back into the binding, so another pen has to be set
    // after this call.
    if (tools && dc && dc->Graphics()) {
        dc->Graphics()->SetPen(tools->GpPenOf(YTextTools::kTextPen));
        dc->Graphics()->SetBrush(tools->GpTextBrush());
    }
    return tools;
}

// Sets face, character set and at times italic; height, width and rotation are added by
// BaseLogFont. A custom font set comes before the indexed one, and Arial stands in when there is
// neither.
void YTextStyle::FillLogFont(int charset, LOGFONTW* logFont) const {
    YLogFont_Init(logFont);
    const YFontSet* set = customFontSet ? customFontSet : YFontSets_Get(fontSetIndex);
    YStr faceName;
    if (set)
        set->FaceFor(charset, faceName);
    else
        faceName.SetText("Arial", false);
    BYTE fontCharset = ANSI_CHARSET;
    if (charset >= 0x20 && charset <= 0xFF && YCharset_Kind(charset) != kKindNative) {
        // Text in these charsets is drawn as UTF-16, so no single code page is asked for.
        fontCharset = DEFAULT_CHARSET;
    } else {
        switch (charset) {
        case kCharsetSJIS:
        case kCharsetHankaku:
            fontCharset = SHIFTJIS_CHARSET;
            break;
        case kCharsetKorean:
            fontCharset = HANGUL_CHARSET;
            break;
        case kCharsetBig5:
            fontCharset = CHINESEBIG5_CHARSET;
            break;
        case kCharsetGB:
            fontCharset = GB2312_CHARSET;
            break;
        case 'b':
            fontCharset = SYMBOL_CHARSET;
            break;
        case kCharsetBasic:
        case kCharsetFormula:
            break;
        default:
            // Applies to charsets without a case of their own, which keep ANSI_CHARSET.
            if (Has(kPFlag)) logFont->lfItalic = 1;
            break;
        }
    }
    logFont->lfCharSet = fontCharset;
    YLogFont_SetFace(faceName, logFont);
}
