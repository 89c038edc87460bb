// Shared fixture of the window manager tests: a recording window class and
// message-sequence tables with optional entries.
#pragma once

#include "platform/headless.h"
#include "platform/winuser.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace wmtest {

inline bool operator==(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// One message as it reached RecordingProc. An lParam that is a pointer may no longer be valid once
// the message is done, so read what it points to inside a handler.
struct Seen {
    HWND hwnd;
    UINT msg;
    WPARAM wParam;
    LPARAM lParam;
};

// One expected message. The window and the message are compared, the parameters are not; check
// those through Recorder::Of.
struct Step {
    HWND hwnd;
    UINT msg;
    bool optional = false;
};

using Handler = std::function<LRESULT(HWND, UINT, WPARAM, LPARAM, bool* handled)>;

// One instance for the process, since a window procedure is a plain function with no fixture to
// reach. Its contents outlive a test, so WmTest::SetUp resets them.
class Recorder {
public:
    static Recorder& Get() {
        static Recorder r;
        return r;
    }
    std::vector<Seen> log;
    // A null window in the key stands for any window that has no handler of its own for the
    // message.
    std::map<std::pair<HWND, UINT>, Handler> handlers;
    static std::vector<UINT> DefaultIgnored() {
        return {WM_NCHITTEST, WM_SETCURSOR,  WM_GETTEXT, WM_GETTEXTLENGTH, WM_GETICON,
                WM_NCPAINT,   WM_ERASEBKGND, WM_PAINT,   WM_GETMINMAXINFO};
    }
    std::vector<UINT> ignored = DefaultIgnored();

    // Applied by ExpectSequence alone; the log and Of keep the ignored messages.
    bool Ignored(UINT m) const {
        for (UINT i : ignored)
            if (i == m) return true;
        return false;
    }
    void Clear() { log.clear(); }
    // Returns copies in order of arrival, which stay valid when the log grows or is cleared.
    std::vector<Seen> Of(UINT msg) const {
        std::vector<Seen> out;
        for (const Seen& s : log)
            if (s.msg == msg) out.push_back(s);
        return out;
    }
};

inline LRESULT CALLBACK RecordingProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    Recorder& r = Recorder::Get();
    // Recorded before a handler runs, so messages sent from inside the handler stand after the one
    // that caused them.
    r.log.push_back({hwnd, msg, wParam, lParam});
    auto it = r.handlers.find({hwnd, msg});
    // A handler for this very window goes before one for any window; at most one of the two runs.
    if (it == r.handlers.end()) it = r.handlers.find({nullptr, msg});
    if (it != r.handlers.end()) {
        // The handler's result is the answer unless it sets this to false; then DefWindowProcW
        // runs after it and answers.
        bool handled = true;
        // A copy is called because the handler may replace or clear its own entry while it runs,
        // which would destroy the function being executed.
        Handler h = it->second;
        const LRESULT result = h(hwnd, msg, wParam, lParam, &handled);
        if (handled) return result;
    }
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

// Gives for example main:0x0011 for WM_QUERYENDSESSION sent to main, and a question mark for a
// window without a name.
inline std::string Describe(HWND h, UINT m, const std::map<HWND, std::string>& names) {
    auto it = names.find(h);
    char buf[64];
    std::snprintf(buf, sizeof buf, "0x%04X", m);
    return (it == names.end() ? std::string("?") : it->second) + ":" + buf;
}

class WmTest : public ::testing::Test {
protected:
    void SetUp() override {
        yplat::headless::Reset();
        // The pointer rests away from the windows the tests make.
        yplat::headless::MoveMouse(1270, 1010);
        // Pumped before the log is emptied, so that messages from the reset and the mouse move do
        // not count towards the test.
        yplat::headless::PumpMessages();
        Recorder::Get().log.clear();
        Recorder::Get().handlers.clear();
        Recorder::Get().ignored = Recorder::DefaultIgnored();
        // A system colour's index plus one, cast to a brush, is how a window class asks for that
        // colour. WmPlain has no brush and no redraw styles.
        Register(u"WmTest", CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW,
                 reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
        Register(u"WmPlain", 0, nullptr);
    }
    void TearDown() override {
        // Handlers may hold references to locals of the finished test, so they go before Reset,
        // during which a message could still reach them.
        Recorder::Get().handlers.clear();
        yplat::headless::Reset();
    }

    static void Register(const char16_t* name, UINT style, HBRUSH brush) {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof wc;
        wc.style = style;
        wc.lpfnWndProc = RecordingProc;
        // Room for one pointer with each window, read and written at index 0.
        wc.cbWndExtra = sizeof(void*);
        wc.hbrBackground = brush;
        wc.lpszClassName = name;
        RegisterClassExW(&wc);
    }

    // r gives edges, not a size: {10, 10, 310, 210} makes a window of 300 by 200 at 10, 10. The
    // window stays hidden unless the style has WS_VISIBLE.
    HWND TopLevel(const char* name, RECT r, DWORD style = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN,
                  DWORD ex = 0, HWND owner = nullptr, const char16_t* cls = u"WmTest") {
        HWND h = CreateWindowExW(ex, cls, u"", style, r.left, r.top, r.right - r.left,
                                 r.bottom - r.top, owner, nullptr, nullptr, nullptr);
        // The name is known once the creation has returned; it serves failure texts alone.
        names_[h] = name;
        return h;
    }
    HWND Child(const char* name, HWND parent, RECT r, int id = 0,
               DWORD style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, DWORD ex = 0,
               const char16_t* cls = u"WmTest") {
        // For a child window the menu argument carries its id, so a style passed here has to
        // include WS_CHILD.
        HWND h = CreateWindowExW(
            ex, cls, u"", style, r.left, r.top, r.right - r.left, r.bottom - r.top, parent,
            reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
        names_[h] = name;
        return h;
    }
    // Replaces an earlier handler for the same window and message. It stays until TearDown, so
    // what it captures by reference must live while messages can arrive.
    void On(HWND h, UINT m, Handler handler) {
        Recorder::Get().handlers[{h, m}] = std::move(handler);
    }
    void Name(HWND h, const char* name) { names_[h] = name; }
    std::vector<Seen>& Log() { return Recorder::Get().log; }
    void ClearLog() { Recorder::Get().log.clear(); }

    // The recorded messages, without the ignored ones, must follow the steps in
    // order; optional steps may be missing.
    void ExpectSequence(const std::vector<Step>& steps, const char* what) {
        std::vector<Seen> got;
        for (const Seen& s : Log())
            if (!Recorder::Get().Ignored(s.msg)) got.push_back(s);
        // The next message not yet matched. With steps A, optional B, C and the messages A, C: A
        // moves it to 1, B does not match C and is skipped, C moves it to 2, the end.
        size_t at = 0;
        std::string trace;
        for (const Seen& s : got)
            trace += Describe(s.hwnd, s.msg, names_) + " ";
        for (const Step& step : steps) {
            if (at < got.size() && got[at].hwnd == step.hwnd && got[at].msg == step.msg) {
                ++at;
                continue;
            }
            if (step.optional) continue;
            ADD_FAILURE() << what << ": expected " << Describe(step.hwnd, step.msg, names_)
                          << " at position " << at << "\n  got: " << trace;
            return;
        }
        // Messages left over fail as well, so a table has to name everything that is not ignored.
        EXPECT_EQ(at, got.size()) << what
                                  << ": unexpected messages after the sequence\n  got: " << trace;
    }

    std::map<HWND, std::string> names_;
};

} // namespace wmtest
