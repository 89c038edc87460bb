// Every shortcut of the main window pressed on the desktop: with the focus in
// each child window that takes it, the command runs, except where the focused
// control binds the key itself; while a modal dialog, a message box, a file
// dialog or the preview is up, it never runs (Alt+F4 closes the preview alone).
#include "colorlist_menu_fixture.h"
#include "deskscript_fixture.h"
#include "ymywin_route_fixture.h"
#include "ytest_printer.h"

#include "app/ydlg_export.h"
#include "app/ydlg_imagepwd.h"
#include "app/ydlg_newimage.h"
#include "app/ydlg_options.h"
#include "app/ydlg_resize.h"
#include "app/ydlg_selbackcolor2.h"
#include "app/ydlg_selcolor.h"
#include "app/ydlg_sellinepat.h"
#include "app/ydlg_selmark.h"
#include "foundation/yinifile.h"
#include "imaging/yadib.h"
#include "imaging/yimagefile.h"
#include "platform/commdlg.h"
#include "platform/headless_services.h"

#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <typeinfo>
#include <vector>

namespace mywintest {
namespace {

namespace hl = yplat::headless;
using desktest::DeskScript;
using Effects = std::set<std::string>;

// Compared character for character with the text of the boxes the desk script saw; any other
// wording makes Since() report the box by its kind instead.
const std::u16string kSaveQuestion = u"This file has been changed.\nDo you save this file?";

// The held keys go down in the order listed and come up in reverse. The effect must be spelled
// just as Since() inserts it, because the tests compare the two as strings.
struct Shortcut {
    const char* name;
    std::vector<UINT> held;
    UINT key;
    const char* effect; // what the main window does
    bool editorsKeep;   // the comment editor and the search field bind the key
};

// Alt+F4 has to stay the last entry: kAltF4 is taken from the end of the table. The tests also use
// the table's size less one, 9 of these 10, as the least number of presses that proves a box was
// tried.
const Shortcut kShortcuts[] = {
    {"Ctrl+N", {VK_CONTROL}, 'N', "new dialog", false},
    {"Ctrl+O", {VK_CONTROL}, 'O', "open dialog", false},
    {"Ctrl+P", {VK_CONTROL}, 'P', "preview", false},
    {"Ctrl+S", {VK_CONTROL}, 'S', "save dialog", false},
    {"Ctrl+Z", {VK_CONTROL}, 'Z', "undo", true},
    {"Ctrl+Shift+Z", {VK_CONTROL, VK_SHIFT}, 'Z', "undo", false},
    {"Ctrl+Y", {VK_CONTROL}, 'Y', "redo", true},
    {"Alt+Backspace", {VK_MENU}, VK_BACK, "undo", true},
    {"Alt alone", {}, VK_MENU, "menu", false},
    // Closing a changed chart asks first.
    {"Alt+F4", {VK_MENU}, VK_F4, "save question", false},
};
// A reference and not a copy, since the loops recognise Alt+F4 by its address; a copy would match
// no entry, and the box under test would be closed halfway through the presses.
const Shortcut& kAltF4 = kShortcuts[std::size(kShortcuts) - 1];

// The LPARAM carries the address of the caller's vector. Returning TRUE keeps the enumeration
// going; FALSE would end it after the first window.
BOOL CALLBACK CollectWindow(HWND hwnd, LPARAM list) {
    reinterpret_cast<std::vector<HWND>*>(list)->push_back(hwnd);
    return TRUE;
}

// The windows under the parent a click or the Tab walk gives the focus to.
std::vector<HWND> FocusableChildren(YWin0* parent) {
    std::vector<HWND> all, out;
    // EnumChildWindows also visits children of children, so controls on nested tab pages are
    // found. Handles with no YWin0 behind them are dropped below.
    EnumChildWindows(parent->Handle(), CollectWindow, reinterpret_cast<LPARAM>(&all));
    for (HWND hwnd : all) {
        const YWin0* w = YWin0::FromHandle(hwnd);
        if (w && w->TakesInput() && (w->InputFlags() & YWin0::kInputTabStop)) out.push_back(hwnd);
    }
    return out;
}

// Used only in trace and failure messages, so the form typeid gives the class name does not
// matter. A null or foreign handle gives "none".
std::string NameOf(HWND hwnd) {
    const YWin0* w = YWin0::FromHandle(hwnd);
    return w ? std::string(typeid(*w).name()) + " " + std::to_string(w->Id()) : "none";
}

// For Ctrl+Shift+Z this is Ctrl down, Shift down, Z pressed, Shift up, Ctrl up. The pump at the
// end lets messages still waiting run before the caller looks at the effects.
void PressKeys(const Shortcut& s) {
    for (UINT k : s.held)
        hl::KeyDown(k);
    hl::PressKey(s.key);
    for (auto k = s.held.rbegin(); k != s.held.rend(); ++k)
        hl::KeyUp(*k);
    hl::PumpMessages();
}

// The tests put the undo log and the changed flag into a known state, take a Mark, press keys and
// compare what Since() finds with the expected effects.
class WorkflowKeysTest : public RouteTest {
protected:
    void SetUp() override {
        RouteTest::SetUp();
        KillTimer(nullptr, timer_); // the desk script answers every box
        printing_.emplace();
        // The preview renders its pages at 10 percent: they are not what is tested.
        YIniFile ini;
        ini.OpenAppIni();
        ini.SetValue("[Print]", "ViewMode", Str("4"));
        ini.Save();
        // Two pencil stitches give the log at least two entries, so that after one undo there is
        // still something to undo as well as something to redo.
        for (int column : {3, 5}) {
            W().palette.SetCellCursor(false, 0, 1);
            W().CurrentColorFromPalette();
            W().stitch.SetTool(YPBox::kToolPencil, 0);
            ClickCell(column, 5);
        }
        ASSERT_GE(Log().GetCount(), 2);
    }
    // The preview is destroyed while the fake printing still exists, and the base fixture, which
    // owns the main window's setup, is torn down last.
    void TearDown() override {
        DeskScript::Get().Stop();
        W().previewHolder.Destroy();
        printing_.reset();
        RouteTest::TearDown();
    }

    YVarItemList& Log() { return W().masterLog.history; }
    // Sets or clears the one modified bit and keeps the other view options. No edit is made, so
    // the undo log does not move.
    void SetChanged(bool changed) {
        std::uint16_t& options = W().stitch.viewOptions;
        options = changed ? options | YDBase::kViewModified : options & ~YDBase::kViewModified;
    }
    // Something to undo or to redo, and a changed chart only where closing must ask.
    void Arrange(const Shortcut& s) {
        // Copied into a std::string so that the comparisons below look at the text and not at
        // pointers.
        const std::string effect = s.effect;
        if (effect == "undo" && Log().cursor < Log().GetCount()) W().Redo();
        if (effect == "redo" && Log().cursor == Log().GetCount()) W().Undo();
        // Done last, so that whatever the Redo or Undo above did to the flag is overwritten. With
        // the flag clear, New and Open go straight to their dialogs instead of asking about the
        // changes first.
        SetChanged(effect == "save question");
    }
    // Undone and redone alike: the log between its ends.
    void LogInTheMiddle() {
        // With two entries the cursor goes to 2 and then back to 1, so a stray undo and a stray
        // redo would both move it and be noticed.
        while (Log().cursor < Log().GetCount())
            W().Redo();
        W().Undo();
    }

    // A starting point for Since(): later windows, dialogs and log steps are found by comparing
    // with these values, so nothing has to be reset between presses.
    struct Mark {
        size_t seen = 0;
        int fileDialogs = 0;
        int cursor = 0;
        YPreviewQXE* preview = nullptr;
    };
    Mark Now() {
        return {DeskScript::Get().seen.size(), hl::FileDialogRuns(), Log().cursor,
                W().previewHolder.Get()};
    }
    // What the main window did since the mark: the windows the desk saw, the
    // file dialogs, the master log, a preview and the menu bar; a new preview
    // and the menu are closed again.
    Effects Since(const Mark& m) {
        Effects e;
        const std::vector<desktest::Seen>& seen = DeskScript::Get().seen;
        // Only windows seen after the mark count. One that is neither the New dialog nor the save
        // question goes in under its own kind, so an unexpected window fails the comparison and
        // names itself.
        for (size_t i = m.seen; i < seen.size(); ++i)
            e.insert(seen[i].kind == desktest::KindOf<YDlg_NewImage>() ? "new dialog"
                     : seen[i].text == kSaveQuestion                   ? "save question"
                                                                       : seen[i].kind);
        // The kind of dialog is read from the last request alone, so a mark should cover a single
        // command that opens one.
        if (hl::FileDialogRuns() > m.fileDialogs)
            e.insert(hl::LastFileDialogRequest().save ? "save dialog" : "open dialog");
        // The direction the cursor moved tells undo from redo; from 1, a cursor at 0 is an undo
        // and at 2 a redo.
        if (Log().cursor < m.cursor) e.insert("undo");
        if (Log().cursor > m.cursor) e.insert("redo");
        YPreviewQXE* preview = W().previewHolder.Get();
        // A preview that was already up at the mark is not an effect, which lets the preview test
        // use this method while its own preview is open.
        if (preview && preview != m.preview && preview->IsVisible()) {
            e.insert("preview");
            preview->BackButton().Notify(YButton::kCodeClicked);
            Pump();
        }
        // The menu is closed here because menu tracking left on would take part in the next
        // shortcut's key presses.
        if (W().MenuBar().IsTracking()) {
            e.insert("menu");
            W().MenuBar().CloseChain(0);
        }
        return e;
    }
    // Every shortcut but Alt+F4 with the focus in each focusable window under
    // the parent, or on the parent itself when it has none, then Alt+F4: none
    // may reach the main window. Counts the shortcuts pressed with the focus
    // inside the parent.
    void PressAllIn(YWin0* parent, const char* what) {
        std::vector<HWND> targets = FocusableChildren(parent);
        if (targets.empty()) targets.push_back(parent->Handle());
        for (HWND target : targets) {
            for (const Shortcut& s : kShortcuts) {
                // Left until after the loops: it closes the parent, and the remaining targets
                // would go with it.
                if (&s == &kAltF4) continue;
                SCOPED_TRACE(std::string(what) + ", " + s.name + " in " + NameOf(target));
                // Set again before each shortcut, as the one before may have moved the focus.
                SetFocus(target);
                const HWND focused = GetFocus();
                const bool inside =
                    focused == parent->Handle() || (focused && IsChild(parent->Handle(), focused));
                EXPECT_TRUE(inside) << "the focus left for " << NameOf(focused);
                const Mark m = Now();
                PressKeys(s);
                EXPECT_EQ(Since(m), Effects{});
                // Adds 1 only when the focus really was inside the parent. Callers set the count
                // to 0 first and check it afterwards, so a run in which no key reached the box
                // cannot pass.
                pressed_ += inside;
            }
        }
        SCOPED_TRACE(std::string(what) + ", Alt+F4");
        // A fresh mark for Alt+F4 alone. The parent may be gone after this press, so callers must
        // not use it without checking.
        const Mark m = Now();
        PressKeys(kAltF4);
        EXPECT_EQ(Since(m), Effects{});
    }

    int pressed_ = 0;
    // Optional, so that SetUp can start it after the base fixture and TearDown can end it before
    // the base fixture goes.
    std::optional<printtest::FakePrinting> printing_;
};

// A stitch tab and a page of one of the tab containers under it.
struct View {
    int tab;
    YTabWin* inner;
    int page;
};

TEST_F(WorkflowKeysTest, EveryShortcutRunsWithTheFocusInEachChildWindow) {
    // The tab bar's current tab and the shown page are set separately, so both calls are needed to
    // keep them in step.
    const auto show = [this](const View& v) {
        ChooseTab(v.tab);
        v.inner->TabBar().SetCurrent(v.page);
        v.inner->SelectPage(v.page);
        Pump();
    };
    // Holds windows that had the focus, over all views. The same child turns up under many tab and
    // page combinations but is tested once.
    std::set<HWND> tested;
    // A command may change the pages shown: the view is shown again where it did.
    const auto testFocus = [&](const View& v, HWND child) {
        SetFocus(child);
        Pump();
        // The window that ends up with the focus is the one tested, and it need not be the child
        // that was asked.
        const HWND focused = GetFocus();
        if (!focused || !tested.insert(focused).second) return;
        const bool editor =
            focused == W().commentEdit.Handle() || focused == W().searchEdit.Handle();
        for (const Shortcut& s : kShortcuts) {
            SCOPED_TRACE(std::string(s.name) + " in " + NameOf(focused));
            Arrange(s);
            if (!YWin0::FromHandle(child)->TakesInput()) show(v);
            SetFocus(child);
            ASSERT_EQ(GetFocus(), focused);
            // Cancel keeps the main window open, so the test can go on after Alt+F4.
            DeskScript::Get().Start(&s == &kAltF4 ? desktest::Answers({2}) // Cancel
                                                  : std::vector<DeskScript::Step>{});
            // Taken after Arrange(), whose own Undo or Redo would otherwise be counted as the
            // shortcut's effect.
            const Mark m = Now();
            PressKeys(s);
            DeskScript::Get().Stop();
            // Nothing is expected only when both conditions hold: Ctrl+Z in the comment editor
            // leaves the main window alone, while Ctrl+Shift+Z there still has to undo.
            EXPECT_EQ(Since(m), s.editorsKeep && editor ? Effects{} : Effects{s.effect});
            ASSERT_TRUE(W().IsVisible());
        }
    };
    for (int tab = 1; tab <= 3; ++tab)
        for (YTabWin* inner : {&W().optionTabs, &W().paletteTabs, &W().backStitchTabs})
            for (int page = 1; page <= inner->PageCount(); ++page) {
                const View v{tab, inner, page};
                show(v);
                // The children are collected anew for each view, because the page shown decides
                // which of them take input.
                for (HWND child : FocusableChildren(&W()))
                    testFocus(v, child);
            }
    // Guards the loops above: a window that never got the focus would otherwise be left out
    // without any failure.
    for (YWin0* w : std::initializer_list<YWin0*>{&W().stitch, &W().commentEdit, &W().searchEdit,
                                                  &W().colorList, &W().lineStyles, &W().brushTypes,
                                                  &W().backStitchTypes})
        EXPECT_TRUE(tested.count(w->Handle())) << NameOf(w->Handle()) << " never had the focus";
}

// A dialog or message box a command opens: the windows before it answered,
// the shortcuts pressed in it, then Alt+F4 closes it.
using Steps = std::vector<DeskScript::Step>;
struct BoxCase {
    const char* what;
    std::function<void(Steps)> open; // runs the command under the desk's steps
    std::function<bool(YDlgBase*)> isIt;
    Steps before;
    bool yesNo = false; // Alt+F4 leaves it open: it is answered No
};

template <class D> std::function<bool(YDlgBase*)> Is() {
    return [](YDlgBase* w) { return dynamic_cast<D*>(w) != nullptr; };
}

// Compares the beginning only, so a message may go on with text that varies. The lambda keeps its
// own copy of the start, as it outlives this call.
std::function<bool(YDlgBase*)> IsBoxSaying(const std::u16string& start) {
    return [start](YDlgBase* w) {
        auto* box = dynamic_cast<YMsgBox*>(w);
        return box && desktest::WideOf(box->Text()).starts_with(start);
    };
}

TEST_F(WorkflowKeysTest, NoShortcutRunsWhileAModalDialogOrMessageBoxIsUp) {
    // The steps must be in place before DoCommand, since a modal box is answered while that call
    // is still running.
    const auto run = [this](int id, Steps steps) {
        DeskScript::Get().Start(std::move(steps));
        W().DoCommand(id);
        Pump();
        DeskScript::Get().Stop();
    };
    // The helpers return functions that are stored in the table and called later, so run and the
    // id are captured by value.
    const auto command = [run](int id) { return [run, id](Steps steps) { run(id, steps); }; };
    // The state is put back to editable after the run, so the next case does not inherit it.
    const auto readOnly = [this, run](int id) {
        return [this, run, id](Steps steps) {
            W().SetDocumentState(YMyWin::kStateReadOnly, false);
            run(id, steps);
            W().SetDocumentState(YMyWin::kStateEditable, false);
        };
    };
    const auto locked = [this, run](int id) {
        return [this, run, id](Steps steps) {
            W().stitch.chartInfo.password.AssignText("secret");
            W().stitch.chartInfo.cloth.lastSaverId = 12345;
            W().SetDocumentState(YMyWin::kStateLocked, false);
            run(id, steps);
            // Both the password and the locked state are undone, for the cases that follow use the
            // same window.
            W().stitch.chartInfo.password = YStr();
            W().SetDocumentState(YMyWin::kStateEditable, false);
        };
    };
    const auto withFile = [run](int id, fs::path path) {
        return [run, id, path](Steps steps) {
            // The choice is queued before the command runs, because the file dialog takes it while
            // the command is under way.
            hl::PushFileDialogChoice(path.string());
            run(id, steps);
        };
    };
    const auto fromColorList = [this](std::uint16_t id) {
        return [this, id](Steps steps) { desktest::ColorListCommand(W(), 1, id, steps); };
    };
    // Import needs a real picture on disk to get as far as its dialog.
    YDIB picture;
    ASSERT_TRUE(picture.Allocate(24, 40, 30));
    const fs::path bmp = dir_ / "picture.bmp";
    int status = 0;
    ASSERT_TRUE(YImageFile_SaveDIB(kImageTypeBmp, &picture, Str(bmp.string()), &status));

    // The failed Export writes into a folder that does not exist: its first step answers the
    // Export dialog, and the shortcuts are pressed in the error box that follows.
    const BoxCase cases[] = {
        {"New", command(101), Is<YDlg_NewImage>(), {}},
        {"Import", withFile(105, bmp), Is<YDlg_NewImage>(), {}},
        {"Chart Information", command(601), Is<YDlg_NewImage>(), {}},
        {"read-only Chart Information", readOnly(601), IsBoxSaying(u""), {}},
        {"Chart Size", command(602), Is<YDlg_Resize>(), {}},
        {"Sheet Color", command(309), Is<YDlg_SelBackColor2>(), {}},
        {"Option", command(981), Is<YDlg_Options>(), {}},
        {"Setup Password", command(604), Is<YDlg_ImagePWD>(), {}},
        {"Unlock Password", locked(605), Is<YDlg_ImagePWD>(), {}},
        {"Export", command(106), Is<YDlg_Export>(), {}},
        {"failed Export",
         withFile(106, dir_ / "missing" / "chart.png"),
         IsBoxSaying(u"I'm sorry I couldn't write the file."),
         {desktest::OnDialog<YDlg_Export>(nullptr)}},
        {"Clear All", command(210), IsBoxSaying(u"Are you sure to clear entier image?"), {}, true},
        {"Change Mark", fromColorList(701), Is<YDlg_SelMark>(), {}},
        {"Change Color", fromColorList(702), Is<YDlg_SelColor>(), {}},
        {"LinePattern", fromColorList(703), Is<YDlg_SelLinePat>(), {}},
    };
    for (const BoxCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The log is moved before the changed flag is cleared; the other way round, the undo could
        // set the flag again and the save question would come up first.
        LogInTheMiddle();
        SetChanged(false);
        bool shown = false;
        pressed_ = 0;
        Steps steps = c.before;
        steps.push_back([&](YDlgBase* d) {
            shown = c.isIt(d);
            // The handle is read before the presses, because Alt+F4 normally closes the dialog and
            // d can then no longer be used.
            const HWND box = d->Handle();
            PressAllIn(d, c.what);
            if (!c.yesNo) return;
            EXPECT_TRUE(IsWindowVisible(box)) << "Alt+F4 answered the question";
            if (IsWindowVisible(box)) desktest::Answer(4)(d);
        });
        c.open(steps);
        EXPECT_TRUE(shown);
        EXPECT_GE(pressed_, static_cast<int>(std::size(kShortcuts)) - 1) << "no shortcut pressed";
        // The windows answered before plus the box itself, so 2 for the failed Export and 1 for
        // the others; a window opened by a shortcut would add to it.
        EXPECT_EQ(DeskScript::Get().seen.size(), c.before.size() + 1)
            << "the box alone, closed by Alt+F4";
        EXPECT_TRUE(W().IsVisible());
    }
}

TEST_F(WorkflowKeysTest, NoShortcutRunsWhileTheSaveQuestionIsUp) {
    LogInTheMiddle();
    SetChanged(true);
    pressed_ = 0;
    // One step only: it presses everything in the question, and the Alt+F4 at its end has to act
    // as Cancel for the New dialog not to follow.
    DeskScript::Get().Start({[this](YDlgBase* box) { PressAllIn(box, "the save question"); }});
    W().DoCommand(101);
    Pump();
    DeskScript::Get().Stop();
    EXPECT_GE(pressed_, static_cast<int>(std::size(kShortcuts)) - 1) << "no shortcut pressed";
    ASSERT_EQ(DeskScript::Get().seen.size(), 1u) << "Alt+F4 cancels the question, and New";
    EXPECT_EQ(DeskScript::Get().seen[0].text, kSaveQuestion);
    EXPECT_TRUE(W().IsVisible());
}

// The dialog's pump, while the dialog runs: every shortcut, once.
bool gPressPending = false;
std::vector<std::string> gLeaks;

void PressWhileTheFileDialogRuns() {
    if (!gPressPending) return;
    // Cleared before any key is pressed: PressKeys pumps messages, and a dialog opened by a stray
    // Ctrl+O could call this hook again.
    gPressPending = false;
    for (const Shortcut& s : kShortcuts) {
        const int runs = hl::FileDialogRuns();
        PressKeys(s);
        if (hl::FileDialogRuns() != runs || !DeskScript::Get().seen.empty())
            gLeaks.push_back(s.name);
    }
}

TEST_F(WorkflowKeysTest, NoShortcutRunsWhileAFileDialogIsUp) {
    LogInTheMiddle();
    SetChanged(false);
    // The focus starts in the stitch window, where the shortcuts do run when no dialog is up.
    W().stitch.SetFocus();
    Pump();
    gLeaks.clear();
    gPressPending = true;
    const yplat::ModalPumpHook before = yplat::SetModalPumpHook(PressWhileTheFileDialogRuns);
    DeskScript::Get().Start({});
    const Mark m = Now();
    W().DoCommand(102);
    Pump();
    DeskScript::Get().Stop();
    // The hook is global, so the earlier one is put back before the checks.
    yplat::SetModalPumpHook(before);
    EXPECT_FALSE(gPressPending) << "the dialog ran its pump";
    EXPECT_EQ(gLeaks, std::vector<std::string>{}) << "ran under the file dialog";
    // Covers what the hook does not look at, such as the undo log, the menu bar and a preview,
    // besides the dialog itself.
    EXPECT_EQ(Since(m), Effects{"open dialog"});
    EXPECT_EQ(hl::FileDialogRuns(), m.fileDialogs + 1);
    EXPECT_TRUE(W().IsVisible());
}

TEST_F(WorkflowKeysTest, NoShortcutRunsWhileThePreviewStandsInForTheMainWindow) {
    LogInTheMiddle();
    // With the chart changed, an Alt+F4 that reached the main window would raise the save question
    // and show up in Since().
    SetChanged(true);
    DeskScript::Get().Start({});
    W().DoCommand(109);
    Pump();
    YPreviewQXE* preview = W().previewHolder.Get();
    ASSERT_NE(preview, nullptr);
    ASSERT_TRUE(preview->IsVisible());
    ASSERT_FALSE(W().IsVisible());
    pressed_ = 0;
    PressAllIn(preview, "the preview");
    EXPECT_GE(pressed_, static_cast<int>(std::size(kShortcuts)) - 1) << "no shortcut pressed";
    DeskScript::Get().Stop();
    // The preview pointer is not used from here on; the holder is asked again, as Alt+F4 has ended
    // the preview.
    EXPECT_EQ(W().previewHolder.Get(), nullptr) << "Alt+F4 goes back, as Back does";
    EXPECT_TRUE(W().IsVisible());
}

} // namespace
} // namespace mywintest
