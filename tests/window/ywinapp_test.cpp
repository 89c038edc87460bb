/*
 * Exercises the life of an application: showing windows through YForm holders, running nested
 * modal loops, leaving the main loop with an exit code, and cleaning up afterwards. A modal Show
 * blocks, so a test fills script and starts a timer first, and EndDialog then acts from inside the
 * nested loop. A modal holder destroys its window when it goes out of scope; a modeless one leaves
 * it to the registry, which deletes the remaining windows when Run ends. The last test stands
 * apart and covers the chain of release functions.
 */
#include "winfixture.h"

#include "window/yatexit.h"
#include "window/yform.h"
#include "window/ywinlog.h"

#include <gmock/gmock.h>

using ::testing::ElementsAre;
using wintest::Probe;

namespace {

class Dialog : public Probe {
public:
    explicit Dialog(std::vector<std::string>* log) : Probe(log, "d:") {
        SetKind(kCaptionPopup);
        SetStyleBits(kStyleModal, true);
        SetInitialRect(200, 200, 399, 349);
    }
};

struct ModalScript {
    Dialog* dialog = nullptr;
    YWin0* owner = nullptr;
    bool ownerDisabledInside = false;
    bool quitInside = false;
    int exitInside = -1; // the code asked inside, -1 for none
};
// Global because the timer callback has no argument through which a test could pass its own data.
ModalScript script;

void CALLBACK EndDialog(HWND hwnd, UINT, UINT_PTR id, DWORD) {
    // A timer repeats until killed, so it is stopped first, with the id the system passes in: for
    // a null window SetTimer picks its own id and ignores the 1 given by the tests.
    KillTimer(hwnd, id);
    // Has to be sampled now, while the nested loop runs; the owner is enabled again by the time
    // Show returns.
    script.ownerDisabledInside = !script.owner->IsEnabled();
    // An exit code takes precedence over the quit flag, and closing with result 7 is the fallback.
    // 0 counts as a code, hence -1 for none.
    if (script.exitInside >= 0)
        YWinApp_Exit(script.exitInside);
    else if (script.quitInside)
        PostQuitMessage(3);
    else
        script.dialog->Close(7);
}

class HostDialog : public Dialog {
public:
    explicit HostDialog(std::vector<std::string>* log) : Dialog(log) {
        SetStyleBits(kStyleHostsChildren, true);
    }
};

class MainProbe : public Probe {
public:
    explicit MainProbe(std::vector<std::string>* log) : Probe(log) { SetKind(kMain); }
};

class App : public wintest::WinTest {};

TEST_F(App, ModalShowRunsANestedLoopAndReenablesTheOwner) {
    Probe* main = TopLevel(YWin0::kMain, "m:");
    main->Show();
    const int registered = YWinApp_Registry()->windows.GetCount();
    Dialog* seen = nullptr;
    {
        YForm<HostDialog> form;
        ASSERT_TRUE(form.Create(main, 300, &log_));
        seen = form.Get();
        EXPECT_EQ(YWinApp_Registry()->windows.GetCount(), registered + 1);
        script = {seen, main, false, false};
        SetTimer(nullptr, 1, 100, EndDialog);
        form.Show();
        EXPECT_TRUE(script.ownerDisabledInside);
        EXPECT_TRUE(main->IsEnabled());
        EXPECT_EQ(seen->GetResult(), 7);
        EXPECT_EQ(main->Children()->children.FindNode(seen), nullptr) << "detached";
    }
    EXPECT_EQ(YWinApp_Registry()->windows.GetCount(), registered) << "the holder destroyed it";
    EXPECT_THAT(log_, ::testing::Contains("d:Close"));
}

TEST_F(App, AQuitDuringTheNestedLoopEndsItAndStaysQueued) {
    Probe* main = TopLevel(YWin0::kMain, "m:");
    main->Show();
    {
        YForm<HostDialog> form;
        ASSERT_TRUE(form.Create(main, 300, &log_));
        script = {form.Get(), main, false, true};
        SetTimer(nullptr, 1, 100, EndDialog);
        form.Show(); // returns on the quit request
    }
    MSG msg;
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) << "posted again";
    EXPECT_EQ(msg.wParam, 3u);
}

// The code asked for is what the main loop returns, also when the request came
// from inside a nested loop; a new application object starts at 0 again.
TEST_F(App, TheMainLoopReturnsTheExitCodeAsked) {
    struct Case {
        const char* name;
        int code;     // -1: YWinApp_Exit without a code
        bool inModal; // asked while a modal window runs its loop
    };
    const Case cases[] = {
        {"no code", -1, false},
        {"failed start-up", kExitStartFailed, false},
        {"another code", 9, false},
        {"inside a modal loop", 4, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each round needs a new main window, since Run deletes the ones still registered when it
        // ends.
        Probe* main = TopLevel(YWin0::kMain, "m:");
        main->Show();
        if (c.inModal) {
            YForm<HostDialog> form;
            ASSERT_TRUE(form.Create(main, 300, &log_));
            script = {form.Get(), main, false, false, c.code};
            SetTimer(nullptr, 1, 100, EndDialog);
            form.Show();
        } else if (c.code < 0) {
            YWinApp_Exit();
        } else {
            YWinApp_Exit(c.code);
        }
        EXPECT_EQ(app_->Run(), c.code < 0 ? 0 : c.code);
        EXPECT_EQ(YWinApp_ExitCode(), c.code < 0 ? 0 : c.code);
    }
    delete app_;
    // app_ belongs to the fixture, so it is pointed at a live object again rather than left
    // dangling.
    app_ = new YWinApp;
    EXPECT_EQ(YWinApp_ExitCode(), 0);
}

TEST_F(App, TheRegistryDeletesWindowsLeftAtTheEndOfTheLoop) {
    std::vector<std::string> deleted;
    Probe* shown = TopLevel(YWin0::kMain, "a:");
    Probe* hidden = TopLevel(YWin0::kSecondary, "b:");
    Probe* last = TopLevel(YWin0::kSecondary, "c:");
    shown->onDelete = [&] { deleted.push_back("a"); };
    hidden->onDelete = [&] { deleted.push_back("b"); };
    last->onDelete = [&] { deleted.push_back("c"); };
    shown->Show();
    last->Show();
    EXPECT_FALSE(YWinApp_NoVisibleTopLevel()) << "not running yet";
    // The request is made before Run, so the loop ends without waiting for input and the test sees
    // the clean-up that follows.
    PostQuitMessage(0);
    log_.clear();
    EXPECT_EQ(app_->Run(), 0);
    EXPECT_THAT(deleted, ElementsAre("a", "b", "c"));
    EXPECT_THAT(log_, ::testing::Contains("a:Close"));
    // b was never shown, so it is deleted without a close. The trace below agrees: two Close(0)
    // entries for three windows, one each for a and c.
    EXPECT_THAT(log_, ::testing::Not(::testing::Contains("b:Close")));
    EXPECT_EQ(YWinApp_Registry()->windows.GetCount(), 0);
    EXPECT_EQ(YWinApp_Registry()->classNames.GetCount(), 0);
    WNDCLASSW wc;
    EXPECT_FALSE(GetClassInfoW(YWin0_Instance(), u"YWindow", &wc)) << "unregistered";
    const YStr* trace = YWinApp_TraceText();
    EXPECT_TRUE(trace->EqualsAnsi("###BEGIN:YwMainLoopBegin:Close(0):Close(0):YwMainLoopEnd:"));
}

// A top-level window made over another outlives it as an orphan: the end of
// the loop deletes the main window first, and the print preview over it still
// asks for its owner when it closes.
TEST_F(App, ATopLevelWindowOutlivesTheWindowItWasMadeOver) {
    Probe* main = TopLevel(YWin0::kMain, "a:");
    auto* over = new Probe(&log_, "b:");
    over->SetKind(YWin0::kSecondary);
    over->SetInitialRect(150, 150, 349, 299);
    ASSERT_EQ(YWinApp_CreateWindow(main, 0, over), over);
    ASSERT_EQ(over->Parent(), main);
    // Starts as main so that a null afterwards can only come from the callback, which proves that
    // it ran.
    YWin0* parentAtClose = main;
    over->onClose = [&](bool*) { parentAtClose = over->Parent(); };
    main->Show();
    over->Show();
    PostQuitMessage(0);
    EXPECT_EQ(app_->Run(), 0);
    EXPECT_EQ(parentAtClose, nullptr);
}

TEST_F(App, AModelessHolderLeavesItsWindowToTheRegistry) {
    {
        YForm<MainProbe> form;
        ASSERT_TRUE(form.Create(nullptr, 0, &log_));
        form.Show();
        EXPECT_TRUE(form.Get()->IsVisible());
    }
    ASSERT_EQ(YWinApp_Registry()->windows.GetCount(), 1);
    EXPECT_TRUE(YWinApp_Registry()->windows.GetAt(1)->IsVisible());
}

class CancellingMain : public MainProbe {
public:
    explicit CancellingMain(std::vector<std::string>* log) : MainProbe(log) {
        onCreate = [](bool* cancel) { *cancel = true; };
    }
};

TEST_F(App, AHolderWhoseWindowCancelsKeepsNothing) {
    const int objects = YWinCount_Objects();
    YForm<CancellingMain> form;
    EXPECT_FALSE(form.Create(nullptr, 0, &log_));
    EXPECT_EQ(form.Window(), nullptr);
    EXPECT_EQ(YWinCount_Objects(), objects);
    EXPECT_EQ(YWinApp_Registry()->windows.GetCount(), 0);
    YWinApp_PumpPending();
    EXPECT_THAT(YWinApp_TraceText()->CStr(), ::testing::HasSubstr("YwExit:_YwExit:"));
    EXPECT_EQ(app_->Run(), kExitStartFailed) << "a main window that cancels fails the start";
}

TEST_F(App, PumpPendingDispatchesQueuedMessagesAndKeepsTheQuit) {
    Probe* w = TopLevel(YWin0::kSecondary);
    w->defaulted.clear();
    PostMessageW(w->Handle(), WM_USER + 1, 0, 0);
    PostMessageW(w->Handle(), WM_USER + 2, 0, 0);
    PostQuitMessage(5);
    // Posted after the quit yet delivered before it: PostQuitMessage only sets a flag, which
    // becomes WM_QUIT once no posted messages are left.
    PostMessageW(w->Handle(), WM_USER + 3, 0, 0);
    YWinApp_PumpPending();
    // The quit request comes after the posted messages and is put back.
    EXPECT_THAT(w->defaulted, ElementsAre(WM_USER + 1, WM_USER + 2, WM_USER + 3));
    MSG msg;
    // Taking the request off the queue also keeps it from ending a loop that runs later on this
    // thread.
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 5u);
}

TEST_F(App, TheMainFrameCarriesTheInstanceProperty) {
    YStr name;
    name.SetCStr("YWinTestInstance");
    // The name given here is the one under which SetMainFrame stores the property, so this call
    // comes first.
    YApp::CreateInstanceMutex(name);
    Probe* main = TopLevel(YWin0::kMain);
    YWinApp_SetMainFrame(main);
    EXPECT_EQ(YWinApp_MainFrame(), main);
    EXPECT_EQ(reinterpret_cast<INT_PTR>(GetPropW(main->Handle(), u"YWinTestInstance")), 1000);
    YWinApp_SetMainFrame(nullptr);
    EXPECT_EQ(GetPropW(main->Handle(), u"YWinTestInstance"), nullptr);
    EXPECT_EQ(YApp::InstanceMutex(), nullptr);
}

std::vector<char> released;
// Release takes a link's address as a template argument, so the links need static storage.
YAtExitLink linkA, linkB, linkC;

template <YAtExitLink* L, char Name> bool Release() {
    // A refused Enter skips the release and still reports success; Leave is called only after an
    // Enter that succeeded.
    if (!L->Enter()) return true;
    released.push_back(Name);
    L->Leave();
    return true;
}

TEST(AtExitChain, ReleasesInRegistrationOrderOnce) {
    released.clear();
    linkA.Register(Release<&linkA, 'A'>);
    linkB.Register(Release<&linkB, 'B'>);
    // Registering B again neither adds a second entry nor moves it, as the order A, B, C shows.
    linkB.Register(Release<&linkB, 'B'>);
    linkC.Register(Release<&linkC, 'C'>);
    EXPECT_TRUE(YAtExitChain_Run());
    EXPECT_THAT(released, ElementsAre('A', 'B', 'C'));
    EXPECT_EQ(YAtExitChain_Head(), nullptr);
    EXPECT_FALSE(linkB.IsRegistered());
    // The first run emptied the chain, so this one succeeds without releasing anything, and the
    // count stays 3.
    EXPECT_TRUE(YAtExitChain_Run());
    EXPECT_EQ(released.size(), 3u);
}

} // namespace
