// Commands on the main window: every window that comes to the front while a
// command runs (message boxes and dialogs) is recorded and handled by the next
// scripted step, or cancelled; and a snapshot of what a refused command must
// leave alone.
#pragma once

#include "ymywin_doc_fixture.h"

#include "controls/ymenu.h"
#include "frames/ydlgbase.h"

#include <deque>
#include <functional>
#include <string>
#include <typeinfo>
#include <vector>

namespace commandtest {

using doctest::MyWinDocTest;
using doctest::Str;
using doctest::WideOf;

// A window seen in front: its class and, for a message box, its text and caption.
struct Seen {
    std::string kind;
    std::u16string text;
    std::u16string header;
};

// Steps run on the windows that come to the front, in order; a window beyond
// the script is cancelled (a message box's first button is pressed).
class UiScript {
public:
    using Step = std::function<void(YDlgBase*)>;
    static UiScript& Get() {
        static UiScript script;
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
        Seen s{typeid(*w).name(), {}, {}};
        if (auto* box = dynamic_cast<YMsgBox*>(w)) {
            s.text = WideOf(box->Text());
            s.header = WideOf(box->DlgLayout().headerText);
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

// Steps for a message box: 3 Yes (or OK), 4 No, 2 Cancel.
inline UiScript::Step Answer(int button) {
    return [button](YDlgBase*) {
        namespace hl = yplat::headless;
        if (button == 4) hl::PressKey(VK_RIGHT);
        hl::PressKey(button == 2 ? VK_ESCAPE : VK_RETURN);
    };
}
// A dialog of the kind: the action, then OK (or the result given).
template <class D>
UiScript::Step OnDialog(std::function<void(D&)> act, int result = YDlgBase::kIdOk) {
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

// What a refused command must leave as it was.
struct Snapshot {
    std::string planes;
    std::uint16_t viewOptions = 0;
    std::uint16_t viewFlags = 0;
    std::uint16_t paint = 0;
    int zoom = 0;
    int tool = 0;
    int drawTool = 0;
    int backStitchTool = 0;
    bool stampOn = false;
    std::string password;
    std::string title;
    COLORREF fabric = 0;
    bool locked = false;
    bool readOnly = false;
    int undoSteps = 0;
    std::string checks;
    bool operator==(const Snapshot&) const = default;
};

class CommandTest : public MyWinDocTest {
protected:
    void TearDown() override {
        UiScript::Get().Stop();
        MyWinDocTest::TearDown();
    }
    // Runs the command with the script; the windows seen.
    std::vector<Seen> Run(int id, std::vector<UiScript::Step> steps = {}) {
        UiScript& script = UiScript::Get();
        script.Start(std::move(steps));
        Win().DoCommand(id);
        Pump();
        script.Stop();
        return script.seen;
    }
    Snapshot Take() {
        YMyWin& w = Win();
        Snapshot s;
        if (YADIB* p = w.stitch.GetEditImage())
            for (const YDIB* plane : {p->D(), p->A(), p->B()})
                if (plane && plane->Bits()) {
                    const YSize size = p->GetSize();
                    s.planes += std::to_string(size.width) + "x" + std::to_string(size.height);
                    for (int y = 0; y < size.height; ++y)
                        for (int x = 0; x < size.width; ++x)
                            s.planes += std::to_string(plane->GetPixel(x, y)) + ",";
                }
        s.viewOptions = w.stitch.viewOptions;
        s.viewFlags = w.stitch.viewFlags;
        s.paint = w.stitch.paint;
        s.zoom = w.zoom;
        s.tool = w.stitch.tool;
        s.drawTool = w.drawTool;
        s.backStitchTool = w.backStitchTool;
        s.stampOn = w.stampOn;
        s.password = w.stitch.chartInfo.password.CStr() ? w.stitch.chartInfo.password.CStr() : "";
        s.title = w.stitch.chartInfo.title.CStr() ? w.stitch.chartInfo.title.CStr() : "";
        s.fabric = w.stitch.background[0];
        s.locked = w.lockedEditing;
        s.readOnly = w.readOnly;
        s.undoSteps = w.stitch.undoList.GetCount();
        for (std::uint16_t id : {306, 307, 308, 310, 801, 802, 803, 804, 805, 806})
            s.checks += w.MenuBar().IsItemChecked(id) ||
                                w.MenuBar().GetItemState(YMenu::kStateRadio, id) == 1
                            ? '1'
                            : '0';
        return s;
    }
    // The chart states of the tables.
    enum State { kNoChart, kLocked, kReadOnly, kEditable };
    void Enter(State state) {
        if (state == kNoChart) return;
        MakeChart(4, 3);
        if (state == kLocked) {
            Win().stitch.chartInfo.password.AssignText("secret");
            Win().stitch.chartInfo.cloth.lastSaverId = 12345;
            Win().SetDocumentState(YMyWin::kStateLocked, false);
        } else if (state == kReadOnly) {
            Win().SetDocumentState(YMyWin::kStateReadOnly, false);
        }
        Pump();
    }
};

} // namespace commandtest
