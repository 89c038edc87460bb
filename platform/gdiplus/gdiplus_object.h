// GDI+ objects behind the opaque pointers, and the registry that validates those pointers
// before any of them is dereferenced.
#pragma once

#include "platform/gdiplus/gdiplus_target.h"

#include <cairo.h>

#include <string>
#include <vector>

namespace yplat::gdip {

enum class Kind { Graphics, Pen, Brush, Matrix, Path, FontFamily, Font, Image, Picture };

// Live objects by address; a pointer that is not registered with the asked kind is
// rejected with InvalidParameter instead of being dereferenced.
void Register(const void* object, Kind kind);
void Unregister(const void* object);
bool IsLive(const void* object, Kind kind);
bool Started();

template <typename T> T* Live(const void* object, Kind kind) {
    return object && IsLive(object, kind) ? static_cast<T*>(const_cast<void*>(object)) : nullptr;
}

inline bool Finite(double v) {
    return v == v && v - v == 0;
}

// One element of a figure list in world coordinates.
struct PathOp {
    enum Type { Move, Line, Curve, Close } type;
    double x[3];
    double y[3];
};

// Figures as GDI+ builds them: a new figure starts after Close or StartFigure; lines and
// curves added to an open figure are joined to its last point.
class Shape {
public:
    void StartFigure() { open_ = false; }
    void CloseFigure();
    void AddLine(double x1, double y1, double x2, double y2);
    void AddLines(const std::vector<double>& xy);
    void AddBezier(const double* xy); // 4 points
    void AddArc(double x, double y, double w, double h, double start, double sweep);
    void AddRectangle(double x, double y, double w, double h);
    void AddEllipse(double x, double y, double w, double h);
    void AddPolygon(const std::vector<double>& xy);
    void Clear() {
        ops_.clear();
        open_ = false;
    }
    const std::vector<PathOp>& Ops() const { return ops_; }
    // Appends the figures to the current Cairo path (in the context's user space).
    void Emit(cairo_t* cr) const;

private:
    void ContinueAt(double x, double y);
    std::vector<PathOp> ops_;
    bool open_ = false;
    double lastX_ = 0, lastY_ = 0;
};

} // namespace yplat::gdip

struct GpMatrix {
    cairo_matrix_t m;
};

struct GpPen {
    Gdiplus::ARGB color = 0xFF000000;
    float width = 1;
    GpUnit unit = Gdiplus::UnitWorld;
    GpDashStyle dash = Gdiplus::DashStyleSolid;
    GpLineCap startCap = Gdiplus::LineCapFlat;
    GpLineCap endCap = Gdiplus::LineCapFlat;
    GpLineJoin join = Gdiplus::LineJoinMiter;
};

struct GpPath {
    GpFillMode mode = Gdiplus::FillModeAlternate;
    yplat::gdip::Shape shape;
};

struct GpFontFamily {
    std::string name;
};

struct GpFont {
    std::string family;
    float emSize = 0;
    int style = 0;
    GpUnit unit = Gdiplus::UnitPoint;
};

namespace yplat::gdip {

struct SolidFill final : GpSolidFill {
    Gdiplus::ARGB color = 0xFF000000;
};

struct Bitmap final : GpBitmap {
    explicit Bitmap(cairo_surface_t* s) : surface(s) {}
    ~Bitmap() { cairo_surface_destroy(surface); }
    Bitmap(const Bitmap&) = delete;
    Bitmap& operator=(const Bitmap&) = delete;
    cairo_surface_t* surface; // RGB24 copy of the pixels
};

inline SolidFill* LiveBrush(const GpBrush* brush) {
    const GpBrush* live = Live<GpBrush>(brush, Kind::Brush);
    return live ? static_cast<SolidFill*>(static_cast<GpSolidFill*>(const_cast<GpBrush*>(live)))
                : nullptr;
}

inline Bitmap* LiveImage(const GpImage* image) {
    const GpImage* live = Live<GpImage>(image, Kind::Image);
    return live ? static_cast<Bitmap*>(static_cast<GpBitmap*>(const_cast<GpImage*>(live)))
                : nullptr;
}

} // namespace yplat::gdip
