// The kept copy's tests: a 60 x 40 chart-like picture in a line-layer view,
// its planes compared byte for byte, and pointer gestures in picture pixels.
#pragma once

#include "imaging/ypboxv.h"
#include "tests/imaging/editview_fixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace editviewtest {

inline constexpr int kZoom = 4;
inline constexpr int kW = 60;
inline constexpr int kH = 40;

inline std::uint32_t Noise(std::uint32_t v) {
    v ^= v >> 16;
    v *= 0x7FEB352D;
    v ^= v >> 15;
    v *= 0x846CA68B;
    return v ^ (v >> 16);
}

// Every plane's pixels and colour table, whole.
inline std::vector<std::uint8_t> PlaneBytes(const YADIB& set) {
    std::vector<std::uint8_t> out;
    for (int i = 0; i < YADIB::kPlaneCount; ++i) {
        const YDIB* p = set.Plane(i);
        if (!p || !p->Bits()) {
            out.push_back(0xEE);
            continue;
        }
        for (int v : {p->BitsPerPixel(), p->Width(), p->Height()})
            out.push_back(static_cast<std::uint8_t>(v));
        const auto* table = reinterpret_cast<const std::uint8_t*>(p->ColorTable());
        out.insert(out.end(), table, table + sizeof(RGBQUAD) * p->ColorCount());
        // Only the pixels: the padding at a row's end is no picture content.
        for (int y = 0; y < p->Height(); ++y)
            for (int x = 0; x < p->Width(); ++x) {
                const std::uint32_t v = p->GetPixel(x, y);
                for (int k = 0; k < 4; ++k)
                    out.push_back(static_cast<std::uint8_t>(v >> (8 * k)));
            }
    }
    return out;
}

inline ::testing::AssertionResult CopyEqualsPlanes(YDBase* v) {
    const YADIB* edit = v->GetEditImage();
    if (v->planeCopy.GetSize().width != edit->GetSize().width ||
        v->planeCopy.GetSize().height != edit->GetSize().height)
        return ::testing::AssertionFailure() << "the copy is " << v->planeCopy.GetSize().width
                                             << " wide, the picture " << edit->GetSize().width;
    if (PlaneBytes(v->planeCopy) != PlaneBytes(*edit))
        return ::testing::AssertionFailure() << "the copy differs from the planes";
    return ::testing::AssertionSuccess();
}

// Cells of a few colours in blocks, with scattered others; no marks.
inline void Paint(YDBase* v, std::uint32_t seed) {
    YADIB* p = v->GetEditImage();
    for (int y = 0; y < p->GetSize().height; ++y)
        for (int x = 0; x < p->GetSize().width; ++x) {
            const std::uint32_t n = Noise(seed * 7919 + (y / 2) * 97 + x / 2);
            const std::uint32_t c = n % 5 == 0 ? n % 6 : ((x / 14) + (y / 10)) % 6;
            p->D()->SetPixel(x, y, 0x203040u * c + 0x0F);
            p->A()->SetPixel(x, y, c);
            p->B()->SetPixel(x, y, c ? 1 : 0);
        }
}
inline int Cx(int x) {
    return x * kZoom + 1;
}
inline void Down(YDBase* v, int x, int y, std::uint16_t keys = 0) {
    v->OnButtonDown(MouseAt(Cx(x), Cx(y), YMouseEvent::kEventLeft, YMouseEvent::kLeft, keys));
}
inline void Drag(YDBase* v, int x, int y, std::uint16_t keys = 0) {
    v->OnMouseMove(MouseAt(Cx(x), Cx(y), YMouseEvent::kNone, YMouseEvent::kLeft, keys));
}
inline void Up(YDBase* v, int x, int y, std::uint16_t keys = 0) {
    v->OnButtonUp(MouseAt(Cx(x), Cx(y), YMouseEvent::kEventLeft, 0, keys));
}
inline void ToolGesture(YDBase* v, int tool, int x0, int y0, int x1, int y1) {
    v->SetTool(tool, 0);
    Down(v, x0, y0);
    Drag(v, (x0 + x1) / 2, (y0 + y1) / 2);
    Drag(v, x1, y1);
    Up(v, x1, y1);
}
// Selects (x0, y0) to (x1, y1) with the range tool and drags it by (dx, dy).
inline void MoveArea(YDBase* v, const YRect& r, int dx, int dy, std::uint16_t keys = 0) {
    v->SetTool(YDBase::kToolRange, 0);
    Down(v, r.left, r.top);
    Drag(v, r.right, r.bottom);
    Up(v, r.right, r.bottom);
    Down(v, r.left + 1, r.top + 1, keys);
    Drag(v, r.left + 1 + dx, r.top + 1 + dy, keys);
    Up(v, r.left + 1 + dx, r.top + 1 + dy, keys);
}
inline void SelectArea(YDBase* v, const YRect& r) {
    v->SetTool(YDBase::kToolRange, 0);
    Down(v, r.left, r.top);
    Drag(v, r.right, r.bottom);
    Up(v, r.right, r.bottom);
}

class KeptCopyTest : public EditViewTest {
protected:
    // A 60 x 40 chart-like picture (cell 2, D 24, A 8, B 8) at zoom 4, undo on.
    YPBoxV* MakeChart() {
        auto* v = Keep(new YPBoxV);
        if (!v->Create({0, 0, 299, 219}, dlg_, 77)) return v;
        v->SetCellSize(2);
        v->Setup(0);
        v->SetExtraPlanes(8);
        v->ResizeBackBuffer();
        EXPECT_TRUE(v->CreateImage(kW, kH, 24));
        Paint(v, 1);
        v->ImageReplaced(true);
        v->SetZoom(kZoom);
        v->SetClipboardFormat(kClipFormat);
        v->foreground[0] = 0x0000FF;
        v->foreground[1] = 5;
        v->foreground[2] = 7;
        Pump();
        TakeCommands();
        return v;
    }
};

} // namespace editviewtest
