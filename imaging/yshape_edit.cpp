/*
 * Edits shapes and sets: copies styles, changes points, groups and ungroups, and moves, fits or
 * cuts frames to an area. A frame is six doubles: the origin in 0 and 1, one axis in 2 and 3, the
 * other in 4 and 5, and the extents may be negative. EditPoint treats point coordinates as
 * fractions of the frame, so it turns them into real positions and back whenever the frame
 * changes. Calls limited to the selection look for selected equal to 1, and a group's children
 * follow the group whatever their own mark.
 */
#include "imaging/yshape.h"

#include "foundation/yalloc.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

template <class F> void ForEach(const YShapeSet& set, F f) {
    // The next node is read after f returns, so f must not remove the shape it is given. Loops
    // that unlink nodes fetch the next one first.
    for (YListNode* node = set.shapes.GetHead(); node; node = node->next)
        f(*static_cast<YShape*>(node->item));
}

} // namespace

void YShape::CopyStyle(const YShape& templ, YShape& target) {
    target.applicationKind = templ.applicationKind;
    // Only the low four bits come from the template and the rest stay the target's: 0x35 with a
    // template of 0x12 becomes 0x32.
    target.renderFlags = (target.renderFlags & ~0xFu) | (templ.renderFlags & 0xFu);
    target.colour = templ.colour;
    target.lineKind = templ.lineKind;
    target.pattern = templ.pattern;
    target.width = templ.width;
    target.fillColour = templ.fillColour;
    target.userValue1 = templ.userValue1;
    target.startLink = templ.startLink;
    target.endLink = templ.endLink;
    target.userValues2 = templ.userValues2;
    target.dashPeriod = templ.dashPeriod;
}

void YShape::SetPointType(std::int32_t newType) {
    // Returning here keeps the existing points when the type does not change.
    if (type == newType) return;
    SetType(newType);
    if (!NewPoints()) return;
    // The two starting points are fractions of the frame, so they mark its origin and its opposite
    // corner.
    points->Append({0.0, 0.0, 0, 0, 1.0});
    points->Append({1.0, 1.0, 0, 0, 1.0});
}

void YShape::EditPoint(int mode, int index, double x, double y) {
    if (!NewPoints()) return;
    const int count = points->GetCount();
    // All points go to real positions first, because the edit may change the frame that their
    // fractions refer to.
    for (int i = 1; i <= count; ++i) {
        YShape_Point_Type* p = points->GetAt(i);
        p->x = frame[0] + frame[2] * p->x;
        p->y = frame[1] + frame[5] * p->y;
    }
    const YShape_Point_Type added{x, y, 0, 0, 1.0};
    if (mode == 1) {
        points->InsertAt(1, added);
    } else if (mode == 2) {
        // An index out of range changes no point. A point that is moved keeps its kind, while an
        // inserted or appended one gets kind 0.
        if (YShape_Point_Type* p = index >= 1 && index <= count ? points->GetAt(index) : nullptr) {
            p->x = x;
            p->y = y;
        }
    } else {
        points->Append(added);
    }
    // Counted again because the insert or append above may have lengthened the list. An empty list
    // leaves the frame as it was.
    const int n = points->GetCount();
    if (n == 0) return;
    double x0 = points->GetAt(1)->x, x1 = x0;
    double y0 = points->GetAt(1)->y, y1 = y0;
    for (int i = 2; i <= n; ++i) {
        const YShape_Point_Type* p = points->GetAt(i);
        x0 = std::min(x0, p->x);
        x1 = std::max(x1, p->x);
        y0 = std::min(y0, p->y);
        y1 = std::max(y1, p->y);
    }
    // The new frame is the tight box round the points, without skew. With x at 10 and 30,
    // appending 50 gives origin 10 and width 40, and the fractions become 0, 0.5 and 1.
    const double box[6] = {x0, y0, x1 - x0, 0.0, 0.0, y1 - y0};
    std::memcpy(frame, box, sizeof frame);
    for (int i = 1; i <= n; ++i) {
        YShape_Point_Type* p = points->GetAt(i);
        // A box with no width or height would divide by zero, so its points all get fraction 0 on
        // that axis.
        p->x = box[2] != 0.0 ? (p->x - x0) / box[2] : 0.0;
        p->y = box[5] != 0.0 ? (p->y - y0) / box[5] : 0.0;
    }
}

namespace {

YDPoint PointOf(const YShape& s, const YShape_Point_Type& p) {
    return {s.frame[0] + std::fabs(s.frame[2]) * p.x, s.frame[1] + std::fabs(s.frame[5]) * p.y};
}

} // namespace

YDPoint YShape::FirstPoint() const {
    // A shape without a point list, such as a plain line, starts at the frame's origin; an
    // existing but empty list gives a default point.
    if (!points) return {frame[0], frame[1]};
    const YShape_Point_Type* p = points->GetCount() > 0 ? points->GetAt(1) : nullptr;
    return p ? PointOf(*this, *p) : YDPoint{};
}

YDPoint YShape::LastPoint() const {
    // Adds both axes to the origin, so the skew terms 3 and 4 count towards the end point.
    if (!points) return {frame[0] + frame[2] + frame[4], frame[1] + frame[3] + frame[5]};
    const YShape_Point_Type* p = points->GetAt(points->GetCount());
    return p ? PointOf(*this, *p) : YDPoint{};
}

void YShapeSet::Offset(double dx, double dy, bool selectedOnly) {
    ForEach(*this, [&](YShape& s) {
        if (selectedOnly && s.selected != 1) return;
        s.frame[0] += dx;
        s.frame[1] += dy;
        // Passes false because a group moves as a whole, whether or not its children are marked as
        // selected.
        if (s.childSet) s.childSet->Offset(dx, dy, false);
    });
}

void YShapeSet::SaveFrames(bool selectedOnly) {
    ForEach(*this, [&](YShape& s) {
        if (selectedOnly && s.selected != 1) return;
        std::memcpy(s.savedFrame, s.frame, sizeof s.frame);
        // Children need their copies too, since scaling a group works from each child's
        // savedFrame.
        if (s.childSet) s.childSet->SaveFrames(false);
    });
}

YShape* YShapeSet::Group(double x0, double y0, double x1, double y1) {
    if (Count() == 0) return nullptr;
    YShape* group = YAlloc_New<YShape>();
    if (!group) return nullptr;
    const double frame[6] = {x0, y0, x1 - x0, 0.0, 0.0, y1 - y0};
    group->Reset(YShape::kGroup, frame);
    // Until Add succeeds the group belongs to no set, so it is deleted here on failure.
    if (!group->childSet || !Add(group)) {
        YAlloc_Delete(group);
        return nullptr;
    }
    YListNode* node = shapes.GetHead();
    while (node) {
        // Fetched before the node can be unlinked, after which it must not be read.
        YListNode* next = node->next;
        auto* s = static_cast<YShape*>(node->item);
        // The new group is already in this list, hence the test that keeps it out of itself. A
        // shape leaves the set only once the group has taken it, so a failed Add leaves it where
        // it was.
        if (s != group && s->selected == 1 && group->childSet->Add(s)) {
            shapes.UnlinkNode(node);
            s->selected = 0;
            s->selected2 = 0;
        }
        node = next;
    }
    return group;
}

void YShapeSet::Ungroup() {
    YListNode* node = shapes.GetHead();
    while (node) {
        auto* s = static_cast<YShape*>(node->item);
        // Stops at the first selected group, so one call dissolves one group.
        if (s->selected == 1 && s->type == YShape::kGroup) break;
        node = node->next;
    }
    if (!node) return;
    auto* group = static_cast<YShape*>(node->item);
    if (YShapeSet* children = group->childSet) {
        // Takes children from the head and adds them at the tail, so they keep their order and end
        // up painted above the set's other shapes.
        while (YListNode* child = children->shapes.GetHead()) {
            auto* s = static_cast<YShape*>(child->item);
            if (!shapes.AddTail(s)) return; // the group keeps what could not be moved
            children->shapes.UnlinkNode(child);
            s->selected = 0;
            s->selected2 = 0;
        }
    }
    // The child list is empty by now, so removing the group takes no child with it.
    shapes.RemoveNode(node, true);
}

YDRect YShape_Bounds(const YShape& s) {
    const double ax = s.frame[0], ay = s.frame[1];
    const double bx = ax + s.frame[2] + s.frame[4], by = ay + s.frame[3] + s.frame[5];
    // Sorting the ends copes with negative extents: origin x 10 and width -4 give 6 to 10.
    return {std::min(ax, bx), std::min(ay, by), std::max(ax, bx), std::max(ay, by)};
}

YDRect YShapeSet_SelectionBounds(const YShapeSet& set) {
    YDRect box;
    bool any = false;
    ForEach(set, [&](YShape& s) {
        if (s.selected != 1) return;
        const YDRect b = YShape_Bounds(s);
        // The first selected shape sets the box outright; merging it with the default box could
        // pull in an unrelated corner.
        if (!any) {
            box = b;
            any = true;
            return;
        }
        box.x1 = std::min(box.x1, b.x1);
        box.y1 = std::min(box.y1, b.y1);
        box.x2 = std::max(box.x2, b.x2);
        box.y2 = std::max(box.y2, b.y2);
    });
    return box;
}

namespace {

// The part of a move along one axis that keeps [lo, hi] within [first, last];
// a box already past an edge goes no further past it.
double KeepWithin(double lo, double hi, double first, double last, double d) {
    // The limits always enclose 0, so the clamp is valid. For 8 to 12 within 0 to 20, a move of 15
    // is cut to 8; for a box starting at -3, a move of -5 becomes 0.
    const double least = std::min(0.0, first - lo), most = std::max(0.0, last - hi);
    return std::clamp(d, least, most);
}

bool Within(const YDRect& box, const YDRect& area) {
    return box.x1 >= area.x1 && box.y1 >= area.y1 && box.x2 <= area.x2 && box.y2 <= area.y2;
}

} // namespace

YDPoint YShape_OffsetInside(const YDRect& box, const YDRect& area, double dx, double dy) {
    // Each axis is limited by itself, so a slanting move blocked on one side still slides along
    // that edge.
    return {KeepWithin(box.x1, box.x2, area.x1, area.x2, dx),
            KeepWithin(box.y1, box.y2, area.y1, area.y2, dy)};
}

YDPoint YShape_ShiftInside(const YDRect& box, const YDRect& area) {
    // Back from the right and bottom edges first, so the top-left stays inside.
    return {std::max(area.x1 - box.x1, std::min(0.0, area.x2 - box.x2)),
            std::max(area.y1 - box.y1, std::min(0.0, area.y2 - box.y2))};
}

bool YShapeFrame_ShiftInside(double frame[6], const YDRect& area) {
    const double ex = frame[0] + frame[2] + frame[4], ey = frame[1] + frame[3] + frame[5];
    const YDPoint d = YShape_ShiftInside(YDRect_FromCorners(frame[0], frame[1], ex, ey), area);
    frame[0] += d.x;
    frame[1] += d.y;
    // Measured again after the move: a frame larger than the area is still shifted, but the result
    // is false.
    const double fx = frame[0] + frame[2] + frame[4], fy = frame[1] + frame[3] + frame[5];
    return Within(YDRect_FromCorners(frame[0], frame[1], fx, fy), area);
}

int YShapeSet_PlaceInside(YShapeSet& set, const YDRect& area) {
    if (set.Count() == 0) return 0;
    // Starts from a real shape so that the union holds nothing but shape bounds; GetAt counts from
    // 1.
    YDRect box = YShape_Bounds(*set.GetAt(1));
    ForEach(set, [&box](YShape& s) {
        const YDRect b = YShape_Bounds(s);
        box = {std::min(box.x1, b.x1), std::min(box.y1, b.y1), std::max(box.x2, b.x2),
               std::max(box.y2, b.y2)};
    });
    const YDPoint d = YShape_ShiftInside(box, area);
    // One shift for the whole set keeps the shapes in place relative to each other. Those still
    // not inside are then removed one by one.
    set.Offset(d.x, d.y, false);
    YListNode* node = set.shapes.GetHead();
    while (node) {
        YListNode* next = node->next;
        if (!Within(YShape_Bounds(*static_cast<YShape*>(node->item)), area))
            set.shapes.RemoveNode(node, true);
        node = next;
    }
    return set.Count();
}

namespace {

// Narrows [t0, t1] to the part of the segment where p t <= q holds for one edge.
bool ClipAxis(double p, double q, double& t0, double& t1) {
    // A segment parallel to this edge never crosses it, so it is wholly in or wholly out and t is
    // left alone.
    if (p == 0.0) return q >= 0.0;
    const double t = q / p;
    // A positive p means the segment is leaving through this edge, a negative one that it is
    // entering. From x -5 to 15 in an area of 0 to 10, t0 becomes 0.25 and t1 0.75.
    if (p > 0.0)
        t1 = std::min(t1, t);
    else
        t0 = std::max(t0, t);
    return t0 <= t1;
}

// The point at t of a segment, on the area: clamping mends only rounding.
YDPoint PointAt(const YDPoint& a, const YDPoint& b, double t, const YDRect& area) {
    const YDPoint p = t <= 0.0   ? a
                      : t >= 1.0 ? b
                                 : YDPoint{a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)};
    return {std::clamp(p.x, area.x1, area.x2), std::clamp(p.y, area.y1, area.y2)};
}

} // namespace

bool YShape_ClipSegment(YDPoint& a, YDPoint& b, const YDRect& area) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    double t0 = 0.0, t1 = 1.0;
    if (!ClipAxis(-dx, a.x - area.x1, t0, t1) || !ClipAxis(dx, area.x2 - a.x, t0, t1) ||
        !ClipAxis(-dy, a.y - area.y1, t0, t1) || !ClipAxis(dy, area.y2 - a.y, t0, t1))
        return false;
    // A segment that only touches the area keeps no part of it.
    if (t0 >= t1 && (dx != 0.0 || dy != 0.0)) return false;
    // Both ends are worked out before a is overwritten, since the second still needs the original
    // a. On failure a and b stay untouched.
    const YDPoint from = PointAt(a, b, t0, area), to = PointAt(a, b, t1, area);
    a = from;
    b = to;
    return true;
}

bool YShapeFrame_CutToArea(double frame[6], const YDRect& area) {
    const YDPoint start{frame[0], frame[1]};
    const YDPoint end{frame[0] + frame[2] + frame[4], frame[1] + frame[3] + frame[5]};
    YDPoint a = start, b = end;
    if (!YShape_ClipSegment(a, b, area)) return false;
    if (frame[3] == 0.0 && frame[4] == 0.0) {
        YShapeFrame_FromRect(a.x, a.y, b.x, b.y, frame);
        return true;
    }
    // A skewed frame keeps its shape: both axes shrink by the part of the diagonal kept.
    const double dx = end.x - start.x, dy = end.y - start.y;
    if (dx == 0.0 && dy == 0.0) return true;
    // The longer axis gives the divisor, which cannot be zero here and loses the least precision.
    const bool alongX = std::fabs(dx) >= std::fabs(dy);
    const double t0 = alongX ? (a.x - start.x) / dx : (a.y - start.y) / dy;
    const double t1 = alongX ? (b.x - start.x) / dx : (b.y - start.y) / dy;
    frame[0] = a.x;
    frame[1] = a.y;
    // With t0 0.25 and t1 0.75 all four extents are halved, so the diagonal runs exactly from a to
    // b.
    for (int i = 2; i < 6; ++i)
        frame[i] *= t1 - t0;
    return true;
}
