/*
 * Shows the start-up window and keeps its picture in a back buffer. The frame and texts are drawn
 * into the buffer once; after that a progress step redraws only the bar there and copies that
 * strip to the window. New texts or a new buffer clear contentDrawn_, which forces a full drawing.
 * The functions at the end manage one process-wide holder, and progress set before YSplash_Open
 * has no effect.
 */
#include "frames/ysplash.h"

#include "foundation/yrichtext.h"
#include "frames/ywin_center.h"
#include "window/ydc.h"
#include "window/ydraw.h"
#include "window/ygdiobj.h"
#include "window/ytextruns.h"
#include "window/ytextstyle.h"
#include "window/ywinapp.h"

#include <algorithm>
#include <utility>

namespace {

// Owns the form; null when there is no splash. It is always emptied before the form is deleted, so
// nothing can reach a form that is being freed.
YForm<YSplash>* gHolder = nullptr;

constexpr COLORREF kFrameLines[] = {RGB(255, 255, 255), RGB(192, 192, 192), RGB(128, 128, 128),
                                    RGB(64, 64, 64)};
// Must equal the number of colours in kFrameLines: PaintContent draws a one-pixel frame for each,
// and the texts and the bar are kept inside this width.
constexpr int kFrameWidth = 4;
constexpr int kTextInset = 5;

void Fill(YDC* dc, const YRect& r, COLORREF colour) {
    YBrush brush(colour);
    dc->Select(brush);
    YDC_FillRect(dc, r);
}

} // namespace

YSplash::~YSplash() {
    backBuffer_.Release();
    // Deleted by the registry: the holder goes with it.
    if (gHolder && gHolder->Get() == this) delete std::exchange(gHolder, nullptr);
}

void YSplash::OnInit() {
    SetKind(kPopup);
    // Rectangle edges are inclusive, hence the -1: 10 to 409 is 400 pixels wide. The position is
    // provisional, as OnCreated centres the window.
    SetInitialRect(10, 10, 10 + kWidth - 1, 10 + kHeight - 1);
}

void YSplash::OnCreated(bool*) {
    YWin_CenterOver(nullptr, this, 0, 0);
    const YRect client = GetClientRect();
    backBuffer_.CreateScreen(24, client.right - client.left + 1, client.bottom - client.top + 1);
    contentDrawn_ = false;
}

void YSplash::SetTexts(const YStr& title, const YStr& caption, const YStr& version,
                       const YStr& author) {
    title.CopyTo(title_);
    version.CopyTo(version_);
    author.CopyTo(author_);
    contentDrawn_ = false;
    SetText(caption);
}

void YSplash::SetProgress(int percent) {
    progress_ = std::clamp(percent, 0, 100);
}

// Centres the bar between the text insets. With an inner rectangle from 0 to 399, left is 9 and
// right 390, which leaves 382 pixels, so the bar starts at 9 + 282 / 2 = 150.
int YSplash::BarLeft() const {
    const YRect inner = GetInnerRect();
    const int left = inner.left + kFrameWidth + kTextInset;
    const int right = inner.right - kFrameWidth - kTextInset;
    return left + (right - left + 1 - kBarWidth) / 2;
}

void YSplash::Redraw() {
    YClientDC dc(this);
    if (!dc.Handle()) return;
    // Without a finished picture there is nothing to update in part, so the whole window is
    // painted.
    if (!contentDrawn_ || !backBuffer_.Bits()) {
        Paint(&dc);
        return;
    }
    // A progress step: the bar alone, in the buffer and on the window.
    PaintBuffer(&dc);
    const int x0 = BarLeft();
    backBuffer_.Draw(&dc, x0, kBarTop, {x0, kBarTop, x0 + kBarWidth - 1, kBarBottom});
}

void YSplash::OnPaint(YDC* dc, YRect, YRect) {
    Paint(dc);
}

void YSplash::Paint(YDC* dc) {
    // When the buffer could not be made, everything is drawn straight to the target each time.
    if (!backBuffer_.Bits()) {
        PaintContent(dc);
        return;
    }
    if (PaintBuffer(dc))
        backBuffer_.Draw(dc, 0, 0, {0, 0, backBuffer_.Width() - 1, backBuffer_.Height() - 1});
}

// The frame and texts stay in the buffer once drawn: then only the bar is.
bool YSplash::PaintBuffer(YDC* dc) {
    YMemDC memory(dc);
    if (!memory.Handle()) return false;
    memory.Select(backBuffer_);
    memory.SetExtraObject(&backBuffer_);
    if (contentDrawn_)
        PaintBar(&memory);
    else
        PaintContent(&memory);
    contentDrawn_ = true;
    return true;
}

void YSplash::DrawLine(YDC* dc, const YStr& text, double points, int top, int bottom) {
    if (text.Count() == 0) return;
    const YRect inner = GetInnerRect();
    YTextStyle style(dc);
    style.SetPointSize(points);
    ::SetTextColor(dc->Handle(), kTextColour);
    SetBkMode(dc->Handle(), TRANSPARENT);
    const YRect band{inner.left + kFrameWidth + kTextInset, top,
                     inner.right - kFrameWidth - kTextInset, bottom};
    YRichText::DrawInRect(dc, &style, YRichText::kAlignCentre | YRichText::kAlignMiddle, band,
                          YSubStr::Of(text), 0, 0);
}

void YSplash::PaintContent(YDC* dc) {
    YRect r = GetInnerRect();
    Fill(dc, r, kBackground);
    // Each pass draws one line and shrinks the rectangle by a pixel on every side, so the colours
    // nest from the outside in.
    for (COLORREF colour : kFrameLines) {
        YPen pen(1, colour);
        dc->Select(pen);
        YDC_DrawFrame(dc, r);
        r = {r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
    }
    YStr fontC;
    fontC.AssignRef(YTextRef::RichCode("FC"));
    // Puts the font code before a copy of the text; the stored lines stay without it.
    auto inFontC = [&](const YStr& text) {
        YStr coded(fontC);
        coded.AppendStr(text);
        return coded;
    };
    YStr by;
    by.AssignText("By");
    YStr loading;
    loading.AssignRef(YTextRef::RichCode("b+"));
    loading.SetText("  Loading...", true);
    DrawLine(dc, title_, titleSize_, 30, 56);
    DrawLine(dc, inFontC(version_), versionSize_, 60, 86);
    DrawLine(dc, inFontC(by), authorSize_, 101, 127);
    DrawLine(dc, inFontC(author_), authorSize_, 127, 153);
    DrawLine(dc, loading, 10.0, 173, 199);
    PaintBar(dc);
}

// One percent is one pixel because kBarWidth is 100. At 30 with x0 = 150 the filled part covers
// 150 to 179 and the empty part 180 to 249; at 0 or 100 the part without width is skipped.
void YSplash::PaintBar(YDC* dc) {
    const int x0 = BarLeft();
    if (progress_ > 0) Fill(dc, {x0, kBarTop, x0 + progress_ - 1, kBarBottom}, kBarFilled);
    if (progress_ < kBarWidth)
        Fill(dc, {x0 + progress_, kBarTop, x0 + kBarWidth - 1, kBarBottom}, kBarEmpty);
}

// ---- The process-wide splash --------------------------------------------------

bool YSplash_Open() {
    if (YSplash_Get()) return true;
    if (!gHolder) gHolder = new YForm<YSplash>;
    if (!gHolder->Create(nullptr, 0)) {
        delete std::exchange(gHolder, nullptr);
        return false;
    }
    return YSplash_Get() != nullptr;
}

YSplash* YSplash_Get() {
    YSplash* splash = gHolder ? gHolder->Get() : nullptr;
    return splash && splash->Handle() ? splash : nullptr;
}

void YSplash_SetProgress(int percent) {
    YSplash* splash = YSplash_Get();
    if (!splash) return;
    splash->SetProgress(percent);
    splash->Redraw();
    // Start-up code may not be running a message loop, so waiting messages are handled here. They
    // can close the splash, so the pointer must not be used after this call.
    YWinApp_PumpPending();
}

void YSplash_Close() {
    // Taking the pointer out first keeps the window's destructor from deleting the holder too,
    // which leaves a single delete below.
    YForm<YSplash>* holder = std::exchange(gHolder, nullptr);
    if (!holder) return;
    holder->Destroy();
    delete holder;
}
