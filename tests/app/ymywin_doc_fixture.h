// The main window made as a window for its document tests: a private folder,
// the interface in English, a fixed clock and user for the writer, scripted
// file dialogs, and the windows in front answered by the scripted desk.
#pragma once

#include "deskscript_fixture.h"

#include "app/ymywin.h"
#include "chart/ychartdoc.h"
#include "chart/ystitch_user.h"
#include "foundation/yapppaths.h"
#include "foundation/yinifile.h"
#include "foundation/yservices.h"
#include "platform/headless_services.h"
#include "platform/winenv.h"
#include "tests/chart/ychartdoc_fixture.h"
#include "tests/controls/controlsfixture.h"
#include "window/yform.h"
#include "window/ywinapp.h"
#include "ytest_paths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace doctest {

using desktest::Seen;
using desktest::WideOf;

// Gives each test a main window of its own and a world that does not vary: a folder named after
// the test, settings inside it, a fixed clock and user. SetUp changes process-wide state
// (language, environment variable, application paths, program folder) and TearDown puts it back,
// so the two have to be kept in step. Tests build a chart with MakeChart, act on Win() inside
// Answering, then look at the windows seen and at the files under Path.
class MyWinDocTest : public ctltest::ControlsTest {
protected:
    static void FixedClock(YDateTime& now, int& bias) {
        now = YDateTime{2026, 12, 15, 22, 30, 5, 250};
        bias = -540;
    }
    static bool FixedUser(std::u16string& name) {
        name = u"stitcher";
        return true;
    }
    void SetUp() override {
        ControlsTest::SetUp();
        language_ = YGetUILanguage();
        YSetUILanguage(kUILanguageEnglish);
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // Value-parameterized tests have slashes in their names, which would make nested folders:
        // "Sizes/DocTest" and "Saves/0" become "Sizes_DocTest_Saves_0".
        std::string name = std::string(info->test_suite_name()) + "_" + info->name();
        for (char& ch : name)
            if (ch == '/') ch = '_';
        dir_ = ytest::PrivateRoot() / "mywindoc" / name;
        // Clears what a run that ended before its TearDown may have left behind.
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_ / "config");
        char16_t old[1024] = {};
        // A length of 0 counts as not set, and TearDown then passes null for the variable instead
        // of a string.
        hadConfig_ = GetEnvironmentVariableW(u"XDG_CONFIG_HOME", old, 1024) != 0;
        savedConfig_ = old;
        SetEnvironmentVariableW(u"XDG_CONFIG_HOME", (dir_ / "config").u16string().c_str());
        // Released and set up again only after the variable has changed, so the paths are worked
        // out from the private folder.
        YAppPaths_Release();
        YAppPaths_Init(YStr());
        YChartDoc_SetClock(FixedClock);
        YStitch_SetLoginNameSource(FixedUser);
        yplat::headless::UseScriptedFileDialogs();
        yplat::headless::ClearFileDialogAnswers();
        YMyWin::SetProgramFolder(Str((ytest::ProgramDir().string() + "/").c_str()));
        YForm<YMyWin> form; // a modeless main window outlives its holder
        // If this fails, gtest skips the test body but still runs TearDown, which therefore must
        // not use win_.
        ASSERT_TRUE(form.Create(nullptr, 0));
        win_ = form.Get();
        win_->Show();
        Pump();
    }
    void TearDown() override {
        // Answering stops the script itself, but an exception out of its call would skip that.
        desktest::DeskScript::Get().Stop();
        yplat::headless::ClearFileDialogAnswers();
        YChartDoc_SetClock(nullptr);
        YStitch_SetLoginNameSource(nullptr);
        YSetUILanguage(language_);
        // The base teardown runs while the program folder and private paths are still in place;
        // they are taken away after it.
        ControlsTest::TearDown();
        YMyWin::SetProgramFolder(YStr());
        YAppPaths_Release();
        SetEnvironmentVariableW(u"XDG_CONFIG_HOME", hadConfig_ ? savedConfig_.c_str() : nullptr);
        std::error_code ignored;
        // A test may have made its folder read-only, and then nothing in it could be removed.
        // Errors are ignored so that cleaning up does not fail the test.
        std::filesystem::permissions(dir_, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
        std::filesystem::remove_all(dir_, ignored);
    }

    YMyWin& Win() { return *win_; }
    std::filesystem::path Path(const std::string& name) const { return dir_ / name; }
    YStr PathStr(const std::string& name) const { return Str(Path(name).string()); }
    std::vector<std::string> Files() const {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(dir_))
            if (e.path().filename() != "config") names.push_back(e.path().filename().string());
        // Directory order is unspecified; sorting lets tests compare with a fixed list.
        std::sort(names.begin(), names.end());
        return names;
    }
    // Runs the call with the message boxes answered in turn (1 OK, 2 Cancel,
    // 3 Yes, 4 No); the windows seen.
    std::vector<Seen> Answering(const std::vector<int>& answers,
                                const std::function<void()>& call) {
        desktest::DeskScript& script = desktest::DeskScript::Get();
        script.Start(desktest::Answers(answers));
        call();
        script.Stop();
        return script.seen;
    }

    // A chart of width x height stitches in the window: fabric white, two
    // colours in the list and the mark table, two stitched cells of each.
    void MakeChart(int width, int height) {
        YMyWin& win = Win();
        YStitch& view = win.stitch;
        // A stitch is 2 x 2 pixels, so a 4 x 3 chart needs an 8 x 6 image.
        ASSERT_TRUE(view.CreateImage(width * 2, height * 2, 24));
        view.ImageReplaced(true);
        win.stitch.markTable.Clear();
        win.colorList.Clear();
        win.nextColorNumber = 1;
        // A COLORREF holds red in its low byte, so 0x0000E0 is red and 0xE00000 blue.
        ASSERT_TRUE(win.AddColor(0x0000E0, Str("321 Red"), nullptr, false, false));
        ASSERT_TRUE(win.AddColor(0xE00000, Str("820 Blue"), nullptr, false, false));
        for (int cell = 0; cell < 2; ++cell) {
            SetCell(cell, 0, 0x0000E0, 1);
            SetCell(cell, 1, 0xE00000, 2);
        }
        win.RefreshAfterLoad(false, true, false);
        view.RefreshView(false); // as a chart just read: nothing to save
    }
    // Writes colour and mark index together so the two planes agree. The index i runs over the
    // four pixels of the cell: column 1, row 1 covers pixels 2 to 3 both ways. The view is not
    // refreshed here.
    void SetCell(int column, int row, COLORREF colour, std::uint32_t index) {
        YADIB& planes = *Win().stitch.GetEditImage();
        for (int i = 0; i < 4; ++i) {
            planes.D()->SetPixel(column * 2 + i % 2, row * 2 + i / 2, colour);
            planes.A()->SetPixel(column * 2 + i % 2, row * 2 + i / 2, index);
        }
    }
    static std::string Setting(const char* key) {
        YStr value;
        // A missing key reads as an empty string, the default passed last.
        YProfile_GetString(Str("[Default]"), Str(key), value, YStr());
        return value.CStr();
    }
    static void Pump() { yplat::headless::PumpMessages(); }

    // Null until SetUp has made the window; the fixture does not delete it.
    YMyWin* win_ = nullptr;
    std::filesystem::path dir_;
    int language_ = 0;
    bool hadConfig_ = false;
    std::u16string savedConfig_;
};

} // namespace doctest
