#include "frames/ymsgbox.h"

#include "foundation/yapp.h"
#include "frames/ywin_center.h"
#include "window/ydc.h"
#include "window/ydraw.h"
#include "window/yform.h"
#include "window/ygdiobj.h"
#include "window/ytextruns.h"
#include "window/ytextstyle.h"
#include "window/yuicolors.h"

#include <algorithm>

namespace {

constexpr COLORREF kNavy = 0x800000;
constexpr COLORREF kOlive = 0x008080;
constexpr COLORREF kDarkRed = 0x000080;

int BoxHeight(const YTextStyle& style) {
    return std::max(0, style.box.bottom - style.box.top + 1);
}

int BoxWidth(const YTextStyle& style) {
    return std::max(0, style.box.right - style.box.left + 1);
}

int LineWidth(YDC& dc, const YStr& line) {
    YTextStyle style(&dc);
    YRichText::Measure(&dc, YSubStr::Of(line), &style);
    return BoxWidth(style);
}

// The line as pieces no wider than the room, cut between characters (a long
// path has no spaces to break at); rich-text codes, not counted as
// characters, go whole with the piece they stand in.
void AddFitted(YDC& dc, const YStr& line, int room, std::vector<YStr>& out) {
    const int count = line.Count();
    if (count < 2 || LineWidth(dc, line) <= room) {
        out.push_back(line);
        return;
    }
    for (int start = 1; start <= count;) {
        int fits = 1, over = count - start + 2;
        while (over - fits > 1) {
            const int mid = (fits + over) / 2;
            if (LineWidth(dc, YStr(line.Mid(start, mid))) <= room)
                fits = mid;
            else
                over = mid;
        }
        out.emplace_back(line.Mid(start, fits));
        start += fits;
    }
}

} // namespace

YMsgBox::YMsgBox(std::uint32_t kind, const YStr& text, const YStr& header) {
    DlgLayout().kind = kind;
    text.CopyTo(text_);
    YApp::InstanceName().CopyTo(title_);
    if (header.Count() > 0) SetHeaderText(header);
    SetLayoutFlags(kLayoutArrowKeys, true);
}

COLORREF YMsgBox::FrameColourOf(std::uint32_t kind) {
    if (kind & kKindError) return kDarkRed;
    if (kind & kKindWarning) return kOlive;
    return kNavy;
}

std::vector<YStr> YMsgBox::Lines() const {
    if (!lines_.empty() || text_.Count() == 0) return lines_;
    return YStr_Lines(text_);
}

// A session end asked while the box is up does not close it: the box's
// answer decides what the question was asked for.
LRESULT YMsgBox::HandleMessage(YMsg* msg) {
    if (msg->message == WM_QUERYENDSESSION) return TRUE;
    return YDlgBase::HandleMessage(msg);
}

void YMsgBox::OnCreate(bool*) {
    Layout();
}

void YMsgBox::Layout() {
    SetText(title_);
    YDlgLayout& layout = DlgLayout();
    heights_.clear();
    lines_.clear();
    int width = kMinWidth;
    int sum = layout.margins[1];
    // The message area lies inside the client area, inside the window's frame.
    const int room = 2 * GetSystemMetrics(SM_CXDLGFRAME) + layout.margins[0] + kMessageIndent +
                     layout.margins[2];
    // The box stays on the screen: lines wider than it allows are cut.
    const int widest = std::max(kMinWidth, GetSystemMetrics(SM_CXSCREEN) - kScreenGap) - room;
    {
        YClientDC dc(this);
        if (text_.Count() > 0)
            for (const YStr& line : YStr_Lines(text_))
                AddFitted(dc, line, widest, lines_);
        int last = 0;
        for (const YStr& line : lines_) {
            YTextStyle style(&dc);
            YRichText::Measure(&dc, YSubStr::Of(line), &style);
            // An empty line keeps the height of the line above it.
            if (BoxHeight(style) > 0) last = BoxHeight(style);
            heights_.push_back(last);
            width = std::max(width, room + BoxWidth(style));
            sum += last + lineGap_;
        }
    }
    // The header band pushes the message area down by its height.
    const int height = FrameExtent() + layout.frameAllowance + layout.bottomGap +
                       layout.buttonHeight + layout.separatorGap + sum + 19 + layout.headerHeight;
    SetRect(false, 0, 0, width - 1, height);
    YWin_CenterOver(Parent(), this, 0, 0);
    BuildButtonBar();
    layout.frameColour = FrameColourOf(layout.kind);
}

void YMsgBox::OnPaint(YDC* dc, YRect inner, YRect paint) {
    YUIColors_UseBrush(dc, kBackground);
    YDC_FillRect(dc, paint);
    const YRect area = GetMessageRect();
    ::SetTextColor(dc->Handle(), 0);
    SetBkMode(dc->Handle(), TRANSPARENT);
    int y = area.top;
    int last = 0;
    for (const YStr& line : Lines()) {
        YTextStyle style(dc);
        const YSubStr view = YSubStr::Of(line);
        YRichText::Measure(dc, view, &style);
        if (BoxHeight(style) > 0) last = BoxHeight(style);
        if (line.EqualsAnsi("-")) {
            YBrush grey(kRuleColour);
            dc->Select(grey);
            YDC_FillRect(dc, {area.left, y, area.right, y + 1});
            dc->DeselectSlot(YDC::kSlotBrush);
        } else {
            const int top = style.box.top;
            YTextStyle drawn(dc);
            YRichText::DrawRuns(dc, area.left, y - top, view, &drawn, true);
        }
        y += last + lineGap_;
    }
    PaintFrame(dc, inner);
}

int YMsgBox_Show(YWin0* owner, std::uint32_t kind, const YStr& text, const YStr& header) {
    YForm<YMsgBox> form;
    if (!form.Create(owner, YMsgBox::kControlId, kind, text, header)) return 0;
    form.Show();
    return form.Get() ? form.Get()->GetResult() : 0;
}
