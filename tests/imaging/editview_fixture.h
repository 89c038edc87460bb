// An editing view on the headless desktop, the codes it sends to its dialog,
// and rendering of its paints into a plain 24-bit picture.
#pragma once

#include "imaging/ydbase.h"
#include "tests/controls/controlsfixture.h"
#include "window/yclipboard.h"
#include "window/ydc.h"
#include "window/ydib.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace editviewtest {

constexpr COLORREF kUnpainted = 0xFF00FF;
// The chart's clipboard format.
constexpr char kClipFormat[] = "VIRUV_CF_5004";

// A pointer event at a client point: the button that changed, those held, the keys.
inline YMouseEvent MouseAt(int x, int y, int button, std::uint16_t held, std::uint16_t keys = 0) {
    YMouseEvent e;
    e.x = x;
    e.y = y;
    e.buttons = held;
    e.SetEventButton(button);
    e.keys = keys;
    return e;
}

// How a view opens: its cell size (0 leaves it), ruler mode and extra planes.
struct ViewOpening {
    int cell = 0;
    int rulerMode = 0;
    bool planes = false;
};

// Creates the view (id 77) at a rectangle of the parent with a fresh 24-bit
// picture of the size; whether both were made.
inline bool OpenView(YDBase* v, YWin0* parent, const YRect& r, int pictureW, int pictureH,
                     const ViewOpening& how = {}) {
    if (how.cell) v->SetCellSize(how.cell);
    if (!v->Create(r, parent, 77)) return false;
    v->Setup(how.rulerMode);
    if (how.planes) v->SetExtraPlanes(8);
    v->ResizeBackBuffer();
    if (!v->CreateImage(pictureW, pictureH, 24)) return false;
    v->ImageReplaced(true);
    return true;
}

// The view laid out and painted into a fresh 24-bit picture of its inner size,
// first filled with the ground colour when one is given.
template <class Paint>
std::unique_ptr<YDIB> RenderView(YDBase* v, Paint paint,
                                 std::optional<COLORREF> ground = std::nullopt) {
    auto canvas = std::make_unique<YDIB>(true);
    const YRect inner = v->GetInnerRect();
    EXPECT_TRUE(canvas->CreateScreen(24, inner.right + 1, inner.bottom + 1));
    if (ground) canvas->Fill(*ground);
    YClientDC screen(nullptr);
    YMemDC mem(&screen);
    mem.Select(canvas.get());
    v->LayoutView();
    paint(&mem);
    mem.DeselectAll(false);
    return canvas;
}

// Tiles of one size side by side, cols to a row, as one picture's pixels row by row.
inline std::vector<COLORREF> TileSheet(const std::vector<std::unique_ptr<YDIB>>& tiles, int cols,
                                       int rows, int tileW, int tileH) {
    std::vector<COLORREF> pixels(static_cast<std::size_t>(cols * tileW * rows * tileH), 0);
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        const int ox = static_cast<int>(i % cols) * tileW, oy = static_cast<int>(i / cols) * tileH;
        for (int y = 0; y < tileH; ++y)
            for (int x = 0; x < tileW; ++x)
                pixels[static_cast<std::size_t>((oy + y) * cols * tileW + ox + x)] =
                    tiles[i]->GetColor(x, y);
    }
    return pixels;
}

class EditViewTest : public ctltest::ControlsTest {
protected:
    // A view whose inner area is about width x height pixels, with a picture.
    YDBase* MakeView(int width, int height, int rulerMode, int pictureW, int pictureH, int cell = 1,
                     bool planes = false) {
        YDBase* v = Keep(new YDBase);
        EXPECT_TRUE(OpenView(v, dlg_, {0, 0, width - 1, height - 1}, pictureW, pictureH,
                             {.cell = cell, .rulerMode = rulerMode, .planes = planes}));
        Pump();
        TakeCommands();
        return v;
    }
    // The view's paint into a fresh picture of its inner size; the draw callback paints.
    template <class Paint> std::unique_ptr<YDIB> Render(YDBase* v, Paint paint) {
        return RenderView(v, paint, kUnpainted);
    }
    std::unique_ptr<YDIB> RenderAll(YDBase* v) {
        return Render(v, [v](YDC* dc) { v->PaintAll(dc); });
    }
    // A raw block of the view's clipboard format on the clipboard.
    static void PutBlock(YDBase* v, const std::vector<std::uint8_t>& bytes) {
        YClipboard clipboard;
        ASSERT_TRUE(clipboard.Open(v));
        EmptyClipboard();
        void* block = clipboard.AllocData(bytes.size(), v->clipboardFormat);
        ASSERT_NE(block, nullptr);
        std::memcpy(block, bytes.data(), bytes.size());
        ASSERT_TRUE(clipboard.SetData());
    }
    // Commands with the view's id, as their codes.
    std::vector<int> Codes() {
        std::vector<int> out;
        for (const std::string& c : TakeCommands())
            if (c.rfind("77/", 0) == 0) out.push_back(std::stoi(c.substr(3)));
        return out;
    }
};

} // namespace editviewtest
