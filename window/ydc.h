// Device contexts for one drawing job: the object slots that let every selected
// GDI object be taken out again, the ways a window program obtains an HDC, the
// process-wide attach hook, and the blits and masks built on them.
#pragma once

#include "foundation/ygeom.h"
#include "platform/wingdi.h"
#include "platform/winspool.h"
#include "platform/winuser.h"

#include <cstdint>

class YDC;
class YGDIOBJ;
class YGraphics;
class YBitmap;
class YMemDC;
class YWin1;

// Called with 0 after a device context is attached and with 1 before it is detached.
using YDCHook = void (*)(YDC* dc, int detach);
void YDC_SetHook(YDCHook hook);
YDCHook YDC_GetHook();
// HDCs obtained by device-context objects and not yet released.
int YDC_LiveCount();

class YDC {
public:
    static constexpr int kSlotCount = 5;
    enum Slot { kSlotPen = 0, kSlotBrush = 1, kSlotFont = 2, kSlotBitmap = 3, kSlotSpare = 4 };
    enum Kind { kKindObtained = 1, kKindCreated = 2, kKindPaint = 3 };
    enum PageMode { kPagePixels = 0, kPageHundredthMm = 1 };
    // The objects an HDC held when it was attached, in this order.
    enum AttachIndex { kAtBitmap = 0, kAtBrush = 1, kAtFont = 2, kAtPalette = 3, kAtPen = 4 };
    static constexpr std::uint16_t kFlagPalette = 0x1;
    static constexpr int kKindShift = 1;
    static constexpr std::uint16_t kKindMask = 0xE;

    YDC();
    YDC(const YDC&) = delete;
    YDC& operator=(const YDC&) = delete;

    // Virtual operations in slot order.
    virtual ~YDC();                          // 0
    virtual void OnAttach();                 // 1
    virtual void OnDetach();                 // 2
    virtual void OnReselect(bool detaching); // 3
    // An object is going away: it leaves every slot (and reference) that names it.
    virtual void OnForget(YGDIOBJ* object);

    // Object slots.
    void Select(YGDIOBJ* object);
    void Select(YGDIOBJ& object) { Select(&object); }
    void DeselectSlot(int slot);
    void DeselectAll(bool detaching);
    YGDIOBJ* SlotObject(int slot) const { return slots_[slot].object; }
    COLORREF SlotColor(int slot) const { return slots_[slot].colour; }
    HGDIOBJ SlotInitial(int slot) const { return slots_[slot].initial; }
    HGDIOBJ ObjectAtAttach(int index) const { return atAttach_[index]; }
    void RecordObjectsAtAttach();

    // Takes over an HDC made with CreateDC or CreateCompatibleDC (kind 2).
    void AttachCreated(HDC dc);
    // Detaches and gives the HDC back as its kind requires (every destructor does).
    void ReleaseHandle();

    // New device settings for a printer device context.
    bool Reset(const DEVMODEW* devMode);
    // The window device context (non-client painting included), not clipped.
    bool AttachWindowDC(YWin1* window);

    // Blits; every rectangle is inclusive.
    static bool BitBlt(YDC* target, int x, int y, YMemDC* source, const YRect& src, DWORD rop);
    static bool StretchBlt(YDC* target, const YRect& dst, YMemDC* source, const YRect& src,
                           DWORD rop);
    bool InvertRect(const YRect& rect);
    // Scrolls the rectangle's pixels and returns the uncovered rectangle.
    YRect Scroll(int dx, int dy, const YRect& rect);
    static bool DrawBitmap(YBitmap* bitmap, YDC* target, int x, int y, const YRect& src);
    // Image and mask in one bitmap: a black mask pixel shows the image pixel, white
    // mask and white image keep the target.
    static bool DrawBitmapMasked(YBitmap* bitmap, YDC* target, int x, int y, const YRect& image,
                                 const YRect& mask);
    // Turns the picture already in the rectangle into the look of a disabled button.
    static void EmbossDisabled(YDC* target, COLORREF shadow, COLORREF background,
                               COLORREF highlight, const YRect& rect);

    // Fields.
    HDC Handle() const { return hdc_; }
    HWND WindowHandle() const { return hwnd_; }
    const PAINTSTRUCT& PaintStruct() const { return paint_; }
    int GetPageMode() const { return pageMode_; }
    void SetPageMode(int mode) { pageMode_ = mode; }
    std::uint16_t Flags() const { return flags_; }
    int GetKind() const { return (flags_ & kKindMask) >> kKindShift; }
    bool UsesPalette() const { return (flags_ & kFlagPalette) != 0; }
    YWin1* Window() const { return window_; }
    YGraphics* Graphics() const { return graphics_; }
    void SetGraphics(YGraphics* graphics) { graphics_ = graphics; }
    double XScale() const { return xScale_; }
    double YScale() const { return yScale_; }
    void SetScales(double x, double y) {
        xScale_ = x;
        yScale_ = y;
    }
    HPALETTE SavedPalette() const { return savedPalette_; }
    void SetSavedPalette(HPALETTE palette) { savedPalette_ = palette; }

    // Device contexts alive in the process, newest first.
    YDC* NextLive() const { return nextLive_; }
    static YDC* FirstLive();

protected:
    // Stores a freshly obtained HDC: counter, kind, window, OnAttach.
    void Attach(HDC dc, HWND hwnd, int kind, YWin1* window);
    void SetKind(int kind);
    void SetWindowFields(YWin1* window);
    void ForgetHandle();
    // An HDC lent by someone else: counted, but neither attached nor released here.
    void Borrow(HDC dc);
    void ReleaseBorrowed();
    PAINTSTRUCT& MutablePaintStruct() { return paint_; }

private:
    struct SlotRecord {
        COLORREF colour = 0;
        YGDIOBJ* object = nullptr;
        HGDIOBJ initial = nullptr;
    };
    void ClearSlots();
    void Unlink();

    HDC hdc_ = nullptr;
    HWND hwnd_ = nullptr;
    PAINTSTRUCT paint_{};
    int pageMode_ = kPagePixels;
    std::uint16_t flags_ = kKindObtained << kKindShift;
    YWin1* window_ = nullptr;
    YGraphics* graphics_ = nullptr;
    double xScale_ = 1.0;
    double yScale_ = 1.0;
    HGDIOBJ atAttach_[kSlotCount] = {};
    HPALETTE savedPalette_ = nullptr;
    SlotRecord slots_[kSlotCount];
    YDC* prevLive_ = nullptr;
    YDC* nextLive_ = nullptr;
};

// The device context of WM_PAINT (BeginPaint to EndPaint).
class YPaintDC : public YDC {
public:
    explicit YPaintDC(YWin1* window);
    ~YPaintDC() override;
};

// The client area of a window (the screen for null), clipped to the inner area
// with the drawing origin at its top-left corner.
class YClientDC : public YDC {
public:
    explicit YClientDC(YWin1* window);
    ~YClientDC() override;
    void ClipToInner();
};

// A memory device context compatible with a window's client area or another
// device context. Its extra object (usually its bitmap) stays selected when
// everything else is taken out.
class YMemDC : public YDC {
public:
    YMemDC();
    explicit YMemDC(YWin1* window);
    explicit YMemDC(YDC* dc);
    ~YMemDC() override;
    void OnReselect(bool detaching) override;
    void OnForget(YGDIOBJ* object) override;
    bool CreateCompatible(YDC* dc);
    YGDIOBJ* ExtraObject() const { return extra_; }
    void SetExtraObject(YGDIOBJ* object) { extra_ = object; }

private:
    bool CreateFor(HDC dc);
    YGDIOBJ* extra_ = nullptr;
};

// Borrows the HDC of the GDI+ graphics bound to another device context, so that
// GDI draws on it in order with GDI+; the binding goes back on destruction.
class YTempGDIMode : public YDC {
public:
    explicit YTempGDIMode(YDC* source);
    ~YTempGDIMode() override;
    void Restore();
    YDC* Source() const { return source_; }

private:
    YDC* source_ = nullptr;
    YGraphics* binding_ = nullptr;
};
