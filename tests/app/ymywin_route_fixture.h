// The main window start-up makes, holding an editable chart of 20 x 20 stitches
// with three palette colours in its colour table, for the tests of the
// notifications, commands and keys that reach it.
#pragma once

#include "chart_pointer.h"
#include "mywin_create_fixture.h"

#include "controls/ymenu.h"

#include <gtest/gtest.h>

namespace mywintest {

class RouteTest : public CreateTest {
protected:
    static constexpr int kStitches = 20;

    void SetUp() override {
        CreateTest::SetUp();
        win_ = Open();
        ASSERT_NE(win_, nullptr);
        YStitch& v = W().stitch;
        ASSERT_TRUE(v.CreateImage(kStitches * 2, kStitches * 2, 24));
        v.ImageReplaced(true);
        W().hasChart = true;
        W().SetDocumentState(YMyWin::kStateEditable, false);
        for (int i = 1; i <= 3; ++i)
            ASSERT_TRUE(W().AddColorIfMissing(Cell(i), false, false)) << i;
        W().ResetUndoHistories();
        v.RefreshView(false); // as a chart just read: nothing to save
        Pump();
    }

public:
    YMyWin& W() { return *win_; }
    // Palette cell i (1-based, down the first column).
    COLORREF Cell(int i) { return W().palette.GetPixelColor(0, i - 1); }
    YStr CellName(int i) { return W().palette.CellName(0, i - 1); }
    // Stitches a whole cell in palette colour i.
    void StitchCell(int column, int row, int i) {
        YADIB& p = *W().stitch.GetEditImage();
        const auto entry = static_cast<std::uint32_t>(W().stitch.markTable.IndexOfColor(Cell(i)));
        for (int q = 0; q < 4; ++q) {
            p.D()->SetPixel(column * 2 + q % 2, row * 2 + q / 2, Cell(i));
            p.A()->SetPixel(column * 2 + q % 2, row * 2 + q / 2, entry);
        }
        W().stitch.MarkPlanesChanged();
    }
    void ChooseTab(int tab) {
        W().stitchTabs.TabBar().SetCurrent(tab);
        W().stitchTabs.SelectPage(tab);
        Pump();
    }
    // A client point in the middle of a chart cell's first pixel; false when
    // the cell is not shown.
    bool CellPoint(int column, int row, YPoint& at) {
        return chartpointer::PixelPoint(W().stitch, {column * 2, row * 2}, at);
    }
    // A left click in the middle of a chart cell, through the desktop's mouse.
    void ClickCell(int column, int row) {
        YPoint at;
        if (!CellPoint(column, row, at)) {
            ADD_FAILURE() << "cell " << column << "," << row << " not shown";
            return;
        }
        MoveTo(&W().stitch, at.x, at.y);
        Press();
        Release();
    }
    void MakeReadOnly() { W().SetDocumentState(YMyWin::kStateReadOnly, false); }
    bool MenuEnabled(std::uint16_t id) { return W().MenuBar().IsItemEnabled(id); }
    bool ToolEnabled(YToolBar& bar, std::uint16_t id) {
        const YButtonItem* b = bar.Button(bar.FindButton(id));
        return b && (b->flags & YToolBar::kEnabled);
    }
    bool Pressed(YToolBar& bar, std::uint16_t id) {
        int state = 0;
        return bar.ButtonState(id, &state) && state != 0;
    }
    void Send(std::uint16_t id, std::uint16_t code) { W().OnCommand(id, code, nullptr); }
    COLORREF Drawing() { return W().stitch.foreground[0]; }

    StartWin* win_ = nullptr;
};

} // namespace mywintest
