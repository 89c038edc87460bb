// The main window made as start-up makes it, on the headless desktop: the
// program folder pointed at the generated data file or at a test's own, the
// splash progress of creation recorded, and every message box shown read and
// answered.
#pragma once

#include "app/ymywin.h"
#include "tests/chart/datafile_fixture.h"

#include "chart/ypalette.h"
#include "foundation/yapppaths.h"
#include "foundation/yinifile.h"
#include "window/yform.h"
#include "window/ywinapp.h"
#include "ytest_paths.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace mywintest {

namespace fs = std::filesystem;
using datafiletest::Std;
using datafiletest::Str;

// A main window that records the progress values of its creation.
class StartWin : public YMyWin {
public:
    std::vector<int> progress;
    void ReportStartProgress(int percent) override {
        progress.push_back(percent);
        YMyWin::ReportStartProgress(percent);
    }
};

struct SeenBox {
    YStr text;
    YStr header;
    std::uint32_t kind = 0;
    std::vector<YStr> lines;  // the lines the box shows
    std::size_t measured = 0; // lines measured for its size
};

inline std::vector<SeenBox>& SeenBoxes() {
    static std::vector<SeenBox> boxes;
    return boxes;
}

// Reads and answers the message box in front, every 50 ms while it runs.
inline void CALLBACK AnswerBox(HWND, UINT, UINT_PTR, DWORD) {
    if (auto* box = dynamic_cast<YMsgBox*>(YWin0::FromHandle(GetForegroundWindow()))) {
        SeenBoxes().push_back({box->Text(), box->DlgLayout().headerText, box->DlgLayout().kind,
                               box->Lines(), box->LineHeights().size()});
        yplat::headless::PressKey(VK_RETURN);
    }
}

class CreateTest : public datafiletest::DataFileTest {
protected:
    void SetUp() override {
        DataFileTest::SetUp();
        // A settings file of the test's own.
        const fs::path config = dir_ / "config";
        fs::create_directories(config);
        const char* old = std::getenv("XDG_CONFIG_HOME");
        hadConfig_ = old != nullptr;
        if (old) oldConfig_ = old;
        setenv("XDG_CONFIG_HOME", config.c_str(), 1);
        YAppPaths_Release();
        YAppPaths_Init(YStr());
        UseProgramFolder(ytest::ProgramDir().string() + "/");
        SeenBoxes().clear();
        timer_ = SetTimer(nullptr, 1, 50, AnswerBox);
    }
    void TearDown() override {
        KillTimer(nullptr, timer_);
        YMyWin::SetProgramFolder(YStr());
        YAppPaths_Release();
        if (hadConfig_)
            setenv("XDG_CONFIG_HOME", oldConfig_.c_str(), 1);
        else
            unsetenv("XDG_CONFIG_HOME");
        DataFileTest::TearDown();
    }
    static void UseProgramFolder(const std::string& folder) {
        YMyWin::SetProgramFolder(Str(folder));
    }
    // The window as start-up creates it: through a form holder, shown
    // modeless; null when creation failed.
    StartWin* Open(int language = kUILanguageEnglish) {
        YSetUILanguage(language);
        YForm<StartWin> form;
        if (!form.Create(nullptr, 0)) return nullptr;
        StartWin* win = form.Get();
        win->Show();
        Pump();
        return win;
    }
    // A setting of "[Default]" in the settings file.
    static void SetDefault(const char* key, const char* value) {
        YIniFile ini;
        ini.OpenAppIni();
        ini.SetValue("[Default]", key, Str(value));
        ini.Save();
    }
    // The data file's entry as bytes.
    std::string Entry(const char* name) {
        const fs::path out = dir_ / "entry.out";
        int value = 0, code = 0;
        EXPECT_TRUE(YDocPack_Extract(Str(ytest::DataFile().c_str()), Str(name), Str(out.string()),
                                     value, code))
            << name;
        std::ifstream in(out, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // A program folder of the test's own whose data file holds the entries.
    void UseDataFile(const std::vector<datafiletest::PackEntry>& entries) {
        const fs::path folder = dir_ / "program";
        fs::create_directories(folder);
        datafiletest::WritePack(folder, "YRT5004.DAT", entries);
        UseProgramFolder(folder.string() + "/");
    }

    UINT_PTR timer_ = 0;
    bool hadConfig_ = false;
    std::string oldConfig_;
};

} // namespace mywintest
