// The program from start-up to its main window, and each start-up failure that
// ends it: run as its own process on the X display, photographed at each step.
#include "e2e_program.h"

#include "foundation/ydocpack.h"
#include "foundation/ystr.h"
#include "ytest_env.h"
#include "ytest_paths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using namespace e2e;

const fs::path kProgramDir = ytest::ProgramDir();
// Window pixels left of the chart view's area (the tool column and the tab
// frame): the tab container's left gap, the tool column, the tab page's and the
// view's frames.
constexpr int kToolColumn = 2 + 74 + 9;

// A data file beside the program holding only the named entries of the real one.
void WriteDataFile(const fs::path& folder, const std::vector<std::string>& entries) {
    const YStr source = Str((kProgramDir / "YRT5004.DAT").string());
    const YStr pack = Str((folder / "YRT5004.DAT").string());
    int code = 0;
    ASSERT_TRUE(YDocPack_Create(pack, Str("YRT5004_DATA"), code));
    for (const std::string& name : entries) {
        const YStr bytes = Str((folder / "entry.bin").string());
        int value = 0;
        ASSERT_TRUE(YDocPack_Extract(source, Str(name), bytes, value, code)) << name;
        ASSERT_TRUE(YDocPack_Append(pack, Str(name), bytes, 2, value, code)) << name;
    }
    fs::remove(folder / "entry.bin");
}

// The chart area's grey along the middle row of the window: its first column
// and the columns right of it up to the window's edge.
struct ChartArea {
    int left = -1;
    int rightMargin = -1;
    int width = 0;
};

ChartArea FindChartArea(const Shot& shot) {
    ChartArea area;
    const int y = shot.at.height / 2;
    int run = 0, best = 0, bestEnd = 0;
    for (int x = 0; x < shot.at.width; ++x) {
        run = shot.At(x, y) == kChartAreaGrey ? run + 1 : 0;
        if (run > best) best = run, bestEnd = x;
    }
    if (best == 0) return area;
    area.width = best;
    area.left = bestEnd - best + 1;
    area.rightMargin = shot.at.width - 1 - bestEnd;
    return area;
}

class E2eStartup : public ::testing::Test {
protected:
    void SetUp() override {
        Y_REQUIRE_E2E_DISPLAY();
        root_ = ytest::PrivateRoot() / "e2e";
        fs::create_directories(root_);
    }
    fs::path root_;
};

TEST_F(E2eStartup, MainWindowWithTitleClassIconAndItsColumnsAtTwoSizes) {
    Program program(CopyProgram(root_ / "step1", true), root_);
    program.Start({"-Leng"});
    const Presented main = program.WaitForWindow("Tandrel");
    ASSERT_FALSE(main.window.empty()) << "no main window presented";
    EXPECT_EQ(RunShell("xdotool getwindowname " + main.window).output, "Tandrel\n");
    EXPECT_NE(Property(main.window, "WM_CLASS").find("= \"tandrel\", \"tandrel\""),
              std::string::npos);
    EXPECT_NE(Property(main.window, "_NET_WM_ICON").find("Icon (32 x 32)"), std::string::npos);
    // Printing, the portal's file dialogs and TIFF pictures open their libraries
    // at their first use, not at the start.
    const std::string mapped = ReadText("/proc/" + std::to_string(main.pid) + "/maps");
    ASSERT_NE(mapped.find("/libc.so"), std::string::npos);
    for (const char* library : {"/libcups.so", "/libdbus-1.so", "/libtiff.so"})
        EXPECT_EQ(mapped.find(library), std::string::npos) << library;

    ASSERT_TRUE(WaitForSize(main.window, kMainWidth, kMainHeight));
    const Shot small = PhotographSettled(main.window);
    ASSERT_FALSE(small.pixels.empty());
    SaveShot(small, "e2e_01_main_600x535");
    RunShell("xdotool windowsize " + main.window + " 1000 700");
    ASSERT_TRUE(WaitForSize(main.window, 1000, 700));
    const Shot large = PhotographSettled(main.window, [](const Shot& shot) {
        return FindChartArea(shot).rightMargin == kRightColumn;
    });
    ASSERT_FALSE(large.pixels.empty());
    SaveShot(large, "e2e_01_main_1000x700");

    const ChartArea a = FindChartArea(small), b = FindChartArea(large);
    // The tool column left of the chart view, the right column with its splitter
    // right of it: both keep their widths; the chart view takes the rest.
    EXPECT_EQ(a.left, b.left);
    EXPECT_EQ(a.rightMargin, b.rightMargin);
    EXPECT_EQ(b.width - a.width, 400);
    EXPECT_EQ(a.left, kToolColumn) << "tool column";
    EXPECT_EQ(a.rightMargin, kRightColumn) << "right column and splitter";
    program.Kill();
}

TEST_F(E2eStartup, JapaneseWithTheLanguageOption) {
    Program english(CopyProgram(root_ / "eng", true), root_);
    english.Start({"-Leng"});
    const Presented shown = english.WaitForWindow("Tandrel");
    ASSERT_FALSE(shown.window.empty());
    ASSERT_TRUE(WaitForSize(shown.window, kMainWidth, kMainHeight));
    const Shot eng = PhotographSettled(shown.window);
    english.Kill();

    Program program(CopyProgram(root_ / "step9", true), root_);
    program.Start({"-Ljpn"});
    const Presented main = program.WaitForWindow("Tandrel");
    ASSERT_FALSE(main.window.empty()) << "no main window presented";
    ASSERT_TRUE(WaitForSize(main.window, kMainWidth, kMainHeight));
    const Shot jpn = PhotographSettled(main.window);
    ASSERT_EQ(jpn.pixels.size(), eng.pixels.size());
    SaveShot(jpn, "e2e_09_main_japanese");
    // The menu bar's captions differ; the chart area is the same grey.
    int differing = 0;
    for (int y = 25; y < 110; ++y)
        for (int x = 0; x < jpn.at.width; ++x)
            differing += jpn.At(x, y) != eng.At(x, y);
    EXPECT_GT(differing, 100) << "the menu bar is not in Japanese";
    EXPECT_EQ(FindChartArea(jpn).width, FindChartArea(eng).width);
    program.Kill();
}

// Without a chart nothing asks before the window closes.
TEST_F(E2eStartup, AltF4WithoutAChartExitsWith0AndAnEmptyErrorLog) {
    Program program(CopyProgram(root_ / "exit", true), root_);
    program.Start({"-Leng"});
    const Presented main = program.WaitForWindow("Tandrel");
    ASSERT_FALSE(main.window.empty()) << "no main window presented";
    SaveShot(PhotographSettled(main.window), "e2e_08_before_exit");
    PressKeys(main.window, "alt+F4");
    EXPECT_EQ(program.WaitForExit(), 0);
    EXPECT_EQ(program.ErrorLog(), "");
    EXPECT_EQ(program.PresentedWindows().size(), 1u) << "a question or message showed";
}

// A path on the command line longer than the system takes, of wide letters:
// its message once came out wider than any window can be and ended the program.
TEST_F(E2eStartup, ACommandLinePathTooLongForTheSystemIsNamedInABoxOnTheScreen) {
    std::string path;
    while (path.size() < 4200)
        path += "/" + std::string(200, 'W');
    path += "/chart.qxe";
    Program program(CopyProgram(root_ / "long", true), root_);
    program.Start({"-Leng", path});
    // The box comes while the main window opens; either may be presented first.
    const Presented first = program.WaitForWindow("Tandrel");
    ASSERT_FALSE(first.window.empty()) << "no window presented";
    const Geometry firstAt = WindowGeometry(first.window);
    const bool mainFirst = firstAt.width == kMainWidth && firstAt.height == kMainHeight;
    const Presented box = mainFirst ? program.WaitForWindow("Tandrel", kStartMs, 1) : first;
    ASSERT_FALSE(box.window.empty()) << "no message box";
    const Geometry at = WindowGeometry(box.window);
    const Shell screen = RunShell("xdotool getdisplaygeometry");
    const int screenWidth = std::stoi(screen.output);
    EXPECT_GE(at.x, 0);
    EXPECT_LE(at.x + at.width, screenWidth) << "the box runs off the screen";
    SaveShot(PhotographSettled(box.window), "e2e_long_path_message");
    PressKeys(box.window, "Return");
    EXPECT_TRUE(WaitForWindowGone(box.window));
    EXPECT_TRUE(program.Running());
    const Presented main = mainFirst ? first : program.WaitForWindow("Tandrel", kStartMs, 1);
    ASSERT_FALSE(main.window.empty()) << "no main window";
    PressKeys(main.window, "alt+F4");
    EXPECT_EQ(program.WaitForExit(), 0);
}

struct FailureCase {
    const char* name;
    bool dataFile;
    std::vector<std::string> entries; // of the data file beside the program
    const char* header; // the box's header band; its window title is the program's name
};

class E2eStartFailure : public E2eStartup, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(E2eStartFailure, MessageBoxNoMainWindowAndExitCode1AfterEnter) {
    const FailureCase& c = GetParam();
    const fs::path folder = root_ / c.name;
    const fs::path copy = CopyProgram(folder, false);
    if (c.dataFile) {
        ASSERT_NO_FATAL_FAILURE(WriteDataFile(folder, c.entries));
    }
    Program program(copy, root_);
    program.Start({"-Leng"});
    const Presented box = program.WaitForWindow("Tandrel");
    ASSERT_FALSE(box.window.empty()) << "no message box \"" << c.header << "\"";
    SaveShot(PhotographSettled(box.window), std::string("e2e_fail_") + c.name);
    const Geometry at = WindowGeometry(box.window);
    EXPECT_FALSE(at.width == kMainWidth && at.height == kMainHeight) << "the main window showed";
    EXPECT_LT(at.width, kMainWidth);
    EXPECT_EQ(program.PresentedWindows().size(), 1u) << "a window besides the message box";
    EXPECT_TRUE(program.Running());
    PressKeys(box.window, "Return");
    EXPECT_EQ(program.WaitForExit(), 1);
    EXPECT_EQ(program.PresentedWindows().size(), 1u) << "a window showed after the box";
}

INSTANTIATE_TEST_SUITE_P(
    Each, E2eStartFailure,
    ::testing::Values(FailureCase{"no_data_file", false, {}, "Initialization"},
                      FailureCase{"no_rimg", true, {"PALDEF_1"}, "Loading Data"},
                      FailureCase{"no_paldef_1", true, {"RIMG"}, "Loading Palette"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
