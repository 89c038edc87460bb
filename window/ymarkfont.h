// The mark glyph font: the 91 chart symbols of the mark charset (0xFD), drawn
// from filled rectangles, polygons and ellipses, ellipse outlines, frames and
// lines scaled to a cell of W by H pixels, in the text colour the device
// context had at the last SetSize, with GDI or with the device context's GDI+
// binding. A glyph never paints outside its cell.
#pragma once

#include "foundation/ygeom.h"
#include "platform/wingdi.h"
#include "platform/wingdiplus.h"
#include "window/ygdiobj.h"

#include <memory>

class YDC;
class YGraphics;
class YMarkGlyphRuns;
class YMarkPictures;
struct YMarkCacheKey;
struct YMarkShape;
struct YPicture;

class YMarkFont {
public:
    // A glyph code is 0x20 in the high byte and the glyph letter in the low byte.
    static constexpr int kFirstCode = 0x2021;
    static constexpr int kLastCode = 0x207B;
    static constexpr int kGlyphCount = kLastCode - kFirstCode + 1;
    static constexpr int kCellUnits = 16;

    // Not set up: draws nothing until SetSize.
    explicit YMarkFont(YDC* dc);
    ~YMarkFont();
    YMarkFont(const YMarkFont&) = delete;
    YMarkFont& operator=(const YMarkFont&) = delete;

    // Prepares the drawing objects for cells of width by height pixels in the
    // device context's current text colour and for its current back end (GDI, or
    // GDI+ while a YGraphics is bound); returns the cell height. Call it again
    // when the size or the text colour changes; objects are rebuilt only then.
    int SetSize(int width, int height);
    // Draws one glyph in the cell whose top-left pixel is (x, y). Other codes,
    // and a font that was never set up, draw nothing.
    void DrawGlyph(int code, int x, int y);
    // Draws only drawing call `layer` (0 first) of the glyph's rectangles,
    // fills, strokes and lines, and returns how many calls the glyph makes.
    int DrawGlyphLayer(int code, int x, int y, int layer);
    // How far the glyph's primitives reach past its cell before the cell clip
    // cuts them; 0 for a glyph that stays inside.
    int Overhang(int code) const;
    // Deletes the GDI+ brush and pens.
    void FreeGdiplus();
    // On (the default), glyphs on plain pixel targets are laid down from their
    // coverage, drawn once per cell size and back end: the same pixels under
    // GDI; under GDI+ a few blended edge pixels differ, nearly all by one level.
    // On vector targets (printer pages) each glyph of a size and colour is
    // recorded once under GDI+ and put down by reference, whatever this says.
    // With it on, a pixel target under a scaling world transform (the print
    // preview) gets each glyph in the whole device pixels its cell covers.
    void UseCache(bool on) { cache_ = on; }

    static bool IsGlyph(int code);

    YDC* DC() const { return dc_; }
    bool IsSetUp() const { return setUp_; }
    bool UsesGdiplus() const { return gdiplus_; }
    COLORREF Color() const { return colour_; }
    int CellWidth() const { return width_; }
    int CellHeight() const { return height_; }
    int CellUnits() const { return units_; }
    // u = W / 16, v = H / 16; thick widths t = 2u and s = 2v, at least 1.
    int UnitX() const { return u_; }
    int UnitY() const { return v_; }
    int ThickX() const { return t_; }
    int ThickY() const { return s_; }

private:
    // Largest cell side whose coverage is kept.
    static constexpr int kMaxCachedCell = 128;

    bool Prepare();
    YRect Extent(const YMarkShape& shape) const;
    YMarkCacheKey CacheKey() const;
    bool DrawCached(int code, int x, int y);
    bool DrawPicture(int code, int x, int y);
    bool DrawInDevicePixels(int code, int x, int y);
    YPicture* RecordPicture(int code);
    void DrawDirect(int code, int x, int y);
    // True for the drawing call to make now.
    bool Take() { return layer_ < 0 || calls_++ == layer_; }
    void Rebuild(bool gdiplus);
    void BuildGdi();
    bool BuildGdiplus();
    void DrawShapeGdi(const YMarkShape& shape, bool clip, int x, int y);
    void DrawShapeGdiplus(const YMarkShape& shape, bool clip, int x, int y);
    void DrawPrimitives(const YMarkShape& shape, bool gdiplus);
    void DrawDot(YGraphics* g, const YRect& box);
    void DrawFrame(YGraphics* g, const YRect& box);

    YDC* dc_ = nullptr;
    COLORREF colour_ = 0;
    int units_ = 0;
    bool setUp_ = false;
    bool gdiplus_ = false;
    GpSolidFill* gpBrush_ = nullptr;
    GpPen* gpThinPen_ = nullptr;
    GpPen* gpThickPen_ = nullptr;
    YPen thinPen_;
    YPen thickPen_;
    YBrush brush_;
    YBrush emptyBrush_;
    int width_ = 0;
    int height_ = 0;
    int u_ = 0;
    int v_ = 0;
    int t_ = 1;
    int s_ = 1;
    bool cache_ = true;
    std::shared_ptr<YMarkGlyphRuns> runs_;
    std::shared_ptr<YMarkPictures> pictures_;
    std::unique_ptr<YMarkFont> device_; // the glyphs in device pixels, made on first use
    bool vector_ = true;                // false once the target refused a picture
    int layer_ = -1;                    // the one drawing call to make; all when negative
    int calls_ = 0;                     // drawing calls counted while layer_ is set
};
