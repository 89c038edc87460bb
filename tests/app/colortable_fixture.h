// The colour table's tests on the main window's members: a 20 x 10 chart, a
// palette of twelve named colours, the Edit menu and tool bar, histories reset,
// and every store of a chart as one comparable state.
#pragma once

#include "mywin_fixture.h"

#include "controls/ymenu.h"
#include "imaging/ypalwin.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

namespace mywintest {

// The palette's colours: cell i (1-based, down the first column, then the next)
// holds kPaletteColours[i - 1], named "P" and its number.
constexpr COLORREF kPaletteColours[] = {
    RGB(200, 0, 0),   RGB(0, 150, 0),     RGB(0, 0, 200),  RGB(200, 200, 0),
    RGB(0, 200, 200), RGB(200, 0, 200),   RGB(90, 40, 10), RGB(250, 130, 0),
    RGB(10, 10, 10),  RGB(120, 120, 120), RGB(60, 0, 120), RGB(255, 190, 200),
};
constexpr int kPaletteCount = 12;
constexpr char kEditMenu[] = "@<`1;&Edit`200`2;>;"
                             "@<`2;&Undo`201;&Redo`202;-;&Paste`205;>;@>";
constexpr char kEditTools[] = "@<;Undo`201;Redo`202;Paste`205;@>";

inline YStr YStrOf(const char* text) {
    YStr s;
    s.SetText(text, false);
    return s;
}
inline std::string Str(const YStr& s) {
    return std::string(s.CStr(), static_cast<std::size_t>(s.Length()));
}

// Everything the colour operations change.
struct ChartState {
    std::vector<std::uint32_t> planes;                                 // D, A, B of every pixel
    std::vector<std::tuple<std::uint32_t, int, int, int, int>> shapes; // colour, kind, line
    std::vector<std::tuple<std::string, COLORREF, std::uint32_t, std::string, int>> rows;
    std::vector<std::tuple<int, std::int32_t, std::uint32_t, int, int, int, int>> marks;
    bool operator==(const ChartState&) const = default;
};

inline void PrintTo(const ChartState& s, std::ostream* os) {
    *os << s.planes.size() / 3 << " pixels, " << s.shapes.size() << " shapes, rows:";
    for (const auto& r : s.rows)
        *os << " [" << std::get<0>(r) << "]";
    *os << ", " << s.marks.size() << " entries in use";
}

class ColorTableTest : public MyWinTest {
protected:
    static constexpr int kZoom = 4;

    // The chart view is a window of the test dialog, which hands its codes to the main window.
    void SetUp() override {
        MyWinTest::SetUp();
        YStitch& v = View();
        ASSERT_TRUE(v.Create({0, 0, 399, 299}, dlg_, YMyWin::kIdStitch));
        v.Setup(0);
        v.ResizeBackBuffer();
        MakeChart(20, 10);
        v.ImageReplaced(true);
        v.SetZoom(kZoom);
        v.viewOptions |= YDBase::kViewReportMouse;
        v.SetClipboardFormat("VIRUV_CF_5004");
        dlg_->onCommand = [this](std::uint16_t id, std::uint16_t code, HWND) {
            if (id == YMyWin::kIdStitch) Win().OnStitchNotify(code);
        };
        FillPalette();
        Win().MenuBar().ParseMenuText(YStrOf(kEditMenu));
        Win().MenuBar().InitMenuBar();
        Win().mainToolBar.ParseText(kEditTools);
        Win().ResetUndoHistories();
    }

    void FillPalette() {
        YPalWin& p = Win().palette;
        YADIB* planes = p.GetEditImage();
        const int h = p.GetImageSize().height;
        for (int i = 0; i < kPaletteCount; ++i) {
            const int x = i / h, y = i % h;
            planes->D()->SetPixel(x, y, kPaletteColours[i]);
            const std::string name = "P" + std::to_string(i + 1);
            p.Table(YPalWin::kTableNames)->GetAt(p.CellIndex(x, y))->AssignText(name.c_str());
        }
        p.MarkPlanesChanged();
    }
    static COLORREF Colour(int n) { return kPaletteColours[n - 1]; }
    static YStr Name(int n) { return YStrOf(("P" + std::to_string(n)).c_str()); }

    // Adds palette colour n as a row; its mark-table entry.
    int Add(int n, bool chain = false) {
        int entry = 0;
        EXPECT_TRUE(Win().AddColor(Colour(n), Name(n), &entry, true, chain));
        return entry;
    }
    // Cells of colour n with its entry, stitched as the pencil would.
    void Stitch(int n, std::initializer_list<std::pair<int, int>> cells) {
        const auto entry = static_cast<std::uint32_t>(View().markTable.IndexOfColor(Colour(n)));
        for (auto [c, r] : cells)
            SetCell(c, r, Colour(n), entry);
        View().MarkPlanesChanged();
    }
    // A back stitch (or another specialty stitch) of colour n.
    YShape* Line(int n, int kind = YStitch_ColTable_Item::kBackstitch, double x = 2.0) {
        auto* s = new YShape;
        const double frame[6] = {x, 2.0, 4.0, 0.0, 0.0, 3.0};
        s->Reset(YShape::kLine, frame);
        s->colour = n > 0 ? Colour(n) : 0;
        s->applicationKind = kind;
        EXPECT_TRUE(View().shapes.Add(s));
        View().RefreshShapeCopy();
        return s;
    }
    // A click of the left button in the middle of a chart cell.
    void Click(int column, int row) {
        const int x = column * YStitch::kCellPixels * kZoom + kZoom + 1;
        const int y = row * YStitch::kCellPixels * kZoom + kZoom + 1;
        YMouseEvent e;
        e.x = x;
        e.y = y;
        e.buttons = YMouseEvent::kLeft;
        e.SetEventButton(YMouseEvent::kEventLeft);
        View().OnMouseMove(e);
        View().OnButtonDown(e);
        e.buttons = 0;
        View().OnButtonUp(e);
        Pump();
    }
    // The drawing colour becomes palette colour n.
    void Draw(int n) {
        const int h = Win().palette.GetImageSize().height;
        Win().palette.SetCellCursor(false, (n - 1) / h, (n - 1) % h);
        Win().CurrentColorFromPalette();
    }
    void SelectRow(int n) { ASSERT_TRUE(Win().SelectColorRow(Colour(n))); }

    // The tags of the log with their chain flags: "MKT:SetClor/1".
    std::vector<std::string> Tags() const {
        std::vector<std::string> out;
        const YVarItemList& h = win_->masterLog.history;
        for (int i = 1; i <= h.GetCount(); ++i) {
            const auto* r = static_cast<const YVarItem_YStr*>(h.GetAt(i));
            out.push_back(Str(r->text) + "/" + (r->IsChained() ? "1" : "0"));
        }
        return out;
    }
    // The Undo item's label and the enabled states "undo/redo" of menu and tool bar.
    std::string UndoLabel() {
        YStr label;
        Win().MenuBar().GetItemState(YMenu::kStateLabel, YMyWin::kCmdUndo, &label);
        return Str(label);
    }
    std::string UndoStates() {
        YMenu& m = Win().MenuBar();
        return std::string(m.IsItemEnabled(YMyWin::kCmdUndo) ? "1" : "0") + "/" +
               (m.IsItemEnabled(YMyWin::kCmdRedo) ? "1" : "0") + " " +
               (ToolEnabled(YMyWin::kCmdUndo) ? "1" : "0") + "/" +
               (ToolEnabled(YMyWin::kCmdRedo) ? "1" : "0");
    }
    bool ToolEnabled(std::uint16_t id) {
        const YButtonItem* b = Win().mainToolBar.Button(Win().mainToolBar.FindButton(id));
        return b && (b->flags & YToolBar::kEnabled);
    }

    // The state with the counts "!" gives, as Undo and Redo show them.
    ChartState CountedState() {
        Win().RecountStitches();
        return State();
    }
    ChartState State() {
        ChartState s;
        YADIB& e = Planes();
        const YSize size = e.GetSize();
        for (int y = 0; y < size.height; ++y)
            for (int x = 0; x < size.width; ++x) {
                s.planes.push_back(e.D()->GetPixel(x, y));
                s.planes.push_back(e.A()->GetPixel(x, y));
                s.planes.push_back(e.B()->GetPixel(x, y));
            }
        for (YListNode* node = View().shapes.shapes.GetHead(); node; node = node->next) {
            const auto* sh = static_cast<const YShape*>(node->item);
            s.shapes.emplace_back(sh->colour, sh->applicationKind, sh->lineKind, sh->pattern,
                                  sh->dashPeriod);
        }
        const YListBox_Col& list = Win().colorList;
        for (int i = 1; i <= list.Count(); ++i) {
            const YLBItem_Col* r = list.GetItem(i);
            s.rows.emplace_back(Str(r->text), r->color, r->symbol.code, Str(r->name), r->key);
        }
        for (int n = 1; n <= YStitch_MarkTable::kEntries; ++n) {
            const YStitch_MarkTable_Item* m = View().markTable.Entry(n);
            if (m->InUse())
                s.marks.emplace_back(n, m->color, m->mark.code, m->mark.charset, m->lineKind,
                                     m->lineValue1, m->lineValue2);
        }
        return s;
    }
};

} // namespace mywintest
