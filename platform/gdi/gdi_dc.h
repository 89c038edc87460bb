// Device contexts: the drawing state, the logical-to-device transform, the clip and the pixel
// target. "Device" coordinates are the DC's own pixels; a surface DC adds its origin to reach
// the surface's pixels ("target" coordinates). Drawing code works in device coordinates and
// goes through the helpers below, which clip and write into the target's pixel format.
#pragma once

#include "platform/gdi/gdi_object.h"
#include "platform/gdi/gdi_pixels.h"
#include "platform/gdi/region.h"
#include "platform/surface.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace yplat {

// Both kinds draw through Target(), unless the DC has a vector sink (a printer page), which then
// takes the drawing; the state, transform and clip below are shared by all.
enum class DCKind {
    Memory,  // CreateCompatibleDC: draws into the selected bitmap
    Surface, // a window's (or the screen's) surface, from the window manager
};

// What SaveDC saves.
struct DCState {
    SelectedRef pen;
    SelectedRef brush;
    SelectedRef font;
    SelectedRef bitmap;
    SelectedRef palette;
    COLORREF textColor = RGB(0, 0, 0);
    COLORREF bkColor = RGB(255, 255, 255);
    int bkMode = OPAQUE;
    UINT textAlign = TA_LEFT | TA_TOP;
    int graphicsMode = GM_COMPATIBLE;
    int rop2 = R2_COPYPEN;
    int polyFillMode = ALTERNATE;
    int stretchMode = BLACKONWHITE;
    int mapMode = MM_TEXT;
    POINT windowOrg{0, 0};
    POINT viewportOrg{0, 0};
    SIZE windowExt{1, 1};
    SIZE viewportExt{1, 1};
    POINT currentPos{0, 0};
    POINT brushOrg{0, 0};
    COLORREF dcBrushColor = RGB(255, 255, 255);
    COLORREF dcPenColor = RGB(0, 0, 0);
    std::optional<Region> clip; // device coordinates; none: the whole device
};

// A device other than the screen (a printer) answers GetDeviceCaps itself.
class VectorSink;

class DeviceCaps {
public:
    virtual ~DeviceCaps() = default;
    // False for an index the device leaves to the screen's answer.
    virtual bool Caps(int index, int* value) const = 0;
};

int GdiScreenDpi(); // see SetGdiScreenDpi

class DeviceContext {
public:
    DeviceContext(DCKind kind) : kind_(kind) {}

    DCKind Kind() const { return kind_; }
    HDC Handle() const { return handle_; }
    HWND Window() const { return window_; }
    DCState& State() { return state_; }
    const DCState& State() const { return state_; }
    std::vector<DCState>& Saved() { return saved_; }

    // The whole pixel target (surface or selected bitmap); invalid when there is none.
    PixelView Target() const;
    // Device point (0, 0) in target pixels.
    POINT Origin() const { return origin_; }
    // Where drawing may land, in target pixels (device clip, system clip and target bounds).
    const Region& TargetClip();
    // Call after anything that changes the clip, the target or the origin.
    void ClipChanged() { clipValid_ = false; }
    // The device size: the surface's size (minus the origin) or the selected bitmap's.
    SIZE DeviceSize() const;
    int LogPixels() const { return device_ ? logPixels_ : GdiScreenDpi(); }
    // Printer DCs: the device answering GetDeviceCaps and its resolution; the DC keeps it.
    void SetDevice(std::shared_ptr<DeviceCaps> device, int logPixels) {
        device_ = std::move(device);
        logPixels_ = logPixels;
    }
    DeviceCaps* Device() const { return device_.get(); }
    // Printer pages: the sink that takes the drawing, and the page size in device units
    // (which then stands for the target's size). Null ends the page.
    void SetVector(std::shared_ptr<VectorSink> sink, SIZE size);
    VectorSink* Vector() const { return vector_.get(); }

    // Logical to device transform.
    POINT ToDevice(POINT logical) const;
    POINT ToLogical(POINT device) const;
    LONG ScaleWidth(LONG logical) const;  // a length along x, device units, sign kept
    LONG ScaleHeight(LONG logical) const; // a length along y, device units, sign kept
    bool IsIdentityTransform() const;
    // Recomputes the extents of a fixed mapping mode (MM_LOMETRIC...).
    void ApplyMapMode();

    // The surface a surface DC draws into; null for other kinds.
    const std::shared_ptr<Surface>& AttachedSurface() const { return surface_; }
    // Surface DC set-up (the window manager's seam).
    void AttachSurface(std::shared_ptr<Surface> surface, POINT origin, const Region& clip,
                       HWND window);
    void SetSystemClip(POINT origin, const Region& clip);

private:
    friend HDC RegisterDC(std::shared_ptr<DeviceContext> dc);
    DCKind kind_;
    HDC handle_ = nullptr;
    HWND window_ = nullptr;
    DCState state_;
    std::vector<DCState> saved_;
    std::shared_ptr<Surface> surface_;
    POINT origin_{0, 0};
    Region systemClip_; // target coordinates (surface DCs)
    Region targetClip_;
    bool clipValid_ = false;
    std::shared_ptr<DeviceCaps> device_;
    int logPixels_ = 96;
    std::shared_ptr<VectorSink> vector_;
    SIZE vectorSize_{0, 0};
};

// Puts a DC into the DC table with its stock objects selected; returns its handle.
HDC RegisterDC(std::shared_ptr<DeviceContext> dc);
// The DC of a handle, or null.
std::shared_ptr<DeviceContext> LookupDC(HDC dc);
size_t LiveDCCount();
// The screen size GetDeviceCaps reports (HORZRES, VERTRES...); the window manager sets it.
void SetGdiScreenSize(int width, int height);
// LOGPIXELSX/Y of every DC but printer ones (96 unless the display says otherwise).
void SetGdiScreenDpi(int dpi);

// ---- Helpers for drawing code (text, shapes, blits). All coordinates are device ones. ----

// Converts logical points to device points.
POINT LogicalToDevice(const DeviceContext& dc, POINT logical);
// Fills a device rectangle (right and bottom exclusive) with a colour through the clip,
// ignoring the ROP2 mode (the opaque box of text output).
void FillDeviceRect(DeviceContext& dc, const RECT& rect, COLORREF color);
// Blends an 8-bit coverage mask (0 transparent .. 255 full) of width x height, `stride` bytes per
// row, in `color` with its top-left corner at device point (x, y), through the clip. Indexed and
// monochrome targets take the colour where the coverage is at least half.
void BlendCoverageMask(DeviceContext& dc, int x, int y, const std::uint8_t* mask, int width,
                       int height, std::ptrdiff_t stride, COLORREF color);

// For a vector binding over the same pixels (GDI+ over Cairo): the target's memory, the device
// origin in it and the clip in target pixels. False when the DC has no pixel target.
struct DCPixels {
    std::uint8_t* top = nullptr; // first byte of the top row
    std::ptrdiff_t pitch = 0;    // negative for bottom-up DIB sections
    int width = 0;
    int height = 0;
    int bpp = 0;
    POINT origin{0, 0};
    Region clip;
};
bool GetDCPixels(HDC dc, DCPixels* out);

} // namespace yplat
