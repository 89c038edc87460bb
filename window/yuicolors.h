// The process-wide table of the colours the controls are painted in: 90
// entries, each with a colour and, as its kind asks, ready GDI and GDI+ pens
// and brushes. Entries without their own objects (and lookups past the end)
// give the table's pure red fallbacks. The themed frames are drawn from fixed
// entries.
#pragma once

#include "foundation/ygeom.h"
#include "platform/wingdi.h"
#include "platform/wingdiplus.h"

#include <cstdint>

class YDC;
class YPen;
class YBrush;

// A GDI+ pen of width 1 and the status of its creation (null on failure).
class YGdipPen {
public:
    explicit YGdipPen(COLORREF colour);
    ~YGdipPen();
    YGdipPen(const YGdipPen&) = delete;
    YGdipPen& operator=(const YGdipPen&) = delete;
    GpPen* Native() const { return pen_; }
    GpStatus LastStatus() const { return status_; }

private:
    GpPen* pen_ = nullptr;
    GpStatus status_ = Gdiplus::Ok;
};

// A GDI+ solid brush and the status of its creation (null on failure).
class YGdipBrush {
public:
    explicit YGdipBrush(COLORREF colour);
    ~YGdipBrush();
    YGdipBrush(const YGdipBrush&) = delete;
    YGdipBrush& operator=(const YGdipBrush&) = delete;
    GpSolidFill* Native() const { return brush_; }
    GpStatus LastStatus() const { return status_; }

private:
    GpSolidFill* brush_ = nullptr;
    GpStatus status_ = Gdiplus::Ok;
};

class YUIColors {
public:
    static constexpr unsigned kCount = 90;
    static constexpr COLORREF kFallbackColor = 0x0000FF;
    // Kind bits: the entry gets its own pens, its own brushes.
    static constexpr std::uint8_t kKindPens = 0x1;
    static constexpr std::uint8_t kKindBrushes = 0x2;

    // The fallbacks, every entry pointing at them, every colour red, then the
    // construction defaults. No entry owns a pen or brush yet.
    YUIColors();
    ~YUIColors();
    YUIColors(const YUIColors&) = delete;
    YUIColors& operator=(const YUIColors&) = delete;

    // Every colour back to the fallback red.
    void Reset();
    // Entry objects of each colour as the entry's kind asks; entries owning
    // objects give them up first.
    void Rebuild();
    // Every object that is not a fallback is destroyed; the entry takes the fallback.
    void FreeEntries();

    static std::uint8_t Kind(unsigned index);
    // Ignored past the end.
    void SetColor(unsigned index, COLORREF colour);
    // 0 past the end.
    COLORREF Color(unsigned index) const;
    // The fallback past the end.
    YPen* Pen(unsigned index) const;
    YBrush* Brush(unsigned index) const;
    YGdipPen* GdipPenHolder(unsigned index) const;
    YGdipBrush* GdipBrushHolder(unsigned index) const;

    YPen* FallbackPen() const { return fallbackPen_; }
    YBrush* FallbackBrush() const { return fallbackBrush_; }
    YGdipPen* FallbackGdipPen() const { return fallbackGdipPen_; }
    YGdipBrush* FallbackGdipBrush() const { return fallbackGdipBrush_; }

private:
    YPen* pens_[kCount] = {};
    YGdipPen* gdipPens_[kCount] = {};
    YBrush* brushes_[kCount] = {};
    YGdipBrush* gdipBrushes_[kCount] = {};
    COLORREF colours_[kCount] = {};
    YPen* fallbackPen_ = nullptr;
    YGdipPen* fallbackGdipPen_ = nullptr;
    YBrush* fallbackBrush_ = nullptr;
    YGdipBrush* fallbackGdipBrush_ = nullptr;
};

// One index and colour of the program's fixed scheme.
struct YUIColorsSchemeEntry {
    unsigned index;
    COLORREF colour;
};
constexpr int kUIColorsSchemeSize = 55;
extern const YUIColorsSchemeEntry kUIColorsScheme[kUIColorsSchemeSize];

// Builds the table once (registering its release in the at-exit chain); false
// when it cannot be allocated.
bool YUIColors_Init();
// At program start: the system palette again, the resource library, the table,
// the scheme colours and the entry objects.
bool YUIColors_SetScheme();
// At exit: the releases registered before it, then the table.
bool YUIColors_Free();
// Null until the table exists.
YUIColors* YUIColors_Table();

// Lookups by index; a negative index converts to one past the end. Without a
// table the pen and brush lookups give null and the colour 0.
YPen* YUIColors_Pen(unsigned index);
YBrush* YUIColors_Brush(unsigned index);
GpPen* YUIColors_GdipPen(unsigned index);
GpSolidFill* YUIColors_GdipBrush(unsigned index);
COLORREF YUIColors_Color(unsigned index);

// The entry's pen or brush as the device context's current one: selected
// under GDI, made the binding's current one under GDI+.
void YUIColors_UsePen(YDC* dc, unsigned index);
void YUIColors_UseBrush(YDC* dc, unsigned index);

// Themed frames. Pens and brushes stay selected afterwards.
// Pen 28 on the rectangle, pen 29 one pixel inside.
void YDC_DrawFocusBorder(YDC* dc, const YRect& rect);
// The same as ellipse outlines.
void YDC_DrawEllipseFrameUI(YDC* dc, const YRect& rect);
// Brush 24 for variant 1, brush 22 otherwise.
void YDC_FillRectUI(YDC* dc, const YRect& rect, int variant);
void YDC_FillBox(YDC* dc, const RECT& rect);
// Raised or pressed three-ring button frame, the face optionally filled with
// the brush of `fillIndex`, and the face's highlight in pen 55.
void YDC_DrawButtonFrame(YDC* dc, const YRect& rect, unsigned fillIndex, bool pressed, bool fill);
