// The entry run in this process with a recording application object and a fresh
// headless desktop (the test process has private home folders of its own).
#pragma once

#include "foundation/yalloc.h"
#include "foundation/yservices.h"
#include "platform/headless.h"
#include "platform/winenv.h"
#include "window/yatexit.h"
#include "window/ymain.h"
#include "window/ywinapp.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace entrytest {

// Runs the program's entry inside the test process and records the order in which it calls the
// application object. SetUp resets the shared script, the test then adjusts it, and RunEntry calls
// WinMain. The factory registered in SetUp supplies a RecordingApp, which takes its settings from
// the script and appends each call to its events. These live outside the application object, so
// they can still be read after it is deleted.
struct Script {
    std::vector<std::string> events;
    int runResult = 7;
    bool mainLoop = false; // Run runs the real main loop in place of returning runResult
    bool startGdiplus = true;
    std::function<void()> onInit;
};
inline Script script;

inline YAtExitLink releaseLink;
// Logs nothing and returns false when the link refuses entry; otherwise the event is noted between
// Enter and Leave.
inline bool Release() {
    if (!releaseLink.Enter()) return false;
    script.events.push_back("release");
    releaseLink.Leave();
    return true;
}

class RecordingApp : public YWinApp {
public:
    // Read once, at construction, so a test must set startGdiplus before RunEntry.
    RecordingApp() { startGdiplus_ = script.startGdiplus ? 1 : 0; }
    ~RecordingApp() override { Note("delete"); }
    void BeforeInit() override { Note("BeforeInit"); }
    void InitInstance() override {
        Note("InitInstance");
        releaseLink.Register(Release);
        if (script.onInit) script.onInit();
    }
    int Run() override {
        Note("Run");
        return script.mainLoop ? YWinApp::Run() : script.runResult;
    }
    void AfterRun() override { Note("AfterRun"); }
    void AfterGdiplusShutdown() override { Note("AfterGdiplusShutdown"); }

private:
    // Adds "+" when this object is the entry's current application and start-up is complete: "Run"
    // then becomes "Run+".
    void Note(const char* what) {
        std::string event = what;
        if (YMain_App() == this && YMain_StartupComplete()) event += "+";
        script.events.push_back(event);
    }
};

inline YWinApp* MakeRecordingApp() {
    return YAlloc_New<RecordingApp>();
}

class EntryTest : public ::testing::Test {
protected:
    void SetUp() override {
        yplat::headless::Reset();
        script = Script{};
        YSetUILanguage(kUILanguageEnglish);
        YMain_SetAppFactory(MakeRecordingApp);
        YMain_SetSystemCodeSource(nullptr);
    }
    void TearDown() override {
        YMain_SetAppFactory(nullptr);
        YMain_SetSystemCodeSource(nullptr);
        YSetUILanguage(0);
        yplat::headless::Reset();
    }

    static int RunEntry() { return WinMain(nullptr, nullptr, nullptr, 1); }
};

} // namespace entrytest
