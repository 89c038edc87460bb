/*
 * Drives window objects with real window messages and checks how they are dispatched and reported.
 * A message enters at the most derived HandleMessage, passes down to the message hook if nobody
 * consumed it, and ends in the default window procedure. Further tests cover the order of events
 * during creation, size states, closing and quitting, failed creation and registration, the lists
 * of children, and the styles of each window kind. Many of them read a log that the probes fill
 * from their overridden methods, so the order of events is checked along with their presence.
 */
#include "winfixture.h"

#include "window/ywinlog.h"

#include <gmock/gmock.h>

#include <algorithm>

using ::testing::ElementsAre;
using wintest::Probe;

namespace {

// A level above YWin0 that consumes one message and passes the rest down.
class UpperLevel : public Probe {
public:
    using Probe::Probe;
    int seen = 0;
    LRESULT HandleMessage(YMsg* msg) override {
        // The running count doubles as the message result: the first send returns 1 and the second
        // 2, without the lower level seeing either.
        if (msg->message == WM_USER + 1) return ++seen;
        return Probe::HandleMessage(msg);
    }
};

class Hook : public YWinMsgHook {
public:
    UINT eat = 0;
    // The 77 is returned for all messages, but it may become the message's result only when
    // handled is set.
    LRESULT Filter(YMsg* msg, bool* handled) override {
        if (msg->message == eat) *handled = true;
        return 77;
    }
};

class Dispatch : public wintest::WinTest {};

TEST_F(Dispatch, UnconsumedMessagesEndInDefWindowProc) {
    UpperLevel* w = new UpperLevel(&log_);
    w->SetKind(YWin0::kMain);
    ASSERT_TRUE(YWinApp_CreateWindow(nullptr, 0, w));
    EXPECT_EQ(SendMessageW(w->Handle(), WM_USER + 1, 0, 0), 1);
    SendMessageW(w->Handle(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(u"Titel"));
    EXPECT_EQ(w->seen, 1);
    EXPECT_THAT(w->defaulted, ::testing::Contains(WM_SETTEXT));
    EXPECT_THAT(w->defaulted, ::testing::Not(::testing::Contains(WM_USER + 1)));
    YStr text;
    // Reading five characters back shows that the default procedure really stored the title, not
    // just that it was reached.
    EXPECT_EQ(w->GetText(text), 5);
    EXPECT_TRUE(text.EqualsAnsi("Titel"));

    Hook hook;
    hook.eat = WM_USER + 2;
    w->SetMessageHook(&hook);
    EXPECT_EQ(SendMessageW(w->Handle(), WM_USER + 2, 0, 0), 77);
    EXPECT_EQ(SendMessageW(w->Handle(), WM_USER + 1, 0, 0), 2); // consumed above the hook
    // The hook lives on the stack while the window may still receive messages, so it is detached
    // before it goes out of scope.
    w->SetMessageHook(nullptr);
}

TEST_F(Dispatch, CreationRunsBeforeTheObjectIsAttached) {
    Probe* w = TopLevel(YWin0::kSecondary);
    EXPECT_EQ(w->handleAtPreCreate, nullptr);
    // Messages of CreateWindowExW found no object.
    EXPECT_THAT(w->defaulted, ::testing::Not(::testing::Contains(WM_CREATE)));
    EXPECT_THAT(w->defaulted, ::testing::Not(::testing::Contains(WM_NCCREATE)));
    // The exact sequence is demanded, so an extra or reordered event fails too. Code that needs
    // the object attached belongs in the Create step, as WM_CREATE does not reach the object. Move
    // and the size events are reported although the window is still hidden.
    EXPECT_THAT(log_, ElementsAre("PreCreate", "Init", "Create(attached)", "Created", "Move",
                                  "SizeState0", "Resize0", "AfterCreate"));
    EXPECT_FALSE(w->IsVisible());
}

TEST_F(Dispatch, MainWindowReportsNoMoveOrResizeUntilFirstShown) {
    Probe* main = TopLevel(YWin0::kMain, "m:");
    Probe* child = Child(main, {10, 10, 59, 39}, "c:");
    // Creation has logged events of its own, which would spoil the counts below.
    log_.clear();
    main->Show();
    SetWindowPos(main->Handle(), nullptr, 50, 60, 300, 200, SWP_NOZORDER);
    // The child is not a main window, so nothing is held back for it: this single call must give
    // one Move and one Resize0.
    SetWindowPos(child->Handle(), nullptr, 5, 5, 20, 20, SWP_NOZORDER);
    const auto count = [&](const std::string& e) {
        return std::count(log_.begin(), log_.end(), e);
    };
    EXPECT_EQ(count("m:Show"), 1);
    EXPECT_EQ(count("m:Move"), 1) << "only the move after the first";
    EXPECT_EQ(count("m:Resize0"), 1) << "only the size after the first";
    // The size state is reported even when the matching Resize is withheld, hence at least two of
    // these against one Resize0.
    EXPECT_GE(count("m:SizeState0"), 2);
    EXPECT_EQ(count("c:Move"), 1);
    EXPECT_EQ(count("c:Resize0"), 1);
}

TEST_F(Dispatch, SizeStatesFollowTheRequests) {
    // Restoring gives state 1 straight after maximizing, but 0 when a minimize came last, even if
    // the window was maximized before that. SIZE_MAXSHOW and SIZE_MAXHIDE report state 0 without
    // any Resize.
    struct Case {
        std::vector<WPARAM> requests;
        std::vector<std::string> seen;
    } cases[] = {
        {{SIZE_MAXIMIZED, SIZE_RESTORED}, {"SizeState3", "Resize3", "SizeState1", "Resize1"}},
        {{SIZE_MAXIMIZED, SIZE_MINIMIZED, SIZE_RESTORED},
         {"SizeState3", "Resize3", "SizeState2", "Resize2", "SizeState0", "Resize0"}},
        {{SIZE_MINIMIZED, SIZE_RESTORED}, {"SizeState2", "Resize2", "SizeState0", "Resize0"}},
        {{SIZE_MAXSHOW, SIZE_MAXHIDE}, {"SizeState0", "SizeState0"}},
    };
    for (const Case& c : cases) {
        // The reported state depends on the requests before it, so each case needs a fresh window.
        Probe* w = TopLevel(YWin0::kSecondary);
        log_.clear();
        for (WPARAM r : c.requests)
            SendMessageW(w->Handle(), WM_SIZE, r, MAKELPARAM(100, 100));
        EXPECT_EQ(log_, c.seen);
    }
}

TEST_F(Dispatch, ClosingTheLastVisibleMainWindowPostsQuit) {
    Probe* a = TopLevel(YWin0::kMain, "a:");
    Probe* b = TopLevel(YWin0::kMain, "b:");
    Probe* s = TopLevel(YWin0::kSecondary, "s:");
    a->Show();
    b->Show();
    s->Show();
    YWinApp_Registry()->running = 1;
    MSG msg;
    // An accepted close returns 1 and hides the window; the handle stays alive.
    EXPECT_EQ(SendMessageW(s->Handle(), WM_CLOSE, 0, 0), 1);
    EXPECT_TRUE(IsWindow(s->Handle()));
    EXPECT_FALSE(s->IsVisible());
    EXPECT_EQ(SendMessageW(a->Handle(), WM_CLOSE, 0, 0), 1);
    // Window b is still visible, so closing a must not end the program.
    EXPECT_FALSE(PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    b->onClose = [](bool* cancel) { *cancel = true; };
    // A cancelled close returns 0 and leaves b visible, so the next close still counts as that of
    // the last main window.
    EXPECT_EQ(SendMessageW(b->Handle(), WM_CLOSE, 0, 0), 0);
    EXPECT_TRUE(b->IsVisible());
    b->onClose = nullptr;
    EXPECT_EQ(SendMessageW(b->Handle(), WM_CLOSE, 0, 0), 1);
    EXPECT_TRUE(PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    // The registry is shared beyond this test, so the flag is put back.
    YWinApp_Registry()->running = 0;
}

TEST_F(Dispatch, CancelledTopLevelCreationDestroysItsHandle) {
    const int windows = YWinCount_Windows();
    Probe* w = new Probe(&log_);
    w->SetKind(YWin0::kMain);
    w->onCreate = [](bool* cancel) { *cancel = true; };
    EXPECT_EQ(YWinApp_CreateWindow(nullptr, 0, w), nullptr);
    EXPECT_EQ(w->Handle(), nullptr);
    EXPECT_EQ(YWinCount_Windows(), windows);
    EXPECT_THAT(log_, ::testing::Contains("Created")); // still asked after a cancel
    EXPECT_THAT(log_, ::testing::Contains("Destroy"));
    MSG msg;
    // PM_REMOVE also takes the quit message off the queue, where a later test could find it.
    EXPECT_TRUE(PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    // A failed creation leaves the object with the caller, who has to delete it.
    delete w;
}

class BadClass : public Probe {
public:
    const char16_t* ClassName() override { return u"YBadClass"; }
    // A negative extra size makes the system refuse the class. The separate class name keeps a
    // class registered earlier from serving in its place.
    void PreRegisterClass(WNDCLASSEXW* wc) override { wc->cbWndExtra = -1; }
};

TEST_F(Dispatch, FailedClassRegistrationIsLoggedAndRecorded) {
    BadClass w;
    w.SetKind(YWin0::kChild);
    const int errors = YWinLog_ErrorCount();
    EXPECT_FALSE(w.Create({0, 0, 9, 9}, nullptr, 0));
    EXPECT_EQ(YWinLog_ErrorCount(), errors + 1);
    EXPECT_EQ(YWinLog_LastError(), kErrClassRegister);
    EXPECT_EQ(w.Handle(), nullptr);
    const YList<YUnicode>& names = YWinApp_Registry()->classNames;
    ASSERT_GE(names.GetCount(), 1);
    // The list counts from 1, so GetCount() is the position of the last entry. The name is
    // recorded even though registration failed.
    EXPECT_EQ(*names.GetAt(names.GetCount()), u"YBadClass");
}

TEST_F(Dispatch, ChildListsFollowCreationAndDeletion) {
    Probe* main = TopLevel(YWin0::kMain);
    Probe* a = Child(main, {0, 0, 9, 9});
    Probe* b = Child(main, {0, 0, 9, 9});
    ASSERT_NE(main->Children(), nullptr);
    EXPECT_EQ(main->Children()->children.GetCount(), 2);
    EXPECT_EQ(main->Children()->children.GetAt(1), a);
    delete a;
    // The deleted window was the first child made, so its entry is taken out of the fixture's list
    // before anything uses the stale pointer.
    children_.erase(children_.begin());
    EXPECT_EQ(main->Children()->children.GetCount(), 1);
    EXPECT_EQ(main->Children()->children.GetAt(1), b);
    // A window without children has an empty list, not a null one.
    EXPECT_EQ(TopLevel(YWin0::kSecondary)->Children()->children.GetCount(), 0);
}

TEST_F(Dispatch, AChildOutlivingItsParentIsOrphaned) {
    Probe* parent = TopLevel(YWin0::kSecondary);
    Probe* child = Child(parent, {0, 0, 9, 9});
    // The child object survives its parent. It must lose both its parent pointer and its handle,
    // or later calls on it would reach things that no longer exist.
    delete parent;
    EXPECT_FALSE(YWinApp_IsRegistered(parent)) << "a deleted window leaves the registry";
    EXPECT_EQ(child->Parent(), nullptr);
    EXPECT_EQ(child->Handle(), nullptr) << "destroyed with the parent's handle";
}

} // namespace

namespace {

class Kinds : public wintest::WinTest {};

TEST_F(Kinds, EachKindGetsItsStylesAndPlace) {
    // Kinds 0 and 4 expect the same styles, and neither joins the host's list of children although
    // the host is passed to Create.
    struct Case {
        int kind;
        DWORD style;
        DWORD exStyle;
        bool parented;
    } cases[] = {
        {0, 0x06CF0000, WS_EX_NOPARENTNOTIFY, false},
        {1, 0x46000000, 0, true},
        {2, 0x82000000, 0, true},
        {3, 0x82C00000, WS_EX_NOPARENTNOTIFY, true},
        {4, 0x06CF0000, WS_EX_NOPARENTNOTIFY, false},
        {5, 0x46CF0000, 0, true},
    };
    Probe* host = TopLevel(YWin0::kSecondary);
    for (const Case& c : cases) {
        Probe* w = new Probe;
        w->SetKind(c.kind);
        ASSERT_TRUE(w->Create({0, 0, 49, 49}, host, 0)) << c.kind;
        const DWORD style = static_cast<DWORD>(GetWindowLongW(w->Handle(), GWL_STYLE));
        // The visible bit is masked out, so the comparison does not depend on whether a kind is
        // shown on creation.
        EXPECT_EQ(style & ~static_cast<DWORD>(WS_VISIBLE), c.style) << c.kind;
        EXPECT_EQ(static_cast<DWORD>(GetWindowLongW(w->Handle(), GWL_EXSTYLE)), c.exStyle)
            << c.kind;
        EXPECT_EQ(host->Children()->children.FindNode(w) != nullptr, c.parented) << c.kind;
        delete w;
    }
}

} // namespace
