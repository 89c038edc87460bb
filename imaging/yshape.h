// Shapes of the vector line layer: the shape record, its points and the owning set,
// with the little-endian stream form of both, the mapping onto device pixels, drawing,
// hit tests and the geometry they use.
#pragma once

#include "foundation/yfile.h"
#include "foundation/ygeom.h"
#include "foundation/ylarray.h"
#include "foundation/ylist.h"
#include "foundation/ystr.h"

#include <cstdint>
#include <vector>

// One point: x and y frame-relative unless the shape's absolute bit is set.
struct YShape_Point_Type {
    double x = 0.0;
    double y = 0.0;
    std::int32_t kind = 0; // -1 move, 0 line, 1/2 rectangle, 3/4 ellipse
    std::int32_t reserved = 0;
    double weight = 1.0;
};
static_assert(sizeof(YShape_Point_Type) == 32);

using YShapePoints = YLArray<YShape_Point_Type>;

// Where a line starts or ends: the second value is the id of the shape it touches.
struct YShape_Link {
    std::int32_t first = 0;
    std::int32_t shapeId = 0;
    std::int32_t third = 0;
    double fourth = 0.0;
    double fifth = 0.0;
};

struct YShape_UserValues2 {
    std::int16_t first = 0;
    std::int16_t second = 0;
    double third = 0.0;
    std::uint8_t fourth[16] = {};
    double fifth = 0.0;
    double sixth = 0.0;
    double seventh = 0.0;
};

class YDC;
class YShapeSet;

// Maps vector units to device pixels for drawing and hit tests.
struct YShape_DrawParams {
    static constexpr std::uint16_t kFrameModeMask = 0x7; // a focus frame around every shape
    static constexpr std::uint16_t kShaded = 0x8;        // lines as shaded thread lines
    // Mapped coordinates are kept inside this many pixels of the device origin.
    static constexpr double kDeviceLimit = 2097152.0;

    std::int32_t originX = 0; // subtracted after scaling by unit
    std::int32_t originY = 0;
    std::int32_t offsetX = 0; // added after zooming
    std::int32_t offsetY = 0;
    double zoomX = 1.0; // pixels per unit step
    double zoomY = 1.0;
    double unit = 1.0;      // vector units to view units
    double penFactor = 1.0; // multiplies every pen width
    std::uint16_t flags = 0;
    double referenceScale = 1.0; // divisor of the default-width rule
    // Device units per pixel of patterned and dashed lines (their segments and the
    // patterns' pens); 0: the device's own pixels, dashes as long as the pen is wide.
    double patternScale = 0.0;
    // Device rectangle, inclusive; all zero: no clipping.
    std::int32_t clipLeft = 0;
    std::int32_t clipTop = 0;
    std::int32_t clipRight = 0;
    std::int32_t clipBottom = 0;

    // A device coordinate: NaN gives 0, the value stays within kDeviceLimit, truncated.
    static int ToDevice(double v);
    // The view's zoom values, 1 for a value of 0 or less.
    void SetZoom(double x, double y);
    bool HasClip() const;
    // truncate((unit * v - origin) * zoom + offset + 0.5); NaN maps to 0 and the result
    // stays within kDeviceLimit.
    int MapX(double x) const;
    int MapY(double y) const;
    YPoint Map(double x, double y) const { return {MapX(x), MapY(y)}; }
};

// A frame in device pixels: its two corners as mapped and the normalised rectangle.
struct YShape_DeviceFrame {
    YPoint start; // the origin
    YPoint end;   // origin + u + v
    YRect rect;
};

YShape_DeviceFrame YShape_MapFrame(const double frame[6], const YShape_DrawParams& params);

// How a set or record read ended.
enum class YShapeReadEnd {
    kTerminator, // the set's closing record was read
    kStreamEnd,  // the stream held no further record
    kRefused,    // a record was short, malformed or nested too deep
};

// A plain record owned by the set or group that lists it.
class YShape {
public:
    // Types.
    static constexpr std::int32_t kTerminator = -2;
    static constexpr std::int32_t kMarker = -1;
    static constexpr std::int32_t kLine = 1;
    static constexpr std::int32_t kRect = 2;
    static constexpr std::int32_t kEllipse = 3;
    static constexpr std::int32_t kPolyline = 4;
    static constexpr std::int32_t kGroup = 5;
    static constexpr std::int32_t kPolygon = 6;
    static constexpr std::int32_t kSpline = 7;

    // Draw flags.
    static constexpr std::uint32_t kDrawOutline = 0x1;
    static constexpr std::uint32_t kDrawFill = 0x2;
    static constexpr std::uint32_t kDrawAbsolute = 0x10;
    static constexpr std::uint32_t kOutlineKindMask = 0xF0000;
    static constexpr int kOutlineKindShift = 16;
    static constexpr std::uint32_t kOutlineNone = 0;
    static constexpr std::uint32_t kOutlineRect = 1;
    static constexpr std::uint32_t kOutlineLine = 2;
    static constexpr std::uint32_t kOutlineEllipse = 3;
    static constexpr std::uint32_t kOutlineMarker = 4;

    // Render flags.
    static constexpr std::uint32_t kRenderPlain = 0x1; // never drawn as a shaded thread line

    // Part flags.
    static constexpr std::uint32_t kPartBlob = 0x01;
    static constexpr std::uint32_t kPartChildSet = 0x02;
    static constexpr std::uint32_t kPartPoints = 0x04;
    static constexpr std::uint32_t kPartPoints2 = 0x08;
    static constexpr std::uint32_t kPartPointShape = 0x10;
    static constexpr std::uint32_t kPartText1 = 0x20;
    static constexpr std::uint32_t kPartText2 = 0x40;

    // Stream form.
    static constexpr int kFixedBytes = 210;
    static constexpr int kVersion = 0x10100;
    static constexpr int kMaxNesting = 16;

    YShape();
    ~YShape();
    YShape(const YShape&) = delete;
    YShape& operator=(const YShape&) = delete;

    void SetDefaults();
    // Releases every part, then SetDefaults.
    void Clear();
    void Reset(std::int32_t newType, const double newFrame[6]);
    void SetType(std::int32_t newType);
    bool NewBlob(int n);
    bool NewChildSet();
    bool NewPoints();
    bool NewPoints2();
    void SetText(const YStr& text);
    // Copies everything but the saved frame and hot; false when a part could not be made.
    bool CopyFrom(const YShape& source);
    static YShape* Clone(const YShape& source);
    // Copies the style of templ onto target; type, frame, points and parts stay.
    static void CopyStyle(const YShape& templ, YShape& target);
    // A point shape of the type with the points (0, 0) and (1, 1); nothing when it is one.
    void SetPointType(std::int32_t newType);
    // Mode 1 inserts (x, y) first, mode 2 moves point index, others append; the frame then
    // becomes the points' bounding box.
    void EditPoint(int mode, int index, double x, double y);
    YDPoint FirstPoint() const;
    YDPoint LastPoint() const;
    // A line's colour: its outline and its fill (the filled parts of a point template).
    void SetLineColour(std::uint32_t c) { colour = fillColour = c; }

    // Draws the shape (children first) with GDI+ pens of its colour and width when the dc
    // carries graphics, else with the pen and brush selected in the dc.
    void Draw(YDC* dc, const YShape_DrawParams& params) const;
    // Distance in device pixels from p to the shape on the device frame; 1e10 for none.
    double HitTest(const YShape_DrawParams& params, const YShape_DeviceFrame& device,
                   YDPoint p) const;
    double HitTestAt(const YShape_DrawParams& params, YDPoint p) const;
    // The points in device pixels: absolute ones through the params, frame-relative ones
    // across the device rectangle.
    void MapPoints(const YShape_DrawParams& params, const YRect& device,
                   std::vector<YPoint>& out) const;
    // The frame scaled from the saved frame by the handle (1 to 8) about the reference
    // rectangle's opposite sides; other handles change nothing.
    static void ScaleOne(double sx, double sy, int handle, const YDRect& reference, YShape& shape,
                         const YDRect& drag);
    // ScaleOne on this shape and every child of a group, however deep.
    void ScaleByHandle(int handle, const YDRect& reference, const YDRect& drag, double sx,
                       double sy);

    // One record with the frame origin taken relative to (ox, oy); the bytes written.
    int Write(YFileClass& stream, double ox, double oy) const;
    // One record into this shape; the bytes read, 0 at the end of the stream or for a
    // refused record (the shape is then in its initial state).
    int Read(YFileClass& stream, int version, double ox, double oy);

    std::uint8_t selected = 0;
    std::uint8_t selected2 = 0;
    double savedFrame[6] = {};
    std::uint8_t hot = 0;
    std::int32_t type = kLine;
    std::int32_t id = 0;
    std::int32_t applicationKind = 0;
    YStr* text2 = nullptr;
    YStr* text1 = nullptr;
    double frame[6] = {}; // origin x, origin y, u x, u y, v x, v y
    std::uint32_t drawFlags = kDrawOutline;
    std::uint32_t partFlags = 0;
    std::uint32_t renderFlags = 0;
    std::uint32_t colour = 0;
    std::int32_t lineKind = 0;
    std::int32_t pattern = 0;
    std::int16_t dashPeriod = 0;
    double width = 0.0;
    std::uint32_t fillColour = 0xFFFFFF;
    std::int32_t userValue1 = 0;
    std::uint8_t* blob = nullptr;  // part 0x01; never together with childSet
    YShapeSet* childSet = nullptr; // part 0x02
    std::int32_t blobSize = 0;
    YShapePoints* points = nullptr;  // part 0x04
    YShapePoints* points2 = nullptr; // part 0x08
    YShape_Link startLink;
    YShape_Link endLink;
    YShape_UserValues2 userValues2;

private:
    friend class YShapeSet;
    void ReleaseParts();
    void ReleaseBlobOrChild();
    int ReadAt(YFileClass& stream, int version, double ox, double oy, int depth,
               YShapeReadEnd& end);
};

// An owning list of shapes and the id the next added shape gets.
class YShapeSet {
public:
    YShapeSet() = default;
    YShapeSet(const YShapeSet&) = delete;
    YShapeSet& operator=(const YShapeSet&) = delete;

    int Count() const { return shapes.GetCount(); }
    YShape* GetAt(int i) const { return shapes.GetAt(i); }
    // Gives the shape the next id and takes it over; false (shape still the caller's)
    // when it could not be listed.
    bool Add(YShape* shape);
    YShape* AddCopy(const YShape& shape);
    void Clear();
    // Appends copies of source's shapes from position start (1-based) on; the next id
    // then lies above every id held. False when a copy could not be made.
    // Moves the frame origins of every (or every selected) shape and all their children.
    void Offset(double dx, double dy, bool selectedOnly);
    void SaveFrames(bool selectedOnly);
    // Moves the selected shapes into a new group over the rectangle; null for an empty
    // set or when the group could not be made.
    YShape* Group(double x0, double y0, double x1, double y1);
    // Puts the children of the first selected group back at the end of the set.
    void Ungroup();
    bool CopyShapes(const YShapeSet& source, int start, bool emptyFirst, bool clearSelected);
    // Makes the next id larger than every id in the set (at most the largest i32).
    void RaiseNextId();

    // Every shape in list order.
    void Draw(YDC* dc, const YShape_DrawParams& params) const;
    // The smallest hit distance over the shapes, 1e10 for none.
    double MinDistance(const YShape_DrawParams& params, YDPoint p) const;
    void ScaleSelected(int handle, const YDRect& reference, const YDRect& drag, double sx,
                       double sy);

    // Every (or every selected) shape and the terminator; the bytes written.
    int Write(YFileClass& stream, double ox, double oy, bool selectedOnly) const;
    // Appends the shapes read, each selected; the bytes of those shapes. A shape whose
    // frame, width or points are not finite is read past and dropped, its children with
    // it. end, when given, tells a clean terminator from a stream end or a refused record.
    int Read(YFileClass& stream, double ox, double oy, int version, YShapeReadEnd* end = nullptr);

    YList<YShape> shapes;
    std::int32_t nextId = 1;

private:
    friend class YShape;
    // consumed also counts the terminator.
    int ReadAt(YFileClass& stream, double ox, double oy, int version, int depth, YShapeReadEnd& end,
               int& consumed);
};

// The ordered box of a shape's frame.
YDRect YShape_Bounds(const YShape& shape);
// Bounding box of the selected shapes' frames; all zero when none is selected.
YDRect YShapeSet_SelectionBounds(const YShapeSet& set);
// The part of the move (dx, dy) that keeps the box inside the area; a box
// already past an edge moves no further past it.
YDPoint YShape_OffsetInside(const YDRect& box, const YDRect& area, double dx, double dy);
// The move that brings the box inside the area, its top-left corner inside when
// the box is the larger.
YDPoint YShape_ShiftInside(const YDRect& box, const YDRect& area);
// Moves a frame inside the area that way; false when it is still not wholly inside.
bool YShapeFrame_ShiftInside(double frame[6], const YDRect& area);
// Cuts the segment a-b to its part inside the area (edges included), direction
// kept; false when no part of it lies inside, or only a point of a longer segment.
bool YShape_ClipSegment(YDPoint& a, YDPoint& b, const YDRect& area);
// Cuts a frame to the part of its diagonal (origin to origin + u + v) inside the
// area, so that its shape keeps its direction; false when none of it lies there.
bool YShapeFrame_CutToArea(double frame[6], const YDRect& area);
// Moves all the set's shapes so that their box lies inside the area (its top-left
// corner inside when the box is the larger), then drops each shape still reaching
// outside it; the count of shapes left.
int YShapeSet_PlaceInside(YShapeSet& set, const YDRect& area);

// Geometry on device or vector values as passed.
YRect YRect_SetNormalized(std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d);
YRect YRect_Normalized(const YRect& r);
// The axis-aligned frame (x0, y0, x1 - x0, 0, 0, y1 - y0).
void YShapeFrame_FromRect(double x0, double y0, double x1, double y1, double frame[6]);
void YShape_CopyMatrix(double to[6], const double from[6]);
// Distance from p to the line through the segment (x1, y1)-(x2, y2) where p lies beside the
// segment (its foot on the line falls within it); 1e10 elsewhere.
double YShape_DistanceToLine(const YDRect& segment, YDPoint p);
// The smallest distance to the four edge lines of the box.
double YShape_DistanceToRect(const YDRect& box, YDPoint p);
// Inside the box, the nearer of the vertical and horizontal distances to the ellipse in it;
// outside it (or for a flat box) the distance to its edges.
double YShape_DistanceToEllipse(const YDRect& box, YDPoint p);

// Outlines in the colour, as shaded thread lines or with the dc's pen.
void YShape_DrawLineOutline(YDC* dc, std::uint32_t colour, bool shaded, int x0, int y0, int x1,
                            int y1);
void YShape_DrawRectOutline(YDC* dc, std::uint32_t colour, bool shaded, int x0, int y0, int x1,
                            int y1);
void YShape_DrawEllipseOutline(YDC* dc, std::uint32_t colour, bool shaded, int x0, int y0, int x1,
                               int y1);
