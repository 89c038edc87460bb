// Layout and pixels of the menu windows.
#include "menufixture.h"

#include "tests/window/pngwrite.h"
#include "window/yuicolors.h"
#include "ytest_paths.h"

#include <gtest/gtest.h>

namespace {

using ctltest::MenuTest;

// Rows of the File popup (client y): New 4-24, Open 25-45, separator 46-53,
// Recent 54-74, Locked 75-95, Grid 96-116, Exit 117-137, bottom band 138-140.
class MenuPaint : public MenuTest {
protected:
    // Clicks File on the bar, then moves the pointer onto record 2 of the popup, so New is hot.
    // The closing Pump comes before the tests read pixels, which have to show that highlight.
    YMenu* OpenFileWithHotNew() {
        Over(bar_, 2);
        Press();
        Release();
        YMenu* file = Popup(1);
        Over(file, 2);
        Pump();
        return file;
    }
    // Pixels of a rectangle that have the colour.
    static int Count(YMenu* m, YRect r, COLORREF c) {
        // YRect's right and bottom belong to the rectangle, hence <= in both loops. A rectangle
        // {25, 5, 30, 23} covers 6 columns and 19 rows.
        int n = 0;
        for (int y = r.top; y <= r.bottom; ++y)
            for (int x = r.left; x <= r.right; ++x)
                n += Pixel(m, x, y) == c;
        return n;
    }
    // Pixels of a rectangle darker than mid grey (antialiased marks included).
    static int Dark(YMenu* m, YRect r) {
        int n = 0;
        for (int y = r.top; y <= r.bottom; ++y)
            for (int x = r.left; x <= r.right; ++x) {
                const COLORREF c = Pixel(m, x, y);
                // The comparison yields 0 or 1, which is added to n. The limit is 288 for the sum
                // of the three channels, so the grey 0x808080 of disabled text, with 384, does not
                // count as dark.
                n += GetRValue(c) + GetGValue(c) + GetBValue(c) < 3 * 0x60;
            }
        return n;
    }
    static void SaveGallery(YMenu* m, const char* name) {
        // The client rectangle's last column and row are inclusive, so the picture is one larger
        // than right and bottom. Pixels are gathered row by row, in the order in which the size
        // describes them.
        const YRect r = m->GetClientRect();
        std::vector<COLORREF> pixels;
        for (int y = 0; y <= r.bottom; ++y)
            for (int x = 0; x <= r.right; ++x)
                pixels.push_back(Pixel(m, x, y));
        pngtest::WritePng(ytest::OutDir().string() + "/" + name, r.right + 1, r.bottom + 1, pixels);
    }
};

TEST_F(MenuPaint, PopupIsSizedToItsRows) {
    YMenu* file = OpenFileWithHotNew();
    const YRect r = file->GetClientRect();
    // Makes 142: six item rows of 21, the separator's 8, and another 8 for the four pixel rows
    // above New and the four below Exit.
    EXPECT_EQ(r.bottom + 1, 8 + 6 * 21 + 8);
    int widest = 0;
    for (int i = 2; i <= 8; ++i)
        if (!file->Item(i)->Has(YMenuItemData::kInert))
            widest = std::max(widest, file->Item(i)->width - 12);
    // The width follows the widest record that is not inert. 12 comes off that record's stored
    // width, and kExtraWidth is added once for the whole popup.
    EXPECT_EQ(r.right + 1, widest + YMenu::kExtraWidth);
}

TEST_F(MenuPaint, PopupShowsHighlightCheckSeparatorAndArrow) {
    YMenu* file = OpenFileWithHotNew();
    ASSERT_EQ(file->HotItem(), 2);
    SaveGallery(file, "controls_menu_popup.png");
    const int right = file->GetClientRect().right;
    EXPECT_EQ(Pixel(file, 0, 60), 0x808080u) << "frame";
    EXPECT_EQ(Pixel(file, 5, 2), YUIColors_Color(34)) << "top band";
    EXPECT_EQ(Pixel(file, 5, 139), YUIColors_Color(60)) << "bottom band";
    // Highlight: the hot row filled and framed.
    EXPECT_EQ(Pixel(file, 5, 8), YUIColors_Color(35));
    // Column 2 at y 14 lies on the left edge of New's row, which spans 4 to 24, so this reads the
    // highlight's frame and not its fill.
    EXPECT_EQ(Pixel(file, 2, 14), YUIColors_Color(62));
    EXPECT_EQ(Pixel(file, 5, 30), YUIColors_Color(24)) << "a row that is not hot";
    EXPECT_GT(Count(file, {25, 5, right - 10, 23}, YUIColors_Color(50)), 10) << "label text";
    // Separator: an etched line across its row.
    EXPECT_EQ(Pixel(file, 30, 48), YUIColors_Color(62));
    // The second line of the etching sits directly below the first; both lie inside the
    // separator's row, 46 to 53.
    EXPECT_EQ(Pixel(file, 30, 49), YUIColors_Color(64));
    EXPECT_EQ(Pixel(file, 1, 48), YUIColors_Color(62)) << "style 0 starts at the row's edge";
    // Check mark of Grid: the square at (11, 100) and a tick inside.
    EXPECT_EQ(Pixel(file, 11, 100), YUIColors_Color(33));
    // The far corner of the square: from (11, 100) to (24, 113) is 14 pixels each way.
    EXPECT_EQ(Pixel(file, 24, 113), YUIColors_Color(63));
    EXPECT_EQ(Pixel(file, 22, 111), YUIColors_Color(64));
    EXPECT_GT(Dark(file, {13, 100, 21, 110}), 8) << "tick";
    // The same area as for Grid, moved up by one row of 21: 100 becomes 79.
    EXPECT_EQ(Dark(file, {13, 79, 21, 89}), 0) << "no tick on Locked";
    // Arrow of Recent, and none on Open.
    const YRect arrow{right - 9, 62, right - 3, 68};
    // The arrow area begins 8 pixels below the top of Recent's row (54 + 8 = 62). The check on
    // Open uses the same offset, 25 + 8 = 33.
    EXPECT_GE(Dark(file, arrow), 3);
    EXPECT_EQ(Dark(file, {right - 9, 33, right - 3, 39}), 0);
    // Disabled text is grey.
    EXPECT_GT(Count(file, {25, 76, right - 10, 94}, 0x808080), 10);
}

TEST_F(MenuPaint, BarHighlightsItsItem) {
    Over(bar_, 2);
    Pump();
    YRect r;
    // With a record index HitTest fills in that record's rectangle and the point is not used; with
    // -1 it looks for the record under the point.
    bar_->HitTest(&r, 2, 0, 0);
    EXPECT_EQ(Pixel(bar_, r.left + 2, 3), YUIColors_Color(35)) << "hover";
    EXPECT_EQ(Pixel(bar_, 3, 3), YUIColors_Color(22));
    Press();
    Release();
    Pump();
    EXPECT_EQ(Pixel(bar_, r.left, 3), YUIColors_Color(34)) << "open";
    SaveGallery(bar_, "controls_menu_bar.png");
}

TEST_F(MenuPaint, HitTestingFollowsTheLayout) {
    YMenu* file = OpenFileWithHotNew();
    EXPECT_EQ(file->HitTest(nullptr, -1, 50, 10), 2);
    EXPECT_EQ(file->HitTest(nullptr, -1, 50, 49), 0) << "separator";
    EXPECT_EQ(file->HitTest(nullptr, -1, 50, 54), 5);
    EXPECT_EQ(file->HitTest(nullptr, -1, 50, 500), 0);
    YRect r;
    EXPECT_EQ(file->ItemRectById(104, &r), 8);
    // The rectangle is counted from the first row, not from the client's top: five rows of 21 and
    // the separator's 8 give 113, four less than the 117 where Exit is painted.
    EXPECT_EQ(r.top, 113);
    EXPECT_EQ(r.left, YMenu::kBarFirstX);
    EXPECT_EQ(file->ItemRectById(999, &r), 0);
    bar_->HitTest(&r, 2, 0, 0);
    EXPECT_EQ(r.left, YMenu::kBarFirstX);
    EXPECT_EQ(bar_->HitTest(nullptr, -1, r.left, 5), 0) << "edges are outside";
    EXPECT_EQ(bar_->HitTest(nullptr, -1, r.left + 1, 5), 2);
}

TEST_F(MenuPaint, RightEndItemFollowsTheBarWidth) {
    YMenu bar;
    bar.ParseMenuText(Text("@<`1;A`1;Help`2`!R;B`3;Hidden`4`!uv;>;@>"));
    bar.InitMenuBar();
    ASSERT_TRUE(bar.Create({0, 0, 0, 22}, frame_, 5));
    bar.SetRect(true, 0, 0, 299, 22);
    YRect help, b;
    bar.HitTest(&help, 3, 0, 0);
    bar.HitTest(&b, 4, 0, 0);
    const int inner = bar.GetClientRect().right - bar.MarginRight();
    EXPECT_EQ(help.right, inner - 1);
    // Help stands between A and B in the text, yet B starts right after A: a right-end record
    // takes no room in the run from the left.
    EXPECT_EQ(b.left, YMenu::kBarFirstX + bar.Item(2)->width) << "B keeps its place";
    bar.SetRect(true, 0, 0, 399, 22);
    bar.HitTest(&help, 3, 0, 0);
    EXPECT_EQ(help.right, bar.GetClientRect().right - bar.MarginRight() - 1);
    EXPECT_EQ(bar.HitTest(nullptr, 5, 0, 0), 0) << "hidden records take no room";
}

} // namespace
