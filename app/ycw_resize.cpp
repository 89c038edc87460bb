/*
 * Keeps a chart's new size in step between a scaled drawing, its drag handles and six number
 * fields. The state they share is newRect_, the new chart in stitches; SetSizes resets it, and
 * dragging, typing or the fit button changes it. LayOut derives the pixel rectangles from it,
 * while Drag sets the moved pixel edges itself to stay with the pointer. Changed then redraws,
 * refills the fields and, if asked, tells the owner. Refilling raises syncing_, so that OnCommand
 * does not take the canvas's own writes for typing.
 */
#include "app/ycw_resize.h"

#include "chart/ylangtext.h"
#include "controls/yledit.h"
#include "foundation/yfmt.h"
#include "foundation/yparse.h"
#include "window/ydc.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

constexpr int kBorderStyle = 2;
constexpr int kFieldCount = 6;
constexpr std::uint16_t kCodeClicked = 1;

// The field ids in the order of the fields array, and their rectangles from
// the canvas client rectangle's right (dx) and top (dy) edges.
struct FieldPlace {
    std::uint16_t id;
    int left, top, right, bottom;
};
// The order differs from that of the ids, so a field is found through Field() and not by id - 101.
// With the client right edge at 600, the field for rows added on top spans x 525 to 589.
constexpr FieldPlace kFields[kFieldCount] = {
    {YCW_Resize::kIdAddTop, -75, 140, -11, 167},    {YCW_Resize::kIdAddBottom, -75, 170, -11, 197},
    {YCW_Resize::kIdAddLeft, -138, 202, -74, 229},  {YCW_Resize::kIdAddRight, -72, 202, -8, 229},
    {YCW_Resize::kIdNewHeight, -80, 260, -16, 287}, {YCW_Resize::kIdNewWidth, -130, 296, -66, 323},
};

// The clamp comes before the cast because converting a double outside the range of int is
// undefined.
int Trunc(double v) {
    constexpr double kLimit = 1e8;
    return static_cast<int>(std::clamp(v, -kLimit, kLimit));
}

// Products and quotients that should be whole may land just beside it.
constexpr double kSlack = 1e-9;

// The nudge is away from zero, ahead of a truncation: 2.9999999999 becomes 3 and not 2.
double Slack(double v) {
    return v + (v >= 0 ? kSlack : -kSlack);
}

// The slack is taken off first, so 3.0000000001 rounds to 3 and not up to 4.
int Ceil(double v) {
    return Trunc(std::ceil(v - kSlack));
}

YRect Square(int x, int y) {
    constexpr int h = YCW_Resize::kHandleHalf;
    return {x - h, y - h, x + h, y + h};
}

// A field's text is a whole number: blanks, an optional sign and digits.
bool HoldsNumber(const YStr& text) {
    // Blank text, a lone sign and trailing characters, blanks included, all fail; the size of the
    // number is not checked here.
    const char* p = text.CStr();
    if (!p) return false;
    while (*p == ' ')
        ++p;
    if (*p == '-' || *p == '+') ++p;
    if (*p < '0' || *p > '9') return false;
    while (*p >= '0' && *p <= '9')
        ++p;
    return *p == '\0';
}

bool Inside(const YRect& r, int x, int y) {
    return x >= r.left && x <= r.right && y >= r.top && y <= r.bottom;
}

// Which edges a handle moves.
struct Edges {
    bool left, top, right, bottom;
};
// Indexed by HandleIndex. No handle moves two opposite edges, so Drag can clamp a moving edge
// against one that stands still.
constexpr Edges kEdges[YCW_Resize::kHandleCount] = {
    {false, true, false, false}, {true, false, false, false}, {false, false, true, false},
    {false, false, false, true}, {true, true, false, false},  {false, true, true, false},
    {true, false, false, true},  {false, false, true, true},
};

LPCWSTR CursorOf(int handle) {
    switch (handle) {
    case YCW_Resize::kTop:
    case YCW_Resize::kBottom:
        return IDC_SIZENS;
    case YCW_Resize::kLeft:
    case YCW_Resize::kRight:
        return IDC_SIZEWE;
    case YCW_Resize::kTopLeft:
    case YCW_Resize::kBottomRight:
        return IDC_SIZENWSE;
    case YCW_Resize::kTopRight:
    case YCW_Resize::kBottomLeft:
        return IDC_SIZENESW;
    default:
        return IDC_ARROW;
    }
}

} // namespace

YCW_Resize::YCW_Resize() {
    SetKind(kChild);
    SetStyleBits(kStyleHostsChildren, true);
    SetBorderStyle(kBorderStyle);
    SetMouseFlags(kMouseDoubleClicks, false);
}

YCW_Resize::~YCW_Resize() = default;

// Gives null for an id outside the table; ApplyField uses the result unchecked, so OnCommand
// filters the ids first.
YSpinEdit* YCW_Resize::Field(std::uint16_t id) {
    for (int i = 0; i < kFieldCount; ++i)
        if (kFields[i].id == id) return &fields_[i];
    return nullptr;
}

bool YCW_Resize::CreateFields() {
    const YRect c = GetClientRect();
    for (int i = 0; i < kFieldCount; ++i) {
        const FieldPlace& p = kFields[i];
        const bool height = p.id == kIdNewHeight || p.id == kIdAddTop || p.id == kIdAddBottom;
        // The limits are read once, at creation, so maxWidth and maxHeight must be set before the
        // window is created for the field ranges to follow them. Added counts may be negative,
        // which removes stitches: at 2000 they run from -2000 to 2000.
        const int limit = height ? maxHeight : maxWidth;
        const bool size = p.id == kIdNewHeight || p.id == kIdNewWidth;
        YSpinEdit& field = fields_[i];
        field.SetRange(YLEdit::kInputInteger, 0, size ? 1 : -limit, limit, 1);
        field.Editor().inputType = YLEdit::kInputInteger;
        field.SetInputFlags(field.InputFlags() | kInputTabStop);
        const YRect r{c.right + p.left, c.top + p.top, c.right + p.right, c.top + p.bottom};
        if (!field.YWin0::Create(r, this, p.id)) return false;
    }
    fit_.SetInputFlags(fit_.InputFlags() | kInputTabStop);
    if (!fit_.Create(this, kIdFit, {c.right - 242, c.bottom - 28, c.right - 143, c.bottom - 4}))
        return false;
    fit_.SetCaption(YLangText("Fit to data size", u"データに合せる"));
    return true;
}

void YCW_Resize::OnCreate(bool* cancel) {
    if (!CreateFields()) *cancel = true;
}

// ---- Geometry ------------------------------------------------------------------------------

int YCW_Resize::PixelX(int stitch) const {
    return origin_.x + Trunc(Slack(stitch * scale_));
}

int YCW_Resize::PixelY(int stitch) const {
    return origin_.y + Trunc(Slack(stitch * scale_));
}

// A left or top edge at a pixel is the first stitch drawn there (or after it),
// a right or bottom edge the last one drawn there (or before it).
int YCW_Resize::FirstStitchX(int pixel) const {
    // At scale 1.5, stitches 1 and 2 are drawn at offsets 1 and 3. Offset 2 lies between them, so
    // it gives first stitch 2 here and last stitch 1 in LastStitchX.
    return Ceil((pixel - origin_.x) / scale_);
}

int YCW_Resize::FirstStitchY(int pixel) const {
    return Ceil((pixel - origin_.y) / scale_);
}

int YCW_Resize::LastStitchX(int pixel) const {
    // The last stitch drawn before the next pixel. When the scale is below 1 several stitches
    // share a pixel: at 0.075, offset 0 holds stitches 0 to 13.
    return Ceil((pixel - origin_.x + 1) / scale_) - 1;
}

int YCW_Resize::LastStitchY(int pixel) const {
    return Ceil((pixel - origin_.y + 1) / scale_) - 1;
}

void YCW_Resize::SetSizes(int width, int height, int left, int top, int right, int bottom) {
    // At least 1 on each axis keeps the division for scale_ away from zero.
    oldWidth_ = std::max(1, width);
    oldHeight_ = std::max(1, height);
    const YRect inner = GetInnerRect();
    const int cw = inner.right - inner.left + 1;
    const int ch = inner.bottom - inner.top + 1;
    scale_ = kDrawnSide / std::max(oldWidth_, oldHeight_);
    const int sw = Trunc((oldWidth_ - 1) * scale_);
    const int sh = Trunc((oldHeight_ - 1) * scale_);
    // A third of the free space goes to the left and above, leaving two thirds on the sides where
    // the fields and legend lie. A 100 by 50 chart has scale 1.5 and sw = 148, so in 448 pixels it
    // starts 100 from the left.
    origin_ = {inner.left + (cw - sw) / 3, inner.top + (ch - sh) / 3};
    margins_ = {left, top, right, bottom};
    // Margins become inclusive stitches: width 100 with left 10 and right 5 gives columns 10 to
    // 94.
    contentRect_ = {left, top, oldWidth_ - right - 1, oldHeight_ - bottom - 1};
    newRect_ = {0, 0, oldWidth_ - 1, oldHeight_ - 1};
    dragHandle_ = -1;
    // The layout must precede Changed, which draws from the pixel rectangles.
    LayOut();
    Changed(false);
}

void YCW_Resize::LayOut() {
    oldPx_ = {PixelX(0) + 1, PixelY(0) + 1, PixelX(oldWidth_ - 1), PixelY(oldHeight_ - 1)};
    contentPx_ = {PixelX(contentRect_.left) + 1, PixelY(contentRect_.top) + 1,
                  PixelX(contentRect_.right) + 1, PixelY(contentRect_.bottom) + 1};
    newPx_ = {PixelX(newRect_.left), PixelY(newRect_.top), PixelX(newRect_.right),
              PixelY(newRect_.bottom)};
    PlaceHandles();
}

void YCW_Resize::PlaceHandles() {
    const int l = newPx_.left, t = newPx_.top, r = newPx_.right, b = newPx_.bottom;
    const int cx = l + (std::abs(r - l) + 1) / 2;
    const int cy = t + (std::abs(b - t) + 1) / 2;
    // The order must match HandleIndex, since both kEdges and CursorOf are looked up with the same
    // index.
    const YPoint points[kHandleCount] = {{cx, t}, {l, cy}, {r, cy}, {cx, b},
                                         {l, t},  {r, t},  {l, b},  {r, b}};
    for (int i = 0; i < kHandleCount; ++i)
        handles_[i] = Square(points[i].x, points[i].y);
}

int YCW_Resize::HandleAt(int x, int y) const {
    // Where squares overlap on a small chart the lowest index wins, so an edge handle is taken
    // before a corner.
    for (int i = 0; i < kHandleCount; ++i)
        if (Inside(handles_[i], x, y)) return i;
    return -1;
}

bool YCW_Resize::HasOffsets() const {
    // Compares sides, not sizes: a column added on the left and one removed on the right keep the
    // width but still count.
    return AddedLeft() != 0 || AddedTop() != 0 || AddedRight() != 0 || AddedBottom() != 0;
}

bool YCW_Resize::IsNewSizeValid() {
    // The fields are checked as well as the geometry, because text without a number leaves
    // newRect_ at its last value.
    for (YSpinEdit& field : fields_)
        if (field.Handle() && (field.IsInvalid() || !HoldsNumber(field.GetCaption()))) return false;
    return NewWidth() >= 1 && NewWidth() <= maxWidth && NewHeight() >= 1 &&
           NewHeight() <= maxHeight;
}

void YCW_Resize::SyncSpinEdits() {
    const std::pair<std::uint16_t, int> values[kFieldCount] = {
        {kIdNewHeight, NewHeight()}, {kIdNewWidth, NewWidth()},   {kIdAddTop, AddedTop()},
        {kIdAddLeft, AddedLeft()},   {kIdAddRight, AddedRight()}, {kIdAddBottom, AddedBottom()},
    };
    syncing_ = true;
    for (const auto& [id, value] : values) {
        YSpinEdit* field = Field(id);
        if (!field->Handle()) continue;
        // An empty field is filled even when its value is 0. Text such as "007" stays while the
        // value is 7, so typing is not rewritten.
        if (field->GetCaption().Count() > 0 && YStr_ParseInt(field->GetCaption(), 10) == value)
            continue;
        field->SetCaption(YStr_FromFmt(YFmtArg_Decimal(value)));
        field->Redraw();
    }
    syncing_ = false;
}

void YCW_Resize::Changed(bool notify) {
    if (Handle()) Redraw();
    SyncSpinEdits();
    // The owner is told last, when the drawing and fields already agree with newRect_.
    if (notify) YWin0_SendCommand(GetNotifyTarget(), kCodeChanged, this, Id());
}

// ---- Mouse ---------------------------------------------------------------------------------

void YCW_Resize::SetCursorFor(int handle) {
    HCURSOR cursor = LoadCursorW(nullptr, CursorOf(handle));
    SetCursor(cursor);
    ::SetCursor(cursor);
}

// Only the handle under the press drags; a press elsewhere moves nothing.
void YCW_Resize::OnButtonDown(YMouseEvent event) {
    SetFocus();
    dragHandle_ =
        event.GetEventButton() == YMouseEvent::kEventLeft ? HandleAt(event.x, event.y) : -1;
    if (dragHandle_ < 0) return;
    SetCapture();
    // These hold the press point for the whole drag; Drag measures from here and from the two
    // saved rectangles, so rounding does not add up from move to move.
    lastX_ = event.x;
    lastY_ = event.y;
    dragStart_ = newRect_;
    dragStartPixels_ = newPx_;
}

void YCW_Resize::OnMouseMove(YMouseEvent event) {
    hoverHandle_ = HandleAt(event.x, event.y);
    SetCursorFor(dragHandle_ >= 0 ? dragHandle_ : hoverHandle_);
    if (dragHandle_ >= 0 && (StateWord() & kStateCapture)) Drag(event.x, event.y);
}

// The moved edges follow the pointer from where the drag began; the new chart
// keeps 1 to the maximum stitches on each axis, its edges never crossing. An
// edge that has not moved keeps its stitch.
void YCW_Resize::Drag(int x, int y) {
    const Edges& e = kEdges[dragHandle_];
    const int dx = x - lastX_;
    const int dy = y - lastY_;
    const YRect& p = dragStartPixels_;
    const YRect& from = dragStart_;
    YRect& s = newRect_;
    if (e.left) {
        // Without movement the stitch is kept, because a pixel may not lead back to it: at scale
        // 0.075 stitch 5 is drawn at offset 0, which converts to stitch 0.
        const int want = dx ? FirstStitchX(p.left + dx) : from.left;
        // With right = 99 and a maximum of 2000, left stays within -1900 to 99, a width of 2000
        // down to 1. An edge stopped by the clamp is drawn at its stitch, otherwise at the
        // pointer.
        s.left = std::clamp(want, s.right - maxWidth + 1, s.right);
        newPx_.left = s.left == want ? p.left + dx : PixelX(s.left);
    }
    if (e.right) {
        const int want = dx ? LastStitchX(p.right + dx) : from.right;
        s.right = std::clamp(want, s.left, s.left + maxWidth - 1);
        newPx_.right = s.right == want ? p.right + dx : PixelX(s.right);
    }
    if (e.top) {
        const int want = dy ? FirstStitchY(p.top + dy) : from.top;
        s.top = std::clamp(want, s.bottom - maxHeight + 1, s.bottom);
        newPx_.top = s.top == want ? p.top + dy : PixelY(s.top);
    }
    if (e.bottom) {
        const int want = dy ? LastStitchY(p.bottom + dy) : from.bottom;
        s.bottom = std::clamp(want, s.top, s.top + maxHeight - 1);
        newPx_.bottom = s.bottom == want ? p.bottom + dy : PixelY(s.bottom);
    }
    // LayOut is not used here, as it would recompute newPx_ and pull the edge off the pointer.
    PlaceHandles();
    Changed(false);
}

// The end of a drag tells the owner, so that OK is checked again.
void YCW_Resize::OnButtonUp(YMouseEvent) {
    if (dragHandle_ < 0) return;
    dragHandle_ = -1;
    ReleaseCapture();
    Changed(true);
}

// ---- Fields and the fit button -------------------------------------------------------------

void YCW_Resize::Fit() {
    newRect_ = contentRect_;
    // The fields must be filled before OnCommand calls ApplyField, which rebuilds newRect_ from
    // their text and does the layout and drawing left out here.
    SyncSpinEdits();
    YWin0_SendCommand(GetNotifyTarget(), kCodeChanged, this, Id());
}

// The others follow the field typed in once it holds a number; the geometry
// is that number, so the field reads as its value and keeps its text. A field
// left without a number stands for the geometry shown.
void YCW_Resize::ApplyField(std::uint16_t id) {
    if (!HoldsNumber(Field(id)->GetCaption())) {
        // The geometry stays, but the owner still hears of the change and can call IsNewSizeValid.
        YWin0_SendCommand(GetNotifyTarget(), kCodeChanged, this, Id());
        return;
    }
    auto value = [this](std::uint16_t field, int shown) {
        const YStr& text = Field(field)->GetCaption();
        return HoldsNumber(text) ? YStr_ParseInt(text, 10) : shown;
    };
    if (id == kIdNewHeight || id == kIdNewWidth) {
        // A typed size starts at stitch 0, dropping anything added on the left or top: 120 for an
        // old width of 100 adds 20 columns on the right.
        newRect_ = {0, 0, value(kIdNewWidth, NewWidth()) - 1, value(kIdNewHeight, NewHeight()) - 1};
    } else {
        // With an old width of 100, 5 added left and -3 right give columns -5 to 96, a width of
        // 102.
        newRect_ = {-value(kIdAddLeft, AddedLeft()), -value(kIdAddTop, AddedTop()),
                    value(kIdAddRight, AddedRight()) + oldWidth_ - 1,
                    value(kIdAddBottom, AddedBottom()) + oldHeight_ - 1};
    }
    LayOut();
    Changed(true);
}

void YCW_Resize::OnCommand(std::uint16_t id, std::uint16_t code, HWND) {
    if (syncing_) return;
    if (id == kIdFit) {
        if (code != kCodeClicked) return;
        Fit();
        ApplyField(kIdAddTop);
        return;
    }
    // Relies on the six field ids being consecutive, from 101 to 106.
    if (id < kIdNewHeight || id > kIdAddBottom) return;
    if (code != kCodeChanged && code != YSEdit::kCodeEnter) return;
    ApplyField(id);
}

// ---- Painting ------------------------------------------------------------------------------

void YCW_Resize::Redraw() {
    YClientDC dc(this);
    dc.ClipToInner();
    DrawPreview(&dc, GetInnerRect());
}

void YCW_Resize::OnPaint(YDC* dc, YRect inner, YRect) {
    DrawPreview(dc, inner);
}
