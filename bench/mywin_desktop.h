// layer: app
// The headless desktop of the main-window benchmarks: a folder of the run's
// own (the settings under it, removed at the end), the application, GDI+,
// the application paths, the English interface and the program folder with
// the generated data file; and start-up's main window.
#pragma once

#include "app/ymyapp.h"
#include "app/ymywin.h"
#include "foundation/yapppaths.h"
#include "foundation/yservices.h"
#include "platform/headless.h"
#include "platform/wingdiplus.h"
#include "platform/winprocess.h"
#include "window/ywinapp.h"
#include "ytest_paths.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace mywin_bench {

inline YStr Text(const std::string& s) {
    YStr out;
    out.AssignText(s.c_str());
    return out;
}

struct Desktop {
    explicit Desktop(const std::string& name)
        : folder(std::filesystem::temp_directory_path() /
                 ("tandrel-bench-" + name + "-" + std::to_string(GetCurrentProcessId()))) {
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder / "config");
        setenv("XDG_CONFIG_HOME", (folder / "config").c_str(), 1);
        yplat::headless::Reset();
        app.reset(static_cast<YMyApp*>(YMyApp_Make()));
        Gdiplus::GdiplusStartupInput input;
        ULONG_PTR token = 0;
        Gdiplus::GdiplusStartup(&token, &input, nullptr);
        YAppPaths_Init(YStr());
        YSetUILanguage(kUILanguageEnglish);
        YMyWin::SetProgramFolder(Text((ytest::ProgramDir().string() + "/").c_str()));
    }
    ~Desktop() {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    Desktop(const Desktop&) = delete;
    Desktop& operator=(const Desktop&) = delete;

    // Start-up as the program runs it; the main window it made.
    YMyWin* StartUp() {
        app->InitInstance();
        return dynamic_cast<YMyWin*>(YWinApp_MainFrame());
    }
    YStr PathOf(const std::string& name) const { return Text((folder / name).string()); }

    std::filesystem::path folder;
    std::unique_ptr<YMyApp> app;
};

} // namespace mywin_bench
