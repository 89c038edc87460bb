// An editing view on the headless desktop, the codes it sends to its dialog,
// and rendering of its paints into a plain 24-bit picture.
#pragma once

#include "imaging/ydbase.h"
#include "tests/controls/controlsfixture.h"
#include "window/ydc.h"
#include "window/ydib.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace editviewtest {

constexpr COLORREF kUnpainted = 0xFF00FF;

class EditViewTest : public ctltest::ControlsTest {
protected:
    // A view whose inner area is about width x height pixels, with a picture.
    YDBase* MakeView(int width, int height, int rulerMode, int pictureW, int pictureH, int cell = 1,
                     bool planes = false) {
        YDBase* v = Keep(new YDBase);
        v->SetCellSize(cell);
        EXPECT_TRUE(v->Create({0, 0, width - 1, height - 1}, dlg_, 77));
        v->Setup(rulerMode);
        if (planes) v->SetExtraPlanes(8);
        v->ResizeBackBuffer();
        EXPECT_TRUE(v->CreateImage(pictureW, pictureH, 24));
        v->ImageReplaced(true);
        Pump();
        TakeCommands();
        return v;
    }
    // The view's paint into a fresh picture of its inner size; the draw callback paints.
    template <class Paint> std::unique_ptr<YDIB> Render(YDBase* v, Paint paint) {
        auto canvas = std::make_unique<YDIB>(true);
        const YRect inner = v->GetInnerRect();
        EXPECT_TRUE(canvas->CreateScreen(24, inner.right + 1, inner.bottom + 1));
        canvas->Fill(kUnpainted);
        YClientDC screen(nullptr);
        YMemDC mem(&screen);
        mem.Select(canvas.get());
        v->LayoutView();
        paint(&mem);
        mem.DeselectAll(false);
        return canvas;
    }
    std::unique_ptr<YDIB> RenderAll(YDBase* v) {
        return Render(v, [v](YDC* dc) { v->PaintAll(dc); });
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
