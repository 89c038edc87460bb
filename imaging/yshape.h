// Shapes of the vector line layer: the shape record, its points and the owning set,
// with the little-endian stream form of both.
#pragma once

#include "foundation/yfile.h"
#include "foundation/ygeom.h"
#include "foundation/ylarray.h"
#include "foundation/ylist.h"
#include "foundation/ystr.h"

#include <cstdint>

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

class YShapeSet;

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

    // Every (or every selected) shape and the terminator; the bytes written.
    int Write(YFileClass& stream, double ox, double oy, bool selectedOnly) const;
    // Appends the shapes read, each selected; the bytes of those shapes. end, when
    // given, tells a clean terminator from a stream end or a refused record.
    int Read(YFileClass& stream, double ox, double oy, int version, YShapeReadEnd* end = nullptr);

    YList<YShape> shapes;
    std::int32_t nextId = 1;

private:
    friend class YShape;
    // consumed also counts the terminator.
    int ReadAt(YFileClass& stream, double ox, double oy, int version, int depth, YShapeReadEnd& end,
               int& consumed);
};

// Bounding box of the selected shapes' frames; all zero when none is selected.
YDRect YShapeSet_SelectionBounds(const YShapeSet& set);
