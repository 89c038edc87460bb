// Drawing of the buttons: the double buffer, the push-button face, the label
// with its underlined mnemonic, the check and radio boxes and the glyphs.
#include "controls/ybutton.h"

#include "foundation/yrichtext.h"
#include "window/ydc.h"
#include "window/ydraw.h"
#include "window/yglyph.h"
#include "window/ygraphics.h"
#include "window/ytextruns.h"
#include "window/ytextstyle.h"
#include "window/yuicolors.h"

namespace {

// Interface colours of the faces.
constexpr unsigned kPenDefaultOuter = 60;
constexpr unsigned kPenDefaultInner = 64;
constexpr unsigned kFaceHot = 35;
constexpr unsigned kFaceNormal = 30;
constexpr unsigned kFaceBackground = 22;
constexpr unsigned kFaceDark = 83;
constexpr unsigned kBoxRest = 64;
constexpr unsigned kBoxShadow = 63;
constexpr unsigned kBoxFrame = 33;
constexpr unsigned kMarkOn = 60;
constexpr unsigned kDotOff = 61;
// The caption of a check or radio box starts this far right of its box area.
constexpr int kBoxLabelOffset = 23;

YRect Inset(const YRect& r, int d) {
    return {r.left + d, r.top + d, r.right - d, r.bottom - d};
}

YRect Offset(const YRect& r, int dx, int dy) {
    return {r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
}

void Fill(YDC* dc, unsigned brush, const YRect& r) {
    YUIColors_UseBrush(dc, brush);
    YDC_FillRect(dc, r);
}

} // namespace

// DrawFace is virtual, so a derived button replaces only the face and keeps the buffering. It is
// handed the same rectangle and draws in the same coordinates.
void YButton::Draw(YDC* dc, const YRect& rect, const YPoint* point) {
    YWidget_DrawBuffered(dc, rect, [&](YDC* memory) { DrawFace(memory, rect, point); });
}

void YButton::DrawThemedFace(YDC* dc, const YRect& rect) {
    // Disabled wins over hot, so a disabled button does not light up under the pointer.
    const unsigned fill = !IsEnabled() ? kFaceBackground : IsHot() ? kFaceHot : kFaceNormal;
    const int visual = VisualState();
    // A checked toggle looks sunken at rest. While it is held and the pointer has moved off, the
    // visual state is kVisualPressedChecked and the pressed bit is clear, so it is drawn raised to
    // show that letting go there changes nothing.
    const bool pressed = IsPressed() || (IsToggleKind() && IsChecked() &&
                                         (visual == kVisualNormal || visual == kVisualChecked));
    YDC_DrawButtonFrame(dc, rect, fill, pressed, true);
}

void YButton::DrawFace(YDC* dc, const YRect& rect, const YPoint*) {
    const bool focus = HasFocus();
    YRect work = rect;
    // Three nested frames mark the default or focused button, and the face shrinks to fit inside
    // them: for 0, 0 to 79, 24 the face gets 3, 3 to 76, 21.
    if ((flags_ & kFlagMayDefault) && (focus || (flags_ & kFlagDefault))) {
        YUIColors_UsePen(dc, kPenDefaultOuter);
        YDC_DrawFrame(dc, rect);
        YDC_DrawFrame(dc, Inset(rect, 1));
        YUIColors_UsePen(dc, kPenDefaultInner);
        YDC_DrawFrame(dc, Inset(rect, 2));
        work = Inset(rect, 3);
    }
    switch (FaceStyle()) {
    case kFaceThemed:
        DrawThemedFace(dc, work);
        break;
    case kFaceFlat:
        Fill(dc, kFaceBackground, rect);
        break;
    default:
        break;
    }
    if (focus) YDC_DrawFocusBorder(dc, work);
    // While pressed, the caption moves one pixel right and down with the face.
    const int d = IsPressed() ? 1 : 0;
    DrawLabel(dc, rect, d, d);
}

YStr YButton::MnemonicLabel(const YStr& text) {
    // Positions count from 1 and 0 means no '&'. For "S&ave" amp is 2: "S" comes from Left(1), the
    // underlined "a" from position 3 and "ve" from position 4 on.
    const int amp = text.FindChar(YChar{'&', kCharsetBasic});
    if (amp == 0) return text;
    YStr label(text.Left(amp - 1));
    // An '&' at the very end has no letter to underline and is simply dropped.
    if (amp < text.Count()) {
        label.AppendRef(YTextRef::RichCode("u+"));
        label.AppendSub(text.Mid(amp + 1, 1));
        label.AppendRef(YTextRef::RichCode("u-"));
        label.AppendSub(text.MidToEnd(amp + 2));
    }
    return label;
}

void YButton::DrawLabel(YDC* dc, const YRect& rect, int dx, int dy) {
    if (!(flags_ & kFlagCaption) || GetCaption().Count() == 0) return;
    YTextStyle style(dc);
    style.EnsureTools();
    style.EnsureMarkFont();
    const bool enabled = IsEnabled();
    const YStr& disabled = Text().disabledCaption;
    // The separate disabled caption is optional; when it is empty the normal one is shown greyed.
    const YStr& text = !enabled && disabled.Count() > 0 ? disabled : GetCaption();
    // Without an anchor line the text is raised by two pixels.
    if (HeightAbove() == 0) dy -= 2;
    YStr label;
    // The bold code must come before the text, since it applies to what follows it.
    if (enabled && (flags_ & kFlagBold)) label.AppendRef(YTextRef::RichCode("b+"));
    label.AppendStr(MnemonicLabel(text));
    PlaceLabel(dc, rect, label, &style, LabelAlignment(), dx, dy);
    // The focus rectangle needs style.box, which is filled while the caption is placed, so it can
    // only be drawn after PlaceLabel.
    if (!HasFocus()) return;
    ::SetTextColor(dc->Handle(), 0);
    const YRect& box = style.box;
    YDC_DrawFocusRect(dc, 0, RECT{box.left - 2, box.top - 1, box.right + 3, box.bottom + 1});
}

void YButton::PlaceLabel(YDC* dc, const YRect& rect, const YStr& text, YTextStyle* style,
                         int alignment, int dx, int dy) {
    // Three pixels stay free on either side of the caption.
    const YRect r{rect.left + 3, rect.top, rect.right - 3, rect.bottom};
    ::SetTextColor(dc->Handle(), IsEnabled() ? labelColour_ : kDisabledText);
    SetBkMode(dc->Handle(), TRANSPARENT);
    const YSubStr view = YSubStr::Of(text);
    const int above = HeightAbove();
    // No anchor height means the rectangle decides the position, and the rich text code does the
    // aligning and the fit test.
    if (above == 0) {
        labelFits_ = YRichText::FitsInRect(dc, *style, alignment, r, view, dx);
        YRichText::DrawInRect(dc, style, alignment, r, view, dx, dy);
        return;
    }
    // This pass comes first for its measurement: style->box is read right after it to find the
    // width. The last call, with true, puts the text at its final place.
    YRichText::DrawRuns(dc, 0, 0, view, style, false);
    const int extent = style->box.right - style->box.left;
    // Centres the text: with r from 3 to 96 and an extent of 39, x is 3 + (94 - 40) / 2 = 30. The
    // text ends at 69, with 27 pixels free on both sides.
    int x = r.left + (r.right - r.left + 1 - (extent + 1)) / 2;
    if (alignment & kLabelRight)
        x = r.right - extent - 2;
    else if (alignment & kLabelLeft)
        x = r.left;
    // The shift counts in the test, so the offset beside a check box reduces the room for its
    // caption.
    labelFits_ = x + dx >= r.left && x + dx + extent <= r.right;
    YRichText::DrawRuns(dc, x + dx, r.top + above + dy, view, style, true);
}

unsigned YButton::BoxBrushIndex() const {
    if (!IsEnabled()) return kBoxRest;
    const int visual = VisualState();
    // Uses the visual state rather than the pressed bit, so the box keeps its pressed colour when
    // the pointer is dragged off with the button held.
    if (visual == kVisualPressed || visual == kVisualPressedChecked) return kFaceNormal;
    return IsHot() ? kFaceHot : kBoxRest;
}

// ---- Check box and radio button --------------------------------------------

void YCheckBox::DrawFace(YDC* dc, const YRect& rect, const YPoint*) {
    Fill(dc, kFaceBackground, rect);
    const int h = HeightAbove();
    // With an anchor height the box follows the text line: h = 18 puts it 3 below the top.
    // Otherwise its 19-pixel area is centred, so a bottom of 24 with top 0 gives y = 2.
    const int y = h ? rect.top + h - 15 : rect.top + (rect.bottom - 19) / 2;
    const int x = rect.left;
    const bool enabled = IsEnabled();
    const int visual = VisualState();
    if (HasFocus()) YDC_DrawFocusBorder(dc, {x + 3, y, x + 22, y + 19});
    {
        // The inner scope ends the binding, with its pens and brushes, before the caption is
        // drawn.
        YGraphics binding(dc);
        binding.SetBrush(YUIColors_GdipBrush(BoxBrushIndex()));
        YDC_FillRect(dc, {x + 7, y + 4, x + 17, y + 14});
        if (enabled) {
            binding.SetPen(YUIColors_GdipPen(kBoxShadow));
            // The shadow is the frame moved one pixel right and down. It is drawn first, so the
            // frame wins where the two cross.
            YDC_DrawFrame(dc, {x + 7, y + 4, x + 19, y + 16});
        }
        binding.SetPen(YUIColors_GdipPen(enabled ? kBoxFrame : kBoxShadow));
        YDC_DrawFrame(dc, {x + 6, y + 3, x + 18, y + 15});
        // The tick follows the visual state, so it does not change while the box is held down,
        // only on release.
        if (visual == kVisualChecked || visual == kVisualPressedChecked) {
            binding.SetPen(YUIColors_GdipPen(enabled ? kMarkOn : kBoxShadow));
            YDC_DrawTick(dc, 3, {x + 8, y + 3, x + 16, y + 11});
        }
    }
    // A left-aligned caption on an anchor line starts at rect.left + 26: this offset of 23 plus
    // the 3 pixels PlaceLabel keeps free.
    DrawLabel(dc, rect, kBoxLabelOffset, 0);
}

void YRadioButton::DrawFace(YDC* dc, const YRect& rect, const YPoint*) {
    Fill(dc, kFaceBackground, rect);
    const int h = HeightAbove();
    // Placed like the check box, but the round area is 20 high, one pixel more, and starts one
    // pixel higher above the same text line.
    const int y = h ? rect.top + h - 16 : rect.top + (rect.bottom - 20) / 2;
    const int x = rect.left;
    const bool enabled = IsEnabled();
    const int visual = VisualState();
    if (HasFocus()) YDC_DrawEllipseFrameUI(dc, {x + 3, y, x + 23, y + 20});
    {
        YGraphics binding(dc);
        binding.SetBrush(YUIColors_GdipBrush(BoxBrushIndex()));
        YDC_FillEllipse(dc, {x + 6, y + 3, x + 19, y + 16});
        if (visual == kVisualChecked || visual == kVisualPressedChecked) {
            binding.SetBrush(YUIColors_GdipBrush(enabled ? kMarkOn : kDotOff));
            // The dot leaves four pixels to the filled circle on each side, 6 to 10 and 15 to 19
            // across. The rings come afterwards and lie on top.
            YDC_FillEllipse(dc, {x + 10, y + 7, x + 15, y + 12});
        }
        if (enabled) {
            binding.SetPen(YUIColors_GdipPen(kBoxShadow));
            YDC_DrawEllipseOutline(dc, {x + 7, y + 4, x + 20, y + 17});
        }
        binding.SetPen(YUIColors_GdipPen(enabled ? kBoxFrame : kBoxShadow));
        YDC_DrawEllipseOutline(dc, {x + 6, y + 3, x + 19, y + 16});
    }
    DrawLabel(dc, rect, kBoxLabelOffset, 0);
}

// ---- Glyph button -----------------------------------------------------------

int YDButton::ShownGlyph() const {
    const int kind = glyph_;
    if (!(glyphFlags_ & kGlyphTurnsWhenChecked) || !IsChecked() || kind > kGlyphDown) return kind;
    // Flipping the lowest bit swaps 0 with 1 and 2 with 3. Kinds above 3 returned earlier, since
    // it would turn a cross, 12, into windows, 13.
    return kind ^ 1;
}

void YDButton::DrawFace(YDC* dc, const YRect& rect, const YPoint*) {
    const YRect r{rect.left, rect.top, rect.right - MarginLeft() - MarginRight(),
                  rect.bottom - MarginTop() - MarginBottom()};
    // A flat button gets the themed face while the pointer is over it.
    if (FaceKindOf() == kFaceThemed || IsHot())
        DrawThemedFace(dc, r);
    else
        Fill(dc, FaceKindOf() == kFaceFlat ? kFaceBackground : kFaceDark, r);
    const int kind = ShownGlyph();
    // Only the arrows obey the set glyph size; the other signs are drawn for a fixed square of 9.
    const int s = kind <= kGlyphDown ? glyphSize_ : 9;
    // Centres the square: with r from 0 to 17 and s = 7, left is 5 and the glyph covers 5 to 11.
    const int left = r.left + (r.right - r.left - s) / 2;
    const int top = r.top + (r.bottom - r.top - s) / 2;
    const int d = IsPressed() ? 1 : 0;
    const YRect square = Offset({left, top, left + s - 1, top + s - 1}, d, d);
    const COLORREF ink = IsEnabled() ? 0 : kDisabledText;
    // The pen and brush are declared before the binding so that they are destroyed after it; it
    // holds their native handles until then.
    YGdipPen pen(ink);
    YGdipBrush brush(ink);
    YGraphics binding(dc);
    binding.SetPen(pen.Native());
    binding.SetBrush(brush.Native());
    DrawGlyph(dc, kind, square);
}

void YDButton::DrawGlyph(YDC* dc, int kind, const YRect& q) {
    switch (kind) {
    case kGlyphLeft:
    case kGlyphRight:
    case kGlyphUp:
    case kGlyphDown:
        YDC_DrawArrowGlyph(dc, kind, q);
        break;
    case kGlyphBar:
        // Two adjoining lines make a bar two pixels thick at the foot of the square.
        YDC_DrawHLine(dc, q.left, q.right, q.bottom - 1);
        YDC_DrawHLine(dc, q.left, q.right, q.bottom);
        break;
    case kGlyphWindow:
        YDC_FrameRect(dc, RECT{q.left, q.top, q.right, q.bottom});
        // A second line under the top edge suggests a title bar.
        YDC_DrawHLine(dc, q.left, q.right, q.top + 1);
        break;
    case kGlyphCross:
        // Each diagonal is drawn twice, one pixel apart, for a thicker stroke that still stays
        // within the square.
        YDC_DrawLine(dc, q.left, q.top, q.right - 1, q.bottom);
        YDC_DrawLine(dc, q.left + 1, q.top, q.right, q.bottom);
        YDC_DrawLine(dc, q.right - 1, q.top, q.left, q.bottom);
        YDC_DrawLine(dc, q.right, q.top, q.left + 1, q.bottom);
        break;
    case kGlyphWindows: {
        YDC_FrameRect(dc, RECT{q.left + 2, q.top, q.right, q.bottom - 2});
        // The front window is filled with white to hide the part of the rear one behind it. The
        // caller's brush must be put back before this local brush is destroyed, or the graphics
        // object would keep a dead handle.
        YGdipBrush white(RGB(255, 255, 255));
        GpSolidFill* ink = dc->Graphics() ? dc->Graphics()->Brush() : nullptr;
        if (dc->Graphics()) dc->Graphics()->SetBrush(white.Native());
        const YRect front{q.left, q.top + 2, q.right - 2, q.bottom};
        YDC_FillRect(dc, front);
        if (dc->Graphics()) dc->Graphics()->SetBrush(ink);
        YDC_DrawFrame(dc, front);
        break;
    }
    case kGlyphBlock:
        // Leaves a rim of one pixel, so a square of 9 shows a block of 7.
        YDC_FillRect(dc, Inset(q, 1));
        break;
    default:
        break;
    }
}
