/*
 * Creates, clears and copies shape records and keeps the sets that own them. A shape owns its
 * texts, points, blob and child set through raw pointers: SetDefaults gives a bare record, SetType
 * adds the parts its type needs, and Clear releases them before returning to the defaults.
 * CopyFrom follows that same path and then fills the parts in, going down through groups by way of
 * CopyShapes. A set gives new ids to shapes passed to Add, while CopyShapes keeps the ids of the
 * source and lifts nextId past them.
 */
#include "imaging/yshape.h"

#include "foundation/yalloc.h"

#include <climits>
#include <cstring>

YShape::YShape() {
    SetDefaults();
}

YShape::~YShape() {
    ReleaseParts();
}

// Overwrites the part pointers without freeing them, so it may only run on a new shape or after
// ReleaseParts. frame and savedFrame are left as they are.
void YShape::SetDefaults() {
    selected = 0;
    selected2 = 0;
    hot = 0;
    type = kLine;
    id = 0;
    applicationKind = 0;
    text1 = nullptr;
    text2 = nullptr;
    drawFlags = kDrawOutline;
    partFlags = 0;
    renderFlags = 0;
    colour = 0;
    lineKind = 0;
    pattern = 0;
    dashPeriod = 0;
    width = 0.0;
    fillColour = 0xFFFFFF;
    userValue1 = 0;
    userValues2 = YShape_UserValues2();
    blob = nullptr;
    childSet = nullptr;
    blobSize = 0;
    points = nullptr;
    points2 = nullptr;
    startLink = YShape_Link();
    endLink = YShape_Link();
}

void YShape::ReleaseBlobOrChild() {
    YArray_DeleteBuffer(blob);
    blob = nullptr;
    blobSize = 0;
    YAlloc_Delete(childSet);
    childSet = nullptr;
    partFlags &= ~(kPartBlob | kPartChildSet);
}

void YShape::ReleaseParts() {
    ReleaseBlobOrChild();
    YAlloc_Delete(points);
    YAlloc_Delete(points2);
    YAlloc_Delete(text1);
    YAlloc_Delete(text2);
    points = points2 = nullptr;
    text1 = text2 = nullptr;
    partFlags &= ~(kPartPoints | kPartPoints2 | kPartText1 | kPartText2);
}

void YShape::Clear() {
    ReleaseParts();
    SetDefaults();
}

void YShape::Reset(std::int32_t newType, const double newFrame[6]) {
    Clear();
    SetType(newType);
    std::memcpy(frame, newFrame, sizeof frame);
}

void YShape::SetType(std::int32_t newType) {
    type = newType;
    // The kind is or-ed in, so the field must be empty, as after Clear, or already hold the same
    // kind for the type's own kind to come out: kLine on default flags gives 0x1 | (2 << 16) =
    // 0x20001.
    auto outline = [this](std::uint32_t kind) { drawFlags |= kind << kOutlineKindShift; };
    switch (newType) {
    case kMarker:
        outline(kOutlineMarker);
        break;
    case kLine:
        outline(kOutlineLine);
        break;
    case kEllipse:
        outline(kOutlineEllipse);
        break;
    case kPolyline:
        outline(kOutlineRect);
        NewPoints();
        break;
    case kGroup:
        outline(kOutlineRect);
        if (!childSet) NewChildSet();
        break;
    case kPolygon:
    case kSpline:
        drawFlags &= ~kOutlineKindMask;
        partFlags |= kPartPointShape;
        NewPoints();
        break;
    case 0:
    case kRect:
    case 8:
    case 9:
        outline(kOutlineRect);
        break;
    default:
        break;
    }
}

bool YShape::NewBlob(int n) {
    ReleaseBlobOrChild();
    if (n <= 0) return true;
    blob = static_cast<std::uint8_t*>(YAlloc_Block(static_cast<std::size_t>(n)));
    partFlags |= kPartBlob;
    if (!blob) return false;
    blobSize = n;
    return true;
}

// Existing children are released here, which is why SetType and CopyFrom call it only when
// childSet is null.
bool YShape::NewChildSet() {
    ReleaseBlobOrChild();
    partFlags |= kPartChildSet;
    childSet = YAlloc_New<YShapeSet>();
    return childSet != nullptr;
}

bool YShape::NewPoints() {
    partFlags |= kPartPoints;
    if (!points) points = YAlloc_New<YShapePoints>();
    return points != nullptr;
}

bool YShape::NewPoints2() {
    partFlags |= kPartPoints2;
    if (!points2) points2 = YAlloc_New<YShapePoints>();
    return points2 != nullptr;
}

void YShape::SetText(const YStr& text) {
    partFlags |= kPartText1;
    if (!text1) text1 = YAlloc_New<YStr>();
    if (text1) text1->AppendStr(text);
}

namespace {

bool CopyPoints(YShapePoints*& target, const YShapePoints* source) {
    if (!source) return true;
    return target && target->Assign(*source);
}

bool CopyText(YStr*& target, const YStr* source) {
    if (!source) return true;
    target = YAlloc_New<YStr>(*source);
    return target != nullptr;
}

} // namespace

bool YShape::CopyFrom(const YShape& source) {
    // Clear would otherwise release the source's own parts.
    if (&source == this) return true;
    Clear();
    selected = source.selected;
    selected2 = source.selected2;
    type = source.type;
    id = source.id;
    applicationKind = source.applicationKind;
    std::memcpy(frame, source.frame, sizeof frame);
    drawFlags = source.drawFlags;
    partFlags = source.partFlags;
    renderFlags = source.renderFlags;
    colour = source.colour;
    lineKind = source.lineKind;
    pattern = source.pattern;
    width = source.width;
    fillColour = source.fillColour;
    userValue1 = source.userValue1;
    startLink = source.startLink;
    endLink = source.endLink;
    userValues2 = source.userValues2;
    dashPeriod = source.dashPeriod;
    SetType(source.type);
    // The copying calls stand to the left of "&& whole", so a failure is remembered but the
    // remaining parts are still copied.
    bool whole = true;
    if (source.points && !points) whole = NewPoints() && whole;
    if (source.points2 && !points2) whole = NewPoints2() && whole;
    whole = CopyPoints(points, source.points) && whole;
    whole = CopyPoints(points2, source.points2) && whole;
    if (source.childSet) {
        if (!childSet) whole = NewChildSet() && whole;
        if (childSet) {
            whole = childSet->CopyShapes(*source.childSet, 1, true, false) && whole;
            // The source's next id can lie above its highest child: with children 1 and 2 and a
            // nextId of 5, the copied ids alone bring a new set to 3, and this lifts it to 5.
            if (source.childSet->nextId > childSet->nextId)
                childSet->nextId = source.childSet->nextId;
        }
    } else if (source.blob) {
        whole = NewBlob(source.blobSize) && whole;
        if (blob) std::memcpy(blob, source.blob, static_cast<std::size_t>(blobSize));
    }
    whole = CopyText(text1, source.text1) && whole;
    whole = CopyText(text2, source.text2) && whole;
    return whole;
}

YShape* YShape::Clone(const YShape& source) {
    YShape* shape = YAlloc_New<YShape>();
    if (shape) shape->CopyFrom(source);
    return shape;
}

bool YShapeSet::Add(YShape* shape) {
    if (!shape) return false;
    const std::int32_t given = nextId;
    if (!shapes.AddTail(shape)) return false;
    // The id is written only once the list holds the shape, so a failed Add changes neither the
    // shape's id nor nextId.
    shape->id = given;
    if (nextId < INT32_MAX) ++nextId;
    return true;
}

YShape* YShapeSet::AddCopy(const YShape& shape) {
    YShape* copy = YShape::Clone(shape);
    if (copy && !Add(copy)) {
        YAlloc_Delete(copy);
        copy = nullptr;
    }
    return copy;
}

void YShapeSet::Clear() {
    shapes.RemoveAll();
    nextId = 1;
}

// source must be another set: emptying first would lose its shapes, and appending a set to itself
// would keep lengthening the list being walked.
bool YShapeSet::CopyShapes(const YShapeSet& source, int start, bool emptyFirst,
                           bool clearSelected) {
    // RemoveAll rather than Clear, so nextId does not fall back to 1 and ids still held elsewhere,
    // as in undo records, are not given out again.
    if (emptyFirst) shapes.RemoveAll();
    bool whole = true;
    YListNode* node = source.shapes.GetNode(start < 1 ? 1 : start);
    for (; node; node = node->next) {
        YShape* copy = YShape::Clone(*static_cast<const YShape*>(node->item));
        if (!copy || !shapes.AddTail(copy)) {
            YAlloc_Delete(copy);
            whole = false;
        }
    }
    // Covers the whole target, also the shapes it held before an append.
    if (clearSelected)
        for (YListNode* n = shapes.GetHead(); n; n = n->next)
            static_cast<YShape*>(n->item)->selected = 0;
    RaiseNextId();
    return whole;
}

void YShapeSet::RaiseNextId() {
    for (YListNode* node = shapes.GetHead(); node; node = node->next) {
        const std::int32_t held = static_cast<const YShape*>(node->item)->id;
        // Only ever raises: a held id of 7 takes nextId from 3 to 8 but leaves a nextId of 9
        // alone; at INT32_MAX it stops instead of overflowing.
        if (held >= nextId) nextId = held == INT32_MAX ? INT32_MAX : held + 1;
    }
}
