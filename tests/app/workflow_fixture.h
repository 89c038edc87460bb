// The main window's workflow rows: the base chart every row starts from, the
// pointer, key and menu gestures they are made of, and the run of one row.
#pragma once

#include "chart_pointer.h"
#include "chart_snapshot.h"
#include "ymywin_command_fixture.h"

#include "app/ydlg_selcolor.h"
#include "controls/ybutton.h"
#include "controls/yheader.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace commandtest {

namespace hl = yplat::headless;
using chartsnap::ChartSnapshot;
using chartsnap::Differences;
using chartsnap::SnapshotOf;
using Steps = std::vector<DeskScript::Step>;

inline constexpr int kCancel = 2, kYes = 3, kNo = 4;
inline const std::u16string kPrompt = u"This file has been changed.\nDo you save this file?";

class WorkflowTest : public CommandTest {
public:
    static constexpr int kWidth = 12, kHeight = 10; // stitches
    using CommandTest::ImportPicture;
    using CommandTest::Run;
    using MyWinDocTest::Answering;
    using MyWinDocTest::Path;
    using MyWinDocTest::PathStr;
    using MyWinDocTest::Pump;
    using MyWinDocTest::Win;

    YStitch& View() { return Win().stitch; }
    // Palette cell i, down the first column; cell 1 is white like the fabric.
    COLORREF Colour(int i) { return Win().palette.GetPixelColor(0, i - 1); }

    // The chart every case starts from, saved and read back: rows of palette
    // colours 2, 3, 4 and 7 (7 unstitched), full stitches, a half stitch, two
    // back stitches (colour 4's with a line pattern), a comment and a title.
    void OpenBaseChart() {
        YMyWin& win = Win();
        ASSERT_NO_FATAL_FAILURE(NewEmptyChart());
        for (int i : {2, 3, 4, 7})
            ASSERT_TRUE(win.AddColorIfMissing(Colour(i), false, false)) << i;
        for (int x = 1; x <= 3; ++x)
            for (int y = 1; y <= 2; ++y)
                Stitch(x, y, 2, YStitch::kFullCross, 0xF);
        Stitch(5, 1, 3, YStitch::kFullCross, 0xF);
        Stitch(6, 1, 3, YStitch::kFullCross, 0xF);
        Stitch(1, 4, 4, YStitch::kHalfCross, 0x9); // top-left and bottom-right quarters
        int kind = 0, value1 = 0, value2 = 0;
        YStitch_LinePattern(3, kind, value1, value2);
        YStitch_MarkTable_Item* e =
            View().markTable.Entry(View().markTable.IndexOfColor(Colour(4)));
        ASSERT_NE(e, nullptr);
        e->lineKind = kind;
        e->lineValue1 = value1;
        e->lineValue2 = value2;
        AddBackStitch(Colour(3), 5, 3, 8, 3);
        AddBackStitch(Colour(4), 1, 6, 1, 8);
        View().SetKindAttributes(Colour(4), kind, value1, value2);
        win.commentEdit.SetText(Str("Roses for Ann."), true);
        View().chartInfo.title.AssignText("Roses");
        View().chartInfo.author.AssignText("Ann");
        ASSERT_TRUE(win.WriteChart(PathStr("base.qxe")));
        ASSERT_TRUE(win.LoadChart(PathStr("base.qxe")));
        Pump();
    }
    // A new chart of the size in stitches, unstitched, with no colours in its list.
    void NewEmptyChart(int columns = kWidth, int rows = kHeight) {
        ASSERT_TRUE(View().CreateImage(columns * 2, rows * 2, 24));
        View().ImageReplaced(true);
        View().markTable.Clear();
        Win().colorList.Clear();
        Win().nextColorNumber = 1;
    }
    // The new empty chart, saved and read back.
    void OpenBlankChart(int columns = kWidth, int rows = kHeight) {
        ASSERT_NO_FATAL_FAILURE(NewEmptyChart(columns, rows));
        ASSERT_TRUE(Win().WriteChart(PathStr("blank.qxe")));
        ASSERT_TRUE(Win().LoadChart(PathStr("blank.qxe")));
        Pump();
    }
    // A new empty beads chart in the half-drop mode (0 for none), not yet saved.
    void NewBeadsChart(int mode) {
        ASSERT_NO_FATAL_FAILURE(NewEmptyChart());
        View().chartInfo.cloth.style = YStitch_ClothInfo::kStyleBeads << 4;
        Win().SetViewMode(mode);
    }
    // A cell's quarters (bit 0 top-left, 1 top-right, 2 bottom-left, 3 bottom-right)
    // stitched in palette colour i.
    void Stitch(int column, int row, int i, std::uint32_t kind, int quarters) {
        YADIB& p = *View().GetEditImage();
        const auto entry = static_cast<std::uint32_t>(View().markTable.IndexOfColor(Colour(i)));
        for (int q = 0; q < 4; ++q) {
            if (!(quarters & (1 << q))) continue;
            const int x = column * 2 + q % 2, y = row * 2 + q / 2;
            p.D()->SetPixel(x, y, Colour(i));
            p.A()->SetPixel(x, y, entry);
            p.B()->SetPixel(x, y, kind);
        }
        View().MarkPlanesChanged();
    }
    // A back stitch along cell corners, in picture pixels times 100.
    void AddBackStitch(COLORREF colour, int x0, int y0, int x1, int y1) {
        double frame[6];
        YShapeFrame_FromRect(x0 * 200.0, y0 * 200.0, x1 * 200.0, y1 * 200.0, frame);
        YShape line;
        line.Reset(YShape::kLine, frame);
        line.applicationKind = YStitch_ColTable_Item::kBackstitch;
        line.colour = colour;
        ASSERT_NE(View().GetShapeSet()->AddCopy(line), nullptr);
    }

    // The drawing colour becomes palette cell i.
    void UseColour(int i) {
        Win().palette.SetCellCursor(false, 0, i - 1);
        Win().CurrentColorFromPalette();
    }
    void Command(int id) {
        Win().DoCommand(id);
        Pump();
    }
    // A client point over a cell of the chart view, or over one of its quarters.
    YPoint CellPoint(int column, int row, int quarter = 0) {
        return chartpointer::CellPoint(View(), column, row, quarter);
    }
    // A drag of the left button from one cell to another, with Ctrl held when asked.
    void Drag(YPoint from, YPoint to, bool ctrl = false) {
        if (ctrl) Key(VK_CONTROL, true);
        const YPoint a = CellPoint(from.x, from.y), b = CellPoint(to.x, to.y);
        MoveTo(&View(), a.x, a.y);
        Press();
        MoveTo(&View(), (a.x + b.x) / 2 + 1, (a.y + b.y) / 2 + 1);
        MoveTo(&View(), b.x, b.y);
        Release();
        if (ctrl) Key(VK_CONTROL, false);
    }
    // A tool-bar button pressed with the mouse, as a stitch-type button must be.
    void ClickButton(YToolBar& bar, std::uint16_t id) {
        const YPoint at = chartpointer::ButtonPoint(bar, id);
        MoveTo(&bar, at.x, at.y);
        Press();
        Release();
    }
    // A left click on one quarter of a cell.
    void ClickQuarter(int column, int row, int quarter) {
        const YPoint at = CellPoint(column, row, quarter);
        MoveTo(&View(), at.x, at.y);
        Press();
        Release();
    }
    // The range tool's selection of the cells, inclusive.
    void Select(const YRect& cells) {
        Command(YMyWin::kCmdSelect);
        Drag({cells.left, cells.top}, {cells.right, cells.bottom});
        ASSERT_EQ(View().selectionState, 2);
    }
    // Cells (1, 1) to (3, 2) moved to the right edge, still floating.
    void MoveBlock() {
        Select({1, 1, 3, 2});
        Drag({2, 1}, {10, 1});
        ASSERT_EQ(View().selectionState, 4) << "floating";
    }
    // The thread colour dialog with palette cell i chosen.
    static DeskScript::Step ChooseCell(int i) {
        return OnDialog<YDlg_SelColor>(
            [i](YDlg_SelColor& d) { d.grid.SetCellCursor(false, 0, i - 1); });
    }
    // A chart changed since it was read, as a pencil click changes it.
    void ChangeByPencil() {
        UseColour(5);
        Command(YMyWin::kCmdPencil);
        Drag({10, 8}, {10, 8});
    }
    bool Modified() { return (View().viewOptions & YDBase::kViewModified) != 0; }
    // The top-left pixels of the chart as the screen shows them, a row of text
    // each: '.' unstitched, the digit of the palette cell of a full-cross pixel's
    // colour, the letter ('a' for cell 1) of a partial stitch's; '?' another colour.
    std::vector<std::string> PixelMap(int width, int height) {
        const ChartSnapshot s = SnapshotOf(Win());
        std::vector<std::string> map;
        for (int y = 0; y < height && y < s.height; ++y) {
            std::string row;
            for (int x = 0; x < width && x < s.width; ++x) {
                const chartsnap::Cell& c = s.cells[static_cast<std::size_t>(y * s.width + x)];
                char ch = '?';
                for (int i = 1; i <= 9; ++i)
                    if (c.colour == Colour(i))
                        ch = static_cast<char>(c.kind ? 'a' + i - 1 : '0' + i);
                row += c.stitched ? ch : '.';
            }
            map.push_back(row);
        }
        return map;
    }

    // ---- The line layer ----
    static constexpr int kTabCross = 1, kTabOther = 2;
    static constexpr std::uint16_t kIdBackStitchTypes = 223;
    // The stitch tab the user clicks.
    void ChooseTab(int tab) {
        Win().stitchTabs.TabBar().SetCurrent(tab);
        Win().stitchTabs.SelectPage(tab);
        Win().OnStitchTabChanged();
        Pump();
    }
    // A click on tab n of a tab bar.
    void ClickTab(YTabBar& bar, int n) {
        Pump();
        const YTabBar_ItemInf* tab = bar.Tab(n);
        ASSERT_NE(tab, nullptr);
        MoveTo(&bar, (tab->rect.left + tab->rect.right) / 2,
               (tab->rect.top + tab->rect.bottom) / 2);
        Press();
        Release();
        Pump();
    }
    // Row n of the back-stitch type list, chosen as a click chooses it.
    void ChooseLineType(int row) {
        YListBox& list = Win().backStitchTypes;
        list.ScrollTo(row);
        Pump();
        const YRect inner = list.GetInnerRect();
        for (int y = inner.top; y <= inner.bottom; ++y)
            if (list.HitTest(inner.left + 10, y) == row) {
                MoveTo(&list, inner.left + 10, y + 2);
                Press();
                Release();
                ASSERT_EQ(list.Current(), row);
                return;
            }
        ADD_FAILURE() << "no line type row " << row;
    }
    // The OTHER tab with its V-Line tool, the line type row, Stamp turned off
    // when asked, and palette cell i.
    void LineTool(int row, int i, bool stampOff = false) {
        ChooseTab(kTabOther);
        ClickButton(Win().backStitchPalette, YMyWin::kCmdDrawLine);
        ChooseLineType(row);
        if (stampOff) {
            ClickButton(Win().backStitchPalette, YMyWin::kCmdStamp);
            ASSERT_FALSE(Win().stampOn);
        }
        UseColour(i);
    }
    // The client point of the top-left of picture pixel (x, y): the line tools
    // take it for the grid point (x, y) times 100 in line units.
    YPoint Corner(int x, int y) {
        const YRect r = chartpointer::PixelRect(View(), {x, y});
        if (r.right < r.left) ADD_FAILURE() << "pixel " << x << "," << y << " not shown";
        return {r.left, r.top};
    }
    void PointTo(YPoint at) { MoveTo(&View(), at.x, at.y); }
    // Longer than a double click takes, so that two presses are two clicks.
    static void Pause() { hl::AdvanceTime(501); }
    // A left-button drag between client points, with Ctrl held when asked: the
    // pointer comes onto the first point, and the drag's first step is a small one.
    void DragPoints(YPoint a, YPoint b, bool ctrl = false) {
        if (ctrl) Key(VK_CONTROL, true);
        PointTo({a.x + 1, a.y});
        PressAndMove(a, b);
        Release();
        if (ctrl) Key(VK_CONTROL, false);
    }
    // The left button pressed at a client point after a pause, and the pointer
    // moved to another with it held down: a small step, the middle, the end.
    void PressAndMove(YPoint a, YPoint b) {
        PointTo(a);
        Pause();
        Press();
        PointTo({a.x + 1, a.y});
        PointTo({(a.x + b.x) / 2, (a.y + b.y) / 2});
        PointTo(b);
    }
    void ClickPoint(YPoint at, int button = 0) {
        PointTo(at);
        Pause();
        Press(button);
        Release(button);
    }
    using CommandTest::Keys;
    // A click on the "!" button, which counts the stitches again.
    void PressRecount() {
        YButton& b = Win().recountButton;
        const YRect r = b.GetClientRect();
        MoveTo(&b, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
        Pause();
        Press();
        Release();
        Pump();
    }
    // The colour list, on the "Selected" tab.
    YListBox_Col& List() { return Win().colorList; }
    void ShowSelected() {
        Win().paletteTabs.TabBar().SetCurrent(2);
        Win().paletteTabs.SelectPage(2);
        Pump();
    }
    // A click on a column's caption of the colour list.
    void ClickCaption(int column) {
        ShowSelected();
        YHeader* h = List().Header();
        for (int x = 0; x < h->TotalWidth(); ++x) {
            int kind = 0, edge = 0;
            bool clickable = false;
            YRect r{};
            if (h->HitTest(x, &kind, &edge, &clickable, &r) != column || kind != 0) continue;
            MoveTo(h, (r.left + r.right) / 2 + h->MarginLeft(), 10);
            Pause();
            Press();
            Release();
            Pump();
            return;
        }
        ADD_FAILURE() << "no caption " << column;
    }
    // The text typed into the Search field, then Enter.
    void Search(const std::string& text) {
        YStr s;
        s.AssignText(text.c_str());
        Win().searchEdit.SetCaption(s);
        SetFocus(Win().searchEdit.Handle());
        Keys({}, VK_RETURN);
    }
    // A command of the menu bar, chosen with the mouse from its popup.
    void MenuCommand(std::uint16_t id) {
        YMenu& bar = Win().MenuBar();
        for (int item = 2; item < 12; ++item) {
            YRect r{};
            if (!bar.HitTest(&r, item, 0, 0)) continue;
            MoveTo(&bar, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
            Press();
            Release();
            YMenu* popup = YMenu_OpenPopupCount() > 0 ? YMenu_PopupAt(1) : nullptr;
            YRect at{};
            if (popup && popup->ItemRectById(id, &at)) {
                MoveTo(popup, 20, (at.top + at.bottom) / 2 + YMenu::kPopupTop);
                Press();
                Release();
                return;
            }
            bar.CloseChain(0);
            Pump();
        }
        ADD_FAILURE() << "no menu item " << id;
    }
};

struct CommandCase {
    const char* name;
    std::function<void(WorkflowTest&)> run;
    // The chart's state before the command, when it needs one.
    std::function<void(WorkflowTest&)> prepare = nullptr;
    // The command is a step of the master undo log.
    bool logged = true;
    // What the command must have done beyond changing the chart, when given.
    std::function<void(WorkflowTest&)> check = nullptr;
    // The chart is unchanged after it: a new blank chart.
    bool blank = false;
    // How the row is undone and redone; the commands 201 and 202 when not given.
    std::function<void(WorkflowTest&)> undo = nullptr;
    std::function<void(WorkflowTest&)> redo = nullptr;
};

inline void PrintTo(const CommandCase& c, std::ostream* out) {
    *out << c.name;
}
inline std::string CaseName(const testing::TestParamInfo<CommandCase>& i) {
    return i.param.name;
}

// The row on the base chart: the command changed the chart and did what the row
// expects; Close asks; Save keeps the chart shown; Undo gives the chart before
// it and Redo the chart after it; the saved file reopens as the chart shown.
inline void RunCommandRow(WorkflowTest& t, const CommandCase& c) {
    t.OpenBaseChart();
    if (c.prepare) c.prepare(t);
    ASSERT_FALSE(t.Modified());
    const ChartSnapshot before = SnapshotOf(t.Win());
    c.run(t);
    t.Pump();
    const ChartSnapshot after = SnapshotOf(t.Win());
    ASSERT_NE(Differences(before, after), "") << "the command changed nothing";
    if (c.check) c.check(t);

    if (c.blank) {
        EXPECT_FALSE(t.Modified() || t.Win().commentEdit.IsModified()) << "nothing to ask about";
    } else {
        const std::vector<Seen> asked = t.Answering({kCancel}, [&] { t.Command(107); });
        ASSERT_EQ(asked.size(), 1u) << "Close asks about the change";
        EXPECT_EQ(asked[0].text, kPrompt);
        EXPECT_EQ(Differences(after, SnapshotOf(t.Win())), "") << "Cancel keeps the chart";
    }

    if (t.Win().chartPath.Count() == 0) hl::PushFileDialogChoice(t.Path("saved.qxe").string());
    t.Command(103);
    EXPECT_FALSE(t.Modified()) << "saved";
    EXPECT_EQ(Differences(after, SnapshotOf(t.Win())), "") << "the saved chart is the one shown";
    const YStr path = t.Win().chartPath;
    ASSERT_GT(path.Count(), 0);

    if (c.logged) {
        c.undo ? c.undo(t) : t.Command(YMyWin::kCmdUndo);
        EXPECT_EQ(Differences(before, SnapshotOf(t.Win())), "") << "Undo";
        EXPECT_TRUE(t.Modified()) << "the undone chart differs from the saved one";
        c.redo ? c.redo(t) : t.Command(YMyWin::kCmdRedo);
        EXPECT_EQ(Differences(after, SnapshotOf(t.Win())), "") << "Redo";
    }

    ASSERT_TRUE(t.Win().LoadChart(path));
    EXPECT_EQ(Differences(after, SnapshotOf(t.Win())), "") << "reopened";
}

} // namespace commandtest
