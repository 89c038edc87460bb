// A gallery of the line layer for a person to check: the handles of one line
// and of several, the selection box, the last line's end handles, a rubber
// band and a template following the pointer.
#include "tests/imaging/ypboxv_fixture.h"
#include "tests/window/pngwrite.h"
#include "ytest_paths.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace editviewtest {
namespace {

constexpr int kShotW = 300;
constexpr int kShotH = 250;
constexpr COLORREF kCloth = 0xD8E8F0;
constexpr COLORREF kGalleryWhite = 0xFFFFFF;

class LineGalleryTest : public LineViewTest {
protected:
    YPBoxV* Tile(int tool) {
        YPBoxV* v = MakeLines(tool);
        v->GetEditImage()->D()->Fill(kCloth);
        YShape* a = AddLine(v, 5, 5, 25, 5);
        a->colour = 0x2030C0;
        a->width = 2;
        YShape* b = AddLine(v, 8, 12, 30, 22);
        b->colour = 0x208040;
        YShape* r = AddLine(v, 34, 28, 52, 44, YShape::kRect);
        r->colour = 0x800080;
        v->RefreshShapeCopy();
        return v;
    }
    void Add(YPBoxV* v) { tiles_.push_back(RenderAll(v)); }
    static COLORREF At(const std::unique_ptr<YDIB>& tile, int x, int y) {
        return tile->GetColor(x, y);
    }
    std::vector<std::unique_ptr<YDIB>> tiles_;
};

TEST_F(LineGalleryTest, WritesTheLineLayerGallery) {
    // 1: one selected line; its handles are kind 0 and the box's kind 1.
    {
        YPBoxV* v = Tile(YPBoxV::kToolSelectLines);
        Hover(v, C(15), C(5));
        Down(v, C(15), C(5));
        Up(v, C(15), C(5));
        Add(v);
        const auto& t = tiles_.back();
        // Box handle 1: a white outline around a black square at (8, 8).
        EXPECT_EQ(At(t, 8, 8), kGalleryWhite);
        EXPECT_EQ(At(t, 11, 11), 0u);
        // The line's handle 1 centred on its start (20, 20): white, black, white rings.
        EXPECT_EQ(At(t, 17, 17), kGalleryWhite);
        EXPECT_EQ(At(t, 18, 18), 0u);
        EXPECT_EQ(At(t, 19, 19), kGalleryWhite);
    }
    // 2: several selected lines (kind 2 handles) by a band.
    {
        YPBoxV* v = Tile(YPBoxV::kToolSelectLines);
        ASSERT_TRUE(v->SelectInRect(0, 0, 59, 49));
        Add(v);
        const auto& t = tiles_.back();
        EXPECT_EQ(At(t, 34 * 4 - 3, 28 * 4 - 3), kGalleryWhite);
        EXPECT_EQ(At(t, 34 * 4 - 2, 28 * 4 - 2), 0u);
    }
    // 3: the last drawn line's end handles (kind 3) with the continue option.
    {
        YPBoxV* v = Tile(YPBoxV::kToolDrawLine);
        v->lineFlags |= YPBoxV::kLineContinue;
        Gesture(v, {C(10), C(40)}, {C(28), C(46)});
        ASSERT_EQ(v->handles.GetCount(), 2);
        EXPECT_EQ(v->handles.GetAt(1)->kind, YPBoxV::kHandleLastLine);
        Add(v);
        EXPECT_EQ(At(tiles_.back(), 136, 140), 0x800080u) << "the rectangle's left side";
        EXPECT_EQ(At(tiles_.back(), 75, 172), 0u) << "the new line";
    }
    // 4: a rubber band being dragged.
    {
        YPBoxV* v = Tile(YPBoxV::kToolSelectLines);
        Hover(v, C(2), C(26));
        Down(v, C(2), C(26));
        Drag(v, C(30), C(47));
        EXPECT_NE(v->lineFlags & YPBoxV::kLineBand, 0);
        Add(v);
        Up(v, C(30), C(47));
        EXPECT_EQ(At(tiles_.back(), 136, 130), 0x800080u);
    }
    // 5: a template of a line kind following the pointer.
    {
        YPBoxV* v = Tile(YPBoxV::kToolDrawLine);
        v->SetLineType(4);
        v->lineKind = 2;
        v->lineStyle.colour = 0x0060E0;
        v->PrepareLineTemplate();
        v->templateHalfX = v->templateHalfY = 8;
        Hover(v, C(18), C(36));
        Add(v);
        EXPECT_EQ(At(tiles_.back(), 64, 144), 0x0060E0u) << "the template's outline";
    }
    // 6: the lines alone at zoom 2.
    {
        YPBoxV* v = Tile(YPBoxV::kToolSelectLines);
        v->SetZoom(2);
        Add(v);
        const auto& t = tiles_.back();
        EXPECT_EQ(At(t, 104, 70), 0x800080u) << "the rectangle's right side at half the size";
        EXPECT_EQ(At(t, 5, 5), kCloth);
        EXPECT_EQ(At(t, 150, 150), RGB(140, 140, 140)) << "beyond the picture";
    }
    const int cols = 3, rows = 2;
    const std::vector<COLORREF> pixels = TileSheet(tiles_, cols, rows, kShotW, kShotH);
    EXPECT_TRUE(pngtest::WritePng(ytest::OutDir().string() + "/lines_gallery.png", cols * kShotW,
                                  rows * kShotH, pixels));
}

} // namespace
} // namespace editviewtest
