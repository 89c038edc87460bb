/*
 * Checks device contexts obtained for windows: where their origin and clipping lie, and that the
 * handles taken are counted and given back. Make builds a child window in a shown parent, the
 * tests attach contexts to it, mostly in inner blocks, and the pixels or YDC_LiveCount are read
 * once those blocks have ended.
 */
#include "gdifixture.h"
#include "window/ygdiobj.h"
#include "window/ywin1.h"
#include "winfixture.h"

namespace hl = yplat::headless;

namespace {

constexpr COLORREF kWindowRed = RGB(255, 0, 0);

class Plain : public YWin1 {};

class WindowDCs : public wintest::WinTest {
protected:
    // A child of the given client size at (10, 10) in a shown secondary window.
    Plain* Make(int width, int height) {
        top_ = TopLevel(YWin0::kSecondary, "", {0, 0, 399, 299});
        top_->Show();
        // Call Make once per test: TearDown deletes only the last window made.
        window_ = new Plain;
        window_->SetKind(YWin0::kChild);
        // Corners are inclusive, hence the - 1: a width of 60 gives x 10-69.
        EXPECT_TRUE(window_->Create({10, 10, 10 + width - 1, 10 + height - 1}, top_, 3));
        hl::PumpMessages();
        return window_;
    }
    void TearDown() override {
        delete window_;
        WinTest::TearDown();
    }
    static void FillAll(YDC& dc, COLORREF colour) {
        YBrush brush(colour);
        // Far larger than the windows used here, so the context's clipping alone limits the fill.
        const RECT r{-100, -100, 1000, 1000};
        FillRect(dc.Handle(), &r, static_cast<HBRUSH>(brush.Handle()));
    }
    wintest::Probe* top_ = nullptr;
    Plain* window_ = nullptr;
};

TEST_F(WindowDCs, ClientDCDrawsFromTheInnerCornerAndClipsToTheInnerArea) {
    Plain* w = Make(60, 50);
    w->SetMargins(3, 20, 3, 3);
    const COLORREF before = hl::ReadPixel(w->Handle(), 1, 1);
    ASSERT_NE(before, kWindowRed);
    {
        YClientDC dc(w);
        EXPECT_EQ(dc.GetKind(), YDC::kKindObtained);
        EXPECT_EQ(dc.Window(), w);
        FillAll(dc, kWindowRed);
        SetPixel(dc.Handle(), 0, 0, RGB(0, 0, 255));
    }
    const HWND h = w->Handle();
    EXPECT_EQ(hl::ReadPixel(h, 3, 20), RGB(0, 0, 255)) << "(0, 0) is the inner corner";
    // A 60 by 50 window with margins 3, 20, 3, 3 leaves x 3-56 and y 20-46. The points lie on both
    // sides of these edges.
    const struct {
        int x, y;
        bool inner;
    } cases[] = {{4, 20, true},   {56, 46, true},  {57, 30, false}, {2, 30, false},
                 {30, 19, false}, {30, 47, false}, {56, 20, true},  {3, 46, true}};
    for (const auto& c : cases)
        EXPECT_EQ(hl::ReadPixel(h, c.x, c.y) == kWindowRed, c.inner) << c.x << "," << c.y;
}

TEST_F(WindowDCs, ScreenClientAndWindowDCsAreCountedAndGivenBack) {
    Plain* w = Make(40, 30);
    w->SetStyleBits(YWin0::kStylePalette, true);
    const int live = YDC_LiveCount();
    {
        YClientDC screen(nullptr);
        EXPECT_NE(screen.Handle(), nullptr);
        EXPECT_FALSE(screen.UsesPalette());
        YClientDC client(w);
        EXPECT_TRUE(client.UsesPalette());
        YDC windowDc;
        EXPECT_TRUE(windowDc.AttachWindowDC(w));
        EXPECT_EQ(windowDc.WindowHandle(), w->Handle());
        EXPECT_EQ(YDC_LiveCount(), live + 3);
    }
    EXPECT_EQ(YDC_LiveCount(), live);
    YDC unattached;
    EXPECT_FALSE(unattached.AttachWindowDC(nullptr));
    // GetDC(nullptr) would give the whole screen, so a window without a handle must be told apart
    // from no window at all.
    Plain noHandle;
    YClientDC none(&noHandle);
    EXPECT_EQ(none.Handle(), nullptr) << "a window without handle gives no screen DC";
    EXPECT_EQ(YDC_LiveCount(), live);
}

TEST_F(WindowDCs, MemoryDCForAWindowBorrowsItsClientDCOnlyBriefly) {
    Plain* w = Make(40, 30);
    const int live = YDC_LiveCount();
    YMemDC mem(w);
    EXPECT_NE(mem.Handle(), nullptr);
    EXPECT_EQ(mem.GetKind(), YDC::kKindCreated);
    // One more and not two: the client DC used to create it has already been given back.
    EXPECT_EQ(YDC_LiveCount(), live + 1);
    EXPECT_TRUE(mem.CreateCompatible(nullptr)) << "already has an HDC";
}

} // namespace
