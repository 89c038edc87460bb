// The editing view's values under the mouse, the rulers' font and the frame
// beside the ruler arrows.
#include "editview_fixture.h"

#include "window/ygdiobj.h"
#include "window/yuicolors.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace editviewtest {
namespace {

constexpr COLORREF kGreen = 0x008000;
constexpr std::uint32_t kUntouched = 0xDEAD;

struct PickCase {
    const char* name;
    int cell;
    bool planes;
    YPoint client;   // mouse client position at zoom 4, no rulers
    bool found;      // whether values come back
    COLORREF d;      // D wanted
    std::uint32_t a; // A wanted (kUntouched without the plane)
    std::uint32_t b;
};

// The picture holds (3, 2) = 0x102030 / A 7 / B 9 and (2, 2) = 0x405060 / A 4 / B 5.
const PickCase kPicks[] = {
    {"pixel", 1, true, {13, 9}, true, 0x102030, 7, 9},
    {"the cell's top-left pixel", 2, true, {13, 9}, true, 0x405060, 4, 5},
    {"without A and B planes", 1, false, {13, 9}, true, 0x102030, kUntouched, kUntouched},
    {"right of the picture", 1, true, {4 * 40 + 1, 9}, false, kUntouched, kUntouched, kUntouched},
    {"above the picture", 1, true, {13, -2}, false, kUntouched, kUntouched, kUntouched},
};

TEST_F(EditViewTest, ValuesAtMouseReadEveryPlaneThereIs) {
    for (const PickCase& k : kPicks) {
        SCOPED_TRACE(k.name);
        YDBase* v = MakeView(300, 220, 0, 40, 30, k.cell, k.planes);
        v->SetZoom(4);
        YADIB* image = v->GetEditImage();
        ASSERT_NE(image, nullptr);
        image->D()->SetPixel(3, 2, 0x102030);
        image->D()->SetPixel(2, 2, 0x405060);
        if (k.planes) {
            image->A()->SetPixel(3, 2, 7);
            image->B()->SetPixel(3, 2, 9);
            image->A()->SetPixel(2, 2, 4);
            image->B()->SetPixel(2, 2, 5);
        }
        v->lastClient = k.client;
        COLORREF d = kUntouched;
        std::uint32_t a = kUntouched, b = kUntouched;
        EXPECT_EQ(v->GetValuesAtMouse(&d, &a, &b), k.found);
        EXPECT_EQ(d, k.d);
        EXPECT_EQ(a, k.a);
        EXPECT_EQ(b, k.b);
        EXPECT_TRUE(v->GetValuesAtMouse(nullptr, nullptr, nullptr) == k.found);
    }
}

TEST_F(EditViewTest, ValuesAtMouseNeedPixels) {
    YDBase* v = MakeView(300, 220, 0, 40, 30);
    v->CreateImage(0, 0, 24);
    v->lastClient = {1, 1};
    COLORREF d = kUntouched;
    EXPECT_FALSE(v->GetValuesAtMouse(&d, nullptr, nullptr));
    EXPECT_EQ(d, kUntouched);
}

// The rulers of the view at zoom 4 with the mouse over a picture position.
std::unique_ptr<YDIB> RulersWithMouse(YDBase* v, std::uint16_t gridMarks, YPoint mouse) {
    v->SetZoom(4);
    v->gridMarks = gridMarks;
    v->mouseImage = mouse;
    return RenderView(
        v,
        [v](YDC* dc) {
            YRect strip, top, left;
            v->DrawRulers(dc, &strip, &top, &left);
        },
        kUnpainted);
}

TEST_F(EditViewTest, MarkedLinesPutAGreenFrameBesideTheRulerArrows) {
    YDBase* v = MakeView(300, 220, 2, 40, 30);
    const COLORREF band = YUIColors_Color(YDBase::kColourRuler);
    // Top ruler: the cell spans x 44..47, the frame 9 wide (41..49) over rows 36..43.
    // Left ruler: the cell spans y 56..59, the frame 53..61 over columns 16..23.
    struct Probe {
        int x, y;
        bool frame; // green with marks, the band colour without
    };
    const Probe probes[] = {
        {41, 37, true}, {49, 37, true}, {45, 36, true}, {42, 37, false},
        {16, 57, true}, {16, 53, true}, {17, 61, true}, {17, 57, false},
    };
    const auto with = RulersWithMouse(v, YDBase::kMarkLines, {5, 3});
    const auto without = RulersWithMouse(v, 0, {5, 3});
    for (const Probe& p : probes) {
        SCOPED_TRACE(std::to_string(p.x) + "," + std::to_string(p.y));
        EXPECT_EQ(with->GetColor(p.x, p.y), p.frame ? kGreen : band);
        EXPECT_EQ(without->GetColor(p.x, p.y), band);
    }
    // The arrows stay whole inside the frames: their tips at the band edges.
    EXPECT_EQ(with->GetColor(46, 43), 0x404040u);
    EXPECT_EQ(with->GetColor(23, 58), 0x404040u);
}

// The ink of a rectangle of the picture (pixels other than the ground),
// cropped to its bounding box, one text row a pixel row.
std::vector<std::string> Ink(const YDIB& picture, const YRect& r, COLORREF ground) {
    YRect box{r.right, r.bottom, r.left - 1, r.top - 1};
    for (int y = r.top; y <= r.bottom; ++y)
        for (int x = r.left; x <= r.right; ++x)
            if (picture.GetColor(x, y) != ground) {
                box.left = std::min(box.left, x);
                box.right = std::max(box.right, x);
                box.top = std::min(box.top, y);
                box.bottom = std::max(box.bottom, y);
            }
    std::vector<std::string> rows;
    for (int y = box.top; y <= box.bottom; ++y) {
        std::string row;
        for (int x = box.left; x <= box.right; ++x)
            row += std::to_string(picture.GetColor(x, y)) + " ";
        rows.push_back(row);
    }
    return rows;
}

TEST_F(EditViewTest, RulerNumbersAreArialNinePixelsHigh) {
    YDBase* v = MakeView(300, 220, 2, 40, 30);
    // The mouse far off, so that no arrow lies near the numbers.
    const auto rulers = RulersWithMouse(v, 0, {1000, 1000});
    LOGFONTW lf{};
    ASSERT_GT(GetObjectW(v->RulerFont().Handle(), sizeof lf, &lf), 0);
    EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(lf.lfFaceName)), u"Arial");
    EXPECT_EQ(lf.lfHeight, -9);

    // "30" of the last row, right-aligned in the left band, against the same
    // digits drawn with a font of that face and height of our own.
    const COLORREF band = YUIColors_Color(YDBase::kColourRuler);
    const std::vector<std::string> number = Ink(*rulers, {0, 145, 23, 185}, band);
    ASSERT_FALSE(number.empty());
    YDIB reference(true);
    ASSERT_TRUE(reference.CreateScreen(24, 40, 30));
    reference.Fill(band);
    {
        YClientDC screen(nullptr);
        YMemDC mem(&screen);
        mem.Select(&reference);
        YStr face;
        face.SetCStr("Arial");
        YFont font(face, 9);
        const HGDIOBJ old = SelectObject(mem.Handle(), font.Handle());
        SetBkMode(mem.Handle(), TRANSPARENT);
        SetTextColor(mem.Handle(), 0);
        TextOutA(mem.Handle(), 5, 20, "30", 2);
        SelectObject(mem.Handle(), old);
        mem.DeselectAll(false);
    }
    EXPECT_EQ(number, Ink(reference, {0, 0, 39, 29}, band));
}

} // namespace
} // namespace editviewtest
