/*
 * Holds the interface colours and turns them into drawing objects in two steps:
 * YUIColors_SetScheme writes the scheme into the table, then Rebuild makes pens and brushes from
 * it as kKinds asks. An entry points either at an object it owns or at a fallback shared with
 * other entries, and deletion depends on telling the two apart. The free functions reach the
 * single table through State and answer null or 0 while it does not exist. GDI+ must be running
 * before the table is built, because the native fallbacks are created once, in the constructor.
 */
#include "window/yuicolors.h"

#include "window/yatexit.h"
#include "window/ydc.h"
#include "window/ygdiobj.h"
#include "window/ygraphics.h"
#include "window/ypalette.h"
#include "window/yresdll.h"

#include <memory>
#include <new>

namespace {

constexpr std::uint8_t P = YUIColors::kKindPens;
constexpr std::uint8_t B = YUIColors::kKindBrushes;
constexpr std::uint8_t PB = P | B;

// A kind limits the objects, not the colour. Entry 50 has kind 0, so after the scheme its colour
// reads black while its pen and brush are still the red fallbacks; entry 28 has its own pens but
// the fallback brushes.
constexpr std::uint8_t kKinds[YUIColors::kCount] = {
    P,  P,  P,  P,  PB, PB, PB, PB, PB, PB, // 0-9
    PB, PB, PB, 0,  0,  0,  0,  0,  0,  0,  // 10-19
    0,  P,  PB, P,  PB, PB, 0,  0,  P,  P,  // 20-29
    PB, PB, PB, P,  PB, PB, PB, PB, 0,  0,  // 30-39
    PB, PB, 0,  PB, PB, PB, 0,  PB, P,  PB, // 40-49
    0,  PB, PB, PB, PB, PB, 0,  0,  0,  0,  // 50-59
    PB, PB, PB, PB, PB, 0,  0,  0,  0,  0,  // 60-69
    PB, 0,  0,  0,  0,  0,  0,  0,  0,  0,  // 70-79
    0,  PB, 0,  PB, 0,  P,  PB, 0,  P,  0,  // 80-89
};

// Values are COLORREFs with red in the lowest byte, so 0xFAF0F0 has FA as its blue. Entries 0 to 3
// get their colours only here; the scheme does not set them.
constexpr YUIColorsSchemeEntry kDefaults[] = {
    {0, 0xFFFFFF},  {1, 0x404040},  {2, 0xC0C0C0},  {3, 0x808080},  {22, 0xFAFAFA},
    {25, 0xFAF0F0}, {28, 0xAACCAA}, {29, 0x66AA66}, {30, 0xE6E6E6}, {60, 0x000000},
    {61, 0x404040}, {62, 0x808080}, {63, 0xC0C0C0}, {64, 0xFFFFFF},
};

// COLORREF is 0x00BBGGRR and ARGB is 0xAARRGGBB, so red and blue change places: 0xFFD7AD becomes
// 0xFFADD7FF. Without the alpha byte the colour would be fully transparent.
Gdiplus::ARGB OpaqueArgb(COLORREF colour) {
    return 0xFF000000u | (static_cast<Gdiplus::ARGB>(GetRValue(colour)) << 16) |
           (static_cast<Gdiplus::ARGB>(GetGValue(colour)) << 8) | GetBValue(colour);
}

// Destroys the entry's object unless it is the fallback, then points it at the fallback.
template <typename T> void DropToFallback(T*& entry, T* fallback) {
    // Many entries share one fallback, so deleting it through one of them would leave the others
    // dangling. An entry left null by a failed allocation is harmless to delete.
    if (entry != fallback) delete entry;
    entry = fallback;
}

struct TableState {
    std::unique_ptr<YUIColors> table;
    YAtExitLink link;
};

TableState& State() {
    // Built on first call, so the state is ready even for callers that run during static
    // initialisation.
    static TableState state;
    return state;
}

} // namespace

// Entries named neither here nor in kDefaults, such as 14, stay at the fallback red.
const YUIColorsSchemeEntry kUIColorsScheme[kUIColorsSchemeSize] = {
    {4, 0x000000},  {5, 0x404040},  {6, 0x808080},  {7, 0xC0C0C0},  {8, 0xFFFFFF},  {9, 0x0000FF},
    {10, 0xFF0000}, {11, 0x00FF00}, {12, 0xB4B4FF}, {13, 0x000000}, {21, 0xF0F0F0}, {22, 0xFAFAFA},
    {23, 0xE6E6E6}, {24, 0xF0F0F0}, {25, 0xFAF0F0}, {28, 0xAACCAA}, {29, 0x66AA66}, {30, 0xE6E6E6},
    {31, 0xE6E6E6}, {32, 0xE6E6E6}, {33, 0x6E6E6E}, {34, 0x8EDBFF}, {35, 0xFFDDD1}, {36, 0xFFDDD1},
    {37, 0x3C963C}, {40, 0xFFFFFF}, {41, 0xFFFFFF}, {42, 0x000000}, {43, 0xDCDCC8}, {44, 0xF0F0DC},
    {45, 0xE6E6E6}, {46, 0x000000}, {47, 0xDCDCDC}, {48, 0xE6E6E6}, {49, 0xFFDDD1}, {50, 0x000000},
    {51, 0xC8C8C8}, {52, 0xAAAAAA}, {53, 0x828282}, {54, 0x464646}, {55, 0xFAFAFA}, {60, 0x000000},
    {61, 0x404040}, {62, 0x808080}, {63, 0xC0C0C0}, {64, 0xFFFFFF}, {70, 0x8C8C8C}, {81, 0xFFFFFF},
    {82, 0x404040}, {83, 0xFFFFFF}, {84, 0x000000}, {85, 0xFF0000}, {86, 0xFFD7AD}, {87, 0x000000},
    {88, 0x000000},
};

YGdipPen::YGdipPen(COLORREF colour) {
    // On failure pen_ stays null and the holder still exists, so users must test Native() as well
    // as the holder.
    status_ = GdipCreatePen1(OpaqueArgb(colour), 1.0f, Gdiplus::UnitWorld, &pen_);
}

YGdipPen::~YGdipPen() {
    if (pen_) GdipDeletePen(pen_);
}

YGdipBrush::YGdipBrush(COLORREF colour) {
    status_ = GdipCreateSolidFill(OpaqueArgb(colour), &brush_);
}

YGdipBrush::~YGdipBrush() {
    if (brush_) GdipDeleteBrush(brush_);
}

YUIColors::YUIColors() {
    fallbackPen_ = new (std::nothrow) YPen(1, kFallbackColor);
    fallbackGdipPen_ = new (std::nothrow) YGdipPen(kFallbackColor);
    fallbackBrush_ = new (std::nothrow) YBrush(kFallbackColor);
    fallbackGdipBrush_ = new (std::nothrow) YGdipBrush(kFallbackColor);
    // The fallbacks have to exist before this loop. Until Rebuild runs, lookups give red objects
    // even where a default colour has been set.
    for (unsigned i = 0; i < kCount; ++i) {
        pens_[i] = fallbackPen_;
        gdipPens_[i] = fallbackGdipPen_;
        brushes_[i] = fallbackBrush_;
        gdipBrushes_[i] = fallbackGdipBrush_;
    }
    Reset();
    for (const YUIColorsSchemeEntry& d : kDefaults)
        colours_[d.index] = d.colour;
}

YUIColors::~YUIColors() {
    // Comes first because it compares entries with the fallbacks; afterwards no entry owns
    // anything and each fallback is deleted exactly once.
    FreeEntries();
    delete fallbackPen_;
    delete fallbackGdipPen_;
    delete fallbackBrush_;
    delete fallbackGdipBrush_;
}

// Touches colours only; existing pens and brushes keep their old colour until Rebuild.
void YUIColors::Reset() {
    for (COLORREF& c : colours_)
        c = kFallbackColor;
}

void YUIColors::Rebuild() {
    // Overwriting the pointers without this would leak the old objects. Pens and brushes handed
    // out earlier for entries with a kind are destroyed here, so callers must look them up again
    // after a rebuild.
    FreeEntries();
    for (unsigned i = 0; i < kCount; ++i) {
        const COLORREF c = colours_[i];
        if (kKinds[i] & kKindPens) {
            // A failed allocation leaves null in the entry, not the fallback, so a lookup can
            // return null even for a valid index.
            pens_[i] = new (std::nothrow) YPen(1, c);
            gdipPens_[i] = new (std::nothrow) YGdipPen(c);
        }
        if (kKinds[i] & kKindBrushes) {
            brushes_[i] = new (std::nothrow) YBrush(c);
            gdipBrushes_[i] = new (std::nothrow) YGdipBrush(c);
        }
    }
}

void YUIColors::FreeEntries() {
    for (unsigned i = 0; i < kCount; ++i) {
        DropToFallback(pens_[i], fallbackPen_);
        DropToFallback(gdipPens_[i], fallbackGdipPen_);
        DropToFallback(brushes_[i], fallbackBrush_);
        DropToFallback(gdipBrushes_[i], fallbackGdipBrush_);
    }
}

std::uint8_t YUIColors::Kind(unsigned index) {
    return index < kCount ? kKinds[index] : 0;
}

void YUIColors::SetColor(unsigned index, COLORREF colour) {
    if (index < kCount) colours_[index] = colour;
}

COLORREF YUIColors::Color(unsigned index) const {
    return index < kCount ? colours_[index] : 0;
}

YPen* YUIColors::Pen(unsigned index) const {
    return index < kCount ? pens_[index] : fallbackPen_;
}

YBrush* YUIColors::Brush(unsigned index) const {
    return index < kCount ? brushes_[index] : fallbackBrush_;
}

YGdipPen* YUIColors::GdipPenHolder(unsigned index) const {
    return index < kCount ? gdipPens_[index] : fallbackGdipPen_;
}

YGdipBrush* YUIColors::GdipBrushHolder(unsigned index) const {
    return index < kCount ? gdipBrushes_[index] : fallbackGdipBrush_;
}

bool YUIColors_Init() {
    TableState& state = State();
    if (state.table) return true;
    state.table.reset(new (std::nothrow) YUIColors);
    if (!state.table) return false;
    // Reached only when a new table was made, so repeated calls do not register the release again.
    state.link.Register(YUIColors_Free);
    return true;
}

bool YUIColors_SetScheme() {
    YPalette_Rebuild();
    YResDll_Load();
    if (!YUIColors_Init()) return false;
    YUIColors* table = State().table.get();
    for (const YUIColorsSchemeEntry& e : kUIColorsScheme)
        table->SetColor(e.index, e.colour);
    // Must follow the colour loop: SetColor stores a number only, and the objects are made from
    // the colours present at this moment.
    table->Rebuild();
    return true;
}

bool YUIColors_Free() {
    TableState& state = State();
    // Enter runs the releases registered earlier, so the table is still there for them; Leave is
    // called only if Enter reported a registration. A call without a table just resets an empty
    // pointer.
    const bool registered = state.link.Enter();
    state.table.reset();
    if (registered) state.link.Leave();
    return true;
}

YUIColors* YUIColors_Table() {
    return State().table.get();
}

YPen* YUIColors_Pen(unsigned index) {
    const YUIColors* table = YUIColors_Table();
    return table ? table->Pen(index) : nullptr;
}

YBrush* YUIColors_Brush(unsigned index) {
    const YUIColors* table = YUIColors_Table();
    return table ? table->Brush(index) : nullptr;
}

GpPen* YUIColors_GdipPen(unsigned index) {
    const YUIColors* table = YUIColors_Table();
    // Null can come from three places: no table, a holder that was not allocated, or a holder
    // whose GDI+ object was not created.
    const YGdipPen* holder = table ? table->GdipPenHolder(index) : nullptr;
    return holder ? holder->Native() : nullptr;
}

GpSolidFill* YUIColors_GdipBrush(unsigned index) {
    const YUIColors* table = YUIColors_Table();
    const YGdipBrush* holder = table ? table->GdipBrushHolder(index) : nullptr;
    return holder ? holder->Native() : nullptr;
}

COLORREF YUIColors_Color(unsigned index) {
    const YUIColors* table = YUIColors_Table();
    return table ? table->Color(index) : 0;
}

void YUIColors_UsePen(YDC* dc, unsigned index) {
    if (!dc) return;
    // A GDI+ binding takes the whole request. If there is no native pen, the binding keeps its
    // current one and nothing is selected under GDI.
    if (YGraphics* g = dc->Graphics()) {
        if (GpPen* pen = YUIColors_GdipPen(index)) g->SetPen(pen);
        return;
    }
    dc->Select(YUIColors_Pen(index));
}

void YUIColors_UseBrush(YDC* dc, unsigned index) {
    if (!dc) return;
    if (YGraphics* g = dc->Graphics()) {
        if (GpSolidFill* brush = YUIColors_GdipBrush(index)) g->SetBrush(brush);
        return;
    }
    // Under GDI the lookup is passed on unchecked, so it is null when the table does not exist.
    dc->Select(YUIColors_Brush(index));
}
