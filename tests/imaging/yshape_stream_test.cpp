// Shape records and set streams: the byte layout, streams built by hand, refused records
// and the next id after a read.
#include "imaging/yshape.h"
#include "tests/imaging/yshape_stream_fixture.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <limits>
#include <string>

namespace shapetest {
namespace {

// A shape with a distinct value in every streamed field.
void FillFields(YShape& s) {
    // The field is set directly and not through SetType, so partFlags stays 0 and the record
    // consists of the fixed part alone.
    s.type = YShape::kRect;
    s.id = 0x01020304;
    s.applicationKind = -7;
    const double frame[6] = {110.5, 220.25, 3.5, -4.5, 5.5, 6.5};
    std::copy(frame, frame + 6, s.frame);
    s.drawFlags = 0x30003;
    s.renderFlags = 0x9;
    s.colour = 0x00332211;
    s.lineKind = 2;
    s.width = 1.75;
    s.pattern = 11;
    s.fillColour = 0x00665544;
    s.userValue1 = -123;
    s.startLink = {1, 2, 3, 4.5, 5.5};
    s.endLink = {6, 7, 8, 9.5, 10.5};
    s.userValues2.first = -2;
    s.userValues2.second = 3;
    s.userValues2.third = 0.125;
    for (int k = 0; k < 16; ++k)
        s.userValues2.fourth[k] = static_cast<std::uint8_t>(0xA0 + k);
    s.userValues2.fifth = 11.5;
    s.userValues2.sixth = 12.5;
    s.userValues2.seventh = 13.5;
    s.dashPeriod = 0x1234;
}

// A size of 4 reads 32 bits; any other size is read as 16 bits, so 2 is the sole other value that
// makes sense.
struct IntField {
    int offset;
    int size;
    std::int64_t value;
};
struct RealField {
    int offset;
    double value;
};

TEST(ShapeStream, FixedPartHoldsEveryFieldAtItsOffset) {
    YShape s;
    FillFields(s);
    MemStream out;
    // 210 bytes of fixed part plus the closing 16-bit -1. The origin (10, 20) is subtracted from
    // the frame's position only: 110.5 is stored as 100.5, while the axis values stay as they are.
    ASSERT_EQ(s.Write(out, 10.0, 20.0), 212);
    const Bytes& b = out.bytes();
    ASSERT_EQ(b.size(), 212u);
    const IntField ints[] = {
        {0, 4, 2},     {4, 4, 0x01020304}, {8, 4, -7},   {60, 4, 0x30003}, {64, 4, 0},
        {68, 4, 0x9},  {72, 4, 0x332211},  {76, 4, 2},   {88, 4, 11},      {92, 4, 0x665544},
        {96, 4, -123}, {100, 4, 1},        {104, 4, 2},  {108, 4, 3},      {128, 4, 6},
        {132, 4, 7},   {136, 4, 8},        {156, 2, -2}, {158, 2, 3},      {208, 2, 0x1234},
        {210, 2, -1},
    };
    for (const IntField& f : ints) {
        SCOPED_TRACE(f.offset);
        EXPECT_EQ(f.size == 4 ? GetI32(b, f.offset) : GetI16(b, f.offset), f.value);
    }
    const RealField reals[] = {
        {12, 100.5}, {20, 200.25}, {28, 3.5},   {36, -4.5},  {44, 5.5},
        {52, 6.5},   {80, 1.75},   {112, 4.5},  {120, 5.5},  {140, 9.5},
        {148, 10.5}, {160, 0.125}, {184, 11.5}, {192, 12.5}, {200, 13.5},
    };
    for (const RealField& f : reals) {
        SCOPED_TRACE(f.offset);
        EXPECT_EQ(GetF64(b, f.offset), f.value);
    }
    for (int k = 0; k < 16; ++k)
        EXPECT_EQ(b[168 + k], 0xA0 + k);
}

TEST(ShapeStream, PartsFollowInTheirOrderAndEachRecordCloses) {
    YShape s;
    // Passing through kGroup first leaves a child set behind that the change to kPolyline keeps,
    // so one shape carries children and points together.
    s.SetType(YShape::kGroup);
    s.SetType(YShape::kPolyline);
    YStr t1, t2;
    t1.AssignText("ab");
    t2.AssignText("xyz");
    s.SetText(t1);
    // Here the pointer is set by hand, so its part flag must be set by hand too; SetText above
    // takes care of both for the first text.
    s.text2 = new YStr(t2);
    s.partFlags |= YShape::kPartText2;
    s.points->Append({0.5, 0.75, 2, 0, 1.0});
    s.NewPoints2();
    s.childSet->Add(new YShape);
    MemStream out;
    const int written = s.Write(out, 0, 0);
    const Bytes& b = out.bytes();
    ASSERT_EQ(written, static_cast<int>(b.size()));
    // The parts start right after the fixed part. Each text is a 32-bit length and its characters
    // without a final zero, so "ab" takes 4 + 2 bytes.
    std::size_t at = 210;
    EXPECT_EQ(GetI32(b, at), 2); // text 1
    EXPECT_EQ(b[at + 4], 'a');
    at += 4 + 2;
    EXPECT_EQ(GetI32(b, at), 3); // text 2
    EXPECT_EQ(b[at + 6], 'z');
    at += 4 + 3;
    EXPECT_EQ(GetI32(b, at), 1); // child line
    EXPECT_EQ(GetI16(b, at + 210), -1);
    // The child is a complete record with its own closing value, and the child set ends with a
    // terminator of the same 212 bytes.
    at += 212;
    EXPECT_EQ(GetI32(b, at), -2); // child terminator
    EXPECT_EQ(GetLe(b, at + 60, 4), 0x10001u);
    at += 212;
    // The count is in bytes, not points: one point takes 8 + 8 + 4 + 4 + 8 = 32. With the count
    // itself that makes the 36 skipped below.
    EXPECT_EQ(GetI32(b, at), 32); // points
    EXPECT_EQ(GetF64(b, at + 4), 0.5);
    EXPECT_EQ(GetF64(b, at + 12), 0.75);
    EXPECT_EQ(GetI32(b, at + 20), 2);
    EXPECT_EQ(GetI32(b, at + 24), 0);
    EXPECT_EQ(GetF64(b, at + 28), 1.0);
    at += 36;
    EXPECT_EQ(GetI32(b, at), 0); // empty second points
    at += 4;
    EXPECT_EQ(GetI16(b, at), -1);
    EXPECT_EQ(at + 2, b.size());
}

TEST(ShapeStream, EmptySetIsOneTerminatorHoldingMinusTheOrigin) {
    YShapeSet set;
    MemStream out;
    EXPECT_EQ(set.Write(out, 10, 20, false), 212);
    const Bytes& b = out.bytes();
    ASSERT_EQ(b.size(), 212u);
    EXPECT_EQ(GetI32(b, 0), -2);
    // The terminator is written like any shape, so its zero frame has the origin subtracted as
    // well.
    EXPECT_EQ(GetF64(b, 12), -10.0);
    EXPECT_EQ(GetF64(b, 20), -20.0);
    EXPECT_EQ(GetLe(b, 60, 4), 0x10001u);
    EXPECT_EQ(GetLe(b, 92, 4), 0xFFFFFFu);

    MemStream in(b);
    YShapeSet back;
    // Preset to a value the test does not expect, so the check proves that Read has set it.
    YShapeReadEnd end = YShapeReadEnd::kRefused;
    // The terminator is consumed but left out of the returned byte count.
    EXPECT_EQ(back.Read(in, 10, 20, YShape::kVersion, &end), 0);
    EXPECT_EQ(end, YShapeReadEnd::kTerminator);
    EXPECT_EQ(back.Count(), 0);
}

TEST(ShapeStream, SetRoundTripKeepsIdsFramesAndMarksShapesSelected) {
    YShapeSet set;
    auto* line = new YShape;
    FillFields(*line);
    // Add replaces the id set by FillFields, which is why 1 comes back below.
    set.Add(line);
    auto* unselected = new YShape;
    set.Add(unselected);
    line->selected = 1;
    MemStream out;
    // With true only selected shapes are written: one record and the terminator, 2 * 212 bytes.
    EXPECT_EQ(set.Write(out, 10, 20, true), 424);
    MemStream in(out.bytes());
    YShapeSet back;
    EXPECT_EQ(back.Read(in, 10, 20, YShape::kVersion), 212);
    ASSERT_EQ(back.Count(), 1);
    const YShape& r = *back.GetAt(1);
    // Shapes that have been read arrive selected.
    EXPECT_EQ(r.selected, 1);
    EXPECT_EQ(r.id, 1);
    // Reading adds the origin that writing took off: 100.5 + 10.
    EXPECT_EQ(r.frame[0], 110.5);
    EXPECT_EQ(r.frame[1], 220.25);
    EXPECT_EQ(r.dashPeriod, 0x1234);
    EXPECT_EQ(r.endLink.fifth, 10.5);
    EXPECT_EQ(r.userValues2.fourth[3], 0xA3);
}

TEST(ShapeStream, GroupReadsBackWithItsChildren) {
    YShapeSet set;
    auto* group = new YShape;
    group->SetType(YShape::kGroup);
    for (int i = 0; i < 2; ++i) {
        auto* child = new YShape;
        child->colour = static_cast<std::uint32_t>(i + 1);
        group->childSet->Add(child);
    }
    set.Add(group);
    MemStream out;
    const int written = set.Write(out, 0, 0, false);
    MemStream in(out.bytes());
    YShapeSet back;
    // Just the outer terminator is left out. The one that ends the child set belongs to the
    // group's record: 210 + 2 * 212 + 212 + 2 = 848.
    EXPECT_EQ(back.Read(in, 0, 0, YShape::kVersion), written - 212);
    ASSERT_EQ(back.Count(), 1);
    const YShapeSet* children = back.GetAt(1)->childSet;
    ASSERT_NE(children, nullptr);
    ASSERT_EQ(children->Count(), 2);
    EXPECT_EQ(children->GetAt(2)->colour, 2u);
    EXPECT_EQ(children->nextId, 3);
}

// A record of type t with the given part flags, fixed part only (parts appended by caller).
Bytes Record(std::int32_t type, std::int32_t id, std::uint32_t parts) {
    // Three 32-bit values come first, so the frame starts at offset 12; its six doubles end at 60,
    // where the draw flags follow, and the part flags sit at 64. The remaining fields are zero up
    // to 210.
    Bytes b;
    PutI32(b, type);
    PutI32(b, id);
    PutI32(b, 0);
    PutF64(b, 1.0);
    PutF64(b, 2.0);
    PutF64(b, 3.0);
    PutF64(b, 0.0);
    PutF64(b, 0.0);
    PutF64(b, 4.0);
    PutI32(b, 1);
    PutLe(b, parts, 4);
    b.resize(210, 0);
    return b;
}

// The closing value comes after the last part, so call this once the parts have been appended.
void Close(Bytes& b) {
    PutI16(b, -1);
}

Bytes Terminator() {
    Bytes b = Record(-2, 0, 0);
    Close(b);
    return b;
}

void Append(Bytes& b, const Bytes& more) {
    b.insert(b.end(), more.begin(), more.end());
}

TEST(ShapeStream, HandBuiltStreamReadsIntoTheExpectedShape) {
    // The parts below must follow in the order text, blob, points, whatever the order of the flags
    // here.
    Bytes b = Record(4, 42, YShape::kPartText1 | YShape::kPartBlob | YShape::kPartPoints);
    PutI32(b, 3);
    for (char c : std::string("abc"))
        b.push_back(static_cast<std::uint8_t>(c));
    PutI32(b, 2);
    b.push_back(0x11);
    b.push_back(0x22);
    PutI32(b, 64);
    for (int i = 0; i < 2; ++i) {
        PutF64(b, 0.25 * (i + 1));
        PutF64(b, 0.5);
        PutI32(b, i - 1);
        PutI32(b, 0);
        PutF64(b, 1.0);
    }
    Close(b);
    // Taken before the terminator is appended, because Read does not count it: 210 + 7 + 6 + 68 +
    // 2 = 293.
    const int recordBytes = static_cast<int>(b.size());
    Append(b, Terminator());

    MemStream in(b);
    YShapeSet set;
    YShapeReadEnd end = YShapeReadEnd::kRefused;
    EXPECT_EQ(set.Read(in, 100, 200, YShape::kVersion, &end), recordBytes);
    EXPECT_EQ(end, YShapeReadEnd::kTerminator);
    // The position does include the terminator, so whatever follows the set in a stream could be
    // read next.
    EXPECT_EQ(in.position(), static_cast<int>(b.size()));
    ASSERT_EQ(set.Count(), 1);
    const YShape& s = *set.GetAt(1);
    EXPECT_EQ(s.type, 4);
    EXPECT_EQ(s.id, 42);
    EXPECT_EQ(s.frame[0], 101.0);
    EXPECT_EQ(s.frame[1], 202.0);
    EXPECT_EQ(s.frame[5], 4.0);
    ASSERT_NE(s.text1, nullptr);
    EXPECT_TRUE(s.text1->EqualsAnsi("abc"));
    EXPECT_EQ(s.text1->Count(), 3);
    ASSERT_EQ(s.blobSize, 2);
    EXPECT_EQ(s.blob[1], 0x22);
    ASSERT_NE(s.points, nullptr);
    ASSERT_EQ(s.points->GetCount(), 2);
    EXPECT_EQ(s.points->GetAt(2)->x, 0.5);
    EXPECT_EQ(s.points->GetAt(1)->kind, -1);
    // The stored id 42 is kept, and the set carries on one above it.
    EXPECT_EQ(set.nextId, 43);
}

// Nested groups, depth levels deep, around one line.
Bytes NestedGroups(int depth) {
    // Built from the inside out: each level wraps the bytes so far in a group record, a child
    // terminator and a closing value. The result has no terminator for the outermost set; callers
    // append it.
    Bytes line = Record(1, 1, 0);
    Close(line);
    Bytes inner = line;
    for (int level = 0; level < depth; ++level) {
        Bytes group = Record(5, 1, YShape::kPartChildSet);
        Append(group, inner);
        Append(group, Terminator());
        Close(group);
        inner = group;
    }
    return inner;
}

// The damaged bytes come from a function and are placed behind one good record, which must survive
// the refusal.
struct BadCase {
    const char* name;
    std::function<Bytes()> record;
    bool streamEndsInside = false; // nothing follows the damaged record
};

TEST(ShapeStream, RefusedRecordsEndTheReadAndKeepTheShapesBefore) {
    auto withParts = [](std::uint32_t parts, std::function<void(Bytes&)> tail) {
        // Captured by value, because the returned function runs in the loop below, long after
        // these parameters are gone.
        return [parts, tail] {
            Bytes b = Record(1, 9, parts);
            tail(b);
            return b;
        };
    };
    const BadCase cases[] = {
        {"type 0", [] { return Record(0, 9, 0); }},
        {"type 10", [] { return Record(10, 9, 0); }},
        {"type -3", [] { return Record(-3, 9, 0); }},
        {"cut type",
         [] {
             return Bytes{1, 0};
         },
         true},
        {"cut fixed part",
         [] {
             Bytes b = Record(1, 9, 0);
             b.resize(100);
             return b;
         },
         true},
        {"no closing value", [] { return Record(1, 9, 0); }, true},
        {"negative text length", withParts(YShape::kPartText1, [](Bytes& b) { PutI32(b, -1); })},
        {"text longer than the stream", withParts(YShape::kPartText1,
                                                  [](Bytes& b) {
                                                      PutI32(b, 1000000);
                                                      b.resize(b.size() + 10);
                                                  })},
        {"cut text length", withParts(YShape::kPartText2, [](Bytes& b) { b.push_back(1); }), true},
        {"blob longer than the stream",
         withParts(YShape::kPartBlob, [](Bytes& b) { PutI32(b, INT32_MAX); })},
        {"point count not a multiple of 32", withParts(YShape::kPartPoints,
                                                       [](Bytes& b) {
                                                           // 33 bytes are announced and 40 are present, so the
                                                           // refusal is due to the odd size and not to missing
                                                           // data.
                                                           PutI32(b, 33);
                                                           b.resize(b.size() + 40);
                                                       })},
        {"points cut",
         withParts(YShape::kPartPoints2,
                   [](Bytes& b) {
                       // Two points are announced and one whole point is there; it is not accepted
                       // as a shorter list.
                       PutI32(b, 64);
                       b.resize(b.size() + 32);
                   }),
         true},
        {"child set without terminator", withParts(YShape::kPartChildSet,
                                                   [](Bytes& b) {
                                                       // The single Close completes the child. The
                                                       // terminator appended by the loop is then used up by
                                                       // the child set, and the outer record meets the end
                                                       // of the stream where its closing value belongs.
                                                       Append(b, Record(1, 2, 0));
                                                       Close(b);
                                                   })},
        {"groups over the nesting cap", [] { return NestedGroups(YShape::kMaxNesting + 1); }},
    };
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes b = Record(2, 5, 0);
        Close(b);
        Append(b, c.record());
        // Cases that test a cut stream get no terminator, since its bytes would be taken for the
        // missing ones.
        if (!c.streamEndsInside) Append(b, Terminator());
        MemStream in(b);
        YShapeSet set;
        YShapeReadEnd end = YShapeReadEnd::kTerminator;
        // The good record alone counts, and its id 5 sets nextId to 6; the 9 of the refused record
        // has no effect.
        EXPECT_EQ(set.Read(in, 0, 0, YShape::kVersion, &end), 212);
        EXPECT_EQ(end, YShapeReadEnd::kRefused);
        ASSERT_EQ(set.Count(), 1);
        EXPECT_EQ(set.GetAt(1)->type, 2);
        EXPECT_EQ(set.nextId, 6);
    }
}

void SetF64(Bytes& b, std::size_t at, double v) {
    // Overwrites eight bytes in place, so the length of the record and the fields after the offset
    // do not shift.
    Bytes bytes;
    PutF64(bytes, v);
    std::copy(bytes.begin(), bytes.end(), b.begin() + static_cast<std::ptrdiff_t>(at));
}

// A line record (fixed part only) with one double changed.
Bytes LineWith(std::size_t offset, double v) {
    Bytes b = Record(1, 9, 0);
    SetF64(b, offset, v);
    Close(b);
    return b;
}

// A polyline whose second point has x, y and weight as given.
Bytes PolylineWith(std::uint32_t part, double x, double y, double weight) {
    Bytes b = Record(YShape::kPolyline, 9, part);
    // 64 bytes for two points. The first is finite, so a check that looked no further than the
    // first point would miss the damage.
    PutI32(b, 64);
    for (int i = 0; i < 2; ++i) {
        PutF64(b, i == 1 ? x : 0.5);
        PutF64(b, i == 1 ? y : 0.5);
        PutI32(b, 0);
        PutI32(b, 0);
        PutF64(b, i == 1 ? weight : 1.0);
    }
    Close(b);
    return b;
}

// A group of a finite line and the given child.
Bytes GroupWith(const Bytes& child, double groupX) {
    Bytes b = Record(YShape::kGroup, 9, YShape::kPartChildSet);
    // Offset 12 is the x of the group's own frame, which is tested separately from the children's
    // frames.
    SetF64(b, 12, groupX);
    // This child is finite and has id 3, by which the test recognises it as the one that remains.
    Bytes line = Record(1, 3, 0);
    Close(line);
    Append(b, line);
    Append(b, child);
    Append(b, Terminator());
    Close(b);
    return b;
}

struct NotFiniteCase {
    const char* name;
    std::function<Bytes()> record;
    int children; // -1: the record is dropped; else it is kept, a group with this many children
};

TEST(ShapeStream, ShapesWithCoordinatesThatAreNotNumbersAreDropped) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Offsets 12 and 20 are the frame's position, 28 to 52 its axis values and 80 the line width.
    // A damaged child is dropped from its group and the group stays, but a damaged group frame
    // takes the children with it.
    const NotFiniteCase cases[] = {
        {"frame x NaN", [=] { return LineWith(12, nan); }, -1},
        {"frame y infinite", [=] { return LineWith(20, inf); }, -1},
        {"axis u x NaN", [=] { return LineWith(28, nan); }, -1},
        {"axis v y minus infinity", [=] { return LineWith(52, -inf); }, -1},
        {"width NaN", [=] { return LineWith(80, nan); }, -1},
        {"width infinite", [=] { return LineWith(80, inf); }, -1},
        {"point x NaN", [=] { return PolylineWith(YShape::kPartPoints, nan, 0, 1); }, -1},
        {"point y infinite", [=] { return PolylineWith(YShape::kPartPoints, 0, inf, 1); }, -1},
        {"point weight NaN", [=] { return PolylineWith(YShape::kPartPoints, 0, 0, nan); }, -1},
        {"second point x minus infinity",
         [=] { return PolylineWith(YShape::kPartPoints2, -inf, 0, 1); }, -1},
        {"child frame NaN", [=] { return GroupWith(LineWith(44, nan), 1.0); }, 1},
        {"child point NaN",
         [=] { return GroupWith(PolylineWith(YShape::kPartPoints, nan, 0, 1), 1.0); }, 1},
        {"group frame NaN with finite children",
         [=] {
             Bytes child = Record(1, 4, 0);
             Close(child);
             return GroupWith(child, nan);
         },
         -1},
        {"finite values far out", [] { return LineWith(12, 1e300); }, 0},
    };
    for (const NotFiniteCase& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes b = Record(2, 5, 0);
        Close(b);
        Append(b, c.record());
        // A good record after the damaged one shows that the reader has consumed the dropped
        // record fully and is still in step.
        Bytes last = Record(2, 7, 0);
        Close(last);
        Append(b, last);
        Append(b, Terminator());
        MemStream in(b);
        YShapeSet set;
        YShapeReadEnd end = YShapeReadEnd::kRefused;
        const int read = set.Read(in, 10, 20, YShape::kVersion, &end);
        EXPECT_EQ(end, YShapeReadEnd::kTerminator);
        EXPECT_EQ(in.position(), static_cast<int>(b.size()));
        if (c.children == -1) {
            // Dropped records do not count: 424 is the two good ones. Their ids 5 and 7 give
            // nextId 8, and the dropped 9 is ignored.
            EXPECT_EQ(read, 424);
            ASSERT_EQ(set.Count(), 2);
            EXPECT_EQ(set.GetAt(2)->id, 7);
            EXPECT_EQ(set.nextId, 8);
            continue;
        }
        ASSERT_EQ(set.Count(), 3);
        EXPECT_EQ(set.GetAt(3)->id, 7);
        // 0 marks a record that is kept but is no group, so it has no child set to look at.
        if (c.children == 0) continue;
        const YShapeSet* children = set.GetAt(2)->childSet;
        ASSERT_NE(children, nullptr);
        ASSERT_EQ(children->Count(), c.children);
        EXPECT_EQ(children->GetAt(1)->id, 3);
    }
}

TEST(ShapeStream, GroupsUpToTheNestingCapAreRead) {
    // One level more is refused in the cases above, so the two tests together fix the cap exactly.
    Bytes b = NestedGroups(YShape::kMaxNesting);
    Append(b, Terminator());
    MemStream in(b);
    YShapeSet set;
    YShapeReadEnd end = YShapeReadEnd::kRefused;
    set.Read(in, 0, 0, YShape::kVersion, &end);
    EXPECT_EQ(end, YShapeReadEnd::kTerminator);
    int depth = 0;
    // Walks down while a set holds a single shape with a child set. The innermost line has none,
    // so it ends the walk and is not counted.
    for (const YShapeSet* s = &set; s->Count() == 1 && s->GetAt(1)->childSet;
         s = s->GetAt(1)->childSet)
        ++depth;
    EXPECT_EQ(depth, YShape::kMaxNesting);
}

TEST(ShapeStream, StreamWithoutTerminatorEndsAsStreamEnd) {
    Bytes b = Record(1, 3, 0);
    Close(b);
    MemStream in(b);
    YShapeSet set;
    YShapeReadEnd end = YShapeReadEnd::kTerminator;
    EXPECT_EQ(set.Read(in, 0, 0, YShape::kVersion, &end), 212);
    // The stream ends between two records, which is told apart from a record cut in the middle;
    // the shape already read stays.
    EXPECT_EQ(end, YShapeReadEnd::kStreamEnd);
    EXPECT_EQ(set.Count(), 1);
}

// The parent set and the child set number their shapes separately, so each has its own expected
// nextId.
struct IdCase {
    std::int32_t nextIdBefore;
    std::int32_t storedId;
    std::int32_t childId;
    std::int32_t nextIdAfter;
    std::int32_t childNextIdAfter;
};

TEST(ShapeStream, NextIdAfterAReadLiesAboveEveryIdRead) {
    // With stored id 5 and child id 8 the sets go on at 6 and 9; the child's 8 does not raise the
    // parent's value. A higher nextId such as 20 is not lowered, ids below 1 leave it at 1, and at
    // INT32_MAX it stays put because adding 1 would overflow.
    const IdCase cases[] = {
        {1, 5, 8, 6, 9},
        {20, 5, 1, 20, 2},
        {1, INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX},
        {1, -4, 0, 1, 1},
    };
    for (const IdCase& c : cases) {
        SCOPED_TRACE(c.storedId);
        Bytes b = Record(5, c.storedId, YShape::kPartChildSet);
        Bytes child = Record(1, c.childId, 0);
        Close(child);
        Append(b, child);
        Append(b, Terminator());
        Close(b);
        Append(b, Terminator());
        MemStream in(b);
        YShapeSet set;
        // Set before the read, because Read raises the value the set already has.
        set.nextId = c.nextIdBefore;
        set.Read(in, 0, 0, YShape::kVersion);
        ASSERT_EQ(set.Count(), 1);
        EXPECT_EQ(set.nextId, c.nextIdAfter);
        EXPECT_EQ(set.GetAt(1)->childSet->nextId, c.childNextIdAfter);
    }
}

TEST(ShapeStream, EmptyPointArrayWritesAZeroCount) {
    YShape s;
    s.SetType(YShape::kPolyline);
    MemStream out;
    // 210 + 4 + 2: an empty array still writes its count of 0, so the part flag and the stream
    // agree.
    EXPECT_EQ(s.Write(out, 0, 0), 216);
    EXPECT_EQ(GetI32(out.bytes(), 210), 0);
    MemStream in(out.bytes());
    YShape back;
    // Reading a single shape counts its closing value, and the flag survives although there are no
    // points.
    EXPECT_EQ(back.Read(in, YShape::kVersion, 0, 0), 216);
    EXPECT_EQ(back.partFlags, YShape::kPartPoints);
}

} // namespace
} // namespace shapetest
