// The main window's members built without its window: the chart view with a
// picture of its own size, the colour list with its undo store, the palette
// window on its default grid, the master log and its switch, the count label
// and the path of the generated data file. The tests of the colour table and
// of the main window build on it.
#pragma once

#include "app/ymywin.h"
#include "tests/controls/controlsfixture.h"
#include "ytest_paths.h"

#include <gtest/gtest.h>

#include <memory>

namespace mywintest {

class MyWinTest : public ctltest::ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        win_ = std::make_unique<YMyWin>();
        win_->dataFilePath.AssignText(ytest::DataFile().c_str());
        YStitchPal& palette = win_->palette;
        palette.Setup(0, 0, 0);
        palette.AllocTextTables(10 * 11);
        palette.cellWidth = 60;
        palette.cellHeight = 20;
    }
    void TearDown() override {
        win_.reset();
        ControlsTest::TearDown();
    }
    YMyWin& Win() { return *win_; }
    YStitch& View() { return win_->stitch; }

    // A chart of width x height stitches: fabric white, no stitch.
    void MakeChart(int width, int height) {
        ASSERT_TRUE(
            View().CreateImage(width * YStitch::kCellPixels, height * YStitch::kCellPixels, 24));
        win_->hasChart = true;
    }
    YADIB& Planes() { return *View().GetEditImage(); }
    // One pixel's colour, index and stitch kind.
    void SetPixel(int x, int y, COLORREF colour, std::uint32_t index, std::uint32_t kind = 0) {
        Planes().D()->SetPixel(x, y, colour);
        Planes().A()->SetPixel(x, y, index);
        Planes().B()->SetPixel(x, y, kind);
    }
    // A whole stitch cell of one colour and index.
    void SetCell(int column, int row, COLORREF colour, std::uint32_t index) {
        for (int i = 0; i < 4; ++i)
            SetPixel(column * 2 + i % 2, row * 2 + i / 2, colour, index);
    }

    std::unique_ptr<YMyWin> win_;
};

} // namespace mywintest
