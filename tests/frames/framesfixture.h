// A headless desktop with GDI+ and the interface colours, and a settings file
// of the test's own; helpers that drive the pointer and keys and read back the
// "[WindowPos]" keys.
#pragma once

#include "tests/window/ywinprobe.h"

#include "foundation/yapppaths.h"
#include "foundation/yinifile.h"
#include "platform/headless.h"
#include "platform/winenv.h"
#include "platform/winprocess.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace frametest {

namespace hl = yplat::headless;

inline YStr Text(const char* text) {
    YStr s;
    s.SetText(text, false);
    return s;
}

class FramesTest : public ywintest::YWinTest {
protected:
    void SetUp() override {
        YWinTest::SetUp();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // Process id, suite and test name keep tests that run at the same time out of each other's
        // folders.
        home_ = std::filesystem::temp_directory_path() /
                ("yframes-" + std::to_string(GetCurrentProcessId()) + "-" +
                 info->test_suite_name() + "-" + info->name());
        // Clears what an aborted run with the same process id may have left.
        std::filesystem::remove_all(home_);
        std::filesystem::create_directories(home_);
        char16_t old[1024] = {};
        hadValue_ = GetEnvironmentVariableW(u"XDG_CONFIG_HOME", old, 1024) != 0;
        saved_ = old;
        SetEnvironmentVariableW(u"XDG_CONFIG_HOME", home_.u16string().c_str());
        // Released and set up again only after the variable names the new folder, so that paths
        // from an earlier set-up do not stay in use.
        YAppPaths_Release();
        YAppPaths_Init(YStr());
    }
    void TearDown() override {
        // The base is torn down while the settings paths still belong to this test; the folder
        // itself goes last.
        YWinTest::TearDown();
        YAppPaths_Release();
        // Null deletes the variable, which differs from setting it to an empty text.
        SetEnvironmentVariableW(u"XDG_CONFIG_HOME", hadValue_ ? saved_.c_str() : nullptr);
        std::filesystem::remove_all(home_);
    }

    // A "[WindowPos]" value, "-" when the key is missing.
    static std::string Setting(const std::string& key) {
        // A new object for each call opens the settings afresh, so a test sees what was saved.
        YIniFile ini;
        ini.OpenAppIni();
        YStr value;
        if (!ini.GetValue(Text("[WindowPos]"), Text(key.c_str()), value)) return "-";
        return value.CStr();
    }
    static void PutSetting(const std::string& key, const char* value) {
        YIniFile ini;
        ini.OpenAppIni();
        ini.SetValue(Text("[WindowPos]"), Text(key.c_str()), Text(value));
        ini.Save();
    }

    // Takes client coordinates of the window; pumping delivers the resulting messages before the
    // caller checks anything.
    static void MoveTo(YWin0* w, int x, int y) {
        const YPoint p = w->ClientToScreen(x, y);
        hl::MoveMouse(p.x, p.y);
        Pump();
    }
    // Acts where the pointer already is, so call MoveTo first.
    static void Press(int button = 0) {
        hl::PressButton(button);
        Pump();
    }
    static void Release(int button = 0) {
        hl::ReleaseButton(button);
        Pump();
    }
    // The key stays down until Up is called for it, which matters for modifiers held across other
    // keys.
    static void Down(UINT vk, bool extended = false) {
        hl::KeyDown(vk, extended);
        Pump();
    }
    static void Up(UINT vk, bool extended = false) {
        hl::KeyUp(vk, extended);
        Pump();
    }
    static COLORREF Pixel(YWin0* w, int x, int y) { return hl::ReadPixel(w->Handle(), x, y); }

private:
    std::filesystem::path home_;
    std::u16string saved_;
    bool hadValue_ = false;
};

} // namespace frametest
