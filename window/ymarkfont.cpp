/*
 * Draws mark glyphs built from simple shapes, with GDI or, while the device context has a binding,
 * with GDI+. SetSize must come first: it takes the cell size and text colour and builds the pens
 * and brushes. DrawGlyph then tries the quick ways in turn, from cached coverage runs through a
 * recorded picture to a cell snapped to device pixels, and ends with direct drawing. Direct
 * drawing gets a shape from the glyph table, clips it if it leaves the cell, and issues its
 * primitives one by one.
 */
#include "window/ymarkfont.h"

#include "platform/wincoverage.h"
#include "window/ydc.h"
#include "window/ydc_polyfill.h"
#include "window/ydraw.h"
#include "window/ydraw_internal.h"
#include "window/ygraphics.h"
#include "window/ymarkfont_cache.h"
#include "window/ymarkfont_table.h"

#include <algorithm>
#include <cmath>

namespace {

YRect BoxOf(const YMarkPrimitive& item) {
    return {item.p[0].x, item.p[0].y, item.p[1].x, item.p[1].y};
}

bool Inside(const YRect& inner, const YRect& outer) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

// The GDI clip of a device context narrowed to one cell, given back on destruction.
class GdiCellClip {
public:
    GdiCellClip(HDC dc, const YRect& cell) : dc_(dc), saved_(CreateRectRgn(0, 0, 0, 0)) {
        // GetClipRgn needs an existing region to copy into and returns 1 only if a clip was set;
        // without one, had_ stays false.
        had_ = saved_ && GetClipRgn(dc_, saved_) == 1;
        // The cell's right and bottom are its last pixels, while the clip excludes its own: a cell
        // from 0 to 9 needs a clip to 10.
        IntersectClipRect(dc_, cell.left, cell.top, cell.right + 1, cell.bottom + 1);
    }
    ~GdiCellClip() {
        // A null region removes the clip, which restores a device context that had none.
        // SelectClipRgn works on a copy, so the saved region can be deleted afterwards.
        SelectClipRgn(dc_, had_ ? saved_ : nullptr);
        if (saved_) DeleteObject(saved_);
    }
    GdiCellClip(const GdiCellClip&) = delete;
    GdiCellClip& operator=(const GdiCellClip&) = delete;

private:
    HDC dc_;
    HRGN saved_;
    bool had_ = false;
};

// The binding's tools while a glyph draws, and its own ones again afterwards.
class GdiplusTools {
public:
    explicit GdiplusTools(YGraphics* g) : g_(g), pen_(g->Pen()), brush_(g->Brush()) {}
    ~GdiplusTools() {
        g_->SetPen(pen_);
        g_->SetBrush(brush_);
    }
    GdiplusTools(const GdiplusTools&) = delete;
    GdiplusTools& operator=(const GdiplusTools&) = delete;

private:
    YGraphics* g_;
    GpPen* pen_;
    GpSolidFill* brush_;
};

// GDI fills a polygon with its border drawn by a one-pixel pen, so thin and
// even zero-area polygons still show; under GDI+ the thin pen draws that border.
void OutlinePolygon(YGraphics* g, GpPen* pen, const YMarkPrimitive& item) {
    if (!g) return;
    GpPoint points[4];
    const int count = item.PointCount();
    for (int i = 0; i < count; ++i)
        points[i] = GpPoint{item.p[i].x, item.p[i].y};
    g->Record(GdipDrawPolygonI(g->Native(), pen, points, count));
}

// How far a pen of the width paints past the path it follows.
int PenMargin(double width) {
    // Width 3 gives ceil(1.5) = 2; one pixel or less gives 0.
    return width > 1 ? static_cast<int>(std::ceil(width / 2)) : 0;
}

// An ellipse outline covering what GDI's pen of that width covers: a pen wider
// than one pixel follows the box moved half a pixel right and down.
void GdiplusRing(YGraphics* g, double width, const YRect& box) {
    Gdiplus::PixelOffsetMode mode = Gdiplus::PixelOffsetModeDefault;
    GdipGetPixelOffsetMode(g->Native(), &mode);
    const bool half =
        mode == Gdiplus::PixelOffsetModeHalf || mode == Gdiplus::PixelOffsetModeHighQuality;
    // Without a half-pixel mode, width 1 gives 0 and widths 2 and 3 both give 0.5; a half-pixel
    // mode adds 0.5 more. Only the position moves, the box keeps its size.
    const double inset = (half ? 0.5 : 0.0) + std::clamp((width - 1) / 2, 0.0, 0.5);
    g->Record(GdipDrawEllipse(g->Native(), g->Pen(), static_cast<float>(box.left + inset),
                              static_cast<float>(box.top + inset),
                              static_cast<float>(box.right - box.left),
                              static_cast<float>(box.bottom - box.top)));
}

} // namespace

YMarkFont::YMarkFont(YDC* dc) : dc_(dc) {}

YMarkFont::~YMarkFont() {
    FreeGdiplus();
}

bool YMarkFont::IsGlyph(int code) {
    return code >= kFirstCode && code <= kLastCode;
}

int YMarkFont::SetSize(int width, int height) {
    const YMarkCell cell = YMarkCell::Make(0, 0, width, height);
    u_ = cell.u;
    v_ = cell.v;
    t_ = cell.t;
    s_ = cell.s;
    const COLORREF colour = dc_ && dc_->Handle() ? GetTextColor(dc_->Handle()) : colour_;
    const bool gdiplus = dc_ && dc_->Graphics();
    // Compared before the members are overwritten, since they still describe the tools that exist.
    // The new size and colour must then be stored before Rebuild, which creates the tools from
    // them.
    const bool same = setUp_ && colour == colour_ && width == width_ && height == height_ &&
                      units_ == kCellUnits && gdiplus == gdiplus_;
    width_ = width;
    height_ = height;
    colour_ = colour;
    if (!same) Rebuild(gdiplus);
    return height_;
}

void YMarkFont::Rebuild(bool gdiplus) {
    FreeGdiplus();
    gdiplus_ = gdiplus;
    // Gives picture recording another chance after an earlier refusal.
    vector_ = true;
    units_ = kCellUnits;
    // BuildGdi reports no status, so the GDI set-up counts as done; the GDI+ one may fail and
    // leave setUp_ false.
    setUp_ = gdiplus ? BuildGdiplus() : (BuildGdi(), true);
}

void YMarkFont::BuildGdi() {
    thinPen_.Create(1, colour_);
    brush_.Create(colour_);
    thickPen_.Create(t_, colour_);
}

bool YMarkFont::BuildGdiplus() {
    const Gdiplus::ARGB argb = ydraw::ToArgb(colour_);
    const float thin = static_cast<float>(dc_->YScale());
    // The chain stops at the first failure; FreeGdiplus then deletes whatever was made before it.
    const bool made = GdipCreateSolidFill(argb, &gpBrush_) == Gdiplus::Ok &&
                      GdipCreatePen1(argb, thin, Gdiplus::UnitWorld, &gpThinPen_) == Gdiplus::Ok &&
                      GdipCreatePen1(argb, static_cast<float>(t_), Gdiplus::UnitWorld,
                                     &gpThickPen_) == Gdiplus::Ok;
    if (!made) {
        FreeGdiplus();
        return false;
    }
    // Corners as a cosmetic GDI pen draws them: no miter reaching past the points.
    GdipSetPenLineJoin(gpThinPen_, Gdiplus::LineJoinRound);
    GdipSetPenLineJoin(gpThickPen_, Gdiplus::LineJoinRound);
    return true;
}

void YMarkFont::FreeGdiplus() {
    if (gpBrush_) GdipDeleteBrush(gpBrush_);
    if (gpThinPen_) GdipDeletePen(gpThinPen_);
    if (gpThickPen_) GdipDeletePen(gpThickPen_);
    gpBrush_ = nullptr;
    gpThinPen_ = nullptr;
    gpThickPen_ = nullptr;
    // Only the GDI+ tools were deleted, so a GDI set-up stays valid.
    if (gdiplus_) setUp_ = false;
}

bool YMarkFont::Prepare() {
    // Nothing draws before SetSize has succeeded or in an empty cell.
    if (!setUp_ || !ydraw::CanDraw(dc_) || width_ <= 0 || height_ <= 0) return false;
    const bool gdiplus = dc_->Graphics() != nullptr;
    // The back end changed since the set-up: same colour and size, new objects.
    if (gdiplus != gdiplus_) Rebuild(gdiplus);
    return setUp_;
}

void YMarkFont::DrawGlyph(int code, int x, int y) {
    if (!IsGlyph(code) || !Prepare()) return;
    // Each way returns false when it does not apply or fails, and the next one is tried;
    // DrawDirect has no such condition and comes last.
    if (cache_ && DrawCached(code, x, y)) return;
    if (gdiplus_ && DrawPicture(code, x, y)) return;
    if (cache_ && gdiplus_ && DrawInDevicePixels(code, x, y)) return;
    DrawDirect(code, x, y);
}

int YMarkFont::DrawGlyphLayer(int code, int x, int y, int layer) {
    if (!IsGlyph(code) || !Prepare()) return 0;
    // A negative layer is taken as 0, because -1 is the value layer_ goes back to for whole
    // glyphs. Cached runs and pictures are bypassed, as they paint the glyph in one piece.
    layer_ = std::max(layer, 0);
    calls_ = 0;
    DrawDirect(code, x, y);
    layer_ = -1;
    return calls_;
}

YMarkCacheKey YMarkFont::CacheKey() const {
    // Under GDI the last three values stay fixed. Under GDI+ they follow the graphics, so runs
    // made for one smoothing or offset mode are not used for another. Colour is absent because it
    // is applied when the runs are filled.
    YMarkCacheKey key{width_, height_, gdiplus_, 0, 0, 1};
    YGraphics* g = dc_->Graphics();
    if (g) {
        Gdiplus::SmoothingMode smoothing = Gdiplus::SmoothingModeNone;
        Gdiplus::PixelOffsetMode offset = Gdiplus::PixelOffsetModeDefault;
        GdipGetSmoothingMode(g->Native(), &smoothing);
        GdipGetPixelOffsetMode(g->Native(), &offset);
        key.smoothing = smoothing;
        key.pixelOffset = offset;
        key.thin = dc_->YScale();
    }
    return key;
}

bool YMarkFont::DrawCached(int code, int x, int y) {
    // A COLORREF with a non-zero top byte is not a plain RGB value: the palette index 0x01000005
    // gives 1 here and is left to the other ways.
    if (width_ > kMaxCachedCell || height_ > kMaxCachedCell || (colour_ >> 24) != 0) return false;
    YGraphics* g = dc_->Graphics();
    const YMarkCacheKey key = CacheKey();
    if (!runs_ || !(runs_->Key() == key)) runs_ = YMarkGlyphRuns::Find(key);
    const YMarkGlyphRuns::Glyph& glyph = runs_->Of(code);
    const int count = static_cast<int>(glyph.runs.size());
    if (g)
        return YCoverage_FillGraphics(g->Native(), x, y, width_, height_, glyph.overhang > 0,
                                      glyph.runs.data(), count,
                                      ydraw::ToArgb(colour_)) == Gdiplus::Ok;
    return YCoverage_Fill(dc_->Handle(), x, y, width_, height_, glyph.runs.data(), count, colour_);
}

bool YMarkFont::DrawPicture(int code, int x, int y) {
    if (!vector_) return false;
    if (!pictures_) pictures_ = YMarkPictures::ForThread();
    // Unlike the runs, a picture has its colour recorded in it, so colour joins the key. Position
    // does not: the picture is recorded at the origin and shifted when drawn.
    const YMarkPictures::Key key{CacheKey(), colour_, code};
    YPicture* picture = pictures_->Find(key);
    if (!picture) {
        picture = RecordPicture(code);
        if (!picture) return false;
        pictures_->Add(key, picture);
    }
    YGraphics* g = dc_->Graphics();
    return g->Record(YPicture_Draw(g->Native(), picture, static_cast<float>(x),
                                   static_cast<float>(y))) == Gdiplus::Ok;
}

// The cell mapped to whole device pixels and the glyph drawn there at that
// size: strokes thinner than a device pixel neither vanish nor change from
// cell to cell.
bool YMarkFont::DrawInDevicePixels(int code, int x, int y) {
    GpGraphics* g = dc_->Graphics()->Native();
    GpMatrix* world = nullptr;
    if (GdipCreateMatrix(&world) != Gdiplus::Ok) return false;
    Gdiplus::REAL m[6] = {1, 0, 0, 1, 0, 0};
    // Only a positive scaling without rotation or shear qualifies. Identity is refused too, as the
    // cell is then already in device pixels.
    const bool scaled = GdipGetWorldTransform(g, world) == Gdiplus::Ok &&
                        GdipGetMatrixElements(world, m) == Gdiplus::Ok && m[1] == 0 && m[2] == 0 &&
                        m[0] > 0 && m[3] > 0 && (m[0] != 1 || m[3] != 1);
    if (scaled) {
        const auto device = [](double v) { return static_cast<int>(std::lround(v)); };
        const int left = device(x * m[0] + m[4]), top = device(y * m[3] + m[5]);
        // Both edges are rounded and then subtracted, so neighbouring cells meet without gap or
        // overlap. At scale 1.25 and width 10, the cell at 0 spans 0 to 13 and the one at 10 spans
        // 13 to 25, 12 pixels wide. The minimum of 1 matters because Prepare refuses an empty
        // cell.
        const int w = std::max(1, device((x + width_) * m[0] + m[4]) - left);
        const int h = std::max(1, device((y + height_) * m[3] + m[5]) - top);
        if (!device_) device_ = std::make_unique<YMarkFont>(dc_);
        // SetSize reads its colour from the device context, so this font's colour is put there for
        // that call.
        const COLORREF text = SetTextColor(dc_->Handle(), colour_);
        device_->SetSize(w, h);
        SetTextColor(dc_->Handle(), text);
        // The cell is already in device pixels, so the scaling must not apply again. With the
        // identity transform the inner font's DrawGlyph cannot come back into this branch, which
        // ends the recursion.
        GdipResetWorldTransform(g);
        device_->DrawGlyph(code, left, top);
        GdipSetWorldTransform(g, world);
    }
    GdipDeleteMatrix(world);
    return scaled;
}

// The glyph drawn in the cell at the origin.
YPicture* YMarkFont::RecordPicture(int code) {
    YGraphics* g = dc_->Graphics();
    const GpRect cell{0, 0, width_, height_};
    const GpStatus begun = YPicture_Begin(g->Native(), &cell);
    if (begun != Gdiplus::Ok) {
        // NotImplemented stops further recording until the next Rebuild; after another failure the
        // next glyph tries again.
        vector_ = begun != Gdiplus::NotImplemented;
        return nullptr;
    }
    DrawDirect(code, 0, 0);
    YPicture* picture = nullptr;
    g->Record(YPicture_End(g->Native(), &picture));
    return picture;
}

// GDI+ strokes straddle their path by half the pen width, and with a half-pixel
// offset a one-pixel line lies across two pixels; polygons get a thin outline.
YRect YMarkFont::Extent(const YMarkShape& shape) const {
    if (!gdiplus_) return shape.Extent(shape.thick ? PenMargin(t_) : 0, 0);
    // The extra pixel covers the half-pixel offset: a thin width of 1 gives 0 + 1 = 1, a thick
    // width of 4 gives 2 + 1 = 3.
    const int thin = PenMargin(dc_->YScale()) + 1;
    return shape.Extent(shape.thick ? PenMargin(t_) + 1 : thin, thin);
}

int YMarkFont::Overhang(int code) const {
    YMarkShape shape;
    if (!IsGlyph(code) ||
        !YMarkTable_Build(code & 0xFF, YMarkCell::Make(0, 0, width_, height_), &shape))
        return 0;
    const YRect e = Extent(shape);
    // In a cell 10 wide the last column is 9, so an extent reaching 11 hangs over by 2. The
    // leading 0 covers shapes that stay inside.
    return std::max({0, -e.left, -e.top, e.right - (width_ - 1), e.bottom - (height_ - 1)});
}

void YMarkFont::DrawDirect(int code, int x, int y) {
    YMarkShape shape;
    YMarkTable_Build(code & 0xFF, YMarkCell::Make(x, y, width_, height_), &shape);
    // The clip is set only for a shape that can paint outside its cell.
    const bool clip = !Inside(Extent(shape), {x, y, x + width_ - 1, y + height_ - 1});
    if (gdiplus_)
        DrawShapeGdiplus(shape, clip, x, y);
    else
        DrawShapeGdi(shape, clip, x, y);
}

void YMarkFont::DrawShapeGdi(const YMarkShape& shape, bool clip, int x, int y) {
    if (!clip) {
        DrawPrimitives(shape, false);
        return;
    }
    GdiCellClip cellClip(dc_->Handle(), {x, y, x + width_ - 1, y + height_ - 1});
    DrawPrimitives(shape, false);
}

void YMarkFont::DrawShapeGdiplus(const YMarkShape& shape, bool clip, int x, int y) {
    YGraphics* g = dc_->Graphics();
    GdiplusTools tools(g);
    if (!clip) {
        DrawPrimitives(shape, true);
        return;
    }
    Gdiplus::GraphicsState state = 0;
    g->Record(GdipSaveGraphics(g->Native(), &state));
    // Takes a width and height, so no pixel is added as in the GDI clip. Intersecting keeps the
    // caller's own clip in force, and restoring the state brings it back.
    g->Record(GdipSetClipRectI(g->Native(), x, y, width_, height_, Gdiplus::CombineModeIntersect));
    DrawPrimitives(shape, true);
    g->Record(GdipRestoreGraphics(g->Native(), state));
}

void YMarkFont::DrawPrimitives(const YMarkShape& shape, bool gdiplus) {
    YGraphics* g = gdiplus ? dc_->Graphics() : nullptr;
    YPen& pen = shape.thick ? thickPen_ : thinPen_;
    GpPen* gpPen = shape.thick ? gpThickPen_ : gpThinPen_;
    if (g) {
        // The YDC primitives below draw with the binding's current tools, so the glyph's must be
        // set first; the caller's GdiplusTools puts the old ones back.
        g->SetPen(gpPen);
        g->SetBrush(gpBrush_);
    }
    for (int i = 0; i < shape.count; ++i) {
        const YMarkPrimitive& item = shape.items[i];
        const POINT* p = item.p;
        // A GDI fill leaves the initial pen selected; outlines select theirs again.
        if (!g) {
            // The empty brush keeps the inside of a ring unpainted.
            dc_->Select(item.kind == YMarkPrim::Ring ? emptyBrush_ : brush_);
            if (item.IsStroke()) dc_->Select(pen);
        }
        switch (item.kind) {
        case YMarkPrim::Rect:
            if (Take()) YDC_FillRect(dc_, BoxOf(item));
            break;
        case YMarkPrim::Tri:
            if (Take()) YDC_FillTriangle(dc_, p[0], p[1], p[2]);
            // The border is a drawing call of its own, so it asks Take again and counts as a
            // separate layer. It uses the thin pen even in a thick shape.
            if (g && Take()) OutlinePolygon(g, gpThinPen_, item);
            break;
        case YMarkPrim::Quad:
            if (Take()) YDC_FillQuad(dc_, p[0], p[1], p[2], p[3]);
            if (g && Take()) OutlinePolygon(g, gpThinPen_, item);
            break;
        case YMarkPrim::Ellipse:
            if (Take()) YDC_FillEllipse(dc_, BoxOf(item));
            break;
        case YMarkPrim::Dot:
            // Dots and frames ask Take themselves, because their number of calls depends on the
            // back end.
            DrawDot(g, BoxOf(item));
            break;
        case YMarkPrim::Ring:
            if (!Take()) break;
            if (g)
                GdiplusRing(g, shape.thick ? t_ : dc_->YScale(), BoxOf(item));
            else
                YDC_DrawEllipseOutline(dc_, BoxOf(item));
            break;
        case YMarkPrim::Frame:
            DrawFrame(g, BoxOf(item));
            break;
        case YMarkPrim::Line:
            if (Take()) YDC_DrawLine(dc_, p[0].x, p[0].y, p[1].x, p[1].y);
            break;
        }
    }
}

// GDI+ fills and outlines a dot in two calls, GDI in one.
void YMarkFont::DrawDot(YGraphics* g, const YRect& box) {
    if (!g) {
        if (Take()) YDC_DrawEllipse(dc_, box);
        return;
    }
    if (Take()) YDC_FillEllipse(dc_, box);
    if (Take()) YDC_DrawEllipseOutline(dc_, box);
}

// A GDI+ frame is its four sides, each one call.
void YMarkFont::DrawFrame(YGraphics* g, const YRect& box) {
    if (!g) {
        if (Take()) YDC_DrawFrame(dc_, box);
        return;
    }
    const float l = static_cast<float>(box.left), t = static_cast<float>(box.top);
    const float r = static_cast<float>(box.right), b = static_cast<float>(box.bottom);
    const float sides[4][4] = {{l, t, r, t}, {r, t, r, b}, {r, b, l, b}, {l, b, l, t}};
    for (const auto& side : sides)
        if (Take())
            g->Record(GdipDrawLine(g->Native(), g->Pen(), side[0], side[1], side[2], side[3]));
}
