/*
 * Turns shapes and shape sets into a little-endian byte stream and back. A shape record is a fixed
 * block, then the parts its partFlags name in a set order, then two closing bytes; a set is a run
 * of records ended by one of type kTerminator. Child sets use the same form inside their parent's
 * record, so writing and reading both recurse. The two directions must handle the same fields in
 * the same order, since nothing in the stream names them.
 */
#include "imaging/yshape.h"

#include "foundation/yalloc.h"

#include <bit>
#include <climits>
#include <cmath>
#include <cstring>

namespace {

// Little-endian writer over a fixed byte buffer.
class Packer {
public:
    // The caller sizes the buffer: pos_ counts the bytes put in and sets no limit.
    explicit Packer(std::uint8_t* bytes) : bytes_(bytes) {}
    void U32(std::uint32_t v) {
        for (int k = 0; k < 4; ++k)
            bytes_[pos_++] = static_cast<std::uint8_t>(v >> (8 * k));
    }
    void I32(std::int32_t v) { U32(static_cast<std::uint32_t>(v)); }
    void I16(std::int16_t v) {
        const auto u = static_cast<std::uint16_t>(v);
        bytes_[pos_++] = static_cast<std::uint8_t>(u);
        bytes_[pos_++] = static_cast<std::uint8_t>(u >> 8);
    }
    void F64(double v) {
        const auto u = std::bit_cast<std::uint64_t>(v);
        for (int k = 0; k < 8; ++k)
            bytes_[pos_++] = static_cast<std::uint8_t>(u >> (8 * k));
    }
    void Bytes(const std::uint8_t* b, int n) {
        std::memcpy(bytes_ + pos_, b, static_cast<std::size_t>(n));
        pos_ += n;
    }
    int Size() const { return pos_; }

private:
    std::uint8_t* bytes_;
    int pos_ = 0;
};

// Little-endian reader over a fixed byte buffer.
class Unpacker {
public:
    explicit Unpacker(const std::uint8_t* bytes) : bytes_(bytes) {}
    std::uint32_t U32() {
        std::uint32_t v = 0;
        for (int k = 0; k < 4; ++k)
            v |= static_cast<std::uint32_t>(bytes_[pos_++]) << (8 * k);
        return v;
    }
    std::int32_t I32() { return static_cast<std::int32_t>(U32()); }
    std::int16_t I16() {
        const auto lo = static_cast<std::uint16_t>(bytes_[pos_]);
        const auto hi = static_cast<std::uint16_t>(bytes_[pos_ + 1]);
        pos_ += 2;
        return static_cast<std::int16_t>(static_cast<std::uint16_t>(lo | (hi << 8)));
    }
    double F64() {
        std::uint64_t u = 0;
        for (int k = 0; k < 8; ++k)
            u |= static_cast<std::uint64_t>(bytes_[pos_++]) << (8 * k);
        return std::bit_cast<double>(u);
    }
    void Bytes(std::uint8_t* b, int n) {
        std::memcpy(b, bytes_ + pos_, static_cast<std::size_t>(n));
        pos_ += n;
    }

private:
    const std::uint8_t* bytes_;
    int pos_ = 0;
};

void PackLink(Packer& p, const YShape_Link& link) {
    p.I32(link.first);
    p.I32(link.shapeId);
    p.I32(link.third);
    p.F64(link.fourth);
    p.F64(link.fifth);
}

YShape_Link UnpackLink(Unpacker& u) {
    YShape_Link link;
    link.first = u.I32();
    link.shapeId = u.I32();
    link.third = u.I32();
    link.fourth = u.F64();
    link.fifth = u.F64();
    return link;
}

int WriteI32(YFileClass& stream, std::int32_t v) {
    std::uint8_t bytes[4];
    Packer(bytes).I32(v);
    return stream.Write(bytes, 4);
}

int WriteBytes(YFileClass& stream, const std::uint8_t* bytes, int n) {
    return n > 0 ? stream.Write(bytes, n) : 0;
}

int WriteLengthAndBytes(YFileClass& stream, const std::uint8_t* bytes, int n) {
    return WriteI32(stream, n) + WriteBytes(stream, bytes, n);
}

// A missing text is written as length 0, the same bytes as an empty one, so the two cannot be told
// apart when read.
int WriteText(YFileClass& stream, const YStr* text) {
    return text ? WriteLengthAndBytes(stream, text->Data(), text->Length())
                : WriteLengthAndBytes(stream, nullptr, 0);
}

int WritePoints(YFileClass& stream, const YShapePoints* points) {
    const int count = points ? points->GetCount() : 0;
    // The length counts bytes, not points: each point takes 8 + 8 + 4 + 4 + 8 = 32, so 3 points
    // give 96.
    int written = WriteI32(stream, count * 32);
    for (int i = 1; i <= count; ++i) {
        const YShape_Point_Type* pt = points->GetAt(i);
        std::uint8_t bytes[32];
        Packer p(bytes);
        p.F64(pt->x);
        p.F64(pt->y);
        p.I32(pt->kind);
        p.I32(pt->reserved);
        p.F64(pt->weight);
        written += stream.Write(bytes, 32);
    }
    return written;
}

// Bytes still to come, or LLONG_MAX when the stream cannot tell.
std::int64_t Remaining(YFileClass& stream) {
    const std::int64_t size = stream.GetSize();
    const std::int64_t pos = stream.Tell();
    if (size < 0 || pos < 0) return LLONG_MAX;
    return size > pos ? size - pos : 0;
}

// Succeeds only when all n bytes arrive. An empty part succeeds without touching the stream or the
// buffer, which may then be null.
bool ReadWhole(YFileClass& stream, void* bytes, int n, int& total) {
    if (n <= 0) return true;
    const int got = stream.Read(bytes, n);
    if (got > 0) total += got;
    return got == n;
}

// A length that is not negative and fits in what the stream still holds.
bool ReadLength(YFileClass& stream, std::int32_t& n, int& total) {
    std::uint8_t bytes[4];
    if (!ReadWhole(stream, bytes, 4, total)) return false;
    n = Unpacker(bytes).I32();
    // Stops a damaged length before memory is reserved for it: 1000 with 200 bytes left is
    // refused. When the stream cannot tell its size, ReadWhole catches the shortfall later.
    return n >= 0 && n <= Remaining(stream);
}

bool ReadText(YFileClass& stream, YStr*& text, int& total) {
    std::int32_t n = 0;
    if (!ReadLength(stream, n, total)) return false;
    if (n == 0) return true;
    text = YAlloc_New<YStr>();
    if (!text) return false;
    if (text->Reserve(n + 1, false) < n + 1) return false;
    if (!ReadWhole(stream, text->Data(), n, total)) return false;
    text->SetLength(n);
    text->Normalize();
    return true;
}

bool ReadPoints(YFileClass& stream, YShapePoints*& points, int& total) {
    std::int32_t n = 0;
    // A length that is not a whole number of 32-byte points, such as 100, is refused.
    if (!ReadLength(stream, n, total) || n % 32 != 0) return false;
    if (n == 0) return true;
    const int count = n / 32;
    // The list must already exist here, which is why ReadAt calls NewPoints or NewPoints2 first.
    if (!points->Allocate(count)) return false;
    for (int i = 1; i <= count; ++i) {
        std::uint8_t bytes[32];
        if (!ReadWhole(stream, bytes, 32, total)) return false;
        Unpacker u(bytes);
        YShape_Point_Type pt;
        pt.x = u.F64();
        pt.y = u.F64();
        pt.kind = u.I32();
        pt.reserved = u.I32();
        pt.weight = u.F64();
        points->Append(pt);
    }
    return true;
}

bool FinitePoints(const YShapePoints* points) {
    for (int i = 1; points && i <= points->GetCount(); ++i) {
        const YShape_Point_Type* pt = points->GetAt(i);
        if (!std::isfinite(pt->x) || !std::isfinite(pt->y) || !std::isfinite(pt->weight))
            return false;
    }
    return true;
}

// Frame, width and points are numbers: a shape that is not can be neither
// drawn nor hit, and is dropped as it is read.
bool HasFiniteGeometry(const YShape& shape) {
    // Child shapes are not looked at here, as the child set's own ReadAt has tested them.
    for (const double f : shape.frame)
        if (!std::isfinite(f)) return false;
    return std::isfinite(shape.width) && FinitePoints(shape.points) && FinitePoints(shape.points2);
}

bool IsStreamType(std::int32_t type) {
    return type == YShape::kTerminator || type == YShape::kMarker || (type >= 1 && type <= 9);
}

} // namespace

int YShape::Write(YFileClass& stream, double ox, double oy) const {
    // The fields below pack to 210 bytes, 56 of them for the two links. kFixedBytes must equal
    // that sum, because ReadAt takes the block by that size.
    std::uint8_t fixed[kFixedBytes];
    Packer p(fixed);
    p.I32(type);
    p.I32(id);
    p.I32(applicationKind);
    // Only the first two frame values are relative to the origin: 130 written with ox 100 is
    // stored as 30, and reading it with ox 40 gives 70. The other frame values and the points are
    // stored as they are.
    p.F64(frame[0] - ox);
    p.F64(frame[1] - oy);
    for (int k = 2; k < 6; ++k)
        p.F64(frame[k]);
    p.U32(drawFlags);
    p.U32(partFlags);
    p.U32(renderFlags);
    p.U32(colour);
    p.I32(lineKind);
    p.F64(width);
    p.I32(pattern);
    p.U32(fillColour);
    p.I32(userValue1);
    PackLink(p, startLink);
    PackLink(p, endLink);
    p.I16(userValues2.first);
    p.I16(userValues2.second);
    p.F64(userValues2.third);
    p.Bytes(userValues2.fourth, 16);
    p.F64(userValues2.fifth);
    p.F64(userValues2.sixth);
    p.F64(userValues2.seventh);
    p.I16(dashPeriod);
    int written = stream.Write(fixed, p.Size());
    // The fixed block has already announced these parts, so a flagged part is written even when it
    // is missing, as a length of 0 or a set holding just a terminator. Leaving it out would make
    // the reader take the next bytes for it.
    if (partFlags & kPartText1) written += WriteText(stream, text1);
    if (partFlags & kPartText2) written += WriteText(stream, text2);
    if (partFlags & kPartBlob) written += WriteLengthAndBytes(stream, blob, blob ? blobSize : 0);
    if (partFlags & kPartChildSet) {
        if (childSet) {
            written += childSet->Write(stream, ox, oy, false);
        } else {
            YShapeSet empty;
            written += empty.Write(stream, ox, oy, false);
        }
    }
    if (partFlags & kPartPoints) written += WritePoints(stream, points);
    if (partFlags & kPartPoints2) written += WritePoints(stream, points2);
    // The reader takes these two bytes to keep its place but does not compare them.
    std::uint8_t close[2] = {0xFF, 0xFF};
    return written + stream.Write(close, 2);
}

int YShape::Read(YFileClass& stream, int version, double ox, double oy) {
    YShapeReadEnd end = YShapeReadEnd::kStreamEnd;
    return ReadAt(stream, version, ox, oy, 0, end);
}

int YShape::ReadAt(YFileClass& stream, int version, double ox, double oy, int depth,
                   YShapeReadEnd& end) {
    Clear();
    std::uint8_t fixed[kFixedBytes];
    int total = 0;
    // The type is read alone so that a stream with nothing left counts as a normal end, while 1 to
    // 3 bytes count as a cut record.
    const int got = stream.Read(fixed, 4);
    if (got <= 0) {
        end = YShapeReadEnd::kStreamEnd;
        return 0;
    }
    // Set before the checks so that each later failure reports a refusal; it goes back to
    // kStreamEnd only once the closing bytes are in.
    end = YShapeReadEnd::kRefused;
    if (got == 4) total = 4;
    const std::int32_t readType = Unpacker(fixed).I32();
    if (got != 4 || !IsStreamType(readType) ||
        !ReadWhole(stream, fixed + 4, kFixedBytes - 4, total)) {
        Clear();
        return 0;
    }
    Unpacker u(fixed);
    type = u.I32();
    id = u.I32();
    applicationKind = u.I32();
    for (double& f : frame)
        f = u.F64();
    frame[0] += ox;
    frame[1] += oy;
    drawFlags = u.U32();
    const std::uint32_t parts = u.U32();
    renderFlags = u.U32();
    colour = u.U32();
    lineKind = u.I32();
    width = u.F64();
    pattern = u.I32();
    fillColour = u.U32();
    userValue1 = u.I32();
    startLink = UnpackLink(u);
    endLink = UnpackLink(u);
    userValues2.first = u.I16();
    userValues2.second = u.I16();
    userValues2.third = u.F64();
    u.Bytes(userValues2.fourth, 16);
    userValues2.fifth = u.F64();
    userValues2.sixth = u.F64();
    userValues2.seventh = u.F64();
    dashPeriod = u.I16();
    partFlags = parts;

    // The local copy of the flags decides what follows, as partFlags is itself written to during
    // the reading. After one failure the later parts are skipped, since their place in the stream
    // is no longer known.
    bool ok = true;
    if (ok && (parts & kPartText1)) ok = ReadText(stream, text1, total);
    if (ok && (parts & kPartText2)) ok = ReadText(stream, text2, total);
    if (ok && (parts & kPartBlob)) {
        std::int32_t n = 0;
        ok = ReadLength(stream, n, total) && (n == 0 || NewBlob(n)) &&
             ReadWhole(stream, blob, n, total);
        partFlags |= kPartBlob;
    }
    if (ok && (parts & kPartChildSet)) {
        // Limits recursion on nested input: depth starts at 0 and grows by one with each child
        // set, and a child set found at kMaxNesting refuses the record.
        ok = depth < kMaxNesting && NewChildSet();
        if (ok) {
            YShapeReadEnd childEnd = YShapeReadEnd::kStreamEnd;
            int consumed = 0;
            childSet->ReadAt(stream, ox, oy, version, depth + 1, childEnd, consumed);
            total += consumed;
            // A child set that just runs out is an error here, because the parent's closing bytes
            // must still follow.
            ok = childEnd == YShapeReadEnd::kTerminator;
        }
    }
    if (ok && (parts & kPartPoints)) ok = NewPoints() && ReadPoints(stream, points, total);
    if (ok && (parts & kPartPoints2)) ok = NewPoints2() && ReadPoints(stream, points2, total);
    std::uint8_t close[2];
    if (ok) ok = ReadWhole(stream, close, 2, total);
    if (!ok) {
        Clear();
        return 0;
    }
    end = YShapeReadEnd::kStreamEnd;
    return total;
}

// selectedOnly applies to this level alone: YShape::Write passes false, so a selected shape takes
// its whole child set along. The result counts the terminator, unlike that of Read.
int YShapeSet::Write(YFileClass& stream, double ox, double oy, bool selectedOnly) const {
    int written = 0;
    for (YListNode* node = shapes.GetHead(); node; node = node->next) {
        const auto* shape = static_cast<const YShape*>(node->item);
        if (!selectedOnly || shape->selected == 1) written += shape->Write(stream, ox, oy);
    }
    YShape terminator;
    terminator.type = YShape::kTerminator;
    terminator.drawFlags =
        YShape::kDrawOutline | (YShape::kOutlineRect << YShape::kOutlineKindShift);
    return written + terminator.Write(stream, ox, oy);
}

int YShapeSet::Read(YFileClass& stream, double ox, double oy, int version, YShapeReadEnd* end) {
    YShapeReadEnd reached = YShapeReadEnd::kStreamEnd;
    int consumed = 0;
    const int total = ReadAt(stream, ox, oy, version, 0, reached, consumed);
    if (end) *end = reached;
    return total;
}

// Adds to the shapes already in the set. The return value counts the records kept, consumed also
// the dropped ones and the terminator: a kept record of 300 bytes, a dropped one of 212 and a
// terminator of 212 give 300 and 724.
int YShapeSet::ReadAt(YFileClass& stream, double ox, double oy, int version, int depth,
                      YShapeReadEnd& end, int& consumed) {
    int total = 0;
    end = YShapeReadEnd::kStreamEnd;
    for (;;) {
        YShape* shape = YAlloc_New<YShape>();
        if (!shape) {
            end = YShapeReadEnd::kRefused;
            break;
        }
        const int got = shape->ReadAt(stream, version, ox, oy, depth, end);
        // When got is 0, end already tells a finished stream from a refusal. A terminator needs
        // end set here, because its record by itself reads as kStreamEnd.
        if (got <= 0 || shape->type == YShape::kTerminator) {
            if (got > 0) {
                end = YShapeReadEnd::kTerminator;
                consumed += got;
            }
            YAlloc_Delete(shape);
            break;
        }
        consumed += got;
        if (!HasFiniteGeometry(*shape)) {
            YAlloc_Delete(shape);
            // The record was read whole, so the stream stands at the next one and reading can go
            // on.
            continue;
        }
        shape->selected = 1;
        // Until AddTail succeeds the shape belongs to this loop, which must delete it.
        if (!shapes.AddTail(shape)) {
            YAlloc_Delete(shape);
            end = YShapeReadEnd::kRefused;
            break;
        }
        total += got;
    }
    // Runs on each way out of the loop, as shapes read before a refusal stay in the set.
    RaiseNextId();
    return total;
}
