// The GDI+ flat API subset: vector drawing, text and images on device contexts.
// Objects are opaque pointers; every call returns a status and never throws.
#pragma once

#include "platform/wintypes.h"

namespace Gdiplus {

using REAL = float;
using ARGB = DWORD;
using GraphicsState = UINT;

// Success is 0, so a status used directly as a condition is true on failure. Compare with Ok.
enum Status {
    Ok = 0,
    GenericError = 1,
    InvalidParameter = 2,
    OutOfMemory = 3,
    ObjectBusy = 4,
    InsufficientBuffer = 5,
    NotImplemented = 6,
    Win32Error = 7,
    WrongState = 8,
    Aborted = 9,
    FileNotFound = 10,
    ValueOverflow = 11,
    AccessDenied = 12,
    UnknownImageFormat = 13,
    FontFamilyNotFound = 14,
    FontStyleNotFound = 15,
    NotTrueTypeFont = 16,
    UnsupportedGdiplusVersion = 17,
    GdiplusNotInitialized = 18,
    PropertyNotFound = 19,
    PropertyNotSupported = 20,
};

enum SmoothingMode {
    SmoothingModeInvalid = -1,
    SmoothingModeDefault = 0,
    SmoothingModeHighSpeed = 1,
    SmoothingModeHighQuality = 2,
    SmoothingModeNone = 3,
    SmoothingModeAntiAlias = 4,
    SmoothingModeAntiAlias8x8 = 5,
};

// Half and HighQuality move the sampling point by half a pixel, which decides whether an integer
// coordinate means a pixel's centre or its edge.
enum PixelOffsetMode {
    PixelOffsetModeInvalid = -1,
    PixelOffsetModeDefault = 0,
    PixelOffsetModeHighSpeed = 1,
    PixelOffsetModeHighQuality = 2,
    PixelOffsetModeNone = 3,
    PixelOffsetModeHalf = 4,
};

enum TextRenderingHint {
    TextRenderingHintSystemDefault = 0,
    TextRenderingHintSingleBitPerPixelGridFit = 1,
    TextRenderingHintSingleBitPerPixel = 2,
    TextRenderingHintAntiAliasGridFit = 3,
    TextRenderingHintAntiAlias = 4,
    TextRenderingHintClearTypeGridFit = 5,
};

enum InterpolationMode {
    InterpolationModeInvalid = -1,
    InterpolationModeDefault = 0,
    InterpolationModeLowQuality = 1,
    InterpolationModeHighQuality = 2,
    InterpolationModeBilinear = 3,
    InterpolationModeBicubic = 4,
    InterpolationModeNearestNeighbor = 5,
    InterpolationModeHighQualityBilinear = 6,
    InterpolationModeHighQualityBicubic = 7,
};

// The unit of a length decides its size on the device: a point is 1/72 inch, a document unit 1/300
// inch. Twelve points at 96 dots per inch are 12 * 96 / 72 = 16 pixels.
enum Unit {
    UnitWorld = 0,
    UnitDisplay = 1,
    UnitPixel = 2,
    UnitPoint = 3,
    UnitInch = 4,
    UnitDocument = 5,
    UnitMillimeter = 6,
};

// The order matters as soon as scaling and moving mix. With a current scale of 2, a translation by
// 10 sends x = 5 to (5 + 10) * 2 = 30 when prepended and to 5 * 2 + 10 = 20 when appended.
enum MatrixOrder { MatrixOrderPrepend = 0, MatrixOrderAppend = 1 };

// One lower than ALTERNATE (1) and WINDING (2) of GDI, so a fill mode has to be translated between
// the two and not cast.
enum FillMode { FillModeAlternate = 0, FillModeWinding = 1 };

// Values 0 to 4 agree with PS_SOLID to PS_DASHDOTDOT, but 5 is a custom pattern here and PS_NULL,
// no line, in GDI.
enum DashStyle {
    DashStyleSolid = 0,
    DashStyleDash = 1,
    DashStyleDot = 2,
    DashStyleDashDot = 3,
    DashStyleDashDotDot = 4,
    DashStyleCustom = 5,
};

enum LineCap {
    LineCapFlat = 0,
    LineCapSquare = 1,
    LineCapRound = 2,
    LineCapTriangle = 3,
    LineCapNoAnchor = 0x10,
    LineCapSquareAnchor = 0x11,
    LineCapRoundAnchor = 0x12,
    LineCapDiamondAnchor = 0x13,
    LineCapArrowAnchor = 0x14,
    LineCapCustom = 0xFF,
};

// Shares the numbers of LineCap; 1 is skipped because it is the square cap there.
enum DashCap { DashCapFlat = 0, DashCapRound = 2, DashCapTriangle = 3 };

enum LineJoin { LineJoinMiter = 0, LineJoinBevel = 1, LineJoinRound = 2, LineJoinMiterClipped = 3 };

// Exclude keeps the current clip minus the new area, Complement the new area minus the current
// clip. Values 1 to 4 agree with RGN_AND to RGN_DIFF, but replacing is 0 here while RGN_COPY is 5.
enum CombineMode {
    CombineModeReplace = 0,
    CombineModeIntersect = 1,
    CombineModeUnion = 2,
    CombineModeXor = 3,
    CombineModeExclude = 4,
    CombineModeComplement = 5,
};

// Bits that combine with OR: BoldItalic is 1 | 2 = 3, and bold underlined text is 1 | 4 = 5.
enum FontStyle {
    FontStyleRegular = 0,
    FontStyleBold = 1,
    FontStyleItalic = 2,
    FontStyleBoldItalic = 3,
    FontStyleUnderline = 4,
    FontStyleStrikeout = 8,
};

enum FlushIntention { FlushIntentionFlush = 0, FlushIntentionSync = 1 };

struct PointF {
    REAL X;
    REAL Y;
};

struct Point {
    INT X;
    INT Y;
};

struct SizeF {
    REAL Width;
    REAL Height;
};

// Holds a size, not a far corner as RECT does. A RECT of left 10, top 20, right 110, bottom 70
// becomes X 10, Y 20, Width 100, Height 50.
struct RectF {
    REAL X;
    REAL Y;
    REAL Width;
    REAL Height;
};

struct Rect {
    INT X;
    INT Y;
    INT Width;
    INT Height;
};

// The member initialisers make a plain local variable ready to pass to GdiplusStartup. Zeroing the
// struct afterwards would wipe the version number.
struct GdiplusStartupInput {
    UINT GdiplusVersion = 1;
    void* DebugEventCallback = nullptr;
    BOOL SuppressBackgroundThread = FALSE;
    BOOL SuppressExternalCodecs = FALSE;
};

// Needed only when SuppressBackgroundThread is set; the caller then has to run the two hooks
// itself.
struct GdiplusStartupOutput {
    void* NotificationHook;
    void* NotificationUnhook;
};

// Comes before any other GDI+ call. Keep the token, since GdiplusShutdown needs it.
Status GdiplusStartup(ULONG_PTR* token, const GdiplusStartupInput* input,
                      GdiplusStartupOutput* output);
// Delete every graphics, pen, brush, font and image before this call; they must not be used after
// it.
void GdiplusShutdown(ULONG_PTR token);

} // namespace Gdiplus

using GpStatus = Gdiplus::Status;
using GpUnit = Gdiplus::Unit;
using GpMatrixOrder = Gdiplus::MatrixOrder;
using GpFillMode = Gdiplus::FillMode;
using GpDashStyle = Gdiplus::DashStyle;
using GpLineCap = Gdiplus::LineCap;
using GpLineJoin = Gdiplus::LineJoin;
using GpDashCap = Gdiplus::DashCap;
using GpPointF = Gdiplus::PointF;
using GpPoint = Gdiplus::Point;
using GpRectF = Gdiplus::RectF;
using GpRect = Gdiplus::Rect;

// The types declared here without a body can only be handled by pointer. Callers cannot copy them
// or take their size, and the compiler rejects passing one kind where another is expected.
struct GpGraphics;
struct GpPen;
struct GpMatrix;
struct GpPath;
struct GpFontFamily;
struct GpFont;
struct GpFontCollection;
struct GpStringFormat;
struct GpImageAttributes;

// Brush and image kinds; only the library creates them.
struct GpBrush {
protected:
    // Protected, so a plain GpBrush variable does not compile outside derived types. There is no
    // virtual destructor either, so release a brush with GdipDeleteBrush and never with delete.
    GpBrush() = default;
};
// The inheritance lets a GpSolidFill pointer go straight to the calls that take a GpBrush, such as
// GdipFillRectangle and GdipDeleteBrush, without a cast.
struct GpSolidFill : GpBrush {
protected:
    GpSolidFill() = default;
};
struct GpImage {
protected:
    GpImage() = default;
};
// Derives from GpImage so that the size, drawing and dispose calls below accept a bitmap directly.
struct GpBitmap : GpImage {
protected:
    GpBitmap() = default;
};

using DrawImageAbort = BOOL (*)(void*);

// Graphics
GpStatus GdipCreateFromHDC(HDC dc, GpGraphics** graphics);
// Ends only the graphics object. The device context it was created from stays with the caller and
// has to outlive it.
GpStatus GdipDeleteGraphics(GpGraphics* graphics);
// Hands out the device context after flushing pending drawing; until GdipReleaseDC every
// other call on the graphics returns ObjectBusy.
GpStatus GdipGetDC(GpGraphics* graphics, HDC* dc);
GpStatus GdipReleaseDC(GpGraphics* graphics, HDC dc);
// Flush starts the pending drawing without waiting; Sync returns when it is done. Use Sync before
// reading pixels that GDI+ has drawn.
GpStatus GdipFlush(GpGraphics* graphics, Gdiplus::FlushIntention intention);
// The last failing status of a call on the graphics, Ok when none; reading it resets it.
GpStatus GdipGetLastStatus(GpGraphics* graphics);

GpStatus GdipSetSmoothingMode(GpGraphics* graphics, Gdiplus::SmoothingMode mode);
GpStatus GdipGetSmoothingMode(GpGraphics* graphics, Gdiplus::SmoothingMode* mode);
GpStatus GdipSetPixelOffsetMode(GpGraphics* graphics, Gdiplus::PixelOffsetMode mode);
GpStatus GdipGetPixelOffsetMode(GpGraphics* graphics, Gdiplus::PixelOffsetMode* mode);
GpStatus GdipSetTextRenderingHint(GpGraphics* graphics, Gdiplus::TextRenderingHint hint);
GpStatus GdipGetTextRenderingHint(GpGraphics* graphics, Gdiplus::TextRenderingHint* hint);
GpStatus GdipSetInterpolationMode(GpGraphics* graphics, Gdiplus::InterpolationMode mode);
GpStatus GdipGetInterpolationMode(GpGraphics* graphics, Gdiplus::InterpolationMode* mode);
GpStatus GdipSetPageUnit(GpGraphics* graphics, GpUnit unit);
GpStatus GdipGetPageUnit(GpGraphics* graphics, GpUnit* unit);
// Applies after the world transform, together with the page unit. In UnitInch with scale 0.5 at 96
// dots per inch, a length of 2 becomes 2 * 0.5 * 96 = 96 pixels.
GpStatus GdipSetPageScale(GpGraphics* graphics, Gdiplus::REAL scale);
GpStatus GdipGetPageScale(GpGraphics* graphics, Gdiplus::REAL* scale);
GpStatus GdipGraphicsClear(GpGraphics* graphics, Gdiplus::ARGB color);

// Clip rectangles are given in world coordinates and kept in device space.
GpStatus GdipSetClipRect(GpGraphics* graphics, Gdiplus::REAL x, Gdiplus::REAL y,
                         Gdiplus::REAL width, Gdiplus::REAL height, Gdiplus::CombineMode mode);
GpStatus GdipSetClipRectI(GpGraphics* graphics, INT x, INT y, INT width, INT height,
                          Gdiplus::CombineMode mode);
GpStatus GdipResetClip(GpGraphics* graphics);
// Saves the world transform, page unit and scale, rendering modes and clip under a new
// state; restoring a state also drops every state saved after it. Intersecting clips
// must both be axis-aligned rectangles in device space (NotImplemented otherwise).
GpStatus GdipSaveGraphics(GpGraphics* graphics, Gdiplus::GraphicsState* state);
GpStatus GdipRestoreGraphics(GpGraphics* graphics, Gdiplus::GraphicsState state);

// World transform; the order argument says whether the new operation applies before
// (prepend) or after (append) the current transform.
GpStatus GdipTranslateWorldTransform(GpGraphics* graphics, Gdiplus::REAL dx, Gdiplus::REAL dy,
                                     GpMatrixOrder order);
GpStatus GdipScaleWorldTransform(GpGraphics* graphics, Gdiplus::REAL sx, Gdiplus::REAL sy,
                                 GpMatrixOrder order);
// A positive angle turns clockwise on the screen, since y grows downwards.
GpStatus GdipRotateWorldTransform(GpGraphics* graphics, Gdiplus::REAL degrees, GpMatrixOrder order);
GpStatus GdipResetWorldTransform(GpGraphics* graphics);
GpStatus GdipSetWorldTransform(GpGraphics* graphics, GpMatrix* matrix);
GpStatus GdipGetWorldTransform(GpGraphics* graphics, GpMatrix* matrix);

// Matrices
GpStatus GdipCreateMatrix(GpMatrix** matrix);
// Points are row vectors: x' = m11 * x + m21 * y + dx and y' = m12 * x + m22 * y + dy. The matrix
// (2, 0, 0, 3, 10, 20) sends (5, 5) to (20, 35).
GpStatus GdipCreateMatrix2(Gdiplus::REAL m11, Gdiplus::REAL m12, Gdiplus::REAL m21,
                           Gdiplus::REAL m22, Gdiplus::REAL dx, Gdiplus::REAL dy,
                           GpMatrix** matrix);
GpStatus GdipDeleteMatrix(GpMatrix* matrix);
GpStatus GdipGetMatrixElements(const GpMatrix* matrix, Gdiplus::REAL* elements); // 6 values

// Pens and brushes
GpStatus GdipCreatePen1(Gdiplus::ARGB color, Gdiplus::REAL width, GpUnit unit, GpPen** pen);
GpStatus GdipDeletePen(GpPen* pen);
GpStatus GdipSetPenColor(GpPen* pen, Gdiplus::ARGB color);
GpStatus GdipGetPenColor(GpPen* pen, Gdiplus::ARGB* color);
// Measured in the unit given to GdipCreatePen1, so a pen made in UnitWorld grows with the world
// transform.
GpStatus GdipSetPenWidth(GpPen* pen, Gdiplus::REAL width);
GpStatus GdipGetPenWidth(GpPen* pen, Gdiplus::REAL* width);
GpStatus GdipSetPenDashStyle(GpPen* pen, GpDashStyle style);
GpStatus GdipGetPenDashStyle(GpPen* pen, GpDashStyle* style);
GpStatus GdipSetPenStartCap(GpPen* pen, GpLineCap cap);
GpStatus GdipSetPenEndCap(GpPen* pen, GpLineCap cap);
// The digits belong to the name the flat API exports, so keep them. One call sets both ends and
// the dash caps.
GpStatus GdipSetPenLineCap197819(GpPen* pen, GpLineCap start, GpLineCap end, GpDashCap dash);
GpStatus GdipSetPenLineJoin(GpPen* pen, GpLineJoin join);

// An ARGB value is 0xAARRGGBB, while a COLORREF keeps red in the low byte and has no alpha. Opaque
// red is 0xFFFF0000 here and 0x000000FF there; a COLORREF passed unchanged has alpha 0 and paints
// nothing.
GpStatus GdipCreateSolidFill(Gdiplus::ARGB color, GpSolidFill** brush);
GpStatus GdipSetSolidFillColor(GpSolidFill* brush, Gdiplus::ARGB color);
GpStatus GdipGetSolidFillColor(GpSolidFill* brush, Gdiplus::ARGB* color);
GpStatus GdipDeleteBrush(GpBrush* brush);

// Drawing. A line includes both end points; a rectangle outline (x, y, w, h) covers
// w + 1 by h + 1 pixels and a filled one w by h.
GpStatus GdipDrawLine(GpGraphics* graphics, GpPen* pen, Gdiplus::REAL x1, Gdiplus::REAL y1,
                      Gdiplus::REAL x2, Gdiplus::REAL y2);
// Both ends count: with a one-pixel pen, (0, 0) to (9, 0) covers 10 pixels, where GDI's LineTo
// between the same points covers 9.
GpStatus GdipDrawLineI(GpGraphics* graphics, GpPen* pen, INT x1, INT y1, INT x2, INT y2);
// Joins `count` points with count - 1 segments and leaves the shape open. GdipDrawPolygon adds the
// closing segment.
GpStatus GdipDrawLines(GpGraphics* graphics, GpPen* pen, const GpPointF* points, INT count);
GpStatus GdipDrawLinesI(GpGraphics* graphics, GpPen* pen, const GpPoint* points, INT count);
GpStatus GdipDrawRectangle(GpGraphics* graphics, GpPen* pen, Gdiplus::REAL x, Gdiplus::REAL y,
                           Gdiplus::REAL width, Gdiplus::REAL height);
// To outline exactly the area that a fill of w by h covers, pass w - 1 and h - 1. Width 10 at x =
// 0 draws columns 0 to 10, eleven of them, while the fill ends at column 9.
GpStatus GdipDrawRectangleI(GpGraphics* graphics, GpPen* pen, INT x, INT y, INT width, INT height);
GpStatus GdipFillRectangle(GpGraphics* graphics, GpBrush* brush, Gdiplus::REAL x, Gdiplus::REAL y,
                           Gdiplus::REAL width, Gdiplus::REAL height);
GpStatus GdipFillRectangleI(GpGraphics* graphics, GpBrush* brush, INT x, INT y, INT width,
                            INT height);
GpStatus GdipDrawEllipse(GpGraphics* graphics, GpPen* pen, Gdiplus::REAL x, Gdiplus::REAL y,
                         Gdiplus::REAL width, Gdiplus::REAL height);
GpStatus GdipDrawEllipseI(GpGraphics* graphics, GpPen* pen, INT x, INT y, INT width, INT height);
GpStatus GdipFillEllipse(GpGraphics* graphics, GpBrush* brush, Gdiplus::REAL x, Gdiplus::REAL y,
                         Gdiplus::REAL width, Gdiplus::REAL height);
GpStatus GdipFillEllipseI(GpGraphics* graphics, GpBrush* brush, INT x, INT y, INT width,
                          INT height);
GpStatus GdipDrawPolygon(GpGraphics* graphics, GpPen* pen, const GpPointF* points, INT count);
GpStatus GdipDrawPolygonI(GpGraphics* graphics, GpPen* pen, const GpPoint* points, INT count);
GpStatus GdipFillPolygon(GpGraphics* graphics, GpBrush* brush, const GpPointF* points, INT count,
                         GpFillMode mode);
GpStatus GdipFillPolygonI(GpGraphics* graphics, GpBrush* brush, const GpPoint* points, INT count,
                          GpFillMode mode);
// Takes no fill mode and uses FillModeAlternate, so overlapping parts can come out as holes.
GpStatus GdipFillPolygon2(GpGraphics* graphics, GpBrush* brush, const GpPointF* points, INT count);
GpStatus GdipFillPolygon2I(GpGraphics* graphics, GpBrush* brush, const GpPoint* points, INT count);
// Angles in degrees, clockwise from the x axis.
GpStatus GdipDrawArc(GpGraphics* graphics, GpPen* pen, Gdiplus::REAL x, Gdiplus::REAL y,
                     Gdiplus::REAL width, Gdiplus::REAL height, Gdiplus::REAL startAngle,
                     Gdiplus::REAL sweepAngle);
// The rectangle bounds the whole ellipse of which the arc is a part. Start 0 with sweep 90 draws
// the lower right quarter, from the rightmost point to the bottom. The angles stay REAL in this
// integer form.
GpStatus GdipDrawArcI(GpGraphics* graphics, GpPen* pen, INT x, INT y, INT width, INT height,
                      Gdiplus::REAL startAngle, Gdiplus::REAL sweepAngle);
// The curve runs from point 1 to point 4. Points 2 and 3 only pull it towards them, and it does
// not normally pass through them.
GpStatus GdipDrawBezier(GpGraphics* graphics, GpPen* pen, Gdiplus::REAL x1, Gdiplus::REAL y1,
                        Gdiplus::REAL x2, Gdiplus::REAL y2, Gdiplus::REAL x3, Gdiplus::REAL y3,
                        Gdiplus::REAL x4, Gdiplus::REAL y4);
GpStatus GdipDrawBezierI(GpGraphics* graphics, GpPen* pen, INT x1, INT y1, INT x2, INT y2, INT x3,
                         INT y3, INT x4, INT y4);

// Paths
GpStatus GdipCreatePath(GpFillMode mode, GpPath** path);
GpStatus GdipDeletePath(GpPath* path);
// Empties the path so it can be reused and puts the fill mode back to FillModeAlternate; set
// FillModeWinding again if it is needed.
GpStatus GdipResetPath(GpPath* path);
GpStatus GdipSetPathFillMode(GpPath* path, GpFillMode mode);
// Leaves the previous figure open. Without this call or GdipClosePathFigure, the next line or arc
// is joined to the last point by a straight segment.
GpStatus GdipStartPathFigure(GpPath* path);
GpStatus GdipClosePathFigure(GpPath* path);
GpStatus GdipAddPathLine(GpPath* path, Gdiplus::REAL x1, Gdiplus::REAL y1, Gdiplus::REAL x2,
                         Gdiplus::REAL y2);
GpStatus GdipAddPathLine2(GpPath* path, const GpPointF* points, INT count);
GpStatus GdipAddPathBezier(GpPath* path, Gdiplus::REAL x1, Gdiplus::REAL y1, Gdiplus::REAL x2,
                           Gdiplus::REAL y2, Gdiplus::REAL x3, Gdiplus::REAL y3, Gdiplus::REAL x4,
                           Gdiplus::REAL y4);
// Joined to the end of the open figure by a line. A rounded rectangle therefore needs just four
// corner arcs followed by GdipClosePathFigure, with the straight sides drawn by the joins.
GpStatus GdipAddPathArc(GpPath* path, Gdiplus::REAL x, Gdiplus::REAL y, Gdiplus::REAL width,
                        Gdiplus::REAL height, Gdiplus::REAL startAngle, Gdiplus::REAL sweepAngle);
GpStatus GdipAddPathRectangle(GpPath* path, Gdiplus::REAL x, Gdiplus::REAL y, Gdiplus::REAL width,
                              Gdiplus::REAL height);
GpStatus GdipAddPathEllipse(GpPath* path, Gdiplus::REAL x, Gdiplus::REAL y, Gdiplus::REAL width,
                            Gdiplus::REAL height);
GpStatus GdipAddPathPolygon(GpPath* path, const GpPointF* points, INT count);
GpStatus GdipDrawPath(GpGraphics* graphics, GpPen* pen, GpPath* path);
// Takes the fill mode from the path itself. Figures left open are filled as if closed, though
// GdipDrawPath does not draw that closing edge.
GpStatus GdipFillPath(GpGraphics* graphics, GpBrush* brush, GpPath* path);

// Text. The font collection and string format arguments must be null.
GpStatus GdipCreateFontFamilyFromName(const WCHAR* name, GpFontCollection* collection,
                                      GpFontFamily** family);
GpStatus GdipDeleteFontFamily(GpFontFamily* family);
// `style` is a combination of FontStyle bits and `emSize` is measured in `unit`, so the same
// number gives different sizes: 12 in UnitPoint is 16 pixels at 96 dots per inch, 12 in UnitPixel
// is 12.
GpStatus GdipCreateFont(const GpFontFamily* family, Gdiplus::REAL emSize, INT style, GpUnit unit,
                        GpFont** font);
GpStatus GdipCreateFontFromDC(HDC dc, GpFont** font);
GpStatus GdipDeleteFont(GpFont* font);
GpStatus GdipGetFontSize(GpFont* font, Gdiplus::REAL* size);
// A layout rectangle of size 0 by 0 places the text's top-left corner and neither wraps nor clips.
GpStatus GdipDrawString(GpGraphics* graphics, const WCHAR* text, INT length, const GpFont* font,
                        const GpRectF* layout, const GpStringFormat* format, const GpBrush* brush);
// `layout` is the space offered and `bounds` receives the space used. A `length` of -1 means the
// text ends at its null character.
GpStatus GdipMeasureString(GpGraphics* graphics, const WCHAR* text, INT length, const GpFont* font,
                           const GpRectF* layout, const GpStringFormat* format, GpRectF* bounds,
                           INT* codepointsFitted, INT* linesFilled);

// Images. A bitmap from an HBITMAP is a copy of its pixels at the time of the call.
GpStatus GdipCreateBitmapFromHBITMAP(HBITMAP bitmap, HPALETTE palette, GpBitmap** result);
// Also the way to free a GpBitmap. The HBITMAP it was copied from is separate and still has to be
// deleted by its owner.
GpStatus GdipDisposeImage(GpImage* image);
GpStatus GdipGetImageWidth(GpImage* image, UINT* width);
GpStatus GdipGetImageHeight(GpImage* image, UINT* height);
// Stretches the whole image to the rectangle. Pass the results of GdipGetImageWidth and
// GdipGetImageHeight to draw it pixel for pixel when no transform or page scaling is active.
GpStatus GdipDrawImageRect(GpGraphics* graphics, GpImage* image, Gdiplus::REAL x, Gdiplus::REAL y,
                           Gdiplus::REAL width, Gdiplus::REAL height);
GpStatus GdipDrawImageRectI(GpGraphics* graphics, GpImage* image, INT x, INT y, INT width,
                            INT height);
// Draws only the source rectangle, stretched to the destination: a source 50 wide drawn 100 wide
// is doubled. `srcUnit` applies to the source numbers alone; the destination is in world units.
GpStatus GdipDrawImageRectRect(GpGraphics* graphics, GpImage* image, Gdiplus::REAL dstx,
                               Gdiplus::REAL dsty, Gdiplus::REAL dstwidth, Gdiplus::REAL dstheight,
                               Gdiplus::REAL srcx, Gdiplus::REAL srcy, Gdiplus::REAL srcwidth,
                               Gdiplus::REAL srcheight, GpUnit srcUnit,
                               const GpImageAttributes* attributes, DrawImageAbort callback,
                               void* callbackData);
GpStatus GdipDrawImageRectRectI(GpGraphics* graphics, GpImage* image, INT dstx, INT dsty,
                                INT dstwidth, INT dstheight, INT srcx, INT srcy, INT srcwidth,
                                INT srcheight, GpUnit srcUnit, const GpImageAttributes* attributes,
                                DrawImageAbort callback, void* callbackData);
