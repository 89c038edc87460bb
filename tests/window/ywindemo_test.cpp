// The demonstration's windows on the headless desktop: the chart grid, a mark
// glyph, the borders and focus frames, Tab and Escape.
#include "demofixture.h"

#include "platform/winuser.h"

#include <gtest/gtest.h>

namespace {

namespace hl = yplat::headless;
using ywindemo::DemoFrame;
using ywindemo::GridLine;

// These are the border colours expected on screen, written out here so that the pixel checks don't
// take them from the code under test.
constexpr COLORREF kFocusOuter = RGB(170, 204, 170);
constexpr COLORREF kBand = RGB(250, 250, 250);
constexpr COLORREF kShadow = RGB(128, 128, 128);
constexpr COLORREF kLight = RGB(255, 255, 255);

class Demo : public ::testing::Test {
protected:
    // The desktop is reset before the session is built, and the message pump runs last so that the
    // windows have been painted before a test reads pixels.
    void SetUp() override {
        hl::Reset();
        session_ = new demotest::DemoSession;
        ASSERT_TRUE(session_->Ok());
        hl::PumpMessages();
    }
    void TearDown() override {
        delete session_;
        hl::Reset();
    }
    DemoFrame* Frame() const { return session_->Frame(); }
    // A pixel of the chart's inner area.
    COLORREF Chart(int x, int y) const {
        // The margins of the pane border are added, so (0, 0) is the first pixel inside the
        // border.
        const YBorderMargins m = YWin_BorderMargins(ywindemo::kPaneBorder, true);
        return hl::ReadPixel(Frame()->Chart()->Handle(), m.left + x, m.top + y);
    }

    demotest::DemoSession* session_ = nullptr;
};

TEST_F(Demo, ChartHasThinLinesEveryCellAndBoldPairsEveryTen) {
    struct Line {
        int index;
        bool bold;
    };
    // Each bold line (0, 10, 20) stands beside thin neighbours (1, 9, 11), so a bold line shifted
    // by one cell fails the test.
    const Line lines[] = {{0, true}, {1, false}, {9, false}, {10, true}, {11, false}, {20, true}};
    const int midRow = GridLine(0) + 7;
    const int midColumn = GridLine(0) + 7;
    for (const Line& l : lines) {
        const COLORREF colour = l.bold ? ywindemo::kBoldColour : ywindemo::kGridColour;
        EXPECT_EQ(Chart(GridLine(l.index), midRow), colour) << "column line " << l.index;
        EXPECT_EQ(Chart(GridLine(l.index) + 1, midRow) == ywindemo::kBoldColour, l.bold)
            << "second pixel of column line " << l.index;
        if (l.index <= ywindemo::kRows) {
            EXPECT_EQ(Chart(midColumn, GridLine(l.index)), colour) << "row line " << l.index;
        }
    }
    EXPECT_EQ(Chart(GridLine(0) - 1, midRow), ywindemo::kPaper);
    // The offset is 2 because the last line may be bold and then also fills the pixel at offset 1.
    EXPECT_EQ(Chart(GridLine(ywindemo::kColumns) + 2, midRow), ywindemo::kPaper);
}

TEST_F(Demo, StitchedCellShowsItsThreadAndMarkGlyphEmptyCellStaysPaper) {
    const int column = 9, row = 5;
    const int thread = ywindemo::ThreadOf(column, row);
    // These checks guard the choice of cells: the first must carry a stitch and cell (0, 0) must
    // not, or the counts below mean nothing.
    ASSERT_GE(thread, 0);
    ASSERT_LT(ywindemo::ThreadOf(0, 0), 0);
    int threadPixels = 0, markPixels = 0, paper = 0;
    for (int y = 1; y < ywindemo::kPitch; ++y) {
        for (int x = 1; x < ywindemo::kPitch; ++x) {
            const COLORREF c = Chart(GridLine(column) + x, GridLine(row) + y);
            threadPixels += c == ywindemo::ThreadColour(thread);
            markPixels += c == ywindemo::MarkColour(thread);
            paper += Chart(GridLine(0) + x, GridLine(0) + y) == ywindemo::kPaper;
        }
    }
    EXPECT_GT(threadPixels, 20);
    EXPECT_GT(markPixels, 10);
    EXPECT_EQ(paper, (ywindemo::kPitch - 2) * (ywindemo::kPitch - 2))
        << "all but the second pixels of the bold lines";
}

TEST_F(Demo, BordersAndTheFocusFrameFollowTab) {
    const HWND chart = Frame()->Chart()->Handle();
    const HWND text = Frame()->Text()->Handle();
    EXPECT_EQ(hl::ReadPixel(Frame()->Handle(), 0, 0), kLight) << "frame bevel";
    EXPECT_EQ(hl::ReadPixel(chart, 2, 2), kShadow) << "pane outline inside the focus frame";
    EXPECT_EQ(GetFocus(), chart);
    EXPECT_EQ(hl::ReadPixel(chart, 0, 0), kFocusOuter);
    EXPECT_EQ(hl::ReadPixel(text, 0, 0), kBand);
    hl::PressKey(VK_TAB);
    hl::PumpMessages();
    EXPECT_EQ(GetFocus(), text);
    EXPECT_EQ(hl::ReadPixel(chart, 0, 0), kBand);
    EXPECT_EQ(hl::ReadPixel(text, 0, 0), kFocusOuter);
    // Focus is on the text pane here, so two more presses must complete the round: three stops in
    // all.
    hl::PressKey(VK_TAB);
    hl::PressKey(VK_TAB);
    hl::PumpMessages();
    EXPECT_EQ(GetFocus(), chart) << "the walk wraps";
}

TEST_F(Demo, ClickFocusesAPane) {
    const YPoint p = Frame()->Glyphs()->ClientToScreen(20, 20);
    hl::Click(p.x, p.y);
    hl::PumpMessages();
    EXPECT_EQ(GetFocus(), Frame()->Glyphs()->Handle());
}

// Escape in any pane, or the desktop's close request, hides the frame and ends
// the main loop.
TEST_F(Demo, EscapeOrCloseRequestEndsTheProgram) {
    struct Case {
        const char* name;
        void (*act)(DemoFrame*);
    };
    const Case cases[] = {
        {"Escape", [](DemoFrame*) { hl::PressKey(VK_ESCAPE); }},
        {"Escape in the text pane",
         [](DemoFrame* f) {
             f->Text()->SetFocus();
             hl::PressKey(VK_ESCAPE);
         }},
        {"WM_CLOSE", [](DemoFrame* f) { hl::RequestClose(f->Handle()); }},
    };
    for (const Case& c : cases) {
        // The fixture is rebuilt for each case, because the previous one has left its frame
        // hidden.
        TearDown();
        SetUp();
        YWinApp_Registry()->running = 1; // as inside the main loop
        c.act(Frame());
        hl::PumpMessages();
        EXPECT_FALSE(IsWindowVisible(Frame()->Handle())) << c.name;
        MSG m;
        // The pump above must leave WM_QUIT in the queue for this check to find it.
        EXPECT_TRUE(PeekMessageW(&m, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) << c.name;
    }
}

} // namespace
