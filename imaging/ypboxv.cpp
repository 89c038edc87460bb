// The line-layer view: construction, the coordinate transforms, tool changes,
// the line type and template, the layer hooks and the status text.
#include "imaging/ypboxv.h"

#include "foundation/yfmt.h"
#include "imaging/ypatline.h"
#include "window/yresdll.h"

#include <algorithm>
#include <cmath>

namespace {

// NaN becomes 0 and out-of-range values stop at the int limits, because casting either directly to
// int is undefined. The cast drops the fraction towards zero, so 2.7 gives 2 and -2.7 gives -2.
int Trunc(double v) {
    if (std::isnan(v)) return 0;
    return static_cast<int>(std::clamp(v, -2147483648.0, 2147483647.0));
}

} // namespace

YPBoxV::YPBoxV() {
    lineCursors[kCursorCross] = LoadCursorW(nullptr, IDC_CROSS);
    lineCursors[kCursorSizeAll] = LoadCursorW(nullptr, IDC_SIZEALL);
    lineCursors[kCursorDrawLine] = YResDll_Cursor("IDC_PENCIL_V_LINE");
    lineCursors[kCursorFrame] = YResDll_Cursor("IDC_PENCIL_V_FRAME");
    // A cursor that could not be loaded falls back to the system arrow.
    for (HCURSOR& c : lineCursors)
        if (!c) c = LoadCursorW(nullptr, IDC_ARROW);
}

// The current line is deleted only while the view owns it; a borrowed one is left alone.
YPBoxV::~YPBoxV() {
    DeleteCurrentLine();
    delete templateShape;
}

// ---- Coordinates -----------------------------------------------------------------------------

double YPBoxV::ScaledZoomX() const {
    const double z = ZoomX() * unitScale;
    // The transforms divide by this value, so a zero, negative or NaN product is replaced by 1.
    return z > 0 ? z : 1.0;
}

double YPBoxV::ScaledZoomY() const {
    const double z = ZoomY() * unitScale;
    return z > 0 ? z : 1.0;
}

YPoint YPBoxV::ScrollInUnits() {
    int sx = 0, sy = 0;
    GetScrollPos(&sx, &sy);
    // The scroll position is divided by the unit scale and cut to whole units: 25 at a scale of 2
    // gives 12. A scale of 0 or below leaves it undivided.
    if (unitScale > 0) return {Trunc(sx / unitScale), Trunc(sy / unitScale)};
    return {sx, sy};
}

YDPoint YPBoxV::ClientToVector(double x, double y) {
    const YPoint s = ScrollInUnits();
    // Undoes the zoom, then adds the scroll, then divides by the vector unit. With zoom 2, scroll
    // 10 and unit 4, client x 100 becomes 50 + 10 = 60, then 15.
    YDPoint v{x / ScaledZoomX() + s.x, y / ScaledZoomY() + s.y};
    if (vectorUnit != 0) v = {v.x / vectorUnit, v.y / vectorUnit};
    return v;
}

// Inverse of ClientToVector, cut to whole pixels, so a round trip can lose a fraction. With zoom
// 2, scroll 10 and unit 4, 15 becomes (60 - 10) * 2 = 100.
YDPoint YPBoxV::VectorToClient(double vx, double vy) {
    const YPoint s = ScrollInUnits();
    return {static_cast<double>(Trunc((vectorUnit * vx - s.x) * ScaledZoomX())),
            static_cast<double>(Trunc((vectorUnit * vy - s.y) * ScaledZoomY()))};
}

YRect YPBoxV::FrameToClientRect(const double frame[6]) {
    const YPoint s = ScrollInUnits();
    const double zx = ScaledZoomX(), zy = ScaledZoomY();
    const double left = (vectorUnit * frame[0] - s.x) * zx;
    const double top = (vectorUnit * frame[1] - s.y) * zy;
    // The far edges are truncated from the unrounded left and top. A left of 10.6 and a width of
    // 5.6 end at 16, where adding to the truncated left would give 15.
    return {Trunc(left), Trunc(top), Trunc(left + zx * vectorUnit * frame[2]),
            Trunc(top + zy * vectorUnit * frame[5])};
}

YRect YPBoxV::ClientToImageRect(const YRect& r) {
    const YPoint s = ScrollInUnits();
    const double zx = ScaledZoomX(), zy = ScaledZoomY();
    // The quotient is truncated before the scroll is added, so coordinates just left of or above
    // the view round towards its edge: -1 at zoom 2 gives the scroll position itself.
    return {Trunc(r.left / zx) + s.x, Trunc(r.top / zy) + s.y, Trunc(r.right / zx) + s.x,
            Trunc(r.bottom / zy) + s.y};
}

YRect YPBoxV::ImageToClientRect(const YRect& r) {
    const YPoint s = ScrollInUnits();
    const double zx = ScaledZoomX(), zy = ScaledZoomY();
    return {Trunc((r.left - s.x) * zx), Trunc((r.top - s.y) * zy), Trunc((r.right - s.x) * zx),
            Trunc((r.bottom - s.y) * zy)};
}

// A negative width or height puts right before left or bottom before top; callers that need an
// ordered rectangle must sort it.
YRect YPBoxV::VectorToImageRect(double x, double y, double width, double height) {
    const double v = vectorUnit;
    return {Trunc(v * x), Trunc(v * y), Trunc(v * x + v * width), Trunc(v * y + v * height)};
}

void YPBoxV::ImageRectToFrame(const YRect& r, double frame[6]) {
    YShapeFrame_FromRect(r.left, r.top, r.right, r.bottom, frame);
    // With a vector unit of 0 the frame stays in image units, which also avoids dividing by zero.
    if (vectorUnit == 0) return;
    for (int i = 0; i < 6; ++i)
        frame[i] /= vectorUnit;
}

YRect YPBoxV::ShapeImageRect(const YShape& shape) {
    return VectorToImageRect(shape.frame[0], shape.frame[1], shape.frame[2], shape.frame[5]);
}

YPoint YPBoxV::ViewPoint(const YMouseEvent& event) const {
    return {event.x - origin.x, event.y - origin.y};
}

// Uses the same scroll, zoom and unit as the coordinate transforms, so hit tests work in the same
// view coordinates as FrameToClientRect.
YShape_DrawParams YPBoxV::HitParams() {
    YShape_DrawParams p;
    const YPoint s = ScrollInUnits();
    p.originX = s.x;
    p.originY = s.y;
    p.SetZoom(ScaledZoomX(), ScaledZoomY());
    p.unit = vectorUnit;
    p.referenceScale = unitScale;
    return p;
}

// ---- Slots -----------------------------------------------------------------------------------

void YPBoxV::OnScrolled() {
    YPBox::OnScrolled();
    // Handle squares are kept in view coordinates, which a scroll makes stale, so this follows the
    // base class's own scroll handling.
    if ((toolFlags & kFlagFeedback) && current) UpdateSelectionFrame();
    ShowLastLineHandles();
}

LRESULT YPBoxV::HandleMessage(YMsg* msg) {
    if (msg->message == WM_MOUSELEAVE) HideTemplateAway();
    return YPBox::HandleMessage(msg);
}

bool YPBoxV::CreateImage(int width, int height, int dBits) {
    shapes.Clear();
    shapes.nextId = 1;
    return YPBox::CreateImage(width, height, dBits);
}

YSize YPBoxV::GetImageSize() {
    // Without the layers option the view reports its own stored size; otherwise the base image
    // decides, and a missing one gives an empty size.
    if (!(viewOptions & kViewLayers)) return ownSize;
    YADIB* base = GetBaseImage();
    return base && base->D() ? base->GetSize() : YSize{};
}

void YPBoxV::SetTool(int newTool, int newShown) {
    EndKeyMove();
    // A floating area goes into the picture while area edits are on, whichever
    // tool comes next, the range tool again or a line tool.
    if (behaviour & kBehLifted) CommitFloatingSelection(true);
    ClearLineTemplate();
    paint = shapes.Count() > 0 ? (paint | kPaintWhole) : (paint & ~kPaintWhole);
    // Mode bits of the previous tool are cleared first, so the branches below set only what the
    // new tool needs.
    behaviour &= ~kSnapMask;
    toolFlags &= ~kFlagLineConstraint;
    paint &= ~(kPaintAreaEditsOff | kPaintLineTools | kPaintDragged);
    lineFlags &= ~(kLineMode | kLineHandle | kLinePointEdit | kLineBand);
    DeselectAll();
    if (newTool == kToolSelectLines || newTool == kToolDrawLine) {
        SetSnapMode(2);
        paint |= kPaintAreaEditsOff | kPaintLineTools;
    }
    if (newTool == kToolSelectLines) {
        lineFlags |= kLineMode;
        paint |= kPaintAreaEditsOff | kPaintLineTools | kPaintDragged;
        // Line selection runs as the range tool while select-lines is the tool shown; newShown is
        // ignored here. LineMode() is what tells the two uses apart.
        YPBox::SetTool(kToolRange, kToolSelectLines);
        behaviour |= kBehGreenFrame;
        return;
    }
    YPBox::SetTool(newTool, newShown);
    if (newTool == kToolDrawLine) {
        // Leaves the same state as SetLineType(1), so a line type chosen earlier does not survive
        // picking the draw-line tool.
        lineFlags &= ~kLineLink;
        lineType = 1;
        pointType = 6;
        toolFlags |= kFlagLineConstraint;
    }
}

void YPBoxV::CancelLineOperation(int activeTool) {
    if (activeTool == kToolRange && LineMode()) {
        // Lines already moved or reshaped stay where they are, recorded as at a release.
        if (lineFlags & kLineChanged) EndLineGesture();
        // Cleared only after the kLineChanged test above, which decides whether the gesture is
        // finished first.
        lineFlags &= ~(kLineOverSelection | kLineChanged | kLineHandle | kLineDragging |
                       kLineDuplicatePending | kMoveKindMask);
        grabbedIndex = grabbedHandle = 0;
        selectionBox.selected2 = 0;
        for (YListNode* node = shapes.shapes.GetHead(); node; node = node->next)
            static_cast<YShape*>(node->item)->selected2 = 0;
        // A borrowed current is dropped with the selection; an owned one is kept, since this
        // pointer is what DeleteCurrentLine frees.
        if (!ownsCurrent_) current = nullptr;
        toolFlags &= ~kFlagFeedback;
        selectionState = 0;
        Redraw();
        return;
    }
    // While a template is shown, cancelling the draw-line tool does nothing here.
    if (activeTool == kToolDrawLine && !(lineFlags & kLineTemplate)) {
        DeleteCurrentLine();
        FreeFloating();
        lineFlags &= ~kLineDragging;
        toolFlags &= ~kFlagFeedback;
        selectionState = 0;
        Redraw();
    }
}

void YPBoxV::EndToolOperation(int endedTool) {
    if (endedTool == kToolDrawLine)
        CancelLineOperation(endedTool);
    else
        YPBox::EndToolOperation(endedTool);
}

// A borrowed current keeps its value. The ownership flag is reset last because both tests read it.
void YPBoxV::DeleteCurrentLine() {
    if (ownsCurrent_) delete current;
    if (ownsCurrent_) current = nullptr;
    ownsCurrent_ = false;
}

// ---- Line type and template ------------------------------------------------------------------

void YPBoxV::SetLineType(int type) {
    lineFlags &= ~kLineLink;
    toolFlags &= ~kFlagLineConstraint;
    switch (type) {
    case 1:
        lineType = 1;
        pointType = 6;
        toolFlags |= kFlagLineConstraint;
        break;
    case 6:
    case 7:
        lineType = 1;
        pointType = type;
        break;
    default:
        lineType = type;
        break;
    }
}

void YPBoxV::SetLineColour(std::uint32_t colour) {
    lineStyle.SetLineColour(colour);
    // The template holds its own copy of the style, so it needs the colour separately.
    if (templateShape) templateShape->SetLineColour(colour);
}

void YPBoxV::PrepareLineTemplate() {
    delete templateShape;
    templateShape = new (std::nothrow) YShape;
    if (!templateShape) {
        // The flag is dropped when allocation fails, so it is not left set with a null template.
        lineFlags &= ~kLineTemplate;
        return;
    }
    lineFlags |= kLineTemplate;
    templateShape->SetType(lineType);
    YShape::CopyStyle(lineStyle, *templateShape);
    if (lineType == YShape::kPolyline && templateShape->NewPoints())
        BuildLineKindPoints(*templateShape->points, lineKind, kindVariant);
}

void YPBoxV::ClearLineTemplate() {
    delete templateShape;
    templateShape = nullptr;
    templateHeld_ = false;
    lineFlags &= ~kLineTemplate;
}

// Both the template and NewLine get their points through this virtual method, so an override
// changes the preview and the drawn line alike.
void YPBoxV::BuildLineKindPoints(YShapePoints& points, int kind, int variant) {
    YShape_LineKindPoints(kind, points, variant);
}

// The caller owns the returned line, which is not yet in the shape set; null means allocation
// failed.
YShape* YPBoxV::NewLine(const double frame[6]) {
    YShape* line = new (std::nothrow) YShape;
    if (!line) return nullptr;
    line->Reset(lineType, frame);
    YShape::CopyStyle(lineStyle, *line);
    if (lineType == YShape::kPolyline && line->NewPoints())
        BuildLineKindPoints(*line->points, lineKind, kindVariant);
    return line;
}

// ---- Layers and whole-set operations ---------------------------------------------------------

bool YPBoxV::SelectShapeLayer(int, int) {
    // This class has no separate shape layers: selecting one fails, the layer id is 0, and the
    // layer redraws repaint the whole view.
    return false;
}

void YPBoxV::RedrawLayer() {
    Redraw();
}

void YPBoxV::RedrawLayerRect(const YRect&) {
    Redraw();
}

int YPBoxV::GetShapeLayerId() {
    return 0;
}

void YPBoxV::ClearShapes() {
    // Pointers that may refer to shapes in the set are dropped before the set is emptied. An owned
    // current line survives. Nothing is redrawn here.
    if (!ownsCurrent_) current = nullptr;
    linkStart = linkEnd = nullptr;
    shapes.Clear();
    shapes.nextId = 1;
    handles.RemoveAll();
    selectedCount = 0;
}

void YPBoxV::ClearLines(std::uint32_t) {
    ClearShapes();
}

// Lines are matched by exact colour alone. The dash period is narrowed to 16 bits, and the style
// for new lines is not touched.
void YPBoxV::SetKindAttributes(std::uint32_t colour, int kind, int pattern, int dashPeriod) {
    for (YListNode* node = shapes.shapes.GetHead(); node; node = node->next) {
        auto* s = static_cast<YShape*>(node->item);
        if (s->colour != colour) continue;
        s->lineKind = kind;
        s->pattern = pattern;
        s->dashPeriod = static_cast<std::int16_t>(dashPeriod);
    }
    Redraw();
}

void YPBoxV::MarkModified() {
    const YSize size = GetImageSize();
    // A view with no picture area is not marked as modified.
    if (size.width <= 0 || size.height <= 0) return;
    viewOptions |= kViewModified;
    DrawRulersToWindow();
}

// ---- Status text -----------------------------------------------------------------------------

void YPBoxV::FormatStatus(YStr& out) {
    // Snap mode 2 is the one SetTool chooses for both line tools; other modes keep the base
    // class's text.
    if (SnapMode() != 2) {
        YPBox::FormatStatus(out);
        return;
    }
    const int c = CellSize();
    out.Clear();
    out.SetCStr((viewOptions & kViewModified) ? "* " : "  ");
    const double u = unitScale;
    if (selectionState != 0 && current) {
        const double* f = current->frame;
        // A cell size of 0 divides by 1 instead.
        const double d = c != 0 ? c : 1;
        const YDPoint a{f[0] / d * u, f[1] / d * u};
        // Gives the end point in cells. With cell size 10 and scale 1, a start of 20 and an extent
        // of 30 show 2 and 5, and a size of 3.
        const YDPoint b{(f[0] + f[2]) / d * u, (f[1] + f[5]) / d * u};
        YStr_AppendFormat(out, a.Format());
        out.SetText("-", true);
        YStr_AppendFormat(out, b.Format());
        out.SetText(" ", true);
        YStr_AppendFormat(out,
                          YDSize{std::fabs(b.x - a.x), std::fabs(b.y - a.y)}.Format("[%w,%h]"));
    } else {
        const double d = c != 0 ? c : 1;
        YStr_AppendFormat(out, YFmtArg_Double(pointerPos.x * u / d, "(%.2f"));
        YStr_AppendFormat(out, YFmtArg_Double(pointerPos.y * u / d, ",%.2f)"));
    }
    const YSize size = GetImageSize();
    const int d = c != 0 ? c : 1;
    out.SetText("    : ", true);
    // Integer division counts whole cells only, so 105 pixels at cell size 10 show 10. The unit
    // scale is not applied here.
    YStr_AppendFormat(out, YFmtArg_Spec("%d x ", size.width / d));
    YStr_AppendFormat(out, YFmtArg_Spec("%d ", size.height / d));
}

void YPBoxV::ShowLineCursor(HCURSOR cursor) {
    // Inside the class the plain name finds the member function, so the Windows call below needs
    // its leading colons.
    SetCursor(cursor);
    ::SetCursor(cursor);
}
