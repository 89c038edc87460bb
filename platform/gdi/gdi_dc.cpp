/*
 * Keeps the table of device contexts and carries out the calls that create, delete, select into,
 * save and query them. A call resolves its HDC through LookupDC, then reads or changes the
 * context's DCState; an unknown handle gives the call's failure value. New contexts pass through
 * RegisterDC, which selects the stock objects, and leave through DestroyDC, which first releases
 * the selected bitmap. Drawing code asks the context for its pixels, its clip and its coordinate
 * mapping. The clip is cached, so whatever changes the bitmap, the origin or a clip region must
 * call ClipChanged.
 */
#include "platform/gdi/gdi_dc.h"

#include "platform/gdi/gdi_bitmap.h"
#include "platform/gdi/gdi_penbrush.h"
#include "platform/gdi/gdi_seam.h"
#include "platform/kernel/handles.h"

#include <cstdlib>

namespace yplat {
namespace {

// Built on first use, so it does not depend on the order in which static objects of other files
// are set up.
HandleTable<DeviceContext>& DCs() {
    static HandleTable<DeviceContext> table(HandleKind::DC);
    return table;
}

// round(value * num / den), halves away from zero; den != 0.
LONG ScaleRound(LONGLONG value, LONGLONG num, LONGLONG den) {
    // Integer division cuts toward zero, so a negative product is negated, rounded and negated
    // back. For den = 2, 5 gives 3 and -5 gives -3. Moving the sign of den into the product first
    // keeps half positive.
    LONGLONG product = value * num;
    if (den < 0) product = -product, den = -den;
    const LONGLONG half = den / 2;
    const LONGLONG q = product >= 0 ? (product + half) / den : -((-product + half) / den);
    return static_cast<LONG>(q);
}

SelectedRef StockRef(int index) {
    return SelectedRef(GetGdiObject(GetStockObject(index)));
}

} // namespace

// The view is made afresh on each call, so it follows a newly selected bitmap or attached surface.
// A surface is seen as 32 bits per pixel. With neither surface nor bitmap the result is a default
// view, which callers test with Valid().
PixelView DeviceContext::Target() const {
    if (kind_ == DCKind::Surface) {
        PixelView view;
        if (!surface_) return view;
        view.top = surface_->Bits();
        view.pitch = surface_->Stride();
        view.width = surface_->Width();
        view.height = surface_->Height();
        view.bpp = 32;
        return view;
    }
    if (auto* bitmap = state_.bitmap.As<BitmapObject>()) return bitmap->View();
    return PixelView{};
}

SIZE DeviceContext::DeviceSize() const {
    if (vector_) return vectorSize_;
    const PixelView view = Target();
    // Measures what is left to the right of and below the origin: a target 800 wide with the
    // origin at 100 gives 700.
    return SIZE{view.width - origin_.x, view.height - origin_.y};
}

// Intersects the target's bounds, the system clip of a surface DC and the application's clip
// region, all in target pixels. The reference is to the cached member, so its contents change on
// the first call after the cache is invalidated.
const Region& DeviceContext::TargetClip() {
    if (clipValid_) return targetClip_;
    const PixelView view = Target();
    targetClip_ = view.Valid() ? Region(0, 0, view.width, view.height) : Region();
    // A vector DC is bounded by its given size, whatever pixel target it may have.
    if (vector_) targetClip_ = Region(0, 0, vectorSize_.cx, vectorSize_.cy);
    if (kind_ == DCKind::Surface) targetClip_.Combine(systemClip_, Region::Op::Intersect);
    if (state_.clip) {
        // The application's region is relative to the DC's origin. A copy is shifted, so the
        // region kept in the state stays unmoved and the next rebuild doesn't shift it twice.
        Region clip = *state_.clip;
        clip.Offset(origin_.x, origin_.y);
        targetClip_.Combine(clip, Region::Op::Intersect);
    }
    clipValid_ = true;
    return targetClip_;
}

// Takes off the window origin, scales by viewport over window extent, then adds the viewport
// origin. With window origin 10 and extents 1 to 2, x = 15 becomes 10. The DC's own origin on its
// target is not included; drawing code adds that separately.
POINT DeviceContext::ToDevice(POINT p) const {
    const DCState& s = state_;
    return POINT{ScaleRound(LONGLONG{p.x} - s.windowOrg.x, s.viewportExt.cx, s.windowExt.cx) +
                     s.viewportOrg.x,
                 ScaleRound(LONGLONG{p.y} - s.windowOrg.y, s.viewportExt.cy, s.windowExt.cy) +
                     s.viewportOrg.y};
}

// Reverses ToDevice with the extents swapped. Rounding can keep a point from coming back: with
// window extent 2 and viewport extent 1, logical 1 maps to device 1, which maps back to 2.
POINT DeviceContext::ToLogical(POINT p) const {
    const DCState& s = state_;
    return POINT{ScaleRound(LONGLONG{p.x} - s.viewportOrg.x, s.windowExt.cx, s.viewportExt.cx) +
                     s.windowOrg.x,
                 ScaleRound(LONGLONG{p.y} - s.viewportOrg.y, s.windowExt.cy, s.viewportExt.cy) +
                     s.windowOrg.y};
}

// Scales a length, so neither origin takes part. The sign is kept: the result is negative when the
// two extents have opposite signs.
LONG DeviceContext::ScaleWidth(LONG v) const {
    return ScaleRound(v, state_.viewportExt.cx, state_.windowExt.cx);
}

LONG DeviceContext::ScaleHeight(LONG v) const {
    return ScaleRound(v, state_.viewportExt.cy, state_.windowExt.cy);
}

// The viewport origin is not tested. True therefore means that sizes are unchanged and the window
// origin is zero, but ToDevice may still shift points, and callers must go on using it.
bool DeviceContext::IsIdentityTransform() const {
    const DCState& s = state_;
    return s.windowExt.cx == s.viewportExt.cx && s.windowExt.cy == s.viewportExt.cy &&
           s.windowOrg.x == 0 && s.windowOrg.y == 0;
}

// Sets extents so that one inch of logical units spans one inch of pixels. It reads mapMode from
// the state, so the new mode has to be stored before the call.
void DeviceContext::ApplyMapMode() {
    DCState& s = state_;
    const LONG lp = LogPixels();
    LONG units = 0; // logical units per inch
    switch (s.mapMode) {
    case MM_TEXT:
        s.windowExt = {1, 1};
        s.viewportExt = {1, 1};
        return;
    case MM_LOMETRIC:
        units = 254;
        break;
    case MM_HIMETRIC:
        units = 2540;
        break;
    case MM_LOENGLISH:
        units = 100;
        break;
    case MM_HIENGLISH:
        units = 1000;
        break;
    case MM_TWIPS:
        units = 1440;
        break;
    default:
        return; // MM_ISOTROPIC and MM_ANISOTROPIC keep their extents
    }
    s.windowExt = {units, units};
    // The negative height makes y grow upwards in these modes. In MM_LOMETRIC at 96 pixels per
    // inch, 254 units right are 96 pixels and 254 units up are -96.
    s.viewportExt = {lp, -lp};
}

// The surface is replaced before SetSystemClip runs, since that call also drops the cached clip,
// which depends on the surface's size.
void DeviceContext::AttachSurface(std::shared_ptr<Surface> surface, POINT origin,
                                  const Region& clip, HWND window) {
    surface_ = std::move(surface);
    window_ = window;
    SetSystemClip(origin, clip);
}

void DeviceContext::SetVector(std::shared_ptr<VectorSink> sink, SIZE size) {
    vector_ = std::move(sink);
    // Tests vector_ because sink has just been moved from. A null sink gives size zero and an
    // empty system clip.
    vectorSize_ = vector_ ? size : SIZE{0, 0};
    origin_ = POINT{0, 0};
    systemClip_ = Region(0, 0, vectorSize_.cx, vectorSize_.cy);
    ClipChanged();
}

void DeviceContext::SetSystemClip(POINT origin, const Region& clip) {
    origin_ = origin;
    systemClip_ = clip;
    ClipChanged();
}

// Takes shared ownership of the context and fills the pen, brush, font and palette slots, so that
// they have a selection before the handle is in use.
HDC RegisterDC(std::shared_ptr<DeviceContext> dc) {
    DCState& s = dc->state_;
    s.pen = StockRef(BLACK_PEN);
    s.brush = StockRef(WHITE_BRUSH);
    s.font = StockRef(SYSTEM_FONT);
    s.palette = StockRef(DEFAULT_PALETTE);
    DeviceContext* raw = dc.get();
    HDC handle = DCs().Add<HDC>(dc);
    // The context can learn its handle only after the table has issued one; bitmap ownership is
    // compared with it later. The result may be null if the table refuses the entry.
    raw->handle_ = handle;
    // A memory DC starts with the default bitmap, so it has a bitmap slot to draw on before the
    // first SelectObject. selectedInto is not set here, so the default bitmap is not tied to the
    // new DC.
    if (handle && raw->kind_ == DCKind::Memory) {
        auto bitmap = GetGdiObjectAs<BitmapObject>(DefaultBitmap(), GdiKind::Bitmap);
        s.bitmap = SelectedRef(bitmap);
    }
    return handle;
}

// The shared pointer keeps the context alive for the caller even if its handle is deleted in the
// meantime.
std::shared_ptr<DeviceContext> LookupDC(HDC dc) {
    return DCs().Get(dc);
}

size_t LiveDCCount() {
    return DCs().LiveCount();
}

POINT LogicalToDevice(const DeviceContext& dc, POINT logical) {
    return dc.ToDevice(logical);
}

// Surface, origin and clip are attached before registration, so the handle never refers to a
// context without a surface.
HDC CreateSurfaceDC(std::shared_ptr<Surface> surface, POINT origin, const Region& clip,
                    HWND window) {
    if (!surface) return nullptr;
    auto dc = std::make_shared<DeviceContext>(DCKind::Surface);
    dc->AttachSurface(std::move(surface), origin, clip, window);
    return RegisterDC(std::move(dc));
}

// Meant for surface DCs only: TargetClip does not apply the system clip to a memory DC.
BOOL SetSurfaceDCClip(HDC hdc, POINT origin, const Region& clip) {
    std::shared_ptr<DeviceContext> dc = LookupDC(hdc);
    if (!dc || dc->Kind() != DCKind::Surface) return FALSE;
    dc->SetSystemClip(origin, clip);
    return TRUE;
}

namespace {

// Clears the mark only if it names this DC, so a bitmap that another DC holds keeps its owner.
void ReleaseBitmapOwnership(DeviceContext& dc) {
    if (auto* bitmap = dc.State().bitmap.As<BitmapObject>())
        if (bitmap->selectedInto == dc.Handle()) bitmap->selectedInto = nullptr;
}

// The kind must match what the caller expects, so that one kind's delete function cannot remove
// the other kind. The bitmap is released first; otherwise its mark would go on naming a dead
// handle and block later selections.
BOOL DestroyDC(HDC hdc, DCKind kind) {
    std::shared_ptr<DeviceContext> dc = LookupDC(hdc);
    if (!dc || dc->Kind() != kind) return FALSE;
    ReleaseBitmapOwnership(*dc);
    DCs().Remove(hdc);
    return TRUE;
}

} // namespace

BOOL DeleteSurfaceDC(HDC hdc) {
    return DestroyDC(hdc, DCKind::Surface);
}

} // namespace yplat

using namespace yplat;

namespace {

// Keeps a bitmap selected in at most one DC: one marked with another DC's handle is refused, and
// the current selection stays. Surface DCs take no bitmap.
HGDIOBJ SelectBitmap(DeviceContext& dc, const std::shared_ptr<GdiObject>& object) {
    auto* bitmap = static_cast<BitmapObject*>(object.get());
    if (dc.Kind() != DCKind::Memory) return nullptr;
    if (bitmap->selectedInto && bitmap->selectedInto != dc.Handle()) return nullptr;
    DCState& s = dc.State();
    HGDIOBJ previous = s.bitmap.Handle();
    // The old mark is cleared before the new one is set. If the same bitmap is selected again, the
    // reverse order would leave it unmarked.
    if (auto* old = s.bitmap.As<BitmapObject>()) old->selectedInto = nullptr;
    s.bitmap = SelectedRef(object);
    bitmap->selectedInto = dc.Handle();
    // The clip starts from the bitmap's size, so the cached one no longer fits.
    dc.ClipChanged();
    return previous;
}

// The old handle has to be read before the slot is overwritten. Nothing is destroyed on behalf of
// the caller.
HGDIOBJ Swap(SelectedRef& slot, const std::shared_ptr<GdiObject>& object) {
    HGDIOBJ previous = slot.Handle();
    slot = SelectedRef(object);
    return previous;
}

} // namespace

HBITMAP CreateCompatibleBitmap(HDC hdc, int width, int height) {
    std::shared_ptr<DeviceContext> dc = LookupDC(hdc);
    if (!dc || width < 0 || height < 0) return nullptr;
    // An empty size is not an error: it gives the shared default bitmap and creates nothing.
    if (width == 0 || height == 0) return DefaultBitmap();
    const PixelView target = dc->Target();
    // Only a memory DC holding a 1-bit bitmap leads to a 1-bit result. Any other DC gives 32 bits,
    // even if its bitmap has 8 or 24.
    const int bpp = (dc->Kind() == DCKind::Memory && target.bpp == 1) ? 1 : 32;
    auto bitmap = BitmapObject::CreateDdb(width, height, bpp);
    return bitmap ? static_cast<HBITMAP>(AddGdiObject(bitmap)) : nullptr;
}

// The given DC is only checked for existence; none of its attributes are carried over. Null is
// accepted.
HDC CreateCompatibleDC(HDC hdc) {
    if (hdc && !LookupDC(hdc)) return nullptr;
    return RegisterDC(std::make_shared<DeviceContext>(DCKind::Memory));
}

BOOL DeleteDC(HDC hdc) {
    std::shared_ptr<DeviceContext> dc = LookupDC(hdc);
    // A context with a device may be deleted whatever its kind. Without one only memory DCs
    // qualify, so a plain surface DC gives FALSE and has to go through DeleteSurfaceDC. An unknown
    // handle fails inside DestroyDC.
    return DestroyDC(hdc, dc && dc->Device() ? dc->Kind() : DCKind::Memory);
}

HGDIOBJ SelectObject(HDC hdc, HGDIOBJ handle) {
    std::shared_ptr<DeviceContext> dc = LookupDC(hdc);
    std::shared_ptr<GdiObject> object = GetGdiObject(handle);
    if (!dc || !object) return nullptr;
    DCState& s = dc->State();
    switch (object->Kind()) {
    case GdiKind::Pen:
        return Swap(s.pen, object);
    case GdiKind::Brush:
        return Swap(s.brush, object);
    case GdiKind::Font:
        return Swap(s.font, object);
    case GdiKind::Bitmap:
        return SelectBitmap(*dc, object);
    case GdiKind::Region: {
        // A region is not held in a slot like the others: it goes to the clip, and the returned
        // value is the region type cast to a handle, not a previous object.
        const int type = SelectClipRgn(hdc, static_cast<HRGN>(handle));
        return reinterpret_cast<HGDIOBJ>(static_cast<LONG_PTR>(type));
    }
    // Palettes are not selected through this call, so the palette slot stays as it is.
    case GdiKind::Palette:
        return nullptr;
    }
    return nullptr;
}

HGDIOBJ GetCurrentObject(HDC hdc, UINT type) {
    std::shared_ptr<DeviceContext> dc = LookupDC(hdc);
    if (!dc) return nullptr;
    const DCState& s = dc->State();
    switch (type) {
    case OBJ_PEN:
    case OBJ_EXTPEN:
        return s.pen.Handle();
    case OBJ_BRUSH:
        return s.brush.Handle();
    case OBJ_FONT:
        return s.font.Handle();
    case OBJ_BITMAP:
        return s.bitmap.Handle();
    case OBJ_PAL:
        return s.palette.Handle();
    default:
        return nullptr;
    }
}

// The returned depth is the level to give to RestoreDC: the first save returns 1. The state stays
// in effect and only a copy is pushed.
int SaveDC(HDC hdc) {
    std::shared_ptr<DeviceContext> dc = LookupDC(hdc);
    if (!dc) return 0;
    dc->Saved().push_back(dc->State());
    return static_cast<int>(dc->Saved().size());
}

BOOL RestoreDC(HDC hdc, int saved) {
    std::shared_ptr<DeviceContext> dc = LookupDC(hdc);
    if (!dc) return FALSE;
    auto& stack = dc->Saved();
    const int depth = static_cast<int>(stack.size());
    // Negative values count from the newest save: at depth 3, -1 is level 3 and -3 is level 1.
    // Zero, and values that reach past either end, fail without changing anything.
    const int level = saved < 0 ? depth + saved + 1 : saved;
    if (level <= 0 || level > depth) return FALSE;
    // The current bitmap must be released while the state still refers to it; the restored bitmap
    // is marked again below.
    ReleaseBitmapOwnership(*dc);
    dc->State() = std::move(stack[static_cast<size_t>(level - 1)]);
    // Drops the restored level together with all newer ones. Restoring level 1 of 3 empties the
    // stack, so those saves cannot be used again.
    stack.resize(static_cast<size_t>(level - 1));
    if (auto* bitmap = dc->State().bitmap.As<BitmapObject>()) bitmap->selectedInto = hdc;
    // The restored state can bring back another clip region or a bitmap of another size.
    dc->ClipChanged();
    return TRUE;
}

BOOL GdiFlush() {
    return TRUE;
}

namespace {

// These values hold until SetGdiScreenSize or SetGdiScreenDpi replaces them; they are one set for
// the whole process.
struct ScreenMetrics {
    int width = 1920;
    int height = 1080;
    int dpi = 96;
};

ScreenMetrics& Screen() {
    static ScreenMetrics metrics;
    return metrics;
}

} // namespace

void yplat::SetGdiScreenSize(int width, int height) {
    Screen().width = width;
    Screen().height = height;
}

void yplat::SetGdiScreenDpi(int dpi) {
    // Zero and negative values fall back to 96, so GdiScreenDpi never returns a value that would
    // be unusable as a divisor.
    Screen().dpi = dpi > 0 ? dpi : 96;
}

int yplat::GdiScreenDpi() {
    return Screen().dpi;
}

// Returns 0 for an unknown DC and for an unsupported index, so a caller cannot tell these from a
// capability whose value is 0.
int GetDeviceCaps(HDC hdc, int index) {
    std::shared_ptr<DeviceContext> dc = LookupDC(hdc);
    if (!dc) return 0;
    // A device attached to the DC answers first. Only an index it does not answer falls through to
    // the screen values below.
    if (int value = 0; dc->Device() && dc->Device()->Caps(index, &value)) return value;
    const int lp = dc->LogPixels();
    const int w = Screen().width, h = Screen().height;
    switch (index) {
    case DRIVERVERSION:
        return 0x4000;
    case TECHNOLOGY:
        return DT_RASDISPLAY;
    case HORZSIZE:
        // Pixels to millimetres at 25.4 per inch, scaled by ten to stay in integers. 1920 pixels
        // at 96 per inch give 1920 * 254 / 960 = 508.
        return w * 254 / (lp * 10);
    case VERTSIZE:
        return h * 254 / (lp * 10);
    case HORZRES:
    case DESKTOPHORZRES:
        return w;
    case VERTRES:
    case DESKTOPVERTRES:
        return h;
    case BITSPIXEL:
        return 32;
    case PLANES:
        return 1;
    case NUMBRUSHES:
    case NUMPENS:
    case NUMCOLORS:
        // -1 is the usual Win32 answer for a device with more colours than the field can count.
        return -1;
    case NUMFONTS:
        return 0;
    case RASTERCAPS:
        return RC_BITBLT | RC_BITMAP64 | RC_DI_BITMAP | RC_DIBTODEV | RC_STRETCHBLT | RC_STRETCHDIB;
    case ASPECTX:
    case ASPECTY:
        return 36;
    case ASPECTXY:
        // The diagonal of the 36 by 36 pixel aspect, rounded: the root of 2592 is about 50.9.
        return 51;
    case LOGPIXELSX:
    case LOGPIXELSY:
        return lp;
    case SIZEPALETTE:
    case NUMRESERVED:
        return 0;
    case COLORRES:
        return 24;
    case VREFRESH:
        return 60;
    default:
        return 0;
    }
}

// ---- Attributes ----

#define Y_DC_ATTRIBUTE(SetName, GetName, Type, field, fail)                                        \
    Type SetName(HDC hdc, Type value) {                                                            \
        std::shared_ptr<DeviceContext> dc = LookupDC(hdc);                                         \
        if (!dc) return fail;                                                                      \
        Type previous = dc->State().field;                                                         \
        dc->State().field = value;                                                                 \
        return previous;                                                                           \
    }                                                                                              \
    Type GetName(HDC hdc) {                                                                        \
        std::shared_ptr<DeviceContext> dc = LookupDC(hdc);                                         \
        return dc ? dc->State().field : fail;                                                      \
    }

// Each line defines a setter that returns the previous value and a getter. Values are stored
// unchecked. For an unknown DC both return the last argument, which differs for the text
// alignment.
Y_DC_ATTRIBUTE(SetBkColor, GetBkColor, COLORREF, bkColor, CLR_INVALID)
Y_DC_ATTRIBUTE(SetTextColor, GetTextColor, COLORREF, textColor, CLR_INVALID)
Y_DC_ATTRIBUTE(SetTextAlign, GetTextAlign, UINT, textAlign, GDI_ERROR)
Y_DC_ATTRIBUTE(SetDCBrushColor, GetDCBrushColor, COLORREF, dcBrushColor, CLR_INVALID)
Y_DC_ATTRIBUTE(SetDCPenColor, GetDCPenColor, COLORREF, dcPenColor, CLR_INVALID)
#undef Y_DC_ATTRIBUTE

namespace {

// Sets an int mode after checking its range; 0 on failure.
int SetMode(HDC hdc, int DCState::*field, int value, int lo, int hi) {
    // The field is chosen by member pointer, so one body serves all the modes. The range test
    // relies on each mode's constants being consecutive; a rejected value leaves the old mode in
    // place.
    std::shared_ptr<DeviceContext> dc = LookupDC(hdc);
    if (!dc || value < lo || value > hi) return 0;
    const int previous = dc->State().*field;
    dc->State().*field = value;
    return previous;
}

int GetMode(HDC hdc, int DCState::*field) {
    std::shared_ptr<DeviceContext> dc = LookupDC(hdc);
    return dc ? dc->State().*field : 0;
}

} // namespace

int SetBkMode(HDC hdc, int mode) {
    return SetMode(hdc, &DCState::bkMode, mode, TRANSPARENT, OPAQUE);
}
int GetBkMode(HDC hdc) {
    return GetMode(hdc, &DCState::bkMode);
}
// No colour management state is kept, so the previous mode is reported as off even after a call
// with ICM_ON. The handle is only tested for null, not looked up.
int SetICMMode(HDC hdc, int mode) {
    if (!hdc || mode < ICM_OFF || mode > ICM_ON) return 0;
    return ICM_OFF;
}
int SetGraphicsMode(HDC hdc, int mode) {
    return SetMode(hdc, &DCState::graphicsMode, mode, GM_COMPATIBLE, GM_ADVANCED);
}
int GetGraphicsMode(HDC hdc) {
    return GetMode(hdc, &DCState::graphicsMode);
}
int SetROP2(HDC hdc, int mode) {
    return SetMode(hdc, &DCState::rop2, mode, R2_BLACK, R2_WHITE);
}
int GetROP2(HDC hdc) {
    return GetMode(hdc, &DCState::rop2);
}
int SetPolyFillMode(HDC hdc, int mode) {
    return SetMode(hdc, &DCState::polyFillMode, mode, ALTERNATE, WINDING);
}
int GetPolyFillMode(HDC hdc) {
    return GetMode(hdc, &DCState::polyFillMode);
}
// The pixel blits merge source pixels only for BLACKONWHITE and WHITEONBLACK. HALFTONE is accepted
// and stored, but they sample it one pixel at a time, like COLORONCOLOR.
int SetStretchBltMode(HDC hdc, int mode) {
    return SetMode(hdc, &DCState::stretchMode, mode, BLACKONWHITE, HALFTONE);
}
int GetStretchBltMode(HDC hdc) {
    return GetMode(hdc, &DCState::stretchMode);
}

namespace {

// The previous point is optional and is written before the new one is stored. The cached clip does
// not depend on these points, so ClipChanged is not needed.
BOOL SetPoint(HDC hdc, POINT DCState::*field, POINT value, LPPOINT old) {
    std::shared_ptr<DeviceContext> dc = LookupDC(hdc);
    if (!dc) return FALSE;
    if (old) *old = dc->State().*field;
    dc->State().*field = value;
    return TRUE;
}

BOOL GetPoint(HDC hdc, POINT DCState::*field, LPPOINT out) {
    std::shared_ptr<DeviceContext> dc = LookupDC(hdc);
    if (!dc || !out) return FALSE;
    *out = dc->State().*field;
    return TRUE;
}

BOOL OffsetPoint(HDC hdc, POINT DCState::*field, int dx, int dy, LPPOINT old) {
    std::shared_ptr<DeviceContext> dc = LookupDC(hdc);
    if (!dc) return FALSE;
    POINT& p = dc->State().*field;
    // The caller gets the point from before the shift, so p must be copied out before it is
    // changed.
    if (old) *old = p;
    p.x += dx;
    p.y += dy;
    return TRUE;
}

// Keeps the viewport's aspect equal to the window's in MM_ISOTROPIC by shrinking one extent.
void FixIsotropic(DCState& s) {
    if (s.mapMode != MM_ISOTROPIC) return;
    // Cross products compare the two scales without dividing. With a window of 100 by 100 and a
    // viewport of 200 by 50, ax is 20000 and ay 5000, so the width is too large and shrinks to 50
    // * 100 / 100 = 50.
    const LONGLONG ax =
        std::llabs(LONGLONG{s.viewportExt.cx}) * std::llabs(LONGLONG{s.windowExt.cy});
    const LONGLONG ay =
        std::llabs(LONGLONG{s.viewportExt.cy}) * std::llabs(LONGLONG{s.windowExt.cx});
    if (ax == ay || s.windowExt.cx == 0 || s.windowExt.cy == 0) return;
    if (ax > ay) {
        const LONGLONG mag = std::llabs(LONGLONG{s.viewportExt.cy}) *
                             std::llabs(LONGLONG{s.windowExt.cx}) /
                             std::llabs(LONGLONG{s.windowExt.cy});
        // Only the size is adjusted. The old sign is put back, so an axis that was mirrored
        // remains mirrored.
        s.viewportExt.cx = static_cast<LONG>(s.viewportExt.cx < 0 ? -mag : mag);
    } else {
        const LONGLONG mag = std::llabs(LONGLONG{s.viewportExt.cx}) *
                             std::llabs(LONGLONG{s.windowExt.cy}) /
                             std::llabs(LONGLONG{s.windowExt.cx});
        s.viewportExt.cy = static_cast<LONG>(s.viewportExt.cy < 0 ? -mag : mag);
    }
}

BOOL SetExtent(HDC hdc, SIZE DCState::*field, int cx, int cy, LPSIZE old) {
    std::shared_ptr<DeviceContext> dc = LookupDC(hdc);
    if (!dc) return FALSE;
    DCState& s = dc->State();
    // Written before the checks below, so the caller gets the current extent even if the new one
    // is ignored or refused.
    if (old) *old = s.*field;
    // The other modes have fixed extents: the request is ignored but still reported as a success.
    if (s.mapMode != MM_ISOTROPIC && s.mapMode != MM_ANISOTROPIC) return TRUE;
    // Extents serve as divisors in ToDevice and ToLogical, so zero is refused.
    if (cx == 0 || cy == 0) return FALSE;
    s.*field = SIZE{cx, cy};
    // Changing either extent may shrink the stored viewport, and the size first asked for is not
    // remembered. In MM_ISOTROPIC the window extent should therefore be set before the viewport
    // extent.
    FixIsotropic(s);
    return TRUE;
}

BOOL GetExtent(HDC hdc, SIZE DCState::*field, LPSIZE out) {
    std::shared_ptr<DeviceContext> dc = LookupDC(hdc);
    if (!dc || !out) return FALSE;
    *out = dc->State().*field;
    return TRUE;
}

} // namespace

int SetMapMode(HDC hdc, int mode) {
    std::shared_ptr<DeviceContext> dc = LookupDC(hdc);
    if (!dc || mode < MM_TEXT || mode > MM_ANISOTROPIC) return 0;
    DCState& s = dc->State();
    const int previous = s.mapMode;
    s.mapMode = mode;
    // Fixed modes get new extents here. MM_ISOTROPIC and MM_ANISOTROPIC start from those of the
    // previous mode, and the next call then evens out the scales for MM_ISOTROPIC alone.
    dc->ApplyMapMode();
    FixIsotropic(s);
    return previous;
}

int GetMapMode(HDC hdc) {
    return GetMode(hdc, &DCState::mapMode);
}

// The viewport origin is added after scaling and so is in device units; the window origin below is
// subtracted before scaling and is in logical units.
BOOL SetViewportOrgEx(HDC hdc, int x, int y, LPPOINT old) {
    return SetPoint(hdc, &DCState::viewportOrg, POINT{x, y}, old);
}
BOOL GetViewportOrgEx(HDC hdc, LPPOINT org) {
    return GetPoint(hdc, &DCState::viewportOrg, org);
}
BOOL OffsetViewportOrgEx(HDC hdc, int dx, int dy, LPPOINT old) {
    return OffsetPoint(hdc, &DCState::viewportOrg, dx, dy, old);
}
BOOL SetWindowOrgEx(HDC hdc, int x, int y, LPPOINT old) {
    return SetPoint(hdc, &DCState::windowOrg, POINT{x, y}, old);
}
BOOL GetWindowOrgEx(HDC hdc, LPPOINT org) {
    return GetPoint(hdc, &DCState::windowOrg, org);
}
BOOL OffsetWindowOrgEx(HDC hdc, int dx, int dy, LPPOINT old) {
    return OffsetPoint(hdc, &DCState::windowOrg, dx, dy, old);
}
BOOL SetBrushOrgEx(HDC hdc, int x, int y, LPPOINT old) {
    return SetPoint(hdc, &DCState::brushOrg, POINT{x, y}, old);
}
BOOL GetBrushOrgEx(HDC hdc, LPPOINT org) {
    return GetPoint(hdc, &DCState::brushOrg, org);
}
BOOL SetViewportExtEx(HDC hdc, int cx, int cy, LPSIZE old) {
    return SetExtent(hdc, &DCState::viewportExt, cx, cy, old);
}
BOOL GetViewportExtEx(HDC hdc, LPSIZE ext) {
    return GetExtent(hdc, &DCState::viewportExt, ext);
}
BOOL SetWindowExtEx(HDC hdc, int cx, int cy, LPSIZE old) {
    return SetExtent(hdc, &DCState::windowExt, cx, cy, old);
}
BOOL GetWindowExtEx(HDC hdc, LPSIZE ext) {
    return GetExtent(hdc, &DCState::windowExt, ext);
}

// Converts in place. A null array is accepted only if count is zero or negative, in which case
// nothing is converted and the call succeeds. The results are relative to the DC's origin, not to
// the target's first pixel.
BOOL LPtoDP(HDC hdc, LPPOINT points, int count) {
    std::shared_ptr<DeviceContext> dc = LookupDC(hdc);
    if (!dc || (!points && count > 0)) return FALSE;
    for (int i = 0; i < count; ++i)
        points[i] = dc->ToDevice(points[i]);
    return TRUE;
}

// The same rules as LPtoDP in the other direction; because both round, converting there and back
// may not restore a point.
BOOL DPtoLP(HDC hdc, LPPOINT points, int count) {
    std::shared_ptr<DeviceContext> dc = LookupDC(hdc);
    if (!dc || (!points && count > 0)) return FALSE;
    for (int i = 0; i < count; ++i)
        points[i] = dc->ToLogical(points[i]);
    return TRUE;
}
