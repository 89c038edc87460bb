// A scripted desk for the main window's tests: every window that comes to the
// front while a call runs (message boxes and dialogs) is recorded and handled
// by the next step of the script, in order; a window beyond the script is
// cancelled (a message box gets its first button).
#pragma once

#include "foundation/ystr.h"
#include "frames/ydlgbase.h"
#include "frames/ymsgbox.h"
#include "platform/headless.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <typeinfo>
#include <vector>

namespace desktest {

inline std::u16string WideOf(const YStr& s) {
    YMem wide;
    const int units = wide.SetWide(s);
    if (units <= 0) return {};
    return std::u16string(reinterpret_cast<const char16_t*>(wide.Data()),
                          static_cast<std::size_t>(units));
}

// A text cut at its line feeds, as the test reads them.
inline std::vector<std::u16string> CutAtLineFeeds(const std::u16string& text) {
    std::vector<std::u16string> lines(1);
    for (char16_t c : text) {
        if (c == u'\n')
            lines.emplace_back();
        else
            lines.back() += c;
    }
    return lines;
}

// A window seen in front: its class and, for a message box, its text, caption
// and kind.
struct Seen {
    std::string kind;
    std::u16string text;
    std::u16string header;
    std::uint32_t boxKind = 0;
};

class DeskScript {
public:
    using Step = std::function<void(YDlgBase*)>;
    static DeskScript& Get() {
        static DeskScript script;
        return script;
    }
    void Start(std::vector<Step> steps) {
        steps_.assign(steps.begin(), steps.end());
        seen.clear();
        last_ = nullptr;
        timer_ = SetTimer(nullptr, 0, 20, Tick);
    }
    void Stop() {
        if (timer_) KillTimer(nullptr, timer_);
        timer_ = 0;
    }
    std::vector<Seen> seen;

private:
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) { Get().Act(); }
    void Act() {
        // By handle: a new window can take a closed one's address, never its handle.
        const HWND front = GetForegroundWindow();
        auto* w = dynamic_cast<YDlgBase*>(YWin0::FromHandle(front));
        if (!w || front == last_) return;
        last_ = front;
        Seen s{typeid(*w).name(), {}, {}, 0};
        if (auto* box = dynamic_cast<YMsgBox*>(w)) {
            s.text = WideOf(box->Text());
            s.header = WideOf(box->DlgLayout().headerText);
            s.boxKind = box->DlgLayout().kind;
        }
        seen.push_back(s);
        if (steps_.empty()) {
            if (dynamic_cast<YMsgBox*>(w))
                yplat::headless::PressKey(VK_RETURN);
            else
                w->Close(YDlgBase::kIdCancel);
            return;
        }
        Step step = std::move(steps_.front());
        steps_.pop_front();
        step(w);
    }

    std::deque<Step> steps_;
    HWND last_ = nullptr;
    UINT_PTR timer_ = 0;
};

// A step for a message box: 1 OK, 2 Cancel, 3 Yes, 4 No. Cancel is Esc on a
// Yes/No/Cancel box and the first button on the others.
inline DeskScript::Step Answer(int button) {
    return [button](YDlgBase* w) {
        namespace hl = yplat::headless;
        const auto* box = dynamic_cast<YMsgBox*>(w);
        const bool three = box && (box->DlgLayout().kind & 0xF) == 3;
        if (button == 4) hl::PressKey(VK_RIGHT);
        hl::PressKey(button == 2 && three ? VK_ESCAPE : VK_RETURN);
    };
}
inline std::vector<DeskScript::Step> Answers(const std::vector<int>& buttons) {
    std::vector<DeskScript::Step> steps;
    for (int button : buttons)
        steps.push_back(Answer(button));
    return steps;
}
// A dialog of the kind: the action, then OK (or the result given).
template <class D>
DeskScript::Step OnDialog(std::function<void(D&)> act, int result = YDlgBase::kIdOk) {
    return [act, result](YDlgBase* w) {
        D* d = dynamic_cast<D*>(w);
        if (!d) {
            ADD_FAILURE() << "expected " << typeid(D).name() << ", got " << typeid(*w).name();
            w->Close(YDlgBase::kIdCancel);
            return;
        }
        if (act) act(*d);
        d->Close(result);
    };
}

template <class D> std::string KindOf() {
    return typeid(D).name();
}

} // namespace desktest
