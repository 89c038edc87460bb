// Every dialog of the program by the keyboard: Tab, once round, reaches every
// enabled and visible control of the page shown, and Ctrl+Tab shows each page
// of a dialog with pages; a click into a text field makes it the place Tab
// and Shift+Tab go on from.
#include "chartdlg_fixture.h"

#include "app/ydlg_export.h"
#include "app/ydlg_imagepwd.h"
#include "app/ydlg_newimage.h"
#include "app/ydlg_options.h"
#include "app/ydlg_resize.h"
#include "app/ydlg_selbackcolor2.h"
#include "app/ydlg_selcolor.h"
#include "app/ydlg_sellinepat.h"
#include "app/ydlg_selmark.h"
#include "controls/ybutton.h"
#include "controls/ycombobox.h"
#include "controls/ylbclass.h"
#include "controls/ysedit.h"
#include "controls/yspin.h"
#include "controls/ystatic.h"
#include "frames/ytabbar.h"
#include "imaging/ydbase.h"
#include "ytest_paths.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <typeinfo>
#include <vector>

namespace chartdlgtest {
namespace {

// A window the user works: a button, a field, a list, a picture view or a tab
// bar; not a label.
bool IsControl(YWin0* w) {
    if (dynamic_cast<YStatic*>(w)) return false;
    return dynamic_cast<YButton*>(w) || dynamic_cast<YSEdit*>(w) ||
           dynamic_cast<YComboBoxBase*>(w) || dynamic_cast<YSpinEdit*>(w) ||
           dynamic_cast<YLBClass*>(w) || dynamic_cast<YDBase*>(w) || dynamic_cast<YTabBar*>(w);
}

// The outermost control the window is part of, below the dialog; null for none.
YWin0* ControlOf(YWin0* dialog, HWND hwnd) {
    YWin0* found = nullptr;
    for (HWND h = hwnd; h && h != dialog->Handle(); h = GetParent(h))
        if (YWin0* w = YWin0::FromHandle(h); w && IsControl(w)) found = w;
    return found;
}

BOOL CALLBACK Collect(HWND hwnd, LPARAM list) {
    reinterpret_cast<std::vector<HWND>*>(list)->push_back(hwnd);
    return TRUE;
}

std::string Name(YWin0* w) {
    return w ? std::string(typeid(*w).name()) + " " + std::to_string(w->Id()) : "none";
}

class TabWalkTest : public ChartDlgTest {
protected:
    // The controls shown and enabled under the dialog.
    static std::set<std::string> Shown(YWin0* dialog) {
        std::vector<HWND> all;
        EnumChildWindows(dialog->Handle(), Collect, reinterpret_cast<LPARAM>(&all));
        std::set<std::string> out;
        for (HWND h : all)
            if (YWin0* c = ControlOf(dialog, h); c && c->TakesInput()) out.insert(Name(c));
        return out;
    }
    // The controls the focus reaches in a walk of Tab presses.
    static std::set<std::string> Reached(YWin0* dialog, std::size_t presses) {
        std::set<std::string> out;
        for (std::size_t i = 0; i < presses; ++i) {
            Key(VK_TAB, true);
            Key(VK_TAB, false);
            Pump();
            out.insert(Name(ControlOf(dialog, GetFocus())));
        }
        return out;
    }
    void ExpectEveryControlReached(YDlgBase* d, const std::string& what) {
        ASSERT_NE(d, nullptr) << what;
        YTabWin* tabs = nullptr;
        if (auto* b = dynamic_cast<YDlg_SelBackColor2*>(d)) tabs = &b->tabs;
        for (int page = 1; page <= (tabs ? tabs->PageCount() : 1); ++page) {
            SCOPED_TRACE(what + ", page " + std::to_string(page));
            const std::set<std::string> shown = Shown(d);
            ASSERT_FALSE(shown.empty());
            const std::set<std::string> reached = Reached(d, 2 * shown.size() + 2);
            for (const std::string& c : shown)
                EXPECT_TRUE(reached.count(c)) << c << " is not reached";
            if (!tabs) break;
            Key(VK_CONTROL, true);
            Key(VK_TAB, true);
            Key(VK_TAB, false);
            Key(VK_CONTROL, false);
            Pump();
        }
    }
};

// A field the user types into: an edit of its own or a spin edit, not the
// text part of a combo box.
bool IsTextField(YWin0* w) {
    if (dynamic_cast<YSpinEdit*>(w)) return true;
    auto* edit = dynamic_cast<YSEdit*>(w);
    return edit && !dynamic_cast<YComboBoxBase*>(edit->Parent()) &&
           !dynamic_cast<YSpinEdit*>(edit->Parent());
}

class TabClickTest : public TabWalkTest {
protected:
    YWin0* Focused(YWin0* dialog) { return ControlOf(dialog, GetFocus()); }
    void Tab(bool back) {
        if (back) Key(VK_SHIFT, true);
        Key(VK_TAB, true);
        Key(VK_TAB, false);
        if (back) Key(VK_SHIFT, false);
    }
    // The controls in the order Tab reaches them, once round.
    std::vector<YWin0*> Cycle(YWin0* dialog) {
        std::vector<YWin0*> cycle;
        for (int i = 0; i < 64; ++i) {
            Tab(false);
            YWin0* c = Focused(dialog);
            if (!c || (!cycle.empty() && c == cycle.front())) break;
            cycle.push_back(c);
        }
        return cycle;
    }
    // Walks by Tab to the control.
    void TabTo(YWin0* dialog, YWin0* control) {
        for (int i = 0; i < 64 && Focused(dialog) != control; ++i)
            Tab(false);
    }
    // The next control round the cycle that takes input now: a size typed out
    // of range turns OK off.
    static YWin0* Neighbour(const std::vector<YWin0*>& cycle, size_t i, bool back) {
        const size_t n = cycle.size();
        for (size_t step = 1; step < n; ++step) {
            YWin0* c = cycle[(i + (back ? n - step : step)) % n];
            if (c->TakesInput()) return c;
        }
        return nullptr;
    }
    void ClickInto(YWin0* field) {
        YWin0* target = field;
        if (auto* spin = dynamic_cast<YSpinEdit*>(field)) target = &spin->Editor();
        const YRect r = target->GetClientRect();
        MoveTo(target, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
        hl::AdvanceTime(1000); // no double click
        Press();
        Release();
    }
    // Each field of the page, clicked into after Tab went elsewhere: Tab and
    // Shift+Tab go to its neighbours, and a digit typed into it stays when Tab
    // takes the focus on.
    void ExpectClicksSetTheStop(YDlgBase* d, const std::string& what) {
        ASSERT_NE(d, nullptr) << what;
        SCOPED_TRACE(what);
        const std::vector<YWin0*> cycle = Cycle(d);
        const size_t n = cycle.size();
        ASSERT_GE(n, 2u);
        for (size_t i = 0; i < n; ++i) {
            YWin0* field = cycle[i];
            // A field an earlier one turned off (the vertical count) is passed over.
            if (!IsTextField(field) || !field->TakesInput()) continue;
            SCOPED_TRACE(Name(field));
            for (const bool back : {false, true}) {
                TabTo(d, cycle[(i + n / 2 + 1) % n]);
                ClickInto(field);
                ASSERT_EQ(Name(Focused(d)), Name(field)) << "the click gives the focus";
                Tab(back);
                EXPECT_EQ(Name(Focused(d)), Name(Neighbour(cycle, i, back)))
                    << (back ? "Shift+Tab" : "Tab");
            }
            auto* edit = dynamic_cast<YSEdit*>(field);
            if (auto* spin = dynamic_cast<YSpinEdit*>(field)) edit = &spin->Editor();
            if (edit->InReadOnlyState()) continue;
            TabTo(d, cycle[(i + n / 2 + 1) % n]);
            ClickInto(field);
            hl::PressKey(VK_END);
            hl::TypeText(u"7");
            Pump();
            const std::string typed = Utf8(edit->GetCaption());
            Tab(false);
            EXPECT_NE(Focused(d), field) << "Tab leaves the field";
            EXPECT_EQ(Utf8(edit->GetCaption()), typed);
        }
    }
};

TEST_F(TabClickTest, AClickIntoAFieldIsWhereTabGoesOnFromInEveryDialog) {
    for (const int language : {kUILanguageEnglish, kUILanguageJapanese}) {
        YSetUILanguage(language);
        const std::string l = language == kUILanguageJapanese ? " (Japanese)" : "";
        ExpectClicksSetTheStop(Open<YDlg_Export>(), "Export" + l);
        ExpectClicksSetTheStop(Open<YDlg_Options>(), "Options" + l);
        ExpectClicksSetTheStop(Open<YDlg_ImagePWD>(YDlg_ImagePWD::kModeSet), "Password" + l);
        for (const int mode :
             {YDlg_NewImage::kModeNew, YDlg_NewImage::kModeImport, YDlg_NewImage::kModeInfo}) {
            YNewImageSetup setup;
            setup.mode = mode;
            ExpectClicksSetTheStop(Open<YDlg_NewImage>(setup), "New " + std::to_string(mode) + l);
        }
        ExpectClicksSetTheStop(Open<YDlg_Resize>(), "Chart Size" + l);
        ExpectClicksSetTheStop(Open<YDlg_SelColor>(), "Select Color" + l);
    }
}

TEST_F(TabWalkTest, TabReachesEveryControlOfEveryDialog) {
    for (const int language : {kUILanguageEnglish, kUILanguageJapanese}) {
        YSetUILanguage(language);
        const std::string l = language == kUILanguageJapanese ? " (Japanese)" : "";
        ExpectEveryControlReached(Open<YDlg_Export>(), "Export" + l);
        ExpectEveryControlReached(Open<YDlg_Options>(), "Options" + l);
        for (const int mode : {YDlg_ImagePWD::kModeSet, YDlg_ImagePWD::kModeRemove})
            ExpectEveryControlReached(Open<YDlg_ImagePWD>(mode),
                                      "Password " + std::to_string(mode) + l);
        for (const int mode :
             {YDlg_NewImage::kModeNew, YDlg_NewImage::kModeImport, YDlg_NewImage::kModeInfo}) {
            YNewImageSetup setup;
            setup.mode = mode;
            ExpectEveryControlReached(Open<YDlg_NewImage>(setup),
                                      "New " + std::to_string(mode) + l);
        }
        ExpectEveryControlReached(Open<YDlg_Resize>(), "Chart Size" + l);
        ExpectEveryControlReached(Open<YDlg_SelBackColor2>(Str(ytest::DataFile().c_str()), 1),
                                  "Back Color Setting" + l);
        ExpectEveryControlReached(Open<YDlg_SelColor>(), "Select Color" + l);
        ExpectEveryControlReached(Open<YDlg_SelMark>(), "Select Mark" + l);
        ExpectEveryControlReached(Open<YDlg_SelLinePat>(), "Line Pattern" + l);
    }
}

} // namespace
} // namespace chartdlgtest
