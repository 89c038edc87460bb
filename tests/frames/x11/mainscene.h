// The main-frame scene of the display test: a main frame with menu bar, tool
// bar and status bar whose client panel is split by a live splitter bar
// between two coloured panes; the frame moves the bar and the panes by the
// splitter's offset. Built the same way on the headless desktop and on X11.
#pragma once

#include "frames/ymainwin.h"
#include "frames/ysepwin.h"
#include "frames/ytoolbar.h"
#include "window/ydc.h"
#include "window/ydraw.h"
#include "window/ygdiobj.h"
#include "window/yuicolors.h"
#include "window/ywinapp.h"
#include "ytest_app.h"

#include <vector>

namespace mainscene {

inline YStr Text(const char* text) {
    YStr s;
    s.AssignText(text);
    return s;
}

constexpr char kMenuText[] = "@<`1;&File`100`2;&Edit`200`3;&View`300`4;>;"
                             "@<`2;&New`101``Create new chart;&Open`102;>;"
                             "@<`3;&Undo`201;&Redo`202;>;"
                             "@<`4;&Mesh`306;>;@>";
constexpr char kToolText[] = "@<;New`101`40;Open`102`40;-;Grid`306`40```t;@>";

// A child that fills itself with one colour.
class Pane : public YWidget {
public:
    explicit Pane(COLORREF colour) : colour_(colour) {}
    void OnPaint(YDC* dc, YRect inner, YRect) override {
        YBrush brush(colour_);
        dc->Select(brush);
        YDC_FillRect(dc, inner);
    }

private:
    COLORREF colour_;
};

class SceneFrame : public YMainWin {
public:
    static constexpr std::uint16_t kToolBarId = 191;
    static constexpr std::uint16_t kLeftId = 200;
    static constexpr std::uint16_t kRightId = 201;
    static constexpr std::uint16_t kSepId = 252;
    static constexpr int kSepLeft = 200;
    static constexpr int kSepWidth = 6;

    bool Build() {
        YMenu& bar = MenuBar();
        bar.ParseMenuText(Text(kMenuText));
        bar.InitMenuBar();
        bar.SetDock(kDockTop);
        if (!bar.Create({0, 0, 0, MenuBarHeight() - 1}, this, kMenuBarId)) return false;
        tools.ParseText(kToolText);
        if (!tools.Create({0, MenuBarHeight(), 0, MenuBarHeight() + 28}, this, kToolBarId))
            return false;
        CreateStatusBar();
        YWin* panel = Self();
        const std::uint32_t down = kAnchorBottomFromBottom;
        left.SetAnchors(down);
        sep.SetAnchors(down);
        right.SetAnchors(down | kAnchorRightFromRight);
        sep.SetOrientation(true, true);
        if (!left.Create({0, 0, kSepLeft - 1, 0}, panel, kLeftId) ||
            !sep.Create({kSepLeft, 0, kSepLeft + kSepWidth - 1, 0}, panel, kSepId) ||
            !right.Create({kSepLeft + kSepWidth, 0, 0, 0}, panel, kRightId))
            return false;
        LayoutChildren();
        return true;
    }
    void OnCommand(std::uint16_t id, std::uint16_t code, HWND sender) override {
        if (id == kSepId && code == YSepWin::kCodeMoved) Shift(sep.DragOffset());
        YMainWin::OnCommand(id, code, sender);
    }

    YToolBar tools;
    Pane left{RGB(200, 220, 255)};
    YSepWin sep;
    Pane right{RGB(255, 240, 200)};

private:
    // Moves the bar and the facing edges of the panes by the offset.
    void Shift(int offset) {
        if (offset == 0) return;
        auto shift = [offset](YWin0& w, bool l, bool r) {
            const YRect s = w.InitialRect();
            w.SetInitialRect(s.left + (l ? offset : 0), s.top, s.right + (r ? offset : 0),
                             s.bottom);
        };
        shift(left, false, true);
        shift(sep, true, true);
        shift(right, true, false);
        Self()->LayoutChildren();
    }
};

// An application object with GDI+ and the interface colours on the current back end.
class Session {
public:
    // A shown scene frame created at the rectangle (its saved placement then applies).
    SceneFrame* Open(YRect r) const {
        if (!app_.Ready()) return nullptr;
        auto* frame = new SceneFrame;
        frame->SetInitialRect(r.left, r.top, r.right, r.bottom);
        if (YWinApp_CreateWindow(nullptr, 0, frame) != frame) return nullptr;
        if (!frame->Build()) return nullptr;
        frame->Show();
        frame->left.SetFocus();
        return frame;
    }

private:
    ytest::AppSession app_;
};

} // namespace mainscene
