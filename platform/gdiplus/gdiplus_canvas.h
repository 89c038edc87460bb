// The Cairo surface a Graphics draws on, and the Graphics state itself.
// 32-bit top-down targets are drawn on in place; other layouts go through a 32-bit
// scratch surface whose touched tiles are read in before drawing; what was drawn is written
// back on flush.
#pragma once

#include "platform/gdiplus/gdiplus_object.h"

#include <memory>
#include <vector>

namespace yplat::gdip {

struct Ink;

class Canvas {
public:
    static std::unique_ptr<Canvas> Create(const PixelView& target);
    // Draws straight on a vector surface (a printer page) of `width` x `height` device units.
    static std::unique_ptr<Canvas> CreateVector(cairo_surface_t* surface, int width, int height);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    cairo_t* Context() { return cr_; }
    // The image surface drawn on; null for a vector canvas and while recording.
    cairo_surface_t* Pixels() { return vector_ || page_ ? nullptr : surface_; }
    bool IsVector() const { return vector_; }
    // Draws on `recording` instead of the target until EndRecording; false when no context
    // can be made for it.
    bool BeginRecording(cairo_surface_t* recording);
    // Back to the target; the recording surface, which the caller releases (null when none),
    // and what it drew as outlines.
    cairo_surface_t* EndRecording(std::unique_ptr<Ink>* ink = nullptr);
    bool Recording() const { return page_ != nullptr; }
    // What the recording draws, kept as outlines; null when not recording.
    Ink* RecordingInk() { return ink_.get(); }
    int Width() const { return target_.width; }
    int Height() const { return target_.height; }
    // Called before drawing into `area` (device pixels, clipped to the target here).
    void Touch(RECT area);
    // Writes everything drawn so far to the target.
    void Flush();
    // The target's pixels were changed by someone else.
    void Reload();
    // Replaces a context left in an error state (kept when no new one can be made).
    void Recover();

private:
    Canvas() = default;
    void ReadIn(const RECT& r);
    void WriteOut(const RECT& r);
    PixelView target_;
    bool scratch_ = false;
    bool vector_ = false;
    std::unique_ptr<BYTE[]> scratchBits_;
    cairo_surface_t* surface_ = nullptr;
    cairo_t* cr_ = nullptr;
    cairo_t* page_ = nullptr; // the target's context while cr_ records
    cairo_surface_t* recording_ = nullptr;
    std::unique_ptr<Ink> ink_;
    // Scratch bookkeeping in tiles of kTile pixels: whether a tile was read in, and the
    // bounds of what was drawn in it since the last flush.
    static constexpr int kTile = 64;
    int tilesX_ = 0;
    std::vector<bool> synced_;
    std::vector<RECT> dirty_;
};

// True for memory whose rows fit the pitch (indexed formats with a colour table).
bool ValidPixels(const PixelView& target);
// Pixel x of a row as Cairo's 0x00RRGGBB.
inline std::uint32_t ReadRgb(const PixelView& view, const BYTE* row, int x) {
    const DWORD raw = view.ReadRawAt(row, x);
    return view.bpp >= 24 ? raw : ColorToRgb32(view.ToColor(raw));
}

// Device quadrilateral of a clip rectangle, in Cairo device coordinates.
struct ClipQuad {
    double x[4];
    double y[4];
};

} // namespace yplat::gdip

// What GdipSaveGraphics keeps.
struct GpSavedGraphics {
    Gdiplus::GraphicsState id = 0;
    Gdiplus::SmoothingMode smoothing = Gdiplus::SmoothingModeNone;
    Gdiplus::PixelOffsetMode pixelOffset = Gdiplus::PixelOffsetModeDefault;
    Gdiplus::TextRenderingHint textHint = Gdiplus::TextRenderingHintSystemDefault;
    Gdiplus::InterpolationMode interpolation = Gdiplus::InterpolationModeBilinear;
    GpUnit pageUnit = Gdiplus::UnitDisplay;
    float pageScale = 1;
    cairo_matrix_t world;
    bool hasClip = false;
    yplat::gdip::ClipQuad clip{};
};

// What a graphics sets aside while it records a picture.
struct GpRecording {
    bool active = false;
    cairo_matrix_t matrix; // world to device when the recording began
    bool hasDcClip = false;
    yplat::Region dcClip;
    bool hasClip = false;
    yplat::gdip::ClipQuad clip{};
};

struct GpGraphics {
    std::unique_ptr<yplat::gdip::Canvas> canvas;
    std::shared_ptr<void> keepAlive;
    HDC dc = nullptr;
    bool busy = false;
    GpStatus last = Gdiplus::Ok;
    Gdiplus::SmoothingMode smoothing = Gdiplus::SmoothingModeNone;
    Gdiplus::PixelOffsetMode pixelOffset = Gdiplus::PixelOffsetModeDefault;
    Gdiplus::TextRenderingHint textHint = Gdiplus::TextRenderingHintSystemDefault;
    Gdiplus::InterpolationMode interpolation = Gdiplus::InterpolationModeBilinear;
    GpUnit pageUnit = Gdiplus::UnitDisplay;
    float pageScale = 1;
    cairo_matrix_t world;
    POINT origin{0, 0};
    double dpiX = 96;
    double dpiY = 96;
    bool hasDcClip = false;
    yplat::Region dcClip;
    bool hasClip = false;
    yplat::gdip::ClipQuad clip{};
    bool clipApplied = false;
    std::vector<GpSavedGraphics> saved;
    Gdiplus::GraphicsState nextState = 1;
    GpRecording recording;
};

namespace yplat::gdip {

// Status bookkeeping: a failing status is remembered in the graphics.
GpStatus Record(GpGraphics* g, GpStatus status);
// Null unless `object` is a live graphics that is not lending its DC.
GpGraphics* UsableGraphics(GpGraphics* object, GpStatus* status);

bool Antialiased(const GpGraphics& g);
// World to Cairo device space: DC origin, pixel offset, page unit and scale, world.
cairo_matrix_t DeviceMatrix(const GpGraphics& g);
// Pixels per unit at the given resolution (pixel, display and world units count as pixels).
double UnitPixels(GpUnit unit, double dpi);
// Pixels per page unit along x and y (the page unit times the page scale).
double PageFactorX(const GpGraphics& g);
double PageFactorY(const GpGraphics& g);
// The intersection of two clip rectangles; false unless both are axis-aligned.
bool IntersectClip(const ClipQuad& a, const ClipQuad& b, ClipQuad* result);
// The whole pixels an axis-aligned clip keeps (those whose centres it holds); false for others.
bool PixelClip(const ClipQuad& clip, RECT* pixels);
// Applies the clip when it changed; resets the context's matrix to the device matrix.
void PrepareContext(GpGraphics& g);
// Device-pixel bounds of what Cairo's current path covers when grown by `pad` pixels.
RECT PathBounds(cairo_t* cr, double pad);
void SetSourceColor(cairo_t* cr, Gdiplus::ARGB color);
// Restores a context after Cairo reported an error; returns `status`, or GenericError then.
GpStatus Finish(GpGraphics& g, GpStatus status);

// Outline and fill of world-space figures with a pen or brush.
GpStatus StrokeShape(GpGraphics* graphics, GpPen* pen, const Shape& shape);
// `pixelRect`: the shape is a rectangle, filled with whole pixels when it stays axis-aligned.
GpStatus FillShape(GpGraphics* graphics, GpBrush* brush, const Shape& shape, GpFillMode mode,
                   bool pixelRect = false);

} // namespace yplat::gdip
