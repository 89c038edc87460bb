/*
 * Checks how a window's position, size and maximised state are saved to settings and restored so
 * that the window lies inside the work area. The tests write the keys themselves or have the save
 * functions write them, then load them into a live window on the headless desktop and compare its
 * rectangle. State passes between save and load only through the settings, so table-driven tests
 * clear these before each case. Where both are loaded, position comes before size, since growing
 * the window can move it again.
 */
#include "framesfixture.h"

#include "frames/ywindowpos.h"

#include <gtest/gtest.h>

namespace {

using frametest::FramesTest;
using frametest::Text;
namespace hl = yplat::headless;

// Prefix of the settings keys: x, y, width, height and state are stored as Win_x, Win_y, Win_w,
// Win_h and Win_s.
const YStr kName = Text("Win");

struct PosCase {
    const char* name;
    RECT work;
    const char* x; // null: no key
    const char* y;
    YPoint want; // screen position of the 400 x 300 window
};

// YRect edges are inclusive, so 100 to 499 is 400 pixels wide; RECT edges, used for work areas and
// placements, are exclusive.
class WindowPos : public FramesTest {
protected:
    // A 400 x 300 window at (100, 100).
    ywintest::WinProbe* Window(YRect r = {100, 100, 499, 399}) { return Top("w:", r); }
    // A null leaves its key out of the settings, which is a different case from a key holding an
    // empty or non-numeric text.
    static void Keys(const char* x, const char* y) {
        if (x) PutSetting("Win_x", x);
        if (y) PutSetting("Win_y", y);
    }
    static YPoint Pos(YWin0* w) { return w->GetScreenPos(); }
    // Opening the ini is what yields its path; deleting that file keeps one case's keys from
    // reaching the next.
    static void ClearSettings() {
        YIniFile ini;
        ini.OpenAppIni();
        std::filesystem::remove(ini.Path().CStr());
    }
};

TEST_F(WindowPos, LoadingThePositionKeepsTheWindowInsideTheWorkArea) {
    const RECT plain{0, 0, 1280, 984};
    const RECT panels{60, 40, 1280, 1024}; // panels along the left and top edges
    // Saved values count from the work area's corner: 100, 50 beside panels at 60, 40 gives 160,
    // 90. Each axis is then limited by itself, so 5000 becomes 1280 - 400 = 880, while a y of 100
    // stays. If the window is larger than the area, the left and top edges win. Text is read up to
    // its first non-digit: "12px" is 12, "abc" is 0.
    const PosCase cases[] = {
        {"first run", plain, nullptr, nullptr, {0, 0}},
        {"first run beside panels", panels, nullptr, nullptr, {60, 40}},
        {"saved inside", plain, "200", "150", {200, 150}},
        {"saved inside beside panels", panels, "100", "50", {160, 90}},
        {"past the right and bottom", plain, "5000", "3000", {880, 684}},
        {"past the right and bottom beside panels", panels, "5000", "3000", {880, 724}},
        {"past the left and top", plain, "-300", "-20", {0, 0}},
        {"past the left and top beside panels", panels, "-300", "-20", {60, 40}},
        {"saved on a monitor now gone", plain, "2200", "100", {880, 100}},
        {"larger than the work area", {0, 0, 300, 200}, "40", "40", {0, 0}},
        {"larger than an offset work area", {50, 30, 350, 230}, "40", "40", {50, 30}},
        {"keys that are no numbers", plain, "abc", "12px", {0, 12}},
        {"blank and sign", plain, " 7", "-", {7, 0}},
    };
    for (const PosCase& c : cases) {
        hl::SetScreen(1280, 1024, c.work);
        ClearSettings();
        Keys(c.x, c.y);
        auto* w = Window();
        // Loading succeeds without keys too. The window starts at (100, 100), so the first-run
        // cases show that a missing key counts as 0 and does not leave the window where it was.
        EXPECT_TRUE(YWindowPos_LoadPosition(kName, w)) << c.name;
        EXPECT_EQ(Pos(w).x, c.want.x) << c.name;
        EXPECT_EQ(Pos(w).y, c.want.y) << c.name;
        EXPECT_EQ(w->GetWindowSize().width, 400) << c.name;
        DestroyWindow(w->Handle());
    }
}

TEST_F(WindowPos, LoadingTheSizeNeverShrinksTheWindowAndCutsWhatDoesNotFit) {
    struct SizeCase {
        const char* name;
        const char* w;
        const char* h;
        YSize want;
    };
    // The larger of the created and the saved size is taken, then cut to the work area: 200 gives
    // 400, 900 stays, 5000 becomes 1280.
    const SizeCase cases[] = {
        {"no keys", nullptr, nullptr, {400, 300}},
        {"smaller than created", "200", "100", {400, 300}},
        {"larger", "900", "600", {900, 600}},
        {"larger than the work area", "5000", "3000", {1280, 984}},
        {"no numbers", "wide", "", {400, 300}},
    };
    for (const SizeCase& c : cases) {
        ClearSettings();
        auto* w = Window({0, 0, 399, 299});
        if (c.w) PutSetting("Win_w", c.w);
        if (c.h) PutSetting("Win_h", c.h);
        EXPECT_TRUE(YWindowPos_LoadSize(w, kName)) << c.name;
        EXPECT_EQ(w->GetWindowSize().width, c.want.width) << c.name;
        EXPECT_EQ(w->GetWindowSize().height, c.want.height) << c.name;
        // No case stores Win_s, and without it the window is to be shown normally.
        EXPECT_EQ(w->ShowCommand(), SW_SHOWNORMAL) << c.name;
        DestroyWindow(w->Handle());
    }
}

// At (1000, 800) a 900 x 600 window would reach 1900 and 1400, so loading the size must also move
// it, to (380, 384).
TEST_F(WindowPos, AWindowThatGrowsPastTheWorkAreaIsMovedBackInside) {
    auto* w = Window({1000, 800, 1099, 899});
    PutSetting("Win_w", "900");
    PutSetting("Win_h", "600");
    EXPECT_TRUE(YWindowPos_LoadSize(w, kName));
    EXPECT_EQ(Pos(w).x, 1280 - 900);
    EXPECT_EQ(Pos(w).y, 984 - 600);
}

TEST_F(WindowPos, SavedKeysAreRelativeToTheWorkAreaAndComeBackToTheSameScreenPoint) {
    hl::SetScreen(1280, 1024, {60, 40, 1280, 1024});
    auto* w = Window({200, 150, 599, 449});
    EXPECT_TRUE(YWindowPos_SavePosition(w, kName));
    EXPECT_TRUE(YWindowPos_SaveSize(w, kName));
    // 200 - 60 = 140 across and 150 - 40 = 110 down.
    EXPECT_EQ(Setting("Win_x"), "140");
    EXPECT_EQ(Setting("Win_y"), "110");
    EXPECT_EQ(Setting("Win_w"), "400");
    EXPECT_EQ(Setting("Win_h"), "300");
    EXPECT_EQ(Setting("Win_s"), "0");
    // Starts elsewhere and smaller, 300 x 200, so that both loads have to change it; a larger one
    // would keep its size.
    auto* again = Window({500, 500, 799, 699});
    EXPECT_TRUE(YWindowPos_LoadPosition(kName, again));
    EXPECT_TRUE(YWindowPos_LoadSize(again, kName));
    EXPECT_EQ(again->GetWindowRect().left, 200);
    EXPECT_EQ(again->GetWindowRect().top, 150);
    EXPECT_EQ(again->GetWindowRect().right, 599);
    EXPECT_EQ(again->GetWindowRect().bottom, 449);
}

TEST_F(WindowPos, AMaximisedWindowSavesItsNormalRectangleAndComesBackMaximised) {
    auto* w = Window();
    ShowWindow(w->Handle(), SW_MAXIMIZE);
    Pump();
    ASSERT_TRUE(w->IsMaximized());
    EXPECT_TRUE(YWindowPos_SavePosition(w, kName));
    EXPECT_TRUE(YWindowPos_SaveSize(w, kName));
    // These are the values from before maximising; saving the maximised rectangle would lose the
    // size to restore to.
    EXPECT_EQ(Setting("Win_x"), "100");
    EXPECT_EQ(Setting("Win_y"), "100");
    EXPECT_EQ(Setting("Win_w"), "400");
    EXPECT_EQ(Setting("Win_h"), "300");
    EXPECT_EQ(Setting("Win_s"), "1");

    auto* again = new ywintest::WinProbe(nullptr, "again:");
    again->SetKind(YWin0::kSecondary);
    again->SetInitialRect(0, 0, 299, 199);
    ASSERT_EQ(YWinApp_CreateWindow(nullptr, 0, again), again);
    EXPECT_TRUE(YWindowPos_LoadPosition(kName, again));
    EXPECT_TRUE(YWindowPos_LoadSize(again, kName));
    // The loaded state is seen first as the show command; the window is checked as maximised only
    // after Show and Pump.
    EXPECT_EQ(again->ShowCommand(), SW_SHOWMAXIMIZED);
    again->Show();
    Pump();
    EXPECT_TRUE(again->IsMaximized());
    RECT normal;
    ASSERT_TRUE(YWindowPos_GetPlacement(again, &normal));
    EXPECT_EQ(normal.left, 100);
    EXPECT_EQ(normal.top, 100);
    // Exclusive edge: 100 + 400, where the window's own YRect would say 499.
    EXPECT_EQ(normal.right, 500);
    EXPECT_EQ(normal.bottom, 400);
}

// Several rounds make a small error add up: a width saved one pixel too large would put the right
// edge at 622 after three.
TEST_F(WindowPos, RepeatedSavingAndLoadingKeepsThePlacement) {
    auto* w = Window({120, 80, 619, 479});
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(YWindowPos_SavePosition(w, kName));
        ASSERT_TRUE(YWindowPos_SaveSize(w, kName));
        ASSERT_TRUE(YWindowPos_LoadPosition(kName, w));
        ASSERT_TRUE(YWindowPos_LoadSize(w, kName));
    }
    const YRect r = w->GetWindowRect();
    EXPECT_EQ(r.left, 120);
    EXPECT_EQ(r.top, 80);
    EXPECT_EQ(r.right, 619);
    EXPECT_EQ(r.bottom, 479);
}

TEST_F(WindowPos, NoWindowOrNoNameDoesNothing) {
    auto* w = Window();
    const YStr empty;
    EXPECT_FALSE(YWindowPos_SavePosition(nullptr, kName));
    EXPECT_FALSE(YWindowPos_SaveSize(w, empty));
    EXPECT_FALSE(YWindowPos_LoadPosition(kName, nullptr));
    EXPECT_FALSE(YWindowPos_LoadSize(w, empty));
    // The fixture gives "-" for a key that is absent, so the refused saves wrote nothing.
    EXPECT_EQ(Setting("Win_x"), "-");
    // Filled with non-zero values so that the sum below proves a failed call clears the rectangle.
    RECT r{1, 2, 3, 4};
    EXPECT_FALSE(YWindowPos_GetPlacement(nullptr, &r));
    EXPECT_EQ(r.left + r.top + r.right + r.bottom, 0);
    EXPECT_EQ(Pos(w).x, 100);
}

} // namespace
