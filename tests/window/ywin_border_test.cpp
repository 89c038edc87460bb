/*
 * Checks the borders of windows: the margins each style takes, the pixels it draws, the two-pixel
 * focus frame around it and the segments that overpaint parts of it. Most tests paint an uncreated
 * window onto a small canvas, turn the pixels into letters and compare the result with a picture
 * written as strings. Others read pixels from real windows to see what painting and focus changes
 * leave there. The last test draws every style into one image, checks the corners of each cell and
 * writes an enlarged copy.
 */
#include "gdifixture.h"
#include "pngfile.h"
#include "ywinprobe.h"

#include "window/ydraw.h"
#include "ytest_paths.h"

#include <map>
#include <string>
#include <vector>

using ywintest::WinProbe;

namespace {

constexpr COLORREF kMarker = RGB(255, 0, 255);

// Letters of the colours a border draws with.
char Letter(COLORREF c) {
    // Colours not listed become '?', so an unexpected pen shows up in the failed picture. The
    // marker has to differ from the border colours, or untouched pixels could not be told from
    // drawn ones.
    static const std::map<COLORREF, char> letters = {
        {RGB(255, 255, 255), 'W'}, // pen 0
        {RGB(64, 64, 64), 'D'},    // pen 1
        {RGB(192, 192, 192), 'L'}, // pen 2
        {RGB(128, 128, 128), 'G'}, // pen 3
        {RGB(250, 250, 250), 'b'}, // colour 22
        {RGB(170, 204, 170), 'f'}, // pen 28
        {RGB(102, 170, 102), 'F'}, // pen 29
        {kMarker, '.'},
    };
    const auto it = letters.find(c);
    return it == letters.end() ? '?' : it->second;
}

// The rows of a canvas as letters.
std::vector<std::string> BorderRows(const gditest::Canvas& canvas, int width, int height) {
    std::vector<std::string> rows;
    for (int y = 0; y < height; ++y) {
        std::string row;
        for (int x = 0; x < width; ++x)
            row += Letter(canvas.At(x, y));
        rows.push_back(row);
    }
    return rows;
}

// Rectangles in these tests include their right and bottom edges: 0,0,19,9 is 20 pixels wide and
// 10 high.
std::string Text(const YRect& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) +
           "," + std::to_string(r.bottom);
}

// Starts each row on a new line, so a failed comparison prints both pictures with their columns
// lined up.
std::string Join(const std::vector<std::string>& rows) {
    std::string text;
    for (const std::string& r : rows)
        text += "\n" + r;
    return text;
}

// A window object that is never created: it paints into any device context.
class BorderPainter : public WinProbe {
public:
    BorderPainter() : WinProbe(nullptr, "") {}
};

constexpr int kSide = 8;

std::vector<std::string> Paint(int style, bool focusFrame = false,
                               const std::map<int, int>& segments = {}, int side = kSide) {
    gditest::Canvas canvas(side, side);
    // Whatever the border does not touch keeps the marker colour and is read back as '.'.
    canvas.Fill(kMarker);
    BorderPainter window;
    window.SetFocusFrame(focusFrame);
    window.SetBorderStyle(style);
    for (const auto& [segment, length] : segments)
        window.SetSegmentLength(segment, static_cast<std::uint8_t>(length));
    // The rectangle is inclusive, hence side - 1: an 8 pixel canvas is painted from 0 to 7.
    YWin::PaintBorder(&canvas.dc, &window, {0, 0, side - 1, side - 1});
    return BorderRows(canvas, side, side);
}

class Borders : public ywintest::YWinTest {};

// The margins are listed as left, top, right, bottom. The focus frame adds 2 on each side, so
// style 7 goes from 3 to 5. Styles outside the known range, such as 18, 255 and -1, have no
// margins of their own but still get the 2 of the frame.
TEST_F(Borders, MarginsOfEveryStyleWithAndWithoutTheFocusFrame) {
    struct Case {
        int style;
        YBorderMargins m;
    };
    const Case cases[] = {
        {0, {0, 0, 0, 0}},  {1, {1, 1, 1, 1}},  {2, {1, 1, 1, 1}},  {3, {1, 1, 1, 1}},
        {4, {2, 2, 2, 2}},  {5, {2, 2, 2, 2}},  {6, {2, 2, 2, 2}},  {7, {3, 3, 3, 3}},
        {8, {2, 2, 2, 2}},  {9, {3, 3, 3, 3}},  {10, {0, 0, 0, 0}}, {11, {1, 1, 1, 1}},
        {12, {2, 2, 2, 2}}, {13, {3, 3, 3, 3}}, {14, {0, 1, 0, 0}}, {15, {0, 0, 0, 1}},
        {16, {1, 0, 0, 0}}, {17, {0, 0, 1, 0}}, {18, {0, 0, 0, 0}}, {255, {0, 0, 0, 0}},
        {-1, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        for (bool focus : {false, true}) {
            const int add = focus ? 2 : 0;
            const YBorderMargins m = YWin_BorderMargins(c.style, focus);
            EXPECT_EQ(m.left, c.m.left + add) << "style " << c.style << " focus " << focus;
            EXPECT_EQ(m.top, c.m.top + add) << "style " << c.style << " focus " << focus;
            EXPECT_EQ(m.right, c.m.right + add) << "style " << c.style << " focus " << focus;
            EXPECT_EQ(m.bottom, c.m.bottom + add) << "style " << c.style << " focus " << focus;
            // Only values that fit in 16 bits are tried on a window, so -1 is left out. 255 is
            // tried: the window must give it back unchanged although nothing is drawn for it.
            if (c.style < 0 || c.style > 0xFFFF) continue;
            BorderPainter w;
            w.SetFocusFrame(focus);
            w.SetBorderStyle(c.style);
            EXPECT_EQ(w.BorderStyle(), c.style);
            EXPECT_EQ(w.MarginLeft(), m.left);
            EXPECT_EQ(w.MarginTop(), m.top);
            EXPECT_EQ(w.MarginRight(), m.right);
            EXPECT_EQ(w.MarginBottom(), m.bottom);
        }
    }
}

TEST_F(Borders, FocusFrameSwitchedAfterTheStyleRecomputesTheMargins) {
    BorderPainter w;
    EXPECT_EQ(w.BorderStyle(), 0);
    EXPECT_FALSE(w.HasFocusFrame());
    // Style 12 has margins of 2. Switching the frame on makes them 4 and switching it off returns
    // them to 2, without setting the style again.
    w.SetBorderStyle(12);
    EXPECT_EQ(w.MarginLeft(), 2);
    w.SetFocusFrame(true);
    EXPECT_EQ(w.MarginLeft(), 4);
    EXPECT_EQ(w.MarginBottom(), 4);
    w.SetFocusFrame(false);
    EXPECT_EQ(w.MarginTop(), 2);
}

// Every style on an 8 by 8 window: W white (pen 0), D pen 1, L pen 2, G pen 3,
// '.' untouched.
TEST_F(Borders, EachStyleDrawsItsEdgesOnASmallWindow) {
    const std::vector<std::string> blank(kSide, std::string(kSide, '.'));
    // Builds eight rows from six, repeating the middle row three times. Styles 7 and 9 have three
    // rings and are written out in full.
    auto box = [](const char* top, const char* second, const char* middle, const char* sixth,
                  const char* seventh, const char* bottom) {
        return std::vector<std::string>{top,    second, middle,  middle,
                                        middle, sixth,  seventh, bottom};
    };
    // Where the two colours of a ring meet, the bottom and right one takes the shared corners:
    // style 2 ends its top row in W and starts its bottom row with W. Styles 11 to 13 draw
    // nothing, although they do reserve margins.
    const std::map<int, std::vector<std::string>> expected = {
        {0, blank},
        {1, box("GGGGGGGG", "G......G", "G......G", "G......G", "G......G", "GGGGGGGG")},
        {2, box("GGGGGGGW", "G......W", "G......W", "G......W", "G......W", "WWWWWWWW")},
        {3, box("WWWWWWWG", "W......G", "W......G", "W......G", "W......G", "GGGGGGGG")},
        {4, box("GGGGGGGW", "GDDDDDLW", "GD....LW", "GD....LW", "GLLLLLLW", "WWWWWWWW")},
        {5, box("WWWWWWWG", "WLLLLLDG", "WL....DG", "WL....DG", "WDDDDDDG", "GGGGGGGG")},
        {6, box("WWWWWWWG", "WGGGGGWG", "WG....WG", "WG....WG", "WWWWWWWG", "GGGGGGGG")},
        {7,
         {"WWWWWWWG", "WLLLLLLG", "WLGGGWLG", "WLG..WLG", "WLG..WLG", "WLWWWWLG", "WLLLLLLG",
          "GGGGGGGG"}},
        {8, box("GGGGGGGW", "GWWWWWGW", "GW....GW", "GW....GW", "GGGGGGGW", "WWWWWWWW")},
        {9,
         {"GGGGGGGW", "GLLLLLLW", "GLWWWGLW", "GLW..GLW", "GLW..GLW", "GLGGGGLW", "GLLLLLLW",
          "WWWWWWWW"}},
        {10, blank},
        {11, blank},
        {12, blank},
        {13, blank},
        {14, box("GGGGGGGG", "........", "........", "........", "........", "........")},
        {15, box("........", "........", "........", "........", "........", "GGGGGGGG")},
        {16, box("G.......", "G.......", "G.......", "G.......", "G.......", "G.......")},
        {17, box(".......G", ".......G", ".......G", ".......G", ".......G", ".......G")},
        {18, blank},
    };
    for (const auto& [style, rows] : expected)
        EXPECT_EQ(Join(Paint(style)), Join(rows)) << "style " << style;
}

TEST_F(Borders, UnfocusedFocusFrameIsTwoRingsOfColour22AroundTheStyle) {
    // On 10 by 10 pixels the two rings leave a 6 by 6 area, from 2 to 7, in which style 1 draws
    // its single ring.
    const std::vector<std::string> rows = Paint(1, true, {}, 10);
    EXPECT_EQ(Join(rows),
              Join({"bbbbbbbbbb", "bbbbbbbbbb", "bbGGGGGGbb", "bbG....Gbb", "bbG....Gbb",
                    "bbG....Gbb", "bbG....Gbb", "bbGGGGGGbb", "bbbbbbbbbb", "bbbbbbbbbb"}));
}

// Segments paint colour 22 over the band: each case gives the rectangle that
// changes against the picture without segments.
TEST_F(Borders, SegmentsOverpaintTheirPartOfTheBand) {
    struct Case {
        int style;
        bool focus;
        int segment;
        int length;
        // Both ends are included. A right edge smaller than the left one makes an empty rectangle,
        // so the picture must stay the same.
        YRect changed;
    };
    // A segment starts after the margin of the adjoining side and covers the full depth of its
    // band. Style 4 has margins of 2, so on 8 pixels the top band offers columns 2 to 5: length 2
    // from the left covers 2 to 3, and length 3 from the right covers 3 to 5. A length of 255 is
    // cut to the available range. Style 14 has no side margins, so its top segment runs from 0 to
    // 7.
    const Case cases[] = {
        {1, false, YWin::kSegTopFromLeft, 255, {1, 0, 6, 0}},
        {4, false, YWin::kSegTopFromLeft, 2, {2, 0, 3, 1}},
        {4, false, YWin::kSegTopFromRight, 3, {3, 0, 5, 1}},
        {4, false, YWin::kSegBottomFromLeft, 1, {2, 6, 2, 7}},
        {4, false, YWin::kSegBottomFromRight, 3, {3, 6, 5, 7}},
        {4, false, YWin::kSegLeftFromTop, 1, {0, 2, 1, 2}},
        {4, false, YWin::kSegRightFromTop, 2, {6, 2, 7, 3}},
        {4, false, YWin::kSegLeftFromBottom, 255, {0, 2, 1, 5}},
        {4, false, YWin::kSegRightFromBottom, 1, {6, 5, 7, 5}},
        {7, false, YWin::kSegBottomFromRight, 255, {3, 5, 4, 7}},
        {14, false, YWin::kSegTopFromLeft, 255, {0, 0, 7, 0}},
        {16, false, YWin::kSegLeftFromBottom, 3, {0, 5, 0, 7}},
        // The style's own margins count, inside the focus frame.
        {1, true, YWin::kSegTopFromLeft, 255, {3, 2, 4, 2}},
        {1, true, YWin::kSegRightFromTop, 1, {5, 3, 5, 3}},
        // A band the style does not have takes nothing.
        {14, false, YWin::kSegBottomFromLeft, 255, {1, 1, 0, 0}},
        {0, false, YWin::kSegLeftFromTop, 255, {1, 1, 0, 0}},
    };
    for (const Case& c : cases) {
        const std::vector<std::string> plain = Paint(c.style, c.focus);
        // The expected picture is the one without segments with 'b' written over the changed
        // rectangle, so a stray change elsewhere fails too.
        std::vector<std::string> want = plain;
        for (int y = c.changed.top; y <= c.changed.bottom; ++y)
            for (int x = c.changed.left; x <= c.changed.right; ++x)
                want[y][x] = 'b';
        EXPECT_EQ(Join(Paint(c.style, c.focus, {{c.segment, c.length}})), Join(want))
            << "style " << c.style << " segment " << c.segment << " length " << c.length;
    }
}

// Only the 2 by 2 corners, where two bands cross, keep the look of style 5; no segment reaches
// into them. The inner area stays untouched.
TEST_F(Borders, AllSegmentsTogetherOpenEverySide) {
    std::map<int, int> all;
    for (int s = 0; s < YWin::kSegmentCount; ++s)
        all[s] = 255;
    EXPECT_EQ(Join(Paint(5, false, all)), Join({"WWbbbbWG", "WLbbbbDG", "bb....bb", "bb....bb",
                                                "bb....bb", "bb....bb", "WDbbbbDG", "GGbbbbGG"}));
}

// A window on the desktop: what WM_PAINT and the focus changes leave in its band.
class WindowBorders : public ywintest::YWinTest {
protected:
    // The band's letters; the inner area, which the window paints itself, as '.'.
    std::vector<std::string> Band(WinProbe* w, int width, int height) {
        std::vector<std::string> rows;
        for (int y = 0; y < height; ++y) {
            std::string row;
            for (int x = 0; x < width; ++x) {
                // Margins are taken from the window itself, so the masked area follows its style
                // and focus frame.
                const bool inner = x >= w->MarginLeft() && x < width - w->MarginRight() &&
                                   y >= w->MarginTop() && y < height - w->MarginBottom();
                row += inner ? '.' : Letter(yplat::headless::ReadPixel(w->Handle(), x, y));
            }
            rows.push_back(row);
        }
        return rows;
    }
};

class InnerFill : public WinProbe {
public:
    InnerFill() : WinProbe(nullptr, "") {}
    std::vector<YRect> inners;
    void OnPaint(YDC* dc, YRect inner, YRect) override {
        inners.push_back(inner);
        YUIColors_UseBrush(dc, 4);
        // An inclusive rectangle from 0 to 0 is a single pixel at the origin of the inner area,
        // enough to show where that origin lies in the window.
        YDC_FillRect(dc, {0, 0, 0, 0});
    }
};

TEST_F(WindowBorders, Style7WithTheFocusFrameStartsTheInnerAreaAtFivePixels) {
    WinProbe* top = Top("top:");
    auto* w = new InnerFill;
    w->SetKind(YWin0::kChild);
    w->SetStyleBits(YWin0::kStyleVisible, true);
    w->SetFocusFrame(true);
    w->SetBorderStyle(7);
    ASSERT_TRUE(w->Create({10, 10, 39, 29}, top, 3));
    owned_.push_back(w);
    Pump();
    ASSERT_FALSE(w->inners.empty());
    // The window is 30 by 20 pixels. Margins of 3 + 2 = 5 on each side leave 20 by 10, given in
    // coordinates that start at the inner corner.
    EXPECT_EQ(Text(w->inners.back()), "0,0,19,9");
    EXPECT_EQ(Text(w->GetInnerRect()), "0,0,19,9");
    EXPECT_EQ(yplat::headless::ReadPixel(w->Handle(), 5, 5), RGB(0, 0, 0));
    EXPECT_EQ(Letter(yplat::headless::ReadPixel(w->Handle(), 4, 4)), 'G'); // inner bevel 3 / 0
    EXPECT_EQ(Letter(yplat::headless::ReadPixel(w->Handle(), 2, 2)), 'W'); // outer bevel 0 / 3
    EXPECT_EQ(Letter(yplat::headless::ReadPixel(w->Handle(), 0, 0)), 'b'); // focus frame, unfocused
}

TEST_F(WindowBorders, FocusFrameShowsTheFocusAtOnce) {
    WinProbe* top = Top("top:");
    WinProbe* w = Kid(top, {10, 10, 19, 19}, "w:", 5, 5, true);
    Pump();
    const std::vector<std::string> unfocused = {
        "bbbbbbbbbb", "bbbbbbbbbb", "bbWWWWWGbb", "bbWLLLDGbb", "bbWL..DGbb",
        "bbWL..DGbb", "bbWDDDDGbb", "bbGGGGGGbb", "bbbbbbbbbb", "bbbbbbbbbb"};
    EXPECT_EQ(Join(Band(w, 10, 10)), Join(unfocused));
    const int paints = w->borderPaints;
    w->SetFocus();
    ASSERT_TRUE(w->HasFocus());
    // There is no Pump between the focus change and this check, so the border must be redrawn
    // within the SetFocus call, and exactly once.
    EXPECT_EQ(w->borderPaints, paints + 1);
    std::vector<std::string> focused = unfocused;
    // Focus recolours the frame only: pen 28 for the outer ring and pen 29 for the inner one. The
    // style 5 ring inside it keeps its pixels.
    focused[0] = "ffffffffff";
    focused[1] = "fFFFFFFFFf";
    focused[8] = "fFFFFFFFFf";
    focused[9] = "ffffffffff";
    for (int y = 2; y < 8; ++y) {
        focused[y][0] = focused[y][9] = 'f';
        focused[y][1] = focused[y][8] = 'F';
    }
    EXPECT_EQ(Join(Band(w, 10, 10)), Join(focused));
    top->SetFocus();
    EXPECT_EQ(w->borderPaints, paints + 2);
    EXPECT_EQ(Join(Band(w, 10, 10)), Join(unfocused));
}

TEST_F(WindowBorders, WithoutTheFocusFrameAFocusChangeDoesNotRepaint) {
    WinProbe* top = Top("top:");
    WinProbe* w = Kid(top, {10, 10, 19, 19}, "w:", 5, 5, false);
    Pump();
    const int paints = w->borderPaints;
    w->SetFocus();
    ASSERT_TRUE(w->HasFocus());
    top->SetFocus();
    // The look does not depend on the focus here, so the paint count must stay the same both on
    // gaining and on losing it.
    EXPECT_EQ(w->borderPaints, paints);
    EXPECT_EQ(Letter(yplat::headless::ReadPixel(w->Handle(), 0, 0)), 'W');
}

TEST_F(WindowBorders, RepaintBorderDrawsOverTheWholeClientBandOutsideWmPaint) {
    WinProbe* top = Top("top:");
    WinProbe* w = Kid(top, {10, 10, 21, 17}, "w:", 5, 1);
    Pump();
    // The window first shows style 1, whose top left pixel is G. Finding W there after
    // RepaintBorder, without a Pump, proves that the new style was drawn at once.
    w->SetBorderStyle(3);
    w->RepaintBorder();
    EXPECT_EQ(Letter(yplat::headless::ReadPixel(w->Handle(), 0, 0)), 'W');
    // The window is 12 by 8 pixels, so (11, 7) is its last pixel; reaching it shows that drawing
    // is not limited to the inner area.
    EXPECT_EQ(Letter(yplat::headless::ReadPixel(w->Handle(), 11, 7)), 'G');
    EXPECT_EQ(Letter(yplat::headless::ReadPixel(w->Handle(), 11, 0)), 'G');
}

// Gallery: every style in a cell of its own, then the focus frame unfocused and
// focused, on the face colour with the inner area in a pale yellow, written
// three times enlarged for a person to look at.
constexpr int kCellW = 44;
constexpr int kCellH = 30;
constexpr int kBorderGap = 6;
constexpr int kBorderColumns = 5;
// The two extra cells hold the focus frame, first without and then with the focus.
constexpr int kCells = YWin::kBorderStyleCount + 2;
constexpr int kZoom = 3;
constexpr COLORREF kFace = RGB(240, 240, 240);
constexpr COLORREF kBorderInner = RGB(255, 255, 224);

class GalleryWindow : public WinProbe {
public:
    GalleryWindow() : WinProbe(nullptr, "") {}
    bool focused = false;
    // These windows are never created and cannot hold the real focus, so the flag answers for it
    // when the border is painted.
    bool HasFocus() override { return focused; }
};

// Each canvas pixel becomes a square of kZoom by kZoom pixels through whole-number division: with
// a zoom of 3, target columns 6 to 8 all read source column 2. Rows run from top to bottom with
// three bytes per pixel.
bool WriteZoomed(const gditest::Canvas& canvas, int width, int height, const std::string& path) {
    std::vector<std::uint8_t> rgb;
    rgb.reserve(static_cast<size_t>(width) * height * 3 * kZoom * kZoom);
    for (int y = 0; y < height * kZoom; ++y)
        for (int x = 0; x < width * kZoom; ++x) {
            const COLORREF c = canvas.At(x / kZoom, y / kZoom);
            rgb.insert(rgb.end(), {GetRValue(c), GetGValue(c), GetBValue(c)});
        }
    return pngfile::Write(path, width * kZoom, height * kZoom, rgb);
}

TEST_F(Borders, GalleryOfEveryStyle) {
    // Rounds up, so a partly filled last row still gets its space: 20 cells in 5 columns give (20
    // + 4) / 5 = 4 rows.
    constexpr int rows = (kCells + kBorderColumns - 1) / kBorderColumns;
    constexpr int width = kBorderColumns * (kCellW + kBorderGap) + kBorderGap;
    constexpr int height = rows * (kCellH + kBorderGap) + kBorderGap;
    gditest::Canvas canvas(width, height);
    canvas.Fill(kFace);
    YBrush inner(kBorderInner);
    std::vector<YRect> cells;
    for (int i = 0; i < kCells; ++i) {
        // Cell 7 lies in column 2 of row 1, so x is 6 + 2 * 50 = 106 and y is 6 + 1 * 36 = 42.
        const int x = kBorderGap + (i % kBorderColumns) * (kCellW + kBorderGap);
        const int y = kBorderGap + (i / kBorderColumns) * (kCellH + kBorderGap);
        const YRect cell{x, y, x + kCellW - 1, y + kCellH - 1};
        cells.push_back(cell);
        GalleryWindow w;
        // Cells past the last style show style 5 inside the focus frame, and only the very last
        // one counts as focused.
        const bool focusCell = i >= YWin::kBorderStyleCount;
        w.SetFocusFrame(focusCell);
        w.SetBorderStyle(focusCell ? 5 : i);
        w.focused = i == kCells - 1;
        canvas.dc.Select(inner);
        // Fills just the part inside the margins. Margins that a style reserves but does not draw,
        // as in styles 11 to 13, therefore keep the face colour.
        YDC_FillRect(&canvas.dc, {cell.left + w.MarginLeft(), cell.top + w.MarginTop(),
                                  cell.right - w.MarginRight(), cell.bottom - w.MarginBottom()});
        YWin::PaintBorder(&canvas.dc, &w, cell);
    }
    // Corner diagonals of each cell: (0, 0) to (3, 3) and from the opposite
    // corner inwards; '.' the face colour, 'i' the inner area.
    const char* diagonals[kCells][2] = {
        {"iiii", "iiii"}, {"Giii", "Giii"}, {"Giii", "Wiii"}, {"Wiii", "Giii"}, {"GDii", "WLii"},
        {"WLii", "GDii"}, {"WGii", "GWii"}, {"WLGi", "GLWi"}, {"GWii", "WGii"}, {"GLWi", "WLGi"},
        {"iiii", "iiii"}, {".iii", ".iii"}, {"..ii", "..ii"}, {"...i", "...i"}, {"Giii", "iiii"},
        {"iiii", "Giii"}, {"Giii", "iiii"}, {"iiii", "Giii"}, {"bbWL", "bbGD"}, {"fFWL", "fFGD"},
    };
    auto letter = [&](int x, int y) {
        const COLORREF c = canvas.At(x, y);
        // The two gallery colours are tested first because Letter does not know them and would
        // give '?'.
        if (c == kFace) return '.';
        return c == kBorderInner ? 'i' : Letter(c);
    };
    for (int i = 0; i < kCells; ++i) {
        const YRect& c = cells[i];
        std::string lead, trail;
        // Two diagonals are enough to tell the sides apart. Style 14 draws only its top edge, so
        // its leading diagonal starts with G and its trailing one never meets the border.
        for (int d = 0; d < 4; ++d) {
            lead += letter(c.left + d, c.top + d);
            trail += letter(c.right - d, c.bottom - d);
        }
        EXPECT_EQ(lead, diagonals[i][0]) << "cell " << i;
        EXPECT_EQ(trail, diagonals[i][1]) << "cell " << i;
    }
    const std::string path = ytest::OutDir().string() + "/border_gallery.png";
    // The checks above do not end the test when they fail, so the image is written in that case
    // too and can be looked at.
    EXPECT_TRUE(WriteZoomed(canvas, width, height, path)) << path;
}

} // namespace
