// The mark, line-pattern, thread-colour, fabric-colour, password, options and
// export dialogs in English and Japanese over the program's first palette,
// for a person to look at: build/artifacts/app_chart_dialogs_gallery.png.
#include "app/ydlg_export.h"
#include "app/ydlg_imagepwd.h"
#include "app/ydlg_options.h"
#include "app/ydlg_selbackcolor2.h"
#include "app/ydlg_selcolor.h"
#include "app/ydlg_sellinepat.h"
#include "app/ydlg_selmark.h"
#include "chart/ypalette.h"
#include "chart/ystitch_marks.h"
#include "tests/app/chartdlg_fixture.h"
#include "tests/window/pngwrite.h"
#include "ytest_paths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace chartdlgtest {
namespace {

namespace hl = yplat::headless;

// A copy of a window's pixels, row after row from the top, so that the picture outlives the hidden
// window. At does no range check; x and y must lie inside size.
struct Shot {
    YSize size;
    std::vector<COLORREF> pixels;
    COLORREF At(int x, int y) const { return pixels[static_cast<size_t>(y * size.width + x)]; }
};

class ChartDialogGallery : public ChartDlgTest {
protected:
    // Copies a window into a Shot and then hides it. The first Pump lets outstanding drawing
    // finish before any pixel is read. Whatever needs the dialog on screen has to be done before
    // this call.
    Shot Take(YWin0* w) {
        Pump();
        Shot s;
        s.size = w->GetWindowSize();
        s.pixels.resize(static_cast<size_t>(s.size.width * s.size.height));
        for (int y = 0; y < s.size.height; ++y)
            for (int x = 0; x < s.size.width; ++x)
                s.pixels[static_cast<size_t>(y * s.size.width + x)] =
                    hl::ReadPixel(w->Handle(), x, y, true);
        w->Hide();
        Pump();
        return s;
    }
    YPalWin* Palette() {
        auto* p = Keep(new YPalWin);
        EXPECT_TRUE(p->Create({0, 0, 99, 99}, dlg_, 77));
        p->Setup(0, 0, 0);
        int failure = 0;
        EXPECT_TRUE(YPalette_LoadFromData(failure, Str(ytest::DataFile().c_str()), 1, p, nullptr))
            << failure;
        // Only the cells of this window are used, as the source for the colour dialog and for
        // sample colours, so it isn't left on show.
        p->Hide();
        return p;
    }
};

// The client point of a control's centre, in the dialog's window.
YPoint Centre(YWin0* dialog, YWin0* control) {
    const YRect r = control->GetClientRect();
    const YPoint screen = control->ClientToScreen((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    // Take copies a window from its own corner, so the dialog's screen position is subtracted to
    // give a point that fits Shot::At.
    const YPoint origin = dialog->GetScreenPos();
    return {screen.x - origin.x, screen.y - origin.y};
}

TEST_F(ChartDialogGallery, WritesTheGallery) {
    YPalWin* palette = Palette();
    YStitch_MarkTable table;
    ASSERT_TRUE(table.Create());
    for (int n : {1, 2, 4, 7})
        table.Entry(n)->mark = YStitch_MarkTable::DefaultMark(n);
    std::vector<Shot> shots;
    // Each language adds eight shots, which with four columns fill two whole rows of the picture.
    for (const int language : kLanguages) {
        YSetUILanguage(language);

        YDlg_SelMark* mark = Open<YDlg_SelMark>();
        // The dialog gets the table before FillList, which builds the list from it.
        mark->markTable = &table;
        mark->FillList();
        mark->list.SetCurSel(3, 0, false);
        shots.push_back(Take(mark));

        YDlg_SelLinePat* line = Open<YDlg_SelLinePat>();
        line->FillList(13);
        line->list.ScrollTo(9);
        shots.push_back(Take(line));

        YDlg_SelColor* colour = Open<YDlg_SelColor>();
        colour->colorToChange = palette->GetPixelColor(0, 1);
        colour->InitGrid(palette);
        // The cell of the colour to change gets the value 1 and two others get 2, so both kinds of
        // marked cell appear in the picture. Redraw comes after all three are set.
        colour->grid.SetAValue(0, 1, 1);
        for (int y : {3, 6})
            colour->grid.SetAValue(0, y, 2);
        colour->grid.Redraw();
        // The preselect flag was left at its default, so the cursor already stands on a colour
        // that is neither white nor the one to change.
        const COLORREF chosen = colour->grid.GetColorAtCursor();
        EXPECT_NE(chosen, 0xFFFFFFu) << "white is not preselected";
        EXPECT_NE(chosen, colour->colorToChange);
        // Worked out before Take, which hides the dialog.
        const YPoint grid = Centre(colour, &colour->grid);
        shots.push_back(Take(colour));
        EXPECT_NE(shots.back().At(grid.x, grid.y), 0xFFFFFFu) << "cells in the grid";

        YDlg_SelBackColor2* fabric = Open<YDlg_SelBackColor2>(Str(ytest::DataFile().c_str()), 1);
        fabric->SetColor(255, palette->GetPixelColor(1, 4));
        shots.push_back(Take(fabric));
        // The same dialog is opened twice, since one shot can show only one page: index 255 brings
        // up the thread colours, index 2 the standard ones.
        YDlg_SelBackColor2* standard = Open<YDlg_SelBackColor2>(Str(ytest::DataFile().c_str()), 1);
        standard->SetColor(2, 0);
        shots.push_back(Take(standard));

        YDlg_ImagePWD* password = Open<YDlg_ImagePWD>(0);
        password->edit.SetText(Str("secret"), true);
        shots.push_back(Take(password));

        shots.push_back(Take(Open<YDlg_Options>()));
        shots.push_back(Take(Open<YDlg_Export>()));
    }
    // Every dialog's drawn frame beside its first rows is navy.
    for (size_t i = 0; i < shots.size(); ++i)
        EXPECT_EQ(shots[i].At(5, 92), 0x800000u) << "dialog " << i;

    constexpr int kGap = 8;
    constexpr size_t kColumns = 4;
    // The first pass only assigns places, as the size of the picture is known once every shot has
    // one. x already includes the gap on the right: shots 500 and 410 wide at the start of a row
    // stand at 8 and 516, and x ends at 934.
    int width = kGap, height = kGap, x = kGap, y = kGap, rowHeight = 0;
    std::vector<YPoint> at;
    for (size_t i = 0; i < shots.size(); ++i) {
        if (i % kColumns == 0 && i > 0) {
            x = kGap;
            // The next row starts below the tallest shot of the finished one, so dialogs of
            // different heights don't overlap.
            y += rowHeight + kGap;
            rowHeight = 0;
        }
        at.push_back({x, y});
        x += shots[i].size.width + kGap;
        rowHeight = std::max(rowHeight, shots[i].size.height);
        width = std::max(width, x);
        height = std::max(height, y + shots[i].size.height + kGap);
    }
    // White fills the gaps and the space below shorter dialogs.
    std::vector<COLORREF> pixels(static_cast<size_t>(width * height), 0xFFFFFF);
    // Each shot is copied to the place stored for it under the same index in at.
    for (size_t i = 0; i < shots.size(); ++i)
        for (int py = 0; py < shots[i].size.height; ++py)
            for (int px = 0; px < shots[i].size.width; ++px)
                pixels[static_cast<size_t>((at[i].y + py) * width + at[i].x + px)] =
                    shots[i].At(px, py);
    // The output folder may not exist yet; create_directories accepts one that is already there.
    std::filesystem::create_directories(ytest::OutDir());
    EXPECT_TRUE(pngtest::WritePng(ytest::OutDir().string() + "/app_chart_dialogs_gallery.png",
                                  width, height, pixels));
}

} // namespace
} // namespace chartdlgtest
