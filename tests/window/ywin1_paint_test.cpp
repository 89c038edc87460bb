/*
 * Follows a window through painting: the erase offer, the border over the full client area, then
 * PrePaint, OnPaint and PostPaint with the origin moved to the inner corner and drawing clipped to
 * the inner area. The painter records the order of its calls and the rectangles it is given, and
 * fills border and inner area in two colours, so that pixels read back show where origin and clip
 * lie. Other tests cover the state bit that enables erasing, the palette and system colour
 * messages, and the inclusive point test.
 */
#include "window/ydc.h"
#include "window/ygdiobj.h"
#include "window/ywin1.h"
#include "winfixture.h"

#include <string>
#include <vector>

namespace hl = yplat::headless;

namespace {

constexpr COLORREF kBorder = RGB(0, 160, 0);
constexpr COLORREF kInner = RGB(200, 0, 0);

// FillRect leaves out the right and bottom edges of its RECT, so callers with inclusive rectangles
// add 1.
void Fill(YDC* dc, RECT r, COLORREF colour) {
    YBrush brush(colour);
    FillRect(dc->Handle(), &r, static_cast<HBRUSH>(brush.Handle()));
}

class Painter : public YWin1 {
public:
    std::vector<std::string> calls;
    std::vector<YRect> inners, paints, clients;
    bool eraseHandled = false;

    void GetCreateStyles(DWORD* style, DWORD* exStyle) override {
        YWin1::GetCreateStyles(style, exStyle);
    }
    void OnPaintBorder(YDC* dc, YRect client) override {
        calls.push_back("Border");
        clients.push_back(client);
        // Turns the inclusive client 99 by 49 into an exclusive 100 by 50. The whole client is
        // filled, and OnPaint then covers the inner part, so this colour remains just in the
        // margins.
        Fill(dc, {0, 0, client.right + 1, client.bottom + 1}, kBorder);
    }
    void PrePaint(YDC*) override { calls.push_back("Pre"); }
    void OnPaint(YDC* dc, YRect inner, YRect paint) override {
        calls.push_back("Paint");
        inners.push_back(inner);
        paints.push_back(paint);
        // Far larger than the inner area: the clip keeps it inside.
        Fill(dc, {-50, -50, 500, 500}, kInner);
    }
    void PostPaint(YDC*) override { calls.push_back("Post"); }
    void OnEraseBkgnd(bool* handled) override {
        calls.push_back("Erase");
        *handled = eraseHandled;
    }
    void OnQueryNewPalette() override { calls.push_back("QueryPalette"); }
    void OnPaletteChanged() override { calls.push_back("PaletteChanged"); }
    void OnSysColorChange() override { calls.push_back("SysColor"); }
};

class PaintLevel : public wintest::WinTest {
protected:
    // A painter of the given client size at (10, 10) in a shown secondary window.
    Painter* Make(int width, int height, int margin) {
        top_ = TopLevel(YWin0::kSecondary, "", {0, 0, 399, 299});
        // A child of a hidden window is not painted, so the parent is shown first.
        top_->Show();
        auto* p = new Painter;
        p->SetKind(YWin0::kChild);
        p->SetMargins(margin, margin, margin, margin);
        EXPECT_TRUE(p->Create({10, 10, 10 + width - 1, 10 + height - 1}, top_, 7));
        painter_ = p;
        return p;
    }
    void TearDown() override {
        // The child goes before the base class takes down its parent. Deleting null is harmless
        // when Make was not called.
        delete painter_;
        WinTest::TearDown();
    }
    wintest::Probe* top_ = nullptr;
    Painter* painter_ = nullptr;
};

TEST_F(PaintLevel, PaintsInsideTheMarginsAtTheInnerOrigin) {
    Painter* p = Make(100, 50, 2);
    // Creating the window in a shown parent may already have caused calls.
    p->calls.clear();
    p->Redraw();
    // BeginPaint offers the erase first.
    EXPECT_EQ(p->calls, (std::vector<std::string>{"Erase", "Border", "Pre", "Paint", "Post"}));
    ASSERT_EQ(p->inners.size(), 1u);
    const YRect inner = p->inners[0];
    // The margins take 2 pixels on each side: 100 - 4 = 96 and 50 - 4 = 46 pixels, whose last
    // coordinates are 95 and 45. The corner is 0, 0 because the origin moves with the margins.
    EXPECT_EQ((std::vector<int>{inner.left, inner.top, inner.right, inner.bottom}),
              (std::vector<int>{0, 0, 95, 45}));
    const YRect client = p->clients[0];
    EXPECT_EQ((std::vector<int>{client.right, client.bottom}), (std::vector<int>{99, 49}));
    // The paint rectangle is BeginPaint's: client coordinates, right and bottom exclusive.
    const YRect paint = p->paints[0];
    EXPECT_EQ((std::vector<int>{paint.left, paint.top, paint.right, paint.bottom}),
              (std::vector<int>{0, 0, 100, 50}));
    const YRect r = p->GetInnerRect();
    EXPECT_EQ((std::vector<int>{r.left, r.top, r.right, r.bottom}),
              (std::vector<int>{0, 0, 95, 45}));

    const HWND h = p->Handle();
    struct Px {
        int x, y;
        COLORREF colour;
    };
    // In client coordinates the inner area runs from 2, 2 to 2 + 95 = 97 and 2 + 45 = 47. The
    // points sit on both sides of these edges, so an origin or clip that is off by one pixel
    // shows.
    const Px expected[] = {{0, 0, kBorder},   {1, 1, kBorder},   {2, 2, kInner},   {97, 47, kInner},
                           {98, 48, kBorder}, {99, 49, kBorder}, {50, 1, kBorder}, {1, 25, kBorder},
                           {98, 25, kBorder}, {50, 48, kBorder}, {97, 2, kInner},  {2, 47, kInner}};
    for (const Px& e : expected)
        EXPECT_EQ(hl::ReadPixel(h, e.x, e.y), e.colour) << e.x << "," << e.y;
}

TEST_F(PaintLevel, WithoutMarginsTheWholeClientIsInner) {
    Painter* p = Make(30, 20, 0);
    p->Redraw();
    // The last recorded paint is read, as earlier ones may precede the Redraw.
    const YRect inner = p->inners.back();
    EXPECT_EQ((std::vector<int>{inner.right, inner.bottom}), (std::vector<int>{29, 19}));
    EXPECT_EQ(hl::ReadPixel(p->Handle(), 0, 0), kInner);
    EXPECT_EQ(hl::ReadPixel(p->Handle(), 29, 19), kInner);
}

TEST_F(PaintLevel, EraseIsOfferedOnlyWithTheStateBit) {
    Painter* p = Make(30, 20, 0);
    HDC dc = GetDC(p->Handle());
    p->calls.clear();
    // With the bit clear, the message is answered with 0 and OnEraseBkgnd is not called.
    p->SetStateBits(YWin0::kStateEraseBkgnd, false);
    EXPECT_EQ(SendMessageW(p->Handle(), WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0), 0);
    EXPECT_TRUE(p->calls.empty());
    p->SetStateBits(YWin0::kStateEraseBkgnd, true);
    p->eraseHandled = true;
    // The result stays 0 even though the painter reports the erase as handled.
    EXPECT_EQ(SendMessageW(p->Handle(), WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0), 0);
    EXPECT_EQ(p->calls, (std::vector<std::string>{"Erase"}));
    ReleaseDC(p->Handle(), dc);
}

TEST_F(PaintLevel, PaletteAndSystemColourMessagesReachTheirSlots) {
    Painter* p = Make(30, 20, 0);
    p->calls.clear();
    const HWND h = p->Handle();
    EXPECT_EQ(SendMessageW(h, WM_QUERYNEWPALETTE, 0, 0), 0);
    // The first of these names the window itself as the one that changed the palette and is
    // ignored; the second names another window and is passed on. Reacting to its own change could
    // make a window answer itself endlessly.
    SendMessageW(h, WM_PALETTECHANGED, reinterpret_cast<WPARAM>(h), 0);
    SendMessageW(h, WM_PALETTECHANGED, reinterpret_cast<WPARAM>(top_->Handle()), 0);
    SendMessageW(h, WM_SYSCOLORCHANGE, 0, 0);
    EXPECT_EQ(p->calls, (std::vector<std::string>{"QueryPalette", "PaletteChanged", "SysColor"}));
    EXPECT_EQ(p->ClassLevel(), 0x101);
}

// Unlike PtInRect of the system, the right and bottom edges count as inside: 10, 20 is in and 11,
// 20 is out.
TEST(YRectContains, IsInclusive) {
    const YRect r{2, 3, 10, 20};
    const struct {
        YPoint p;
        bool in;
    } cases[] = {{{2, 3}, true},    {{10, 20}, true}, {{1, 3}, false},
                 {{11, 20}, false}, {{5, 2}, false},  {{5, 21}, false}};
    for (const auto& c : cases)
        EXPECT_EQ(YRect_Contains(r, c.p), c.in) << c.p.x << "," << c.p.y;
}

} // namespace
