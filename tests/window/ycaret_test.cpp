/*
 * Checks a blinking caret that inverts pixels of a host window and must put them back. The host
 * paints a pattern computed from position and version, so the right colour of each pixel is known
 * at any time. After each step the tests compare the whole host with that pattern, inverted inside
 * the caret's rectangle or plain everywhere, and count the pixels that are wrong. Time is the
 * headless desktop's clock, moved on by hand, so blink phases are exact. Repaints of the host,
 * nested pauses and deletion are checked the same way.
 */
#include "window/ycaret.h"

#include "window/ydc.h"

#include "ywinprobe.h"

#include <ostream>
#include <string>

namespace hl = yplat::headless;
using ywintest::WinProbe;

namespace {

constexpr int kBlink = YCaret::kBlinkInterval;
constexpr int kHostWidth = 120;
constexpr int kHostHeight = 80;

// A pattern in which neighbouring pixels differ; the version changes it all.
COLORREF Pattern(int x, int y, int version) {
    // The casts keep the low byte, so the values wrap. Pixel (30, 20) is 210, 220, 88 in version 0
    // and 4, 240, 178 in version 1.
    return RGB(static_cast<BYTE>(x * 7 + version * 50), static_cast<BYTE>(y * 11 + version * 20),
               static_cast<BYTE>(x * y + version * 90));
}

COLORREF Inverse(COLORREF c) {
    // Flips the 24 colour bits. The result differs from its input for every colour, so a plain
    // pixel cannot pass for an inverted one, and a second inversion restores the first colour.
    return c ^ 0xFFFFFF;
}

// A host that paints the pattern of its current version, through WM_PAINT or
// at once through a client device context.
class PatternHost : public WinProbe {
public:
    PatternHost(std::vector<std::string>* log) : WinProbe(log, "host:") {}
    int version = 0;
    void OnPaint(YDC* dc, YRect inner, YRect) override { PaintPattern(dc, inner); }
    // Paints without a WM_PAINT message. The caller must pause a blinking caret around it, as the
    // YCaretPaintPause test does.
    void PaintNow(const YRect& rect) {
        YClientDC dc(this);
        PaintPattern(&dc, rect);
    }

private:
    void PaintPattern(YDC* dc, const YRect& rect) {
        // Right and bottom edges belong to the rectangle, as elsewhere with YRect.
        for (int y = rect.top; y <= rect.bottom; ++y)
            for (int x = rect.left; x <= rect.right; ++x)
                SetPixel(dc->Handle(), x, y, Pattern(x, y, version));
    }
};

class Caret : public ywintest::YWinTest {
protected:
    void SetUp() override {
        YWinTest::SetUp();
        top_ = Top("top:");
        host_ = new PatternHost(&log_);
        host_->SetKind(YWin0::kChild);
        host_->SetStyleBits(YWin0::kStyleVisible, true);
        host_->SetStyleBits(YWin0::kStyleHostsChildren, true);
        // The host sits at (10, 10) in the top window, so its pixel (30, 20) is the top window's
        // (40, 30).
        ASSERT_TRUE(host_->Create({10, 10, 10 + kHostWidth - 1, 10 + kHostHeight - 1}, top_, 5));
        // The host must have painted its pattern before a caret starts, or the comparisons would
        // fail from the outset.
        Pump();
        caret_ = new YCaret;
        ASSERT_TRUE(caret_->Create(host_));
        caret_->SetSize(2, 16);
        caret_->SetPos(30, 20);
    }
    void TearDown() override {
        // The caret goes before its host, because deleting it restores the host's pixels and
        // window procedure. A test that deleted it already has set the pointer to null.
        delete caret_;
        delete host_;
        YWinTest::TearDown();
    }

    static void Wait(DWORD ms) {
        // Moves the headless clock and then handles the messages that have become due; no real
        // time passes.
        hl::AdvanceTime(ms);
        Pump();
    }
    YRect CaretRect() const {
        // Both edges are inclusive: x 30 with width 2 covers 30 to 31. A width of 0 puts right
        // before left, a rectangle that holds no pixel.
        return {caret_->X(), caret_->Y(), caret_->X() + caret_->Width() - 1,
                caret_->Y() + caret_->Height() - 1};
    }
    // Pixels of the host that differ from the pattern, inverted inside the
    // given rectangle (none for an empty one) and plain outside it.
    int Wrong(const YRect& inverted) const {
        int wrong = 0;
        for (int y = 0; y < kHostHeight; ++y) {
            for (int x = 0; x < kHostWidth; ++x) {
                const bool inside = x >= inverted.left && x <= inverted.right &&
                                    y >= inverted.top && y <= inverted.bottom;
                const COLORREF plain = Pattern(x, y, host_->version);
                // Each mismatch adds 1. The expected colour follows the host's current version, so
                // a test that changes the version must have the host repaint before it counts.
                wrong += hl::ReadPixel(host_->Handle(), x, y) != (inside ? Inverse(plain) : plain);
            }
        }
        return wrong;
    }
    // Right and bottom lie before left and top, so no pixel counts as inside.
    static constexpr YRect kNone{0, 0, -1, -1};
    int WrongClean() const { return Wrong(kNone); }
    int WrongShown() const { return Wrong(CaretRect()); }

    WinProbe* top_ = nullptr;
    PatternHost* host_ = nullptr;
    YCaret* caret_ = nullptr;
};

TEST_F(Caret, ConstructionAndCreationSetTheFlagsTimerAndBitmap) {
    // This caret never gets a window: both attempts to create it fail, first without a host and
    // then with a host that has no window yet. The later checks use the fixture's caret.
    YCaret fresh;
    EXPECT_EQ(fresh.Flags(), YCaret::kEnabledA | YCaret::kEnabledB);
    EXPECT_FALSE(fresh.Create(nullptr));
    WinProbe unmade(nullptr, "unmade:");
    EXPECT_FALSE(fresh.Create(&unmade)) << "a host without its window";
    EXPECT_EQ(caret_->Flags(), YCaret::kEnabledA | YCaret::kEnabledB);
    EXPECT_EQ(caret_->Host(), host_);
    EXPECT_EQ(caret_->Interval(), kBlink);
    EXPECT_EQ(caret_->GetKind(), YWin0::kPopup);
    EXPECT_TRUE(caret_->StyleWord() & YWin0::kStylePalette);
    EXPECT_EQ(caret_->Id(), 1);
    EXPECT_FALSE(caret_->IsVisible()) << "the caret's own window never shows";
    EXPECT_EQ(caret_->BlinkTimer().owner, caret_);
    EXPECT_EQ(caret_->BlinkTimer().id, 1u);
    EXPECT_EQ(caret_->BlinkTimer().interval, kBlink);
    EXPECT_FALSE(caret_->BlinkTimer().running);
    EXPECT_NE(caret_->SavedBackground().Handle(), nullptr);
    EXPECT_EQ(caret_->SavedBackground().Width(), 50);
    EXPECT_EQ(caret_->SavedBackground().Height(), 50);
    EXPECT_EQ(WrongClean(), 0);
}

TEST_F(Caret, StartedCaretShowsAtOnceAndTogglesEveryInterval) {
    caret_->StartBlink();
    EXPECT_EQ(caret_->Flags(), 0x1F);
    EXPECT_EQ(WrongShown(), 0);
    // The saved bitmap holds the host's pixels under the caret.
    YClientDC screen(host_);
    YMemDC memory(&screen);
    // Select takes a non-const bitmap, while the accessor gives a const one. The test reads from
    // it and draws nothing into it.
    memory.Select(const_cast<YBitmap&>(caret_->SavedBackground()));
    int savedWrong = 0;
    for (int y = 0; y < caret_->Height(); ++y)
        for (int x = 0; x < caret_->Width(); ++x)
            savedWrong += GetPixel(memory.Handle(), x, y) != Pattern(30 + x, 20 + y, 0);
    // The bitmap's pixel (0, 0) stands for the caret's corner at (30, 20) in the host, which is
    // the offset used above.
    EXPECT_EQ(savedWrong, 0);

    // One millisecond short of the interval nothing may change. The first pass of the loop adds
    // the missing millisecond, which pins the tick to the exact interval.
    Wait(kBlink - 1);
    EXPECT_EQ(WrongShown(), 0);
    for (int tick = 1; tick <= 6; ++tick) {
        Wait(tick == 1 ? 1 : kBlink);
        // The caret starts shown, so odd ticks leave it hidden and even ones shown.
        EXPECT_EQ(tick % 2 == 1 ? WrongClean() : WrongShown(), 0) << "tick " << tick;
    }
    // Six ticks have left the caret shown; a start that toggled or drew again would invert the
    // pixels back.
    caret_->StartBlink();
    EXPECT_EQ(WrongShown(), 0) << "a second start changes nothing";
}

TEST_F(Caret, StoppingInEitherPhasePutsTheHostPixelsBack) {
    for (int phase = 0; phase < 2; ++phase) {
        caret_->StartBlink();
        // Phase 0 waits no time and stops a shown caret; phase 1 waits one interval and stops a
        // hidden one.
        Wait(phase * kBlink);
        ASSERT_EQ(phase == 0 ? WrongShown() : WrongClean(), 0);
        caret_->StopBlink();
        EXPECT_EQ(WrongClean(), 0) << "phase " << phase;
        EXPECT_EQ(caret_->Flags(), YCaret::kEnabledA | YCaret::kEnabledB);
        // Long enough for a timer that was still running to tick and draw the caret again.
        Wait(3 * kBlink);
        EXPECT_EQ(WrongClean(), 0) << "no tick after the stop";
    }
}

TEST_F(Caret, MovingOrResizingABlinkingCaretLeavesNoInvertedPixels) {
    caret_->StartBlink();
    // Moved while shown: the old place must be restored before the new one is inverted.
    caret_->SetPos(60, 30);
    EXPECT_EQ(WrongShown(), 0) << "shown at once at the new place";
    Wait(kBlink);
    ASSERT_EQ(WrongClean(), 0);
    // Moved while hidden: nothing is inverted at the old place, and the caret must appear at the
    // new one without waiting for a tick.
    caret_->SetPos(80, 40);
    EXPECT_EQ(WrongShown(), 0);
    // Resized while shown, from 2 by 16 to 3 by 10: the rows that no longer belong to the caret
    // must be plain again.
    caret_->SetSize(3, 10);
    EXPECT_EQ(caret_->Width(), 3);
    EXPECT_EQ(WrongShown(), 0);
    Wait(kBlink);
    EXPECT_EQ(WrongClean(), 0);
    Wait(kBlink);
    caret_->StopBlink();
    EXPECT_EQ(WrongClean(), 0);
}

TEST_F(Caret, MovingAStoppedCaretOnlyStoresTheValues) {
    caret_->SetPos(5, 6);
    caret_->SetSize(4, 12);
    EXPECT_EQ(caret_->X(), 5);
    EXPECT_EQ(caret_->Y(), 6);
    EXPECT_EQ(caret_->Height(), 12);
    EXPECT_FALSE(caret_->IsBlinking());
    EXPECT_FALSE(caret_->BlinkTimer().running);
    // A move must not have started the timer, so nothing may appear after two intervals either.
    Wait(2 * kBlink);
    EXPECT_EQ(WrongClean(), 0);
}

TEST_F(Caret, SizesAreKeptWithinTheSavedBitmap) {
    // The saved bitmap is 50 by 50, so 80 by 70 is cut to 50 by 50; a larger caret would cover
    // pixels that could not be put back.
    caret_->SetSize(80, 70);
    EXPECT_EQ(caret_->Width(), 50);
    EXPECT_EQ(caret_->Height(), 50);
    // At (40, 10) the 50 by 50 caret covers 40 to 89 and 10 to 59, which lies wholly within the
    // 120 by 80 host.
    caret_->SetPos(40, 10);
    caret_->StartBlink();
    EXPECT_EQ(WrongShown(), 0);
    caret_->StopBlink();
    EXPECT_EQ(WrongClean(), 0);
    // A negative width becomes 0, and such a caret can be started but inverts no pixel.
    caret_->SetSize(-3, 5);
    EXPECT_EQ(caret_->Width(), 0);
    caret_->StartBlink();
    EXPECT_EQ(WrongClean(), 0) << "an empty caret draws nothing";
}

TEST_F(Caret, OnAHiddenHostNothingIsSavedOrDrawn) {
    host_->Hide();
    Pump();
    // The hidden host cannot be compared with its pattern, so the top window's pixel at the
    // caret's place is watched instead. The host's offset of 10 is added to the caret's position.
    const COLORREF under = hl::ReadPixel(top_->Handle(), 10 + 30, 10 + 20);
    caret_->StartBlink();
    // Without saved pixels there is nothing to put back, so the flag must stay clear for as long
    // as the host is hidden.
    EXPECT_FALSE(caret_->Flags() & YCaret::kSaved);
    for (int tick = 0; tick < 3; ++tick) {
        Wait(kBlink);
        EXPECT_FALSE(caret_->Flags() & YCaret::kSaved);
        EXPECT_EQ(hl::ReadPixel(top_->Handle(), 10 + 30, 10 + 20), under);
    }
    // No second StartBlink is needed: the caret is still started and appears once the host has
    // painted.
    host_->Show();
    Pump();
    EXPECT_EQ(WrongShown(), 0) << "shown again over the host's first paint";
    caret_->StopBlink();
    EXPECT_EQ(WrongClean(), 0);
}

// A repaint of the host under the caret: in the shown or the hidden phase,
// with the same or new content, over the whole host or half the caret.
struct RepaintCase {
    int phase;      // 0 shown, 1 hidden
    int newVersion; // content painted by the repaint
    bool halfCaret; // only the caret's top half is repainted (with the same content)
};

void PrintTo(const RepaintCase& c, std::ostream* os) {
    *os << (c.phase == 0 ? "shown" : "hidden") << " phase, version " << c.newVersion
        << (c.halfCaret ? ", half the caret" : ", whole host");
}

// Joins the caret fixture with the repaint cases, so each case gets a fresh host and caret.
class CaretRepaint : public Caret, public ::testing::WithParamInterface<RepaintCase> {};

TEST_P(CaretRepaint, TheCaretRestartsOverTheNewPixelsAndStopsClean) {
    const RepaintCase c = GetParam();
    caret_->StartBlink();
    Wait(c.phase * kBlink);
    // Set before the repaint, since both the host's painting and the expected colours read it.
    host_->version = c.newVersion;
    if (c.halfCaret) {
        // A RECT leaves out its right and bottom edges, so this covers columns 30 to 31 and rows
        // 20 to 27, the upper 8 of the caret's 16 rows.
        const RECT half{30, 20, 32, 28};
        InvalidateRect(host_->Handle(), &half, FALSE);
        // Handles the paint at once, so the check below needs no pumping.
        UpdateWindow(host_->Handle());
    } else {
        host_->Redraw();
    }
    // The caret must be shown even if it was hidden before the repaint. After half a repaint the
    // lower rows must be inverted once, not twice.
    EXPECT_EQ(WrongShown(), 0) << "restarted: shown at once, whole";
    // The blink interval counts from the restart, so the first tick hides the caret again in every
    // case.
    for (int tick = 1; tick <= 3; ++tick) {
        Wait(kBlink);
        EXPECT_EQ(tick % 2 == 1 ? WrongClean() : WrongShown(), 0) << "tick " << tick;
    }
    caret_->StopBlink();
    EXPECT_EQ(WrongClean(), 0) << "the stop puts back what the host painted";
}

// Both phases are paired with the same content, new content and half a repaint. The half cases
// keep version 0, because the part that is not repainted would still show the old pattern.
INSTANTIATE_TEST_SUITE_P(Phases, CaretRepaint,
                         ::testing::Values(RepaintCase{0, 0, false}, RepaintCase{1, 0, false},
                                           RepaintCase{0, 1, false}, RepaintCase{1, 1, false},
                                           RepaintCase{0, 0, true}, RepaintCase{1, 0, true}));

// Handling the host's paint restarts a caret that was blinking; one that was stopped must stay so.
TEST_F(Caret, ARepaintDoesNotStartAStoppedCaret) {
    host_->version = 2;
    host_->Redraw();
    EXPECT_FALSE(caret_->IsBlinking());
    EXPECT_EQ(WrongClean(), 0);
}

TEST_F(Caret, DrawingThroughAClientContextIsBracketedByAPause) {
    caret_->StartBlink();
    {
        // The pause restores the host's pixels before any drawing, so the drawing does not mix
        // with inverted pixels and the caret later saves the new content.
        YCaretPaintPause outer(caret_);
        EXPECT_FALSE(caret_->IsBlinking());
        EXPECT_EQ(WrongClean(), 0) << "the pause puts the pixels back first";
        {
            YCaretPaintPause inner(caret_);
            host_->version = 3;
            // Repaints the whole host in version 3 while both pauses are open, the caret's place
            // included.
            host_->PaintNow({0, 0, kHostWidth - 1, kHostHeight - 1});
        }
        EXPECT_FALSE(caret_->IsBlinking()) << "only the outermost pause restarts";
        // A move inside the pause takes effect when the pause ends: the caret then appears at (50,
        // 50).
        caret_->SetPos(50, 50);
        caret_->StartBlink();
        EXPECT_FALSE(caret_->IsBlinking()) << "a start inside the pause waits for its end";
        EXPECT_EQ(WrongClean(), 0);
    }
    EXPECT_TRUE(caret_->IsBlinking());
    EXPECT_EQ(WrongShown(), 0);
    Wait(kBlink);
    EXPECT_EQ(WrongClean(), 0);

    {
        YCaretPaintPause pause(caret_);
        // The caret was blinking when the pause began, so this stop must also cancel the restart
        // due at the pause's end.
        caret_->StopBlink();
    }
    EXPECT_FALSE(caret_->IsBlinking()) << "a stop inside the pause holds";
    EXPECT_EQ(WrongClean(), 0);
    caret_->ResumeAfterPaint();
    EXPECT_FALSE(caret_->IsBlinking()) << "an unpaired resume does nothing";
}

TEST_F(Caret, DeletingABlinkingCaretCleansTheHostAndUnhooksItsPaints) {
    caret_->StartBlink();
    ASSERT_EQ(WrongShown(), 0);
    // While the caret lives, the host's window procedure is replaced, which is how the caret
    // learns of paints.
    EXPECT_NE(GetWindowLongPtrW(host_->Handle(), GWLP_WNDPROC),
              reinterpret_cast<LONG_PTR>(&YWin0_WindowProc));
    delete caret_;
    // Keeps TearDown from deleting the caret a second time.
    caret_ = nullptr;
    EXPECT_EQ(WrongClean(), 0);
    EXPECT_EQ(GetWindowLongPtrW(host_->Handle(), GWLP_WNDPROC),
              reinterpret_cast<LONG_PTR>(&YWin0_WindowProc));
    // A paint after the deletion must run through the host's own procedure without reaching the
    // deleted caret.
    host_->version = 1;
    host_->Redraw();
    EXPECT_EQ(WrongClean(), 0);
}

TEST_F(Caret, ASecondCaretOnTheSameHostLeavesTheFirstOnesHookInPlace) {
    auto* second = new YCaret;
    ASSERT_TRUE(second->Create(host_));
    // The second caret is deleted while the first still needs the host's paints, so its deletion
    // must not put the plain window procedure back.
    delete second;
    caret_->StartBlink();
    // The repaint comes in the hidden phase, so a shown caret afterwards proves that the first
    // caret noticed the paint and restarted.
    Wait(kBlink);
    host_->version = 1;
    host_->Redraw();
    EXPECT_EQ(WrongShown(), 0) << "the first caret still pauses around paints";
}

} // namespace
