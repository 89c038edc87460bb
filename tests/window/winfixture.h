// A window object that records what its virtual operations see, and a fixture
// with a fresh headless desktop and application object per test.
#pragma once

#include "platform/headless.h"
#include "window/ywin0.h"
#include "window/ywinapp.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace wintest {

// A window whose overrides write tagged notes to a log. Several probes can share one log, so a
// test can check the order of events across windows; without a log the notes are dropped. The
// callbacks let a test step into creation, closing and deletion.
class Probe : public YWin0 {
public:
    explicit Probe(std::vector<std::string>* log = nullptr, const char* tag = "")
        : log_(log), tag_(tag) {}
    // The callback runs before the base destructor, while the probe's own members still exist.
    ~Probe() override {
        if (onDelete) onDelete();
    }

    std::function<void(bool*)> onClose;
    std::function<void(bool*)> onCreate;
    std::function<void()> onDelete;
    std::vector<UINT> defaulted; // messages that reached DefaultProc
    // Starts as a value other than null, so a test can tell a null handle seen in OnPreCreate from
    // an OnPreCreate that never ran.
    HWND handleAtPreCreate = reinterpret_cast<HWND>(1);

    void GetCreateStyles(DWORD* style, DWORD* exStyle) override {
        KindCreateStyles(style, exStyle);
    }
    LRESULT DefaultProc(YMsg* msg) override {
        // Recorded before the base call, so a message that causes further ones is listed ahead of
        // them.
        defaulted.push_back(msg->message);
        return YWin0::DefaultProc(msg);
    }
    void OnPreCreate() override {
        handleAtPreCreate = Handle();
        Note("PreCreate");
        YWin0::OnPreCreate();
    }
    void OnInit() override { Note("Init"); }
    void OnCreate(bool* cancel) override {
        // The note tells whether the handle already leads back to this object when OnCreate runs.
        Note(FromHandle(Handle()) == this ? "Create(attached)" : "Create(detached)");
        if (onCreate) onCreate(cancel);
    }
    void OnCreated(bool*) override { Note("Created"); }
    void OnAfterCreate() override { Note("AfterCreate"); }
    void OnShow() override { Note("Show"); }
    void OnHide() override { Note("Hide"); }
    void OnMove() override { Note("Move"); }
    void OnResize(int s) override { Note("Resize" + std::to_string(s)); }
    void OnSizeState(int s) override { Note("SizeState" + std::to_string(s)); }
    void OnEnable() override { Note("Enable"); }
    void OnDisable() override { Note("Disable"); }
    void OnClose(bool* cancel) override {
        Note("Close");
        if (onClose) onClose(cancel);
    }
    void OnDestroy() override { Note("Destroy"); }

    void Note(const std::string& what) {
        if (log_) log_->push_back(tag_ + what);
    }

private:
    std::vector<std::string>* log_;
    std::string tag_;
};

// Windows must be gone before the application object, and that before the final reset, so TearDown
// undoes SetUp in reverse.
class WinTest : public ::testing::Test {
protected:
    void SetUp() override {
        yplat::headless::Reset();
        app_ = new YWinApp;
    }
    void TearDown() override {
        DeleteChildren();
        YAppRegistry* r = YWinApp_Registry();
        // The head is read afresh on each pass, and the node leaves the list before its window is
        // deleted, so no pass uses a node that is gone.
        while (YListNode* n = r->windows.GetHead()) {
            YWin0* w = static_cast<YWin0*>(n->item);
            r->windows.RemoveNode(n, false);
            delete w;
        }
        delete app_;
        yplat::headless::Reset();
    }

    // A registered top-level window of the kind, at the given screen rectangle.
    Probe* TopLevel(int kind, const char* tag = "", YRect r = {100, 100, 499, 399}) {
        // Not kept in children_: TearDown finds top-level windows through the registry and deletes
        // them there.
        Probe* p = new Probe(&log_, tag);
        p->SetKind(kind);
        p->SetInitialRect(r.left, r.top, r.right, r.bottom);
        EXPECT_EQ(YWinApp_CreateWindow(nullptr, 0, p), p);
        return p;
    }
    // A child (kind 1) created with a rectangle in the parent's client area.
    Probe* Child(YWin0* parent, YRect r, const char* tag = "", std::uint32_t anchors = 0,
                 int dock = 0) {
        Probe* p = new Probe(&log_, tag);
        p->SetKind(YWin0::kChild);
        p->SetAnchors(anchors);
        p->SetDock(dock);
        p->SetStyleBits(YWin0::kStyleHostsChildren, true);
        EXPECT_TRUE(p->Create(r, parent, 0));
        // The fixture owns the child from here on. A test that deletes one itself must also take
        // it out of children_, or it would be deleted twice.
        children_.push_back(p);
        return p;
    }
    void DeleteChildren() {
        // Newest first, so a child made inside another child goes before its parent. Clearing the
        // list makes a second call harmless.
        for (auto it = children_.rbegin(); it != children_.rend(); ++it)
            delete *it;
        children_.clear();
    }

    YWinApp* app_ = nullptr;
    std::vector<std::string> log_;
    std::vector<Probe*> children_;
};

} // namespace wintest
