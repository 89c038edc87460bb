// A top-level-class window object that records its commands, timers and the
// messages that reach the default procedure, and a fixture that builds such
// windows on the headless desktop.
#pragma once

#include "platform/headless.h"
#include "platform/wingdiplus.h"
#include "window/yatexit.h"
#include "window/yuicolors.h"
#include "window/ywin.h"
#include "window/ywinapp.h"

#include "winfixture.h"

#include <functional>
#include <string>
#include <vector>

namespace ywintest {

// Tests observe a probe in two ways: the log, which several probes can share, gives the order of
// events across windows, while the counters and lists belong to one window. The log isn't owned
// and must outlive the probe; with a null log, Note does nothing.
class WinProbe : public YWin {
public:
    WinProbe(std::vector<std::string>* log, std::string tag) : log_(log), tag_(std::move(tag)) {}

    // The hooks are optional; an empty one is skipped.
    std::function<void(YMouseEvent)> onButtonDown;
    std::function<void(YKey)> onKeyDown;
    std::function<void(std::uint16_t, std::uint16_t, HWND)> onCommand;
    // This includes the messages that DefaultProc answers itself without calling the base class.
    std::vector<UINT> defaulted; // messages that reached DefaultProc
    std::vector<std::uint32_t> timers;
    int borderPaints = 0;
    int paints = 0;
    LRESULT hitTest = HTCLIENT; // what the default procedure answers to WM_NCHITTEST

    void OnCommand(std::uint16_t id, std::uint16_t code, HWND sender) override {
        // The entry is written before the hook runs, so whatever the hook causes is logged after
        // it. Tag "a", id 5, code 0 and no sender give "acmd:5/0".
        Note("cmd:" + std::to_string(id) + "/" + std::to_string(code) + Sender(sender));
        if (onCommand) onCommand(id, code, sender);
    }
    void OnTimer(std::uint32_t id) override {
        timers.push_back(id);
        Note("timer:" + std::to_string(id));
    }
    void OnButtonDown(YMouseEvent e) override {
        if (onButtonDown) onButtonDown(e);
    }
    void OnKeyDown(YKey key, bool* stop) override {
        // The hook sees the key first; the base class then still handles it and may set the stop
        // flag.
        if (onKeyDown) onKeyDown(key);
        YWin::OnKeyDown(key, stop);
    }
    // The flag is left untouched and the base class isn't called, so a close request only leaves a
    // log entry.
    void OnClose(bool*) override { Note("close"); }
    void OnPaintBorder(YDC* dc, YRect client) override {
        ++borderPaints;
        YWin::OnPaintBorder(dc, client);
    }
    void OnPaint(YDC*, YRect, YRect) override { ++paints; }
    LRESULT DefaultProc(YMsg* msg) override {
        // Recording comes first, so the early returns below can't hide a message from Defaulted.
        defaulted.push_back(msg->message);
        if (msg->message == WM_NCHITTEST) return hitTest;
        // System commands end here, so that a test can check the request without its effect.
        // SC_CLOSE (0xF060) is logged as "syscommand:61536".
        if (msg->message == WM_SYSCOMMAND) {
            Note("syscommand:" + std::to_string(msg->wParam));
            return 0;
        }
        return YWin::DefaultProc(msg);
    }
    int Defaulted(UINT message) const {
        int n = 0;
        for (UINT m : defaulted)
            n += m == message;
        return n;
    }

    void Note(const std::string& what) {
        if (log_) log_->push_back(tag_ + what);
    }

private:
    std::string Sender(HWND sender) const {
        if (!sender) return "";
        YWin0* w = YWin0::FromHandle(sender);
        // A window that isn't a probe, or a handle without a window object, makes the cast null
        // and is logged as " from ?".
        auto* probe = dynamic_cast<WinProbe*>(w);
        return probe ? " from " + probe->tag_ : " from ?";
    }

    std::vector<std::string>* log_;
    std::string tag_;
};

// A fresh desktop and application object with GDI+ and the interface colours.
class YWinTest : public wintest::WinTest {
protected:
    void SetUp() override {
        wintest::WinTest::SetUp();
        Gdiplus::GdiplusStartupInput input;
        ASSERT_EQ(Gdiplus::GdiplusStartup(&token_, &input, nullptr), Gdiplus::Ok);
        YAtExitChain_Run();
        ASSERT_TRUE(YUIColors_SetScheme());
    }
    void TearDown() override {
        // Deletion runs in reverse order of creation, so a child made inside another child goes
        // before its parent.
        for (auto it = owned_.rbegin(); it != owned_.rend(); ++it)
            delete *it;
        owned_.clear();
        YAtExitChain_Run();
        wintest::WinTest::TearDown();
        // GDI+ is shut down last, since its objects must be released while it is still running.
        Gdiplus::GdiplusShutdown(token_);
    }
    // A shown top-level window (kind 4) that hosts children.
    WinProbe* Top(const char* tag, YRect r = {100, 100, 499, 399}) {
        // Unlike Kid, this doesn't add the window to owned_, so TearDown doesn't delete it.
        auto* p = new WinProbe(&log_, tag);
        p->SetKind(YWin0::kSecondary);
        p->SetInitialRect(r.left, r.top, r.right, r.bottom);
        EXPECT_EQ(YWinApp_CreateWindow(nullptr, 0, p), p);
        p->Show();
        Pump();
        return p;
    }
    // A shown child at a rectangle of the parent's client area.
    WinProbe* Kid(YWin0* parent, YRect r, const char* tag, std::uint16_t id = 0, int style = 0,
                  bool focusFrame = false) {
        auto* p = new WinProbe(&log_, tag);
        p->SetKind(YWin0::kChild);
        p->SetStyleBits(YWin0::kStyleVisible, true);
        p->SetStyleBits(YWin0::kStyleHostsChildren, true);
        p->SetFocusFrame(focusFrame);
        p->SetBorderStyle(style);
        EXPECT_TRUE(p->Create(r, parent, id));
        // The probe is kept even when Create fails, because EXPECT_TRUE carries on, and TearDown
        // then still frees it.
        owned_.push_back(p);
        return p;
    }
    static void Pump() { yplat::headless::PumpMessages(); }

    std::vector<WinProbe*> owned_;

private:
    ULONG_PTR token_ = 0;
};

} // namespace ywintest
