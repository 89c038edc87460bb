// The program's two image strips loaded into an image list, and the cells the
// tool bars select, for the strip tests and the gallery.
#pragma once

#include "controls/yimagelist.h"
#include "platform/winres.h"
#include "window/ydc.h"
#include "window/ywin0.h"

#include "controlsfixture.h"

#include <cstdlib>
#include <vector>

namespace stripcells {

constexpr int kCell = 24;
constexpr COLORREF kWhite = 0xFFFFFF, kBlack = 0x000000;

// A cell as a tool-bar image field selects it: "n" column 1 row n of strip 1,
// "a,b" column 2a - 1 row b of strip 1, "a,b,s" the same of strip s.
struct Cell {
    const char* field;
    const char* what;
    int strip = 1;
    int column = 1;
    int row = 1;
};

inline Cell Parse(const char* field, const char* what) {
    Cell cell{field, what};
    std::vector<int> numbers;
    for (const char* p = field; *p;) {
        char* end = nullptr;
        numbers.push_back(static_cast<int>(std::strtol(p, &end, 10)));
        p = *end == ',' ? end + 1 : end;
    }
    if (numbers.size() == 1) {
        cell.row = numbers[0];
    } else {
        cell.column = 2 * numbers[0] - 1;
        cell.row = numbers[1];
        if (numbers.size() == 3) cell.strip = numbers[2];
    }
    return cell;
}

// Every image field of the main tool bar, the draw and back-stitch palettes
// and the stitch types.
inline const std::vector<Cell>& ToolImages() {
    static const std::vector<Cell> cells = [] {
        const char* const fields[][2] = {
            {"1", "new"},
            {"4", "open"},
            {"7", "save"},
            {"27", "print"},
            {"1,15,2", "cut"},
            {"1,16,2", "copy"},
            {"1,17,2", "paste"},
            {"1,13,2", "undo"},
            {"1,14,2", "redo"},
            {"1,8,2", "zoom x1 x2"},
            {"1,9,2", "zoom x4 x6"},
            {"1,10,2", "zoom x8"},
            {"1,11,2", "zoom x10"},
            {"1,1,2", "mark"},
            {"1,2,2", "mesh"},
            {"1,3,2", "real view"},
            {"8", "select"},
            {"25", "drag"},
            {"18", "pick"},
            {"20", "eraser"},
            {"9", "pencil"},
            {"19", "brush"},
            {"21", "fill"},
            {"10", "line"},
            {"11", "box fill"},
            {"22", "frame"},
            {"24", "ellipse fill"},
            {"23", "ellipse"},
            {"14", "back-stitch select"},
            {"15", "back-stitch line"},
            {"26", "stamp"},
            {"2,1,1", "full"},
            {"2,2,1", "three-quarter"},
            {"2,3,1", "half"},
            {"2,4,1", "quarter"},
            {"2,5,1", "petite"},
        };
        std::vector<Cell> list;
        for (const auto& f : fields)
            list.push_back(Parse(f[0], f[1]));
        return list;
    }();
    return cells;
}

// Colours of a picture, row by row.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<COLORREF> pixels;
    COLORREF At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

inline Picture Read(YBitmap& bitmap) {
    Picture picture{bitmap.Width(), bitmap.Height(), {}};
    YClientDC screen(nullptr);
    YMemDC dc(&screen);
    dc.Select(bitmap);
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
            picture.pixels.push_back(GetPixel(dc.Handle(), x, y));
    dc.DeselectAll(false);
    return picture;
}

class ImageStripsTest : public ywintest::YWinTest {
protected:
    void SetUp() override {
        YWinTest::SetUp();
        ASSERT_TRUE(images_.LoadBitmap(1, "IDB_BITMAP1", kCell, kCell));
        ASSERT_TRUE(images_.LoadBitmap(2, "IDB_BITMAP2", kCell, kCell));
        for (int slot = 1; slot <= 2; ++slot)
            strips_[slot - 1] = Read(images_.Strip(slot)->bitmap);
    }
    const Picture& StripOf(const Cell& cell) const { return strips_[cell.strip - 1]; }
    // A cell's picture drawn through the list at (1, 1) over a background.
    Picture Drawn(const Cell& cell, COLORREF background) {
        YClientDC screen(nullptr);
        YMemDC dc(&screen);
        YBitmap canvas;
        EXPECT_TRUE(canvas.CreateCompatible(&screen, kCell, kCell));
        dc.Select(canvas);
        const RECT all{0, 0, kCell, kCell};
        HBRUSH brush = CreateSolidBrush(background);
        FillRect(dc.Handle(), &all, brush);
        DeleteObject(brush);
        images_.DrawCell(cell.strip, cell.column, cell.row, &dc, 1, 1);
        dc.DeselectAll(false);
        return Read(canvas);
    }

    YImageList images_{2};
    Picture strips_[2];
};

} // namespace stripcells
