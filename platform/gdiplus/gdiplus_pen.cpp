/*
 * Creates, changes, reads and deletes pens and solid brushes. Creating one needs the library
 * started and enters the object in the registry; the other calls look it up there and return
 * InvalidParameter for a pointer that is not live. Setters check a value before storing it, so a
 * refused call leaves the object unchanged.
 */
#include "platform/gdiplus/gdiplus_object.h"

#include <cmath>
#include <new>

using namespace Gdiplus;
using yplat::gdip::Kind;

namespace {

GpPen* LivePen(GpPen* pen) {
    return yplat::gdip::Live<GpPen>(pen, Kind::Pen);
}
using yplat::gdip::LiveBrush;

// The valid caps form two separate ranges, plain caps and anchors. Values between or beyond them,
// such as LineCapCustom, are refused.
bool ValidCap(GpLineCap cap) {
    return (cap >= LineCapFlat && cap <= LineCapTriangle) ||
           (cap >= LineCapNoAnchor && cap <= LineCapArrowAnchor);
}

} // namespace

GpStatus GdipCreatePen1(ARGB color, REAL width, GpUnit unit, GpPen** pen) {
    if (!pen) return InvalidParameter;
    *pen = nullptr;
    if (!yplat::gdip::Started()) return GdiplusNotInitialized;
    // The finite test is needed for NaN, which would pass the comparison with zero. A width of
    // exactly zero is accepted.
    if (!std::isfinite(width) || width < 0) return InvalidParameter;
    // Other units get NotImplemented, which tells the caller that the unit, not the pointer or
    // width, was the obstacle.
    if (unit != UnitWorld && unit != UnitPixel) return NotImplemented;
    auto* created = new (std::nothrow) GpPen;
    if (!created) return OutOfMemory;
    created->color = color;
    created->width = width;
    created->unit = unit;
    yplat::gdip::Register(created, Kind::Pen);
    *pen = created;
    return Ok;
}

GpStatus GdipDeletePen(GpPen* pen) {
    if (!LivePen(pen)) return InvalidParameter;
    // Taken out of the registry first, so no lookup can find the pen once its memory is released.
    yplat::gdip::Unregister(pen);
    delete pen;
    return Ok;
}

GpStatus GdipSetPenColor(GpPen* pen, ARGB color) {
    if (!LivePen(pen)) return InvalidParameter;
    pen->color = color;
    return Ok;
}

GpStatus GdipGetPenColor(GpPen* pen, ARGB* color) {
    if (!LivePen(pen) || !color) return InvalidParameter;
    *color = pen->color;
    return Ok;
}

GpStatus GdipSetPenWidth(GpPen* pen, REAL width) {
    if (!LivePen(pen) || !std::isfinite(width) || width < 0) return InvalidParameter;
    pen->width = width;
    return Ok;
}

GpStatus GdipGetPenWidth(GpPen* pen, REAL* width) {
    if (!LivePen(pen) || !width) return InvalidParameter;
    *width = pen->width;
    return Ok;
}

GpStatus GdipSetPenDashStyle(GpPen* pen, GpDashStyle style) {
    // The range ends at DashStyleDashDotDot, so DashStyleCustom is refused.
    if (!LivePen(pen) || style < DashStyleSolid || style > DashStyleDashDotDot)
        return InvalidParameter;
    pen->dash = style;
    return Ok;
}

GpStatus GdipGetPenDashStyle(GpPen* pen, GpDashStyle* style) {
    if (!LivePen(pen) || !style) return InvalidParameter;
    *style = pen->dash;
    return Ok;
}

GpStatus GdipSetPenStartCap(GpPen* pen, GpLineCap cap) {
    if (!LivePen(pen) || !ValidCap(cap)) return InvalidParameter;
    pen->startCap = cap;
    return Ok;
}

GpStatus GdipSetPenEndCap(GpPen* pen, GpLineCap cap) {
    if (!LivePen(pen) || !ValidCap(cap)) return InvalidParameter;
    pen->endCap = cap;
    return Ok;
}

GpStatus GdipSetPenLineCap197819(GpPen* pen, GpLineCap start, GpLineCap end, GpDashCap) {
    // Both caps are checked before either is stored, so a bad end cap does not leave a changed
    // start cap behind.
    if (!LivePen(pen) || !ValidCap(start) || !ValidCap(end)) return InvalidParameter;
    pen->startCap = start;
    pen->endCap = end;
    return Ok;
}

GpStatus GdipSetPenLineJoin(GpPen* pen, GpLineJoin join) {
    if (!LivePen(pen) || join < LineJoinMiter || join > LineJoinMiterClipped)
        return InvalidParameter;
    pen->join = join;
    return Ok;
}

GpStatus GdipCreateSolidFill(ARGB color, GpSolidFill** brush) {
    if (!brush) return InvalidParameter;
    *brush = nullptr;
    if (!yplat::gdip::Started()) return GdiplusNotInitialized;
    auto* created = new (std::nothrow) yplat::gdip::SolidFill;
    if (!created) return OutOfMemory;
    created->color = color;
    // Registered under its GpBrush address because LiveBrush searches by that type and then casts
    // back down through GpSolidFill. The two casts must stay in step if the classes change.
    yplat::gdip::Register(static_cast<GpBrush*>(created), Kind::Brush);
    *brush = created;
    return Ok;
}

GpStatus GdipSetSolidFillColor(GpSolidFill* brush, ARGB color) {
    yplat::gdip::SolidFill* b = LiveBrush(brush);
    if (!b) return InvalidParameter;
    b->color = color;
    return Ok;
}

GpStatus GdipGetSolidFillColor(GpSolidFill* brush, ARGB* color) {
    const yplat::gdip::SolidFill* b = LiveBrush(brush);
    if (!b || !color) return InvalidParameter;
    *color = b->color;
    return Ok;
}

GpStatus GdipDeleteBrush(GpBrush* brush) {
    yplat::gdip::SolidFill* b = LiveBrush(brush);
    if (!b) return InvalidParameter;
    yplat::gdip::Unregister(brush);
    // Deleted as SolidFill, the type that was allocated, so this does not rely on a virtual
    // destructor in the base.
    delete b;
    return Ok;
}
