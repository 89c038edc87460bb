// A line-layer view on the headless desktop for the keys, clipboard and undo
// tests: a 40 x 30 picture with D, A and B at zoom 4, undo recording on, the
// chart's clipboard format, and the set's stream and planes as comparable state.
#pragma once

#include "imaging/ypboxv.h"
#include "tests/imaging/editview_fixture.h"
#include "tests/imaging/yshape_stream_fixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace editviewtest {

constexpr int kLineZoom = 4;

// The planes (size and every D, A and B value) and the shape stream of a view.
struct LineViewState {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> planes;
    shapetest::Bytes stream;
    bool operator==(const LineViewState&) const = default;
};

// What differs shows in a failure: the size, the first differing plane value, the streams.
inline void PrintTo(const LineViewState& s, std::ostream* os) {
    std::uint64_t sum = 0;
    for (std::uint32_t v : s.planes)
        sum = sum * 31 + v;
    *os << s.width << "x" << s.height << " planes#" << sum << " stream " << s.stream.size()
        << " bytes";
    std::uint64_t streamSum = 0;
    for (std::uint8_t b : s.stream)
        streamSum = streamSum * 31 + b;
    *os << " #" << streamSum;
}

class LineEditTest : public EditViewTest {
protected:
    YPBoxV* MakeLineView(int width = 40, int height = 30) {
        auto* v = Keep(new YPBoxV);
        EXPECT_TRUE(
            OpenView(v, dlg_, {0, 0, 299, 249}, width, height, {.cell = 1, .planes = true}));
        v->SetZoom(kLineZoom);
        v->SetClipboardFormat(kClipFormat);
        v->SetTool(YPBoxV::kToolSelectLines, 0);
        Pump();
        TakeCommands();
        return v;
    }
    // A straight line added without a record; the kept copy follows.
    static YShape* AddLine(YPBoxV* v, double x0, double y0, double x1, double y1,
                           std::uint32_t colour = 0x0000FF) {
        auto* s = new YShape;
        const double frame[6] = {x0, y0, x1 - x0, 0.0, 0.0, y1 - y0};
        s->Reset(YShape::kLine, frame);
        s->colour = colour;
        EXPECT_TRUE(v->shapes.Add(s));
        v->RefreshShapeCopy();
        return s;
    }
    static void Select(YPBoxV* v, std::initializer_list<int> positions) {
        for (int i : positions)
            v->shapes.GetAt(i)->selected = 1;
        v->UpdateSelectionFrame();
    }
    // The positions of the lines whose selection mark is 1.
    static std::vector<int> Selected(YPBoxV* v) {
        std::vector<int> out;
        for (int i = 1; i <= v->shapes.Count(); ++i)
            if (v->shapes.GetAt(i)->selected == 1) out.push_back(i);
        return out;
    }
    static shapetest::Bytes StreamOf(const YShapeSet& set) {
        shapetest::MemStream stream;
        set.Write(stream, 0.0, 0.0, false);
        return stream.bytes();
    }
    static LineViewState State(YPBoxV* v) {
        LineViewState s;
        YADIB* e = v->GetEditImage();
        const YSize size = e->GetSize();
        s.width = size.width;
        s.height = size.height;
        for (int y = 0; y < size.height; ++y)
            for (int x = 0; x < size.width; ++x) {
                s.planes.push_back(e->D()->GetPixel(x, y));
                s.planes.push_back(e->A()->GetPixel(x, y));
                s.planes.push_back(e->B()->GetPixel(x, y));
            }
        s.stream = StreamOf(v->shapes);
        return s;
    }
    static int Cx(double x) { return static_cast<int>(x * kLineZoom) + 1; }
    static void Hover(YPBoxV* v, double x, double y, std::uint16_t keys = 0) {
        v->OnMouseMove(MouseAt(Cx(x), Cx(y), YMouseEvent::kNone, 0, keys));
    }
    static void Down(YPBoxV* v, double x, double y, std::uint16_t keys = 0) {
        v->OnButtonDown(MouseAt(Cx(x), Cx(y), YMouseEvent::kEventLeft, YMouseEvent::kLeft, keys));
    }
    static void Drag(YPBoxV* v, double x, double y, std::uint16_t keys = 0) {
        v->OnMouseMove(MouseAt(Cx(x), Cx(y), YMouseEvent::kNone, YMouseEvent::kLeft, keys));
    }
    static void Up(YPBoxV* v, double x, double y, std::uint16_t keys = 0) {
        v->OnButtonUp(MouseAt(Cx(x), Cx(y), YMouseEvent::kEventLeft, 0, keys));
    }
    // A press at one point, drag steps there, halfway and at the other, and the release.
    static void Gesture(YPBoxV* v, double x0, double y0, double x1, double y1,
                        std::uint16_t keys = 0) {
        Hover(v, x0, y0, keys);
        Down(v, x0, y0, keys);
        Drag(v, x0, y0, keys);
        Drag(v, (x0 + x1) / 2, (y0 + y1) / 2, keys);
        Drag(v, x1, y1, keys);
        Up(v, x1, y1, keys);
    }
    static void KeyDown(YPBoxV* v, std::uint32_t vk, std::uint16_t modifiers = 0) {
        YKey key;
        key.key = vk;
        key.modifiers = modifiers;
        bool stop = false;
        v->OnKeyDown(key, &stop);
    }
    // The codes sent so far and those posted, after a pump.
    std::vector<int> AllCodes() {
        Pump();
        return Codes();
    }
    // From now on every 430 of the view also keeps the edit label it carries.
    void WatchLabels(YPBoxV* v) {
        dlg_->onCommand = [this, v](std::uint16_t id, std::uint16_t code, HWND) {
            commands_.push_back(ctltest::Cmd(id, code));
            if (code == YDBase::kCodeEdit) labels_.push_back(v->editLabel.CStr());
        };
    }
    // The undo codes only (431, 432, 451, 452).
    std::vector<int> UndoCodes() {
        std::vector<int> out;
        for (int c : AllCodes())
            if (c == 431 || c == 432 || c == 451 || c == 452) out.push_back(c);
        return out;
    }

    std::vector<std::string> labels_;
};

} // namespace editviewtest
