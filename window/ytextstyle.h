// The rich-text style bound to a device context: face, size, scales, flags and
// font set of the text drawn, the box and metrics of the last draw or measure,
// and the pens and brushes that decorations are drawn with.
#pragma once

#include "foundation/ygeom.h"
#include "foundation/yrichtext.h"
#include "foundation/ystr.h"
#include "platform/wingdi_font.h"
#include "platform/wingdiplus.h"
#include "window/ygdiobj.h"

#include <cstdint>

class YDC;
class YFontSet;
class YMarkFont;

// Decoration tools made for one device context: eight GDI objects, then the same
// eight as GDI+ objects (opaque colours).
class YTextTools {
public:
    enum Tool {
        kLightPen,
        kDarkPen,
        kTextPen,
        kTextBrush,
        kRedPen,
        kBluePen,
        kDarkPen2,
        kMidPen,
        kToolCount
    };

    // The text-colour pen and brush take the device context's text colour now.
    explicit YTextTools(YDC* dc);
    ~YTextTools();
    YTextTools(const YTextTools&) = delete;
    YTextTools& operator=(const YTextTools&) = delete;

    // The GDI pen of a pen tool (null for the brush).
    YPen* Pen(Tool tool);
    YBrush* TextBrush() { return &textBrush_; }
    GpPen* GpPenOf(Tool tool) const;
    GpSolidFill* GpTextBrush() const { return gpTextBrush_; }
    COLORREF Colour(Tool tool) const { return colours_[tool]; }

private:
    COLORREF colours_[kToolCount] = {};
    YPen pens_[kToolCount];
    YBrush textBrush_;
    GpPen* gpPens_[kToolCount] = {};
    GpSolidFill* gpTextBrush_ = nullptr;
};

class YTextStyle {
public:
    static constexpr int kUnderline = 0x01;
    static constexpr int kBold = 0x02;
    static constexpr int kItalic = 0x04;
    static constexpr int kEtched = 0x08;
    static constexpr int kPFlag = 0x10;
    static constexpr int kDefaultFontSet = 3;

    explicit YTextStyle(YDC* dc);
    ~YTextStyle();
    YTextStyle(const YTextStyle&) = delete;
    YTextStyle& operator=(const YTextStyle&) = delete;

    // Scales 1, flags 0, empty face, font set 3, no rotation, pixel height from
    // the point size.
    void Reset();
    // Pixel height from points: by LOGPIXELSY, in 0.01 mm on a printer page, or
    // the points themselves without a device context. The point size field stays.
    void SetPointSize(double points);
    void SetPixelHeight(int pixels);
    // Box, metrics, face, sizes, scales, resolutions and font set; the other's
    // tools and mark font where this style owns none.
    void CopyFrom(const YTextStyle& other);
    // A measuring copy: every value, the face as text, the other's tools and
    // mark font without owning them, an empty work buffer.
    void Assign(const YTextStyle& other);
    // Makes the tools when missing; with a GDI+ binding the binding's pen and
    // brush become the text-colour pen and brush.
    YTextTools* EnsureTools();
    // Makes the mark font for the device context when missing.
    YMarkFont* EnsureMarkFont();
    // The logical font of the charset from the style's font set.
    void FillLogFont(int charset, LOGFONTW* logFont) const;
    // trunc(pixel height x x scale / y scale).
    int FontHeight() const;
    // trunc(value x x scale / y scale).
    int Scaled(double value) const;
    bool Has(int flag) const { return (flags & flag) != 0; }
    void Set(int flag, bool on) { flags = on ? flags | flag : flags & ~flag; }

    // Measured box (inclusive) and baseline start of the last draw or measure.
    YRect box{0, 0, -1, -1};
    YPoint origin{0, 0};
    YRichMetrics metrics;
    std::uint8_t markFraming = 0;
    int markSpacing = 0;
    int flags = 0;
    YStr face;
    double pointSize = 9.0;
    int pixelHeight = 0;
    double xScale = 1.0;
    double yScale = 1.0;
    int xResolution = 0;
    int yResolution = 0;
    YMarkFont* markFont = nullptr;
    bool ownsTools = false;
    bool ownsMarkFont = false;
    YDC* dc = nullptr;
    int rotation = 0;
    YMem work;
    YTextTools* tools = nullptr;
    int fontSetIndex = kDefaultFontSet;
    YFontSet* customFontSet = nullptr;

private:
    void ResizeMarkFont();
    void FreeTools();
    void FreeMarkFont();
};
