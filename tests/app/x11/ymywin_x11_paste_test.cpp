// A paste from another program through the X clipboard: two stitches selected
// with the pointer and copied, their block served by xclip as another running
// copy of the program would serve it, then pasted into a new chart with the
// fabric's white current and put down by a click. The list gets the pasted
// thread alone.
#include "app/ymywin.h"
#include "tests/app/chart_pointer.h"
#include "ytest_app.h"
#include "ytest_display.h"
#include "ytest_paths.h"
#include "ytest_tempdir.h"

#include "foundation/yservices.h"
#include "imaging/yadib.h"
#include "window/yclipboard.h"
#include "window/yform.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr std::uint16_t kCmdCopy = 204;

// A new chart of 12 x 10 stitches, as File > New makes it.
void NewChart(YMyWin& win) {
    win.ResetChartInfo(2, 12, 10);
    win.CreateEmptyChart(24, 20);
    win.RefreshAfterLoad(false, true, false);
    ASSERT_TRUE(ytest::Settle());
}

YPoint ScreenPoint(YMyWin& win, int column, int row) {
    const YPoint at = chartpointer::CellPoint(win.stitch, column, row);
    return win.stitch.ClientToScreen(at.x, at.y);
}

// The pointer pressed on one cell and released on another, through the X server.
void Drag(YMyWin& win, YPoint from, YPoint to) {
    const YPoint a = ScreenPoint(win, from.x, from.y), b = ScreenPoint(win, to.x, to.y);
    const std::string command =
        "xdotool mousemove " + std::to_string(a.x) + " " + std::to_string(a.y) +
        " mousedown 1 mousemove " + std::to_string(a.x + 1) + " " + std::to_string(a.y) +
        " mousemove " + std::to_string(b.x) + " " + std::to_string(b.y) + " mouseup 1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    ASSERT_TRUE(ytest::Settle());
}

// xclip in the background, holding the clipboard with a file's bytes as a target
// until it is ended.
class XclipOwner {
public:
    bool Start(const std::filesystem::path& folder, const std::string& file,
               const std::string& target) {
        const std::filesystem::path pidFile = folder / "xclip.pid";
        const std::string command = "xclip -selection clipboard -t '" + target + "' -i '" + file +
                                    "' -quiet >/dev/null 2>&1 & echo $! >'" + pidFile.string() +
                                    "'";
        if (std::system(command.c_str()) != 0) return false;
        std::ifstream(pidFile) >> pid_;
        return !pid_.empty();
    }
    ~XclipOwner() {
        if (pid_.empty()) return;
        const std::string command = "kill " + pid_ + " 2>/dev/null";
        [[maybe_unused]] const int ended = std::system(command.c_str());
    }

private:
    std::string pid_;
};

TEST(YMyWinX11PasteTest, APasteFromAnotherProgramAddsOnlyItsThread) {
    Y_REQUIRE_DISPLAY();
    Y_REQUIRE(
        std::system("command -v xclip >/dev/null 2>&1 && command -v xdotool >/dev/null 2>&1") == 0,
        "xclip or xdotool is not installed");
    const std::filesystem::path folder = ytest::MakeTempDir("x11-paste");
    ASSERT_FALSE(folder.empty());
    ytest::AppSession session;
    ASSERT_TRUE(session.Ready());
    YSetUILanguage(kUILanguageEnglish);
    YStr programFolder;
    programFolder.AssignText((ytest::ProgramDir().string() + "/").c_str());
    YMyWin::SetProgramFolder(programFolder);
    YForm<YMyWin> form;
    ASSERT_TRUE(form.Create(nullptr, 0));
    YMyWin& win = *form.Get();
    win.Show();
    ASSERT_TRUE(ytest::Settle());
    ASSERT_NO_FATAL_FAILURE(NewChart(win));

    // Two cells of the palette's second thread, selected and copied.
    const COLORREF thread = win.palette.GetPixelColor(1, 0);
    ASSERT_TRUE(win.AddColorIfMissing(thread, false, false));
    const auto entry = static_cast<std::uint32_t>(win.stitch.markTable.IndexOfColor(thread));
    YADIB& planes = *win.stitch.GetEditImage();
    for (int x = 2; x < 6; ++x)
        for (int y = 2; y < 4; ++y) {
            planes.D()->SetPixel(x, y, thread);
            planes.A()->SetPixel(x, y, entry);
            planes.B()->SetPixel(x, y, YStitch::kFullCross);
        }
    win.stitch.MarkPlanesChanged();
    win.DoCommand(YMyWin::kCmdSelect);
    ASSERT_NO_FATAL_FAILURE(Drag(win, {1, 1}, {2, 1}));
    ASSERT_EQ(win.stitch.selectionState, 2);
    win.RouteCommand(kCmdCopy);
    std::vector<char> block;
    {
        YClipboard clipboard;
        ASSERT_TRUE(clipboard.Open(&win));
        const auto* data = static_cast<const char*>(clipboard.GetData(win.stitch.clipboardFormat));
        ASSERT_NE(data, nullptr);
        block.assign(data, data + clipboard.DataSize());
    }
    const std::string file = (folder / "block").string();
    std::ofstream(file, std::ios::binary)
        .write(block.data(), static_cast<std::streamsize>(block.size()));

    XclipOwner xclip;
    ASSERT_TRUE(xclip.Start(folder, file, win.stitch.clipboardName.CStr()));
    ASSERT_TRUE(ytest::PumpUntil([&] { return GetClipboardOwner() == nullptr; }))
        << "xclip holds the clipboard";

    // A new chart with the fabric's white current, the paste put down by a click.
    ASSERT_NO_FATAL_FAILURE(NewChart(win));
    win.palette.SetCellCursor(false, 0, 0);
    win.CurrentColorFromPalette();
    ASSERT_EQ(win.colorList.Count(), 0);
    win.RouteCommand(YMyWin::kCmdPaste);
    ASSERT_TRUE(ytest::Settle());
    ASSERT_EQ(win.stitch.selectionState, 4) << "floating";
    ASSERT_NO_FATAL_FAILURE(Drag(win, {0, 0}, {6, 5}));
    ASSERT_NO_FATAL_FAILURE(Drag(win, {1, 8}, {1, 8}));
    EXPECT_EQ(win.stitch.selectionState, 0) << "put down";
    ASSERT_EQ(win.colorList.Count(), 1);
    EXPECT_EQ(win.colorList.GetItem(1)->color, thread);
    win.RecountStitches();
    EXPECT_EQ(std::string(YStr(win.countLabel.GetCaption()).CStr()), " Total 1 Color / 2 Count");

    YMyWin::SetProgramFolder(YStr());
    ytest::RemoveTempDir(folder);
}

} // namespace
