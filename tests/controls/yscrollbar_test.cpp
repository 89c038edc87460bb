// The scroll bar on the virtual clock: ranges, steps and their codes, the
// repeat timing of held buttons and track clicks, thumb dragging across whole
// ranges, wheel, keys, hints and the value tip.
#include "controlsfixture.h"

#include "controls/yscrollbar.h"
#include "window/ypopuphelp.h"
#include "window/yuicolors.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using ctltest::Cmd;
using ctltest::ControlsTest;
using Commands = std::vector<std::string>;
namespace hl = yplat::headless;

// Keeps the commands the dialog receives together with the virtual time of their arrival.
// commands_ and times_ are filled side by side, so entry i of one belongs to entry i of the other.
// TakeCommands empties commands_ but knows nothing of times_, so a test that uses TimesOf must not
// take commands beforehand, or the two lists no longer match.
class Bar : public ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        // The base SetUp has to run first, because the handler is hung on the dialog it leaves in
        // dlg_.
        dlg_->onCommand = [this](std::uint16_t id, std::uint16_t code, HWND) {
            commands_.push_back(Cmd(id, code));
            times_.push_back(hl::Now());
        };
    }
    // A vertical bar of the given length (15 wide), or a horizontal one.
    YScrollBar* Make(int length, bool horizontal = false, int first = 0, int second = 99,
                     int page = 10) {
        YScrollBar* b = Keep(new YScrollBar);
        // Both edges of a YRect belong to it: 10 to 24 is 15 pixels, and 10 to 9 + length is
        // exactly length pixels.
        const YRect r =
            horizontal ? YRect{10, 300, 9 + length, 314} : YRect{10, 10, 24, 9 + length};
        EXPECT_TRUE(b->Create(r, dlg_, 21012));
        b->Setup(horizontal ? 1 : 0, 0);
        b->SetRange(first, second, page);
        Pump();
        return b;
    }
    // A client point in the middle of a part.
    static YPoint Mid(YScrollBar* b, int part) {
        const YRect& r = b->PartRect(part);
        return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }
    // Passes the time in slices of 10 ms and pumps after each, so a timer message is handled
    // within 10 ms of falling due and the recorded times are exact for intervals that are
    // multiples of 10. A wait that is not such a multiple is rounded up: 25 becomes 30.
    void Wait(int ms) {
        for (int t = 0; t < ms; t += 10) {
            hl::AdvanceTime(10);
            Pump();
        }
    }
    // Filters the commands still in commands_ without removing them, unlike TakeCommands, so
    // several codes can be counted after one action.
    Commands Matching(int code) const {
        Commands out;
        for (const std::string& c : commands_)
            if (c == Cmd(21012, code)) out.push_back(c);
        return out;
    }
    // Looks up the arrival time by the index of the command, which relies on both lists having
    // grown together since the test began.
    std::vector<ULONGLONG> TimesOf(int code) const {
        std::vector<ULONGLONG> out;
        for (size_t i = 0; i < commands_.size(); ++i)
            if (commands_[i] == Cmd(21012, code)) out.push_back(times_[i]);
        return out;
    }
    std::vector<ULONGLONG> times_;
};

Commands Codes(std::initializer_list<int> codes) {
    Commands out;
    for (int c : codes)
        out.push_back(Cmd(21012, c));
    return out;
}

// The steps follow the span of the range and not the page. The expected figures fit span / 20 for
// a page step and span / 100 for a line step, neither below 1: 0..9999 spans 10000, which gives
// 500 and 100, while 5..9 spans 5 and gives 1 and 1.
TEST_F(Bar, RangeSetsThePositionRangeAndTheSteps) {
    struct Case {
        int first, second, page;
        int low, high, posMax, pageStep, lineStep, shownPage;
    };
    // The last position is high - page + 1, the place where the page ends on the last value: 99 -
    // 10 + 1 = 90, and 49 - 20 + 1 = 30 for the range that starts below zero. A page of 50 on 5..9
    // is cut to 5, which leaves the single position 5, and a page of 0 counts as 1. Ends given in
    // reverse, as in 100..0, are put in order for the low and high ends.
    const Case cases[] = {
        {0, 99, 10, 0, 99, 90, 5, 1, 10},
        {0, 9999, 100, 0, 9999, 9900, 500, 100, 100},
        {100, 0, 10, 0, 100, 91, 5, 1, 10},
        {5, 9, 50, 5, 9, 5, 1, 1, 5},
        {0, 99, 0, 0, 99, 99, 5, 1, 1},
        {-50, 49, 20, -50, 49, 30, 5, 1, 20},
        {0, 1999999, 4000, 0, 1999999, 1996000, 100000, 20000, 4000},
    };
    // One bar takes all the ranges in turn, so a figure left over from the previous range would
    // show up as a failure.
    YScrollBar* b = Make(200);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.first) + ".." + std::to_string(c.second));
        b->SetRange(c.first, c.second, c.page);
        EXPECT_EQ(b->RangeLow(), c.low);
        EXPECT_EQ(b->RangeHigh(), c.high);
        EXPECT_EQ(b->PositionMin(), c.low);
        EXPECT_EQ(b->PositionMax(), c.posMax);
        EXPECT_EQ(b->PageStep(), c.pageStep);
        EXPECT_EQ(b->LineStep(), c.lineStep);
        EXPECT_EQ(b->Page(), c.shownPage) << "at least one, at most the span";
    }
}

// With the ends given as 100 and 0 the position still grows from 0, but the value falls from 100:
// value 60 is position 100 - 60 = 40. Once the range is given as 0 and 100, value 60 is position
// 60. Neither SetValue nor SetRange sends a command.
TEST_F(Bar, ValueRunsFromTheFirstEndGivenToTheSecond) {
    YScrollBar* b = Make(200, false, 100, 0, 10);
    b->SetPos(0, false);
    EXPECT_EQ(b->GetValue(), 100);
    b->SetValue(100);
    EXPECT_EQ(b->Position(), 0);
    b->SetValue(60);
    EXPECT_EQ(b->Position(), 40);
    EXPECT_EQ(b->GetValue(), 60);
    b->SetRange(0, 100, 10);
    b->SetValue(60);
    EXPECT_EQ(b->Position(), 60);
    EXPECT_TRUE(commands_.empty());
}

TEST_F(Bar, SetPosWithNotifyReportsMovesAndUnchangedPositions) {
    YScrollBar* b = Make(200);
    // 95 lies past the last position, 99 - 10 + 1 = 90, so it is cut to 90. The comparison with
    // the old position comes after the cut, which is why the second call with 95 counts as
    // unchanged and sends 411.
    b->SetPos(95, true);
    EXPECT_EQ(b->Position(), 90);
    EXPECT_EQ(TakeCommands(), Codes({405, 2}));
    b->SetPos(95, true);
    EXPECT_EQ(TakeCommands(), Codes({411}));
    // Only the second of these calls finds the bar at 0 already. It sends 410, the code for an
    // unchanged place at the start, where other places give 411.
    b->SetPos(0, true);
    b->SetPos(0, true);
    EXPECT_EQ(TakeCommands(), Codes({405, 2, 410}));
    b->SetPos(40, true);
    b->SetPos(40, true);
    EXPECT_EQ(TakeCommands(), Codes({405, 2, 411})) << "any unchanged place but the start";
    b->ScrollBy(-15);
    EXPECT_EQ(b->Position(), 25);
    EXPECT_TRUE(commands_.empty()) << "ScrollBy does not notify";
}

TEST_F(Bar, StepsReportTheirCodeThenTwoAndNothingWhenTheyDoNotMove) {
    YScrollBar* b = Make(200);
    struct Step {
        void (YScrollBar::*op)();
        int position;
        Commands codes;
    };
    // The rows form one walk, each starting where the previous one ended, so their order matters:
    // PageNext goes from 1 to 6 because the page step on 0..99 is 5, and LineNext after ToEnd
    // finds no room and must stay silent.
    const Step steps[] = {
        {&YScrollBar::LinePrev, 0, {}},
        {&YScrollBar::LineNext, 1, Codes({402, 2})},
        {&YScrollBar::PageNext, 6, Codes({404, 2})},
        {&YScrollBar::PagePrev, 1, Codes({403, 2})},
        {&YScrollBar::ToEnd, 90, Codes({407, 2})},
        {&YScrollBar::LineNext, 90, {}},
        {&YScrollBar::PageNext, 90, {}},
        {&YScrollBar::ToStart, 0, Codes({406, 2})},
        {&YScrollBar::ToStart, 0, {}},
    };
    for (const Step& s : steps) {
        (b->*s.op)();
        EXPECT_EQ(b->Position(), s.position);
        EXPECT_EQ(TakeCommands(), s.codes);
    }
}

// A wrapped step keeps the code of the step that was asked for: going from 90 to 0 through
// LineNext sends 402, not the 406 of ToStart.
TEST_F(Bar, WrapTurnsAStepPastAnEndIntoTheOtherEnd) {
    YScrollBar* b = Make(200);
    b->SetLook(YScrollBar::kLookWrap);
    b->ToEnd();
    // Drops the codes of ToEnd, so that the next check sees the wrapped step alone.
    TakeCommands();
    b->LineNext();
    EXPECT_EQ(b->Position(), 0);
    EXPECT_EQ(TakeCommands(), Codes({402, 2}));
    b->LinePrev();
    EXPECT_EQ(b->Position(), 90);
    EXPECT_EQ(TakeCommands(), Codes({401, 2}));
}

TEST_F(Bar, KeysAndWheelStepAlongTheBarsAxis) {
    struct Case {
        bool horizontal;
        UINT key;
        Commands codes;
    };
    // Rows for the same bar build on each other. VK_UP follows VK_DOWN, which has moved the bar
    // from 0 to 1; the other way round it would stand at 0 and send nothing. Keys of the other
    // axis send no code, yet they too must not reach the dialog's default handling.
    const Case cases[] = {
        {false, VK_NEXT, Codes({404, 2})},
        {false, VK_PRIOR, Codes({403, 2})},
        {false, VK_END, Codes({407, 2})},
        {false, VK_HOME, Codes({406, 2})},
        {false, VK_DOWN, Codes({402, 2})},
        {false, VK_UP, Codes({401, 2})},
        {false, VK_RIGHT, {}},
        {true, VK_RIGHT, Codes({402, 2})},
        {true, VK_LEFT, Codes({401, 2})},
        {true, VK_DOWN, {}},
    };
    YScrollBar* bars[2] = {Make(200), Make(300, true)};
    for (YScrollBar* b : bars) {
        b->SetInputFlags(b->InputFlags() | YWin0::kInputTabStop);
        b->SetPos(20, false);
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        YScrollBar* b = bars[c.horizontal ? 1 : 0];
        // A jump to the end where the bar already stands sends nothing, so the bar is first put
        // back to 20, away from both ends.
        if (c.key == VK_HOME || c.key == VK_END) b->SetPos(20, false);
        b->SetFocus();
        Pump();
        // The count is read anew before each key and compared afterwards; an increase would mean
        // that the bar passed the key on.
        const int defaulted = dlg_->Defaulted(WM_KEYDOWN);
        hl::PressKey(c.key);
        Pump();
        EXPECT_EQ(TakeCommands(), c.codes);
        EXPECT_EQ(dlg_->Defaulted(WM_KEYDOWN), defaulted) << "consumed";
    }
    YScrollBar* v = bars[0];
    // Position 20 leaves room on both sides, so a missing code cannot be blamed on an end of the
    // range.
    v->SetPos(20, false);
    MoveTo(v, 7, 50);
    hl::Wheel(120);
    Pump();
    hl::Wheel(-360);
    Pump();
    EXPECT_EQ(TakeCommands(), Codes({401, 2, 402, 2})) << "one step a message, whatever the delta";
}

// Eight steps fit into the second: one with the press, one at 400 ms and six more from 500 to 1000
// ms. The last one falls exactly on the end of the wait, so a change to the slices of Wait could
// lose it.
TEST_F(Bar, HeldButtonStepsAtOnceThenAfter400MsEvery100Ms) {
    YScrollBar* b = Make(200);
    const YPoint p = Mid(b, YScrollBar::kNextLine);
    MoveTo(b, p.x, p.y);
    const ULONGLONG start = hl::Now();
    Press();
    Wait(1000);
    Release();
    std::vector<ULONGLONG> at;
    for (ULONGLONG t : TimesOf(402))
        at.push_back(t - start);
    EXPECT_EQ(at, (std::vector<ULONGLONG>{0, 400, 500, 600, 700, 800, 900, 1000}));
    EXPECT_EQ(b->Position(), 8);
    // The press itself is reported by 420, but only after the step it caused. The release adds 405
    // and 2 because the position has changed since the press.
    EXPECT_EQ(commands_.front(), Cmd(21012, 402)) << "the first step comes before 420";
    EXPECT_EQ(Matching(420).size(), 1u);
    EXPECT_EQ(Matching(405).size(), 1u) << "the release reports the moved position";
    EXPECT_EQ(commands_.back(), Cmd(21012, 2));
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(Bar, LeavingTheBarPausesTheRepeatAndComingBackResumesIt) {
    YScrollBar* b = Make(200);
    const YPoint p = Mid(b, YScrollBar::kNextLine);
    MoveTo(b, p.x, p.y);
    Press();
    // 450 ms cover the step at the press and the one at 400 ms, and end before the one at 500 ms:
    // position 2.
    Wait(450);
    ASSERT_EQ(b->Position(), 2);
    // The bar is 15 pixels wide, so 60 to the right is well outside. The pressed part moves to
    // SavedPart and no part is active, which holds back the steps while the button stays down.
    MoveTo(b, p.x + 60, p.y);
    EXPECT_EQ(b->SavedPart(), YScrollBar::kNextLine);
    EXPECT_EQ(b->ActivePart(), YScrollBar::kPartNone);
    Wait(500);
    EXPECT_EQ(b->Position(), 2);
    MoveTo(b, Mid(b, YScrollBar::kPrevLine).x, Mid(b, YScrollBar::kPrevLine).y);
    Wait(200);
    EXPECT_EQ(b->Position(), 2) << "another part does not take over";
    MoveTo(b, p.x, p.y);
    EXPECT_EQ(b->ActivePart(), YScrollBar::kNextLine);
    Wait(500);
    // Just some progress is asked for, since the moment of the first step after the return is not
    // fixed here.
    EXPECT_GT(b->Position(), 2);
    Release();
}

// Pages are 1000 / 20 = 50 positions here. 3000 ms allow up to 28 of them, more than the whole
// range of 990 needs, so the thumb has surely arrived when stopped is read and the further second
// can show that nothing moves any more.
TEST_F(Bar, TrackClickPagesUntilTheThumbReachesThePointer) {
    YScrollBar* b = Make(300, false, 0, 999, 10);
    const int y = 200;
    MoveTo(b, 7, y);
    Press();
    Wait(3000);
    const int stopped = b->Position();
    Wait(1000);
    Release();
    EXPECT_EQ(b->Position(), stopped) << "the timer stopped";
    // The bounds put the pointer within half a thumb of the thumb's start on either side. With the
    // least thumb of 24 pixels and the pointer at 200, the start must lie from 189 to 212.
    EXPECT_GT(b->ThumbStart(), y - b->ThumbLength() / 2);
    EXPECT_LE(b->ThumbStart() - b->ThumbLength() / 2, y) << "stopped near the pointer";
    // The steps were all whole pages counted from 0, so the position divided by the page step
    // gives the number of 404 codes.
    EXPECT_EQ(Matching(404).size(), static_cast<size_t>(stopped / b->PageStep()));
}

// Ten values with a page of 10 leave 9 - 10 + 1 = 0 as the last position, so there is nowhere to
// go. The press falls on the next-line button and is held past the 400 ms delay: neither a step
// nor a 405 at the release may follow 420.
TEST_F(Bar, BarThatCannotScrollOnlyReportsThePressAndPaintsIdle) {
    YScrollBar* b = Make(200, false, 0, 9, 10);
    MoveTo(b, 7, 190);
    Press();
    Wait(500);
    Release();
    EXPECT_EQ(TakeCommands(), Codes({420}));
    b->Redraw();
    EXPECT_EQ(Pixel(b, 7, 100), YUIColors_Color(24));
    EXPECT_EQ(Pixel(b, 1, 190), YUIColors_Color(24));
}

// A hidden bar paints when it shows, with the range set meanwhile.
TEST_F(Bar, ARangeSetWhileHiddenShowsWhenTheBarShows) {
    YScrollBar* b = Make(200);
    const auto column = [&] {
        std::vector<COLORREF> pixels;
        for (int y = 0; y < 200; ++y)
            pixels.push_back(Pixel(b, 7, y));
        return pixels;
    };
    b->SetRange(0, 99, 50);
    Pump();
    const std::vector<COLORREF> half = column();
    b->SetRange(0, 99, 10);
    Pump();
    // The two ranges must give different pictures, otherwise the last comparison would also hold
    // for a bar that still shows the old one.
    ASSERT_NE(column(), half);
    b->Hide();
    Pump();
    b->SetRange(0, 99, 50);
    b->Show();
    Pump();
    EXPECT_EQ(column(), half);
}

// Thumb dragging across whole ranges on bars of several lengths: every
// position maps to its pixel and back, or every pixel to a position and back
// where positions outnumber the pixels, and a drag to each end reaches it.
TEST_F(Bar, ThumbDragMapsPositionsAndPixelsBothWaysWithoutDrift) {
    struct Case {
        int length, high, page;
    };
    const Case cases[] = {{100, 9, 1},     {200, 99, 10},     {517, 999, 10},
                          {200, 1999, 50}, {350, 27999, 900}, {120, 2000000000, 1000000},
                          {60, 30, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.length) + " px, 0.." + std::to_string(c.high));
        YScrollBar* b = Make(c.length, false, 0, c.high, c.page);
        // The number of pixels at which the thumb can start. A 200-pixel bar has a track of 167
        // and a thumb of 24, so 167 - 24 + 1 = 144.
        const int travel = b->TrackLength() - b->ThumbLength() + 1;
        ASSERT_GT(travel, 0);
        // Widened before the 1 is added, so the sum cannot overflow even for a range that reaches
        // the largest int.
        const long long positions = static_cast<long long>(b->PositionMax()) + 1;
        // The round trip can only be exact from the smaller set to the larger. 91 positions on 144
        // pixels each have a pixel of their own, so it starts from positions; 1951 positions on
        // 144 pixels share them, so it starts from pixels.
        if (travel >= positions) {
            for (int p = 0; p <= b->PositionMax(); ++p)
                ASSERT_EQ(b->PositionOfPixel(b->PixelOfPosition(p)), p);
        } else {
            for (int v = b->TrackStart(); v < b->TrackStart() + travel; ++v)
                ASSERT_EQ(b->PixelOfPosition(b->PositionOfPixel(v)), v);
        }
        // At the last position the thumb's last pixel must still lie inside the track.
        EXPECT_EQ(b->PixelOfPosition(b->PositionMax()) + b->ThumbLength() - 1 <
                      b->TrackStart() + b->TrackLength(),
                  true);

        const YPoint grab = Mid(b, YScrollBar::kThumb);
        // A second of virtual time stands between this press and that of the previous case, more
        // than the usual double-click interval.
        hl::AdvanceTime(1000);
        MoveTo(b, grab.x, grab.y);
        Press();
        // A move by the full length of the bar takes the pointer past the end wherever the thumb
        // was grabbed, so the position has to stop at its maximum. The way back up is twice as
        // long for the same reason.
        MoveTo(b, grab.x, grab.y + c.length);
        EXPECT_EQ(b->Position(), b->PositionMax());
        MoveTo(b, grab.x, grab.y - 1);
        MoveTo(b, grab.x, grab.y - 2 * c.length);
        EXPECT_EQ(b->Position(), 0);
        Release();
        // The first move sends 409 and 2 right after the 420 of the press. At the release the bar
        // stands at 0 again, where the drag began, so 408 and 2 end the list in place of the 405
        // that a changed position gives.
        const Commands codes = TakeCommands();
        ASSERT_GE(codes.size(), 5u);
        EXPECT_EQ(codes[0], Cmd(21012, 420));
        EXPECT_EQ(codes[1], Cmd(21012, 409));
        EXPECT_EQ(codes[2], Cmd(21012, 2));
        EXPECT_EQ(codes[codes.size() - 2], Cmd(21012, 408));
        EXPECT_EQ(codes.back(), Cmd(21012, 2)) << "back where it started: no 405";
        // The bar goes before the next one is made at the same place. Its entry in the fixture's
        // list must go too, or a dangling pointer stays behind; pop_back finds the right one
        // because this bar was the last to be kept.
        delete b;
        widgets_.pop_back();
    }
}

TEST_F(Bar, DragByLessThanHalfAStepMovesNothingAndSendsNothing) {
    YScrollBar* b = Make(200, false, 0, 9, 1);
    b->SetPos(4, false);
    const int step = b->PixelOfPosition(5) - b->PixelOfPosition(4);
    // Makes sure that step / 2 - 1 is a real movement: a step of 7 gives 2 pixels, a step of 16
    // gives 7.
    ASSERT_GT(step, 6);
    const YPoint grab = Mid(b, YScrollBar::kThumb);
    MoveTo(b, grab.x, grab.y);
    Press();
    TakeCommands();
    MoveTo(b, grab.x, grab.y + step / 2 - 1);
    MoveTo(b, grab.x, grab.y - (step / 2 - 1));
    EXPECT_TRUE(commands_.empty());
    MoveTo(b, grab.x, grab.y + step);
    EXPECT_EQ(b->Position(), 5);
    EXPECT_EQ(TakeCommands(), Codes({409, 2}));
    // The bar now stands at 5 and began at 4, so the release reports 405.
    Release();
    EXPECT_EQ(TakeCommands(), Codes({405, 2}));
}

// The thumb keeps its least length even when the track is shorter, so no pixel stands for a
// position. PositionOfPixel then returns the current position for whatever pixel it is given: 0 at
// first, 50 after SetPos.
TEST_F(Bar, ShortBarWhoseThumbFillsTheTrackIgnoresDragsWithoutFailing) {
    YScrollBar* b = Make(50, false, 0, 99, 10);
    ASSERT_LE(b->TrackLength() - b->ThumbLength() + 1, 0);
    EXPECT_EQ(b->PositionOfPixel(30), b->Position());
    b->SetPos(50, false);
    EXPECT_EQ(b->PositionOfPixel(0), 50);
    const YPoint grab = Mid(b, YScrollBar::kThumb);
    MoveTo(b, grab.x, grab.y);
    Press();
    MoveTo(b, grab.x, grab.y + 7);
    MoveTo(b, grab.x, grab.y - 7);
    Release();
    EXPECT_EQ(b->Position(), 50);
    b->LineNext();
    EXPECT_EQ(b->Position(), 51) << "the buttons still step";
}

TEST_F(Bar, LayoutPlacesTheButtonPairsAtTheEndOrAtTheStart) {
    YScrollBar* b = Make(200);
    // The previous button takes 167 to 182 and the next one 183 to 199, 16 and 17 pixels, which
    // leaves 0 to 166 for the track.
    EXPECT_EQ(b->PartRect(YScrollBar::kPrevLine).top, 167);
    EXPECT_EQ(b->PartRect(YScrollBar::kPrevLine).bottom, 182);
    EXPECT_EQ(b->PartRect(YScrollBar::kNextLine).top, 183);
    EXPECT_EQ(b->PartRect(YScrollBar::kNextLine).bottom, 199);
    EXPECT_EQ(b->TrackStart(), 0);
    EXPECT_EQ(b->TrackLength(), 167);
    EXPECT_EQ(b->ThumbLength(), 24) << "10 of 100 on 167 pixels is below the minimum";
    // Two pairs now stand at the start: the line pair ends at 32, the jump pair runs from 33 to
    // 64, and the track begins at 65.
    b->SetButtonFlags(YScrollBar::kPairLine | YScrollBar::kPairJump | YScrollBar::kButtonsAtStart);
    EXPECT_EQ(b->PartRect(YScrollBar::kPrevLine).top, 0);
    EXPECT_EQ(b->PartRect(YScrollBar::kNextLine).bottom, 32);
    EXPECT_EQ(b->PartRect(YScrollBar::kTop).top, 33);
    EXPECT_EQ(b->PartRect(YScrollBar::kBottom).bottom, 64);
    EXPECT_EQ(b->TrackStart(), 65);
    // Since both edges count, a right edge of -1 makes a width of 0 from a left edge of 0.
    EXPECT_EQ(b->PartRect(YScrollBar::kPrevPage).right, -1) << "missing pairs are empty";
    b->SetPos(90, false);
    EXPECT_EQ(b->PartRect(YScrollBar::kThumb).bottom, 199) << "the thumb ends the track";
}

TEST_F(Bar, HintsAreReadByKeyAndShownAsTheTooltipOfThePart) {
    YScrollBar* b = Make(200);
    YStr text;
    // Entries are parted by semicolons and their keys are matched without regard to case. A text
    // ends at a second equals sign, so "ignored" is dropped, and an unknown key such as SIDEWAYS
    // has no effect.
    text.AssignText("tracking=Drag me;PREVPAGE2=Page up=ignored;SIDEWAYS=no");
    b->SetHint(text);
    EXPECT_TRUE(b->PartHint(YScrollBar::kThumb)->EqualsAnsi("Drag me"));
    EXPECT_TRUE(b->PartHint(YScrollBar::kTrackBefore)->EqualsAnsi("Page up"));
    // A part that can have a hint but got none returns an empty text; kTrack has no hint at all
    // and returns null, so callers must check the pointer.
    EXPECT_EQ(b->PartHint(YScrollBar::kPrevLine)->Count(), 0);
    EXPECT_EQ(b->PartHint(YScrollBar::kTrack), nullptr);

    b->SetWidgetState(YWidget::kStateShowHint, true);
    b->SetCaptionText("Zoom");
    const YPoint thumb = Mid(b, YScrollBar::kThumb);
    MoveTo(b, thumb.x, thumb.y);
    // The capture is taken by hovering alone, with no button down. It lasts until the pointer
    // moves off the bar, which also ends the hot state.
    EXPECT_EQ(GetCapture(), b->Handle());
    EXPECT_TRUE(b->IsHot());
    hl::AdvanceTime(YPopupHelp::kInterval);
    Pump();
    ASSERT_NE(YPopupHelp_Get(), nullptr);
    EXPECT_TRUE(YPopupHelp_Get()->Text().EqualsAnsi("Zoom : Drag me"));
    EXPECT_TRUE(YPopupHelp_Get()->IsVisible());
    MoveTo(b, 7, 190);
    EXPECT_FALSE(YPopupHelp_Get()->IsVisible()) << "a part without hint hides it";
    MoveTo(b, 60, 190);
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_FALSE(b->IsHot());
}

TEST_F(Bar, ValueTipShowsTheValueBesideTheThumbWhileDragging) {
    YScrollBar* b = Make(200, false, 0, 9, 1);
    b->SetWidgetState(YWidget::kStateShowHint, true);
    b->SetValueFactor(0.5);
    const YPoint grab = Mid(b, YScrollBar::kThumb);
    MoveTo(b, grab.x, grab.y);
    Press();
    // The distance between the pixels of positions 5 and 0 moves the thumb exactly to 5, whatever
    // point of it was grabbed. The factor 0.5 turns that into the text 2.5.
    MoveTo(b, grab.x, grab.y + b->PixelOfPosition(5) - b->PixelOfPosition(0));
    ASSERT_EQ(b->Position(), 5);
    ASSERT_NE(YPopupHelp_Get(), nullptr);
    EXPECT_TRUE(YPopupHelp_Get()->IsVisible());
    EXPECT_TRUE(YPopupHelp_Get()->Text().EqualsAnsi("2.5")) << YPopupHelp_Get()->Text().CStr();
    const YRect tip = YPopupHelp_Get()->GetWindowRect();
    EXPECT_EQ(tip.right, b->GetScreenPos().x - 1 - 1) << "right of the tip at the bar's left - 1";
    Release();
}

// The client pixels of a window as the desktop shows them, row by row.
std::vector<COLORREF> BarPixels(YWin0* w) {
    std::vector<COLORREF> pixels;
    const YRect r = w->GetClientRect();
    // Right and bottom belong to the rectangle, so the loops include them.
    for (int y = r.top; y <= r.bottom; ++y)
        for (int x = r.left; x <= r.right; ++x)
            pixels.push_back(hl::ReadPixel(w->Handle(), x, y));
    return pixels;
}

// A bar with the focus shows it, whether it can scroll or not and after a key
// moved its thumb; without the focus it looks as it did before.
TEST_F(Bar, AFocusedBarShowsTheFocus) {
    // A last value of 99 gives a bar that scrolls. With 5 the page of 10 is cut to 6 and position
    // 0 is the only one, so the key below moves nothing there.
    for (const int last : {99, 5}) {
        SCOPED_TRACE(last);
        YScrollBar* sink = Make(200);
        YScrollBar* b = Make(300, true, 0, last, 10);
        b->SetInputFlags(b->InputFlags() | YWin0::kInputTabStop);
        sink->SetFocus();
        Pump();
        const std::vector<COLORREF> plain = BarPixels(b);
        b->SetFocus();
        Pump();
        EXPECT_NE(BarPixels(b), plain) << "the focus shows";
        sink->SetFocus();
        Pump();
        EXPECT_EQ(BarPixels(b), plain) << "and goes with the focus";
        b->SetFocus();
        Pump();
        hl::PressKey(VK_RIGHT);
        Pump();
        // Both pictures are taken after the key, with the thumb at the same place, so a difference
        // can only come from the focus.
        const std::vector<COLORREF> moved = BarPixels(b);
        sink->SetFocus();
        Pump();
        EXPECT_NE(moved, BarPixels(b)) << "a thumb moved by a key keeps the focus shown";
    }
}

// A move is settled once no mouse button holds the bar: moves by keys, the
// wheel and the program are, those of a held button or a dragged thumb only
// at the release.
TEST_F(Bar, ChangesSettleWhenNoButtonHoldsTheBar) {
    YScrollBar* b = Make(200, false, 0, 99, 10);
    b->SetInputFlags(b->InputFlags() | YWin0::kInputTabStop);
    std::vector<bool> settled;
    // Takes the place of the handler from SetUp, so commands_ stays empty in this test. The
    // question is put to the bar while the command is being delivered, when the button state is
    // still that of the change.
    dlg_->onCommand = [&](std::uint16_t, std::uint16_t code, HWND) {
        if (code == YScrollBar::kCodeChanged) settled.push_back(b->IsSettledChange(code));
        EXPECT_FALSE(code != YScrollBar::kCodeChanged && b->IsSettledChange(code)) << code;
    };
    b->SetFocus();
    Pump();
    hl::PressKey(VK_DOWN);
    Pump();
    b->SetPos(30, true);
    EXPECT_EQ(settled, (std::vector<bool>{true, true}));
    settled.clear();
    const YPoint grab = Mid(b, YScrollBar::kThumb);
    MoveTo(b, grab.x, grab.y);
    Press();
    MoveTo(b, grab.x, grab.y + 40);
    // The list was cleared before the press, so the single entry belongs to the drag; the release
    // then adds one that is settled.
    EXPECT_EQ(settled, std::vector<bool>{false}) << "dragging";
    Release();
    EXPECT_EQ(settled, (std::vector<bool>{false, true})) << "released";
}

} // namespace
