// Chart views on the headless desktop for the overlay tests: the stitch
// texture picture, small charts with every stitch kind and mark charset, and a
// view that paints its overlay cell by cell with drawing calls, as the overlay
// is described, to compare the cached drawing with.
#pragma once

#include "chart/ystitch.h"
#include "imaging/ypatline.h"
#include "tests/imaging/editview_fixture.h"
#include "tools/datagen/rimg.h"
#include "window/ydraw.h"
#include "window/yglyph.h"
#include "window/ymarkfont.h"
#include "window/ytextruns.h"
#include "window/ytextstyle.h"
#include "ytest_paths.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace overlaytest {

// These helpers open a chart view, fill it with a reproducible scene and read back its rendered
// pixels, so that two ways of drawing one overlay can be compared. MakeChart gives the view its
// fabric and textures, FillScene writes the mark table and the picture's three planes, Show sets
// the look and Pixels renders. ReferenceStitch replaces the view's drawing and works out each
// cell's place, texture, partial stitches and mark from the planes at paint time. A comparison
// holds only if both views got the same seed, size and Look. FirstDifference turns the two pixel
// lists into a text that is empty when they agree.
constexpr COLORREF kFabric = RGB(236, 230, 214);

// The program's stitch texture picture, drawn from its parameter text.
inline bool LoadTextures(YDIB* out) {
    // A file that cannot be opened leaves the text empty, so the failure shows through the
    // generator's answer and not here.
    std::ifstream in(ytest::SourceDir().string() + "/resources/data/rimg.txt");
    std::stringstream text;
    text << in.rdbuf();
    YDataGenGrey grey;
    std::string error;
    if (!YDataGen_MakeRimg("rimg.txt", text.str(), grey, error)) return false;
    if (!out->Allocate(8, grey.width, grey.height)) return false;
    for (int y = 0; y < grey.height; ++y)
        for (int x = 0; x < grey.width; ++x)
            out->SetPixel(x, y, grey.At(x, y));
    out->SetGrey(true);
    return true;
}

// One mark of each charset among the first colours, vector marks after them;
// symbol-basic marks in their stored form, as the mark table holds them.
inline std::vector<YChar> SceneMarks() {
    // There must be ten marks: FillScene gives entry n the mark n - 1, and its dice pick entries 1
    // to 10.
    return {{'a', kMarkLatin},       {YChar_Escape16(0x266A), kMarkSymbolBasic},
            {0x61, kMarkSymbolFont}, {0x2023, kMarkVector},
            {'W', kMarkLatin},       {YChar_Escape16(0x2605), kMarkSymbolBasic},
            {0xC6, kMarkSymbolFont}, {0x2029, kMarkVector},
            {'g', kMarkLatin},       {0x2047, kMarkVector}};
}

inline COLORREF SceneColour(int n) {
    // A COLORREF holds blue, green, red from the high byte down, so 0x3050C0 is red C0, green 50,
    // blue 30.
    static const COLORREF kThreads[] = {0x3050C0, 0x40B060, 0x20A0E0, 0x9040A0, 0x101010,
                                        0xF0F0F0, 0x0000C0, 0x70C0F0, 0x605040, 0xC08020};
    // n counts from zero and must not be negative; callers pass the entry number less one, so
    // entry 1 takes 0x3050C0.
    return kThreads[n % 10];
}

// A small generator of the scene's choices.
struct Dice {
    // The seed and all that is remembered: two dice with one seed give the same choices as long as
    // they are asked in the same order.
    std::uint32_t state;
    int Next(int n) {
        // Unsigned arithmetic wraps, which is meant here. The upper half is used below because the
        // low bits of such a generator repeat after a short period.
        state = state * 1103515245u + 12345u;
        // n must be above zero; the result runs from 0 to n - 1.
        return static_cast<int>((state >> 16) % static_cast<std::uint32_t>(n));
    }
};

// Sets one quarter: colour entry n (0 none) and its stitch kind.
inline void PutQuarter(YStitch* v, int x, int y, int n, int kind) {
    // The three planes go together: D holds the colour, A the entry number and B the stitch kind.
    // The drawing reads all three, so a pixel changed in one alone gives a mixed cell.
    YADIB* set = v->GetEditImage();
    // An empty quarter takes the fabric from the view, so background[0] has to be set before the
    // scene is filled; MakeChart does that.
    set->D()->SetPixel(x, y, n ? SceneColour(n - 1) : v->background[0]);
    set->A()->SetPixel(x, y, static_cast<std::uint32_t>(n));
    // The kind is dropped with the stitch: entry 0 with kind 3 is stored as kind 0, or an empty
    // quarter would be drawn as a partial one.
    set->B()->SetPixel(x, y, static_cast<std::uint32_t>(n ? kind : 0));
}

// A full cross of entry n over the cell whose upper-left pixel is (x, y).
inline void PutCross(YStitch* v, int x, int y, int n) {
    for (int i = 0; i < 4; ++i)
        PutQuarter(v, x + (i & 1), y + (i >> 1), n, 0);
}

// Ten colours with their marks, then cells: full crosses, empty cells and cells of
// partial stitches, every kind in every quarter among them.
inline void FillScene(YStitch* v, std::uint32_t seed) {
    // The cells lie on even pixels whatever the half-drop mode, so in a half-drop view the shifted
    // cells straddle two cells of the scene and come out mixed.
    const std::vector<YChar> marks = SceneMarks();
    for (int n = 1; n <= static_cast<int>(marks.size()); ++n) {
        YStitch_MarkTable_Item* e = v->markTable.Entry(n);
        e->color = static_cast<std::int32_t>(SceneColour(n - 1));
        e->mark = marks[static_cast<std::size_t>(n - 1)];
    }
    const YSize size = v->GetImageSize();
    Dice dice{seed};
    int partial = 0;
    // An odd last row or column is left alone: with a width of 61 the last cell starts at 58 and
    // column 60 keeps what it had.
    for (int y = 0; y + 1 < size.height; y += 2)
        for (int x = 0; x + 1 < size.width; x += 2) {
            // Of 20 rolls, 0 to 11 give a full cross, 12 to 14 an empty cell and 15 to 19 a cell
            // of partial stitches.
            const int roll = dice.Next(20);
            if (roll < 12) {
                PutCross(v, x, y, 1 + dice.Next(10));
            } else if (roll < 15) {
                PutCross(v, x, y, 0);
            } else {
                // Kinds 1 to 4 go round the quarters in turn.
                for (int q = 0; q < 4; ++q) {
                    // The second partial cell, with partial at 1, gets kinds 2, 3, 4 and 1 in its
                    // four quarters.
                    const int kind = 1 + (partial + q) % 4;
                    // A third of these quarters stay empty, and a quarter of them get kind 0
                    // below. The dice are thrown for the kind even when n is 0, so changing either
                    // line changes the scene from here on.
                    const int n = dice.Next(3) == 0 ? 0 : 1 + dice.Next(10);
                    PutQuarter(v, x + (q & 1), y + (q >> 1), n, dice.Next(4) == 0 ? 0 : kind);
                }
                ++partial;
            }
        }
}

// The overlay painted as described, cell by cell and pixel by pixel, with the
// drawing calls themselves.
class ReferenceStitch : public YStitch {
public:
    // The flat colours always, under the textures too.
    void DrawImage(YDC* dc, const YRect& buffer, const YRect& repaint) override {
        YPBoxV::DrawImage(dc, buffer, repaint);
    }
    void DrawOverlay(YDC* dc, const YRect& buffer, const YRect& repaint) override {
        YADIB* base = GetBaseImage();
        // The kind plane may be missing, which counts as kind 0 everywhere; without colours or
        // entries there is nothing to draw.
        if (!base || !base->D() || !base->A()) return;
        // The helpers below read these members, so they are set before any of them is called, and
        // anew at each paint since the view's picture can be replaced in between.
        d_ = base->D();
        a_ = base->A();
        b_ = base->B();
        repaint_ = repaint;
        // Partial stitches and marks of the cells around the painted area reach into it.
        reach_ = {std::max(repaint.left - 2, 0), std::max(repaint.top - 2, 0),
                  std::min(repaint.right + 2, d_->Width() - 1),
                  std::min(repaint.bottom + 2, d_->Height() - 1)};
        // This rectangle is in buffer pixels, unlike the two above, and is handed to the texture
        // blit alone. The pen, brush and text calls do not use it.
        clip_ = {0, 0, std::min(buffer.right, BackBuffer().Width() - 1),
                 std::min(buffer.bottom, BackBuffer().Height() - 1)};
        // Textures win when both flags are set. At level 1 with both flags and zoom 3 the marks
        // are drawn instead.
        const bool textures = (viewFlags & kRealView) && realViewLevel >= 2;
        const bool marks = !textures && (viewFlags & kShowMarks) && ZoomX() > 2 && ZoomY() > 2;
        if (textures) {
            // The squares cover their cells completely, so they come before the thread lines. They
            // do not reach past their cells, so the repaint rectangle is enough for them.
            ForCells(repaint_,
                     [&](int px, int py, int col, int row) { Texture(px, py, col, row); });
            Partials(dc, true);
        } else if (marks) {
            // Marks come last: a pen stroke of a partial stitch can run into the next cell and
            // must lie under that cell's mark.
            Partials(dc, false);
            ForCells(reach_, [&](int px, int py, int, int) { Mark(dc, px, py); });
        }
    }

private:
    // The buffer starts at the repaint rectangle: picture column repaint_.left maps to 0 and
    // columns before it to negative values.
    int Sx(int x) { return ViewX(x) - ViewX(repaint_.left); }
    int Sy(int y) { return ViewY(y) - ViewY(repaint_.top); }
    bool In(int x, int y) { return x >= 0 && y >= 0 && x < d_->Width() && y < d_->Height(); }
    int Kind(int x, int y) { return b_ ? static_cast<int>(b_->GetPixel(x, y)) : 0; }
    // With parity 0 the odd columns or rows are shifted, with parity 1 the even ones. Callers
    // bring the index to 0 or 1 first, because -1 % 2 is -1 in C++ and would count as shifted
    // under both parities.
    bool Shifted(int index) { return index % 2 != (halfDropParity & 1); }
    // The upper-left pixel of the cell at column col and row row.
    void Origin(int col, int row, int* px, int* py) {
        *px = 2 * col + (halfDropMode == 2 && Shifted((row % 2 + 2) % 2) ? 1 : 0);
        *py = 2 * row + (halfDropMode == 1 && Shifted((col % 2 + 2) % 2) ? 1 : 0);
    }
    // Both ends are inclusive. The right edge is the pixel before the next cell's start, so
    // neighbours meet without gap or overlap at fractional zooms, where cell widths vary.
    YRect Screen(int px, int py) { return {Sx(px), Sy(py), Sx(px + 2) - 1, Sy(py + 2) - 1}; }
    template <class F> void ForCells(const YRect& area, F f) {
        // The loops run one cell past the picture at both ends. A shifted row -1 starts at pixel
        // -1 and covers picture row 0, and with a width of 61 cell 30 covers the last column.
        const int cols = d_->Width() / 2, rows = d_->Height() / 2;
        for (int row = -1; row <= rows; ++row)
            for (int col = -1; col <= cols; ++col) {
                int px, py;
                Origin(col, row, &px, &py);
                // A cell covers px and px + 1, and the area's edges are inclusive, so a cell
                // touching the area with one pixel counts.
                if (px + 1 < area.left || px > area.right || py + 1 < area.top || py > area.bottom)
                    continue;
                f(px, py, col, row);
            }
    }
    bool AllIn(int px, int py) { return In(px, py) && In(px + 1, py + 1); }
    // Reads the kinds without checking bounds, so callers test AllIn first.
    bool AllKindZero(int px, int py) {
        for (int i = 0; i < 4; ++i)
            if (Kind(px + (i & 1), py + (i >> 1)) != 0) return false;
        return true;
    }
    void Texture(int px, int py, int col, int row) {
        // Entry and colour come from the upper-left pixel alone. A cell with any partial quarter,
        // or one cut by the picture's edge, shows fabric.
        const bool thread = AllIn(px, py) && a_->GetPixel(px, py) != 0 && AllKindZero(px, py);
        const COLORREF colour = AllIn(px, py) ? d_->GetColor(px, py) : background[0];
        const YRect src = YStitch_TextureRect(realViewLevel, TextureBand());
        // The squares of a level stand side by side with one pixel between them: two of fabric,
        // then the thread. At level 2 s is 4, so the fabrics are at offsets 0 and 5 and the thread
        // at 10.
        const int s = src.right - src.left + 1;
        // The two fabric squares alternate like a chessboard; the second is used where column and
        // row have the same parity.
        const int variant = (col % 2 + 2) % 2 == (row % 2 + 2) % 2 ? 1 : 0;
        YStitch_BlitTexture(&BackBuffer(), colour, background[0], &textures, 2 * (s + 1),
                            variant * (s + 1), thread, Screen(px, py), src, &clip_);
    }
    // The cell's upper-left pixel for a picture pixel.
    void CellOf(int x, int y, int* px, int* py) {
        // Halves toward minus infinity, where plain division would cut toward zero: -1 and -2 give
        // -1, -3 gives -2.
        const auto down = [](int v) { return v >= 0 ? v / 2 : -((1 - v) / 2); };
        int col = down(x), row = down(y);
        // This undoes the shift of Origin. Pixel row 0 in a shifted column gives down(-1), cell
        // row -1, whose origin is -1.
        if (halfDropMode == 1) row = down(y - (Shifted((col % 2 + 2) % 2) ? 1 : 0));
        if (halfDropMode == 2) col = down(x - (Shifted((row % 2 + 2) % 2) ? 1 : 0));
        Origin(col, row, px, py);
    }
    void Partials(YDC* dc, bool textures) {
        if (!b_) return;
        // Drawn with every coordinate moved right and down: the thread lines cut
        // their end points toward zero, and they are to do so alike everywhere.
        POINT old{};
        // The origin moves back by what is added to the coordinates, so the picture stays in place
        // while the numbers become positive.
        SetViewportOrgEx(dc->Handle(), -kShift, -kShift, &old);
        for (int y = reach_.top; y <= reach_.bottom; ++y)
            for (int x = reach_.left; x <= reach_.right; ++x) {
                const int kind = Kind(x, y);
                if (kind < 1 || kind > 4) continue;
                int px, py;
                CellOf(x, y, &px, &py);
                YRect c = Screen(px, py);
                c = {c.left + kShift, c.top + kShift, c.right + kShift, c.bottom + kShift};
                const int qx = x - px, qy = y - py;
                // The centre is the first pixel of the right and lower halves: in a cell from 0 to
                // 15 it is 8.
                const int cx = c.left + (c.right - c.left + 1) / 2;
                const int cy = c.top + (c.bottom - c.top + 1) / 2;
                const int ox = qx ? c.right : c.left, oy = qy ? c.bottom : c.top;
                const COLORREF colour = d_->GetColor(x, y);
                if (textures)
                    ThreadLines(dc, kind, x, y, c, qx, qy, colour);
                else
                    MarkShapes(dc, kind, c, qx, qy, cx, cy, ox, oy, colour);
            }
        // Without this the marks and anything drawn later would land 64 pixels off.
        SetViewportOrgEx(dc->Handle(), old.x, old.y, nullptr);
    }
    void ThreadLines(YDC* dc, int kind, int x, int y, const YRect& c, int qx, int qy,
                     COLORREF colour) {
        const int cx = c.left + (c.right - c.left + 1) / 2;
        const int cy = c.top + (c.bottom - c.top + 1) / 2;
        if (kind == 1) {
            // The small cross is laid over the quarter's own pixels, not half the cell's
            // rectangle; the two can differ at fractional zooms.
            YStitch_DrawCross(dc, colour, 1, Sx(x) + kShift, Sy(y) + kShift, Sx(x + 1) - 1 + kShift,
                              Sy(y + 1) - 1 + kShift);
            return;
        }
        if (kind == 3) {
            // The corners are numbered like the quarters, so 3 - (qx + 2 * qy) is the opposite
            // one. The upper-left quarter, 0, leaves out corner 3 and gets arms to the other
            // three.
            const int corners[4][2] = {
                {c.left, c.top}, {c.right, c.top}, {c.left, c.bottom}, {c.right, c.bottom}};
            for (int k = 0; k < 4; ++k)
                if (k != 3 - (qx + 2 * qy))
                    YDC_DrawShadedLine(dc, colour, cx, cy, corners[k][0], corners[k][1]);
            return;
        }
        YDC_DrawShadedLine(dc, colour, qx ? c.right : c.left, qy ? c.bottom : c.top, cx, cy);
    }
    void MarkShapes(YDC* dc, int kind, const YRect& c, int qx, int qy, int cx, int cy, int ox,
                    int oy, COLORREF colour) {
        // The flat colours of the picture already fill this quarter.
        if (kind == 1) return;
        if (kind == 3) {
            YBrush brush(colour);
            dc->Select(brush);
            YDC_DrawTriangle(dc, 1 + qx + 2 * qy, c);
            // The brush ends with this block, and GDI does not delete an object that is still
            // selected.
            dc->DeselectSlot(YDC::kSlotBrush);
            return;
        }
        {
            // The picture painted this quarter in the thread's colour; fabric goes over it first
            // so that just the line remains.
            YBrush fabric(background[0]);
            dc->Select(fabric);
            YDC_FillRect(dc, {qx ? cx : c.left, qy ? cy : c.top, qx ? c.right : cx - 1,
                              qy ? c.bottom : cy - 1});
            dc->DeselectSlot(YDC::kSlotBrush);
        }
        YPen pen(2, colour);
        dc->Select(pen);
        // Outward from the centre. Kind 2 differs from kind 4 by this one-pixel move along its
        // diagonal and by its drawing direction.
        const int dx = qx ? 1 : -1, dy = qy ? 1 : -1;
        if (kind == 2)
            YDC_DrawLine(dc, ox + dx, oy + dy, cx + dx, cy + dy);
        else
            YDC_DrawLine(dc, cx, cy, ox, oy);
        dc->DeselectSlot(YDC::kSlotPen);
    }
    void Mark(YDC* dc, int px, int py) {
        if (!AllIn(px, py) || !AllKindZero(px, py)) return;
        const COLORREF colour = d_->GetColor(px, py);
        const int index = static_cast<int>(a_->GetPixel(px, py));
        // A mark needs four pixels of one colour; pixel 0 gave the colour, so the comparison
        // starts at 1.
        for (int i = 1; i < 4; ++i)
            if (d_->GetColor(px + (i & 1), py + (i >> 1)) != colour) return;
        YChar mark;
        std::uint32_t text = 0;
        if (index == 0 || !markTable.MarkOf(index, colour, mark, text)) return;
        const YRect c = Screen(px, py);
        const int w = c.right - c.left + 1, h = c.bottom - c.top + 1;
        // The width decides for both directions. A cell 10 wide at zoom 5 gets a box of 8, one 11
        // wide at zoom 5.5 a box of 7.
        const int less = w > 10 ? 4 : 2;
        const int bw = std::max(w - less, 1), bh = std::max(h - less, 1);
        SetTextColor(dc->Handle(), text);
        SetBkMode(dc->Handle(), TRANSPARENT);
        if (mark.charset == kMarkVector) {
            YMarkFont font(dc);
            // The glyph is drawn afresh so that the reference does not depend on the font's cache.
            font.UseCache(false);
            font.SetSize(bw, bh);
            font.DrawGlyph(static_cast<int>(mark.code | 0x2000), c.left + 2, c.top + 2);
            return;
        }
        // The text is 2 pixels lower than the box, so a box of 2 or less has no room for it.
        if (bh - 2 < 1) return;
        char codes[16];
        // A box 8 high gives "H006FA" for a Latin mark, "H006FS" for the symbol font and "H006"
        // for the rest.
        std::snprintf(codes, sizeof codes, "H%03d%s", bh - 2,
                      mark.charset == kMarkLatin        ? "FA"
                      : mark.charset == kMarkSymbolFont ? "FS"
                                                        : "");
        YStr s;
        s.AppendRef(YTextRef::RichCode(codes));
        s.AppendChar(mark.code, mark.charset, true);
        YTextStyle style(dc);
        YRichText::DrawRuns(dc, c.left + 3, c.top + bh - 1, YSubStr::Of(s), &style, true);
    }

    // It must exceed how far a cell can start before the repaint rectangle: 3 picture pixels,
    // which is 42 at zoom 14. Past zoom 21 it would be too small.
    static constexpr int kShift = 64;
    // The planes belong to the view's picture and are not freed here.
    const YDIB* d_ = nullptr;
    const YDIB* a_ = nullptr;
    const YDIB* b_ = nullptr;
    YRect repaint_{};
    YRect reach_{};
    YRect clip_{};
};

// How a chart view is shown.
struct Look {
    double zx = 4;
    double zy = 4;
    bool real = false;
    bool beads = false;
    bool aida = false;
    // 0 is the plain layout, 1 moves every other column down by a pixel and 2 every other row to
    // the right; parity picks which ones.
    int halfDrop = 0;
    int parity = 0;
};

class OverlayTest : public editviewtest::EditViewTest {
protected:
    // A chart view with an inner area of about width x height and a picture of
    // cols x rows stitches.
    template <class View = YStitch> View* MakeChart(int width, int height, int cols, int rows) {
        auto* v = Keep(new View);
        // A stitch is two pixels each way, so 30 by 24 stitches make a picture of 60 by 48.
        EXPECT_TRUE(
            editviewtest::OpenView(v, dlg_, {0, 0, width - 1, height - 1}, 2 * cols, 2 * rows));
        v->background[0] = kFabric;
        v->GetEditImage()->Fill(kFabric, 0, 0);
        EXPECT_TRUE(LoadTextures(&v->textures));
        Pump();
        TakeCommands();
        return v;
    }
    static void Show(YStitch* v, const Look& look) {
        // The flags are set from scratch, so nothing of the look shown before remains.
        v->viewFlags = YStitch::kShowMarks;
        if (look.real) v->viewFlags |= YStitch::kRealView;
        if (look.beads) v->viewFlags |= YStitch::kRealBeads;
        v->chartInfo.cloth.clothKind =
            look.aida ? YStitch_ClothInfo::kAida : YStitch_ClothInfo::kLinen;
        // The level is the horizontal zoom cut to a whole number: 5.6 gives 5. The vertical zoom
        // has no part in it.
        v->realViewLevel = static_cast<int>(look.zx);
        v->SetHalfDropMode(look.halfDrop);
        v->halfDropParity = look.parity;
        v->SetZoomXY(look.zx, look.zy);
    }
    std::vector<COLORREF> Pixels(YStitch* v) {
        const std::unique_ptr<YDIB> picture = RenderAll(v);
        return PixelsOf(*picture);
    }
    static std::vector<COLORREF> PixelsOf(const YDIB& picture) {
        // Row by row, so pixel (x, y) is at y * width + x; FirstDifference turns an index back
        // into a place by this order.
        std::vector<COLORREF> out;
        for (int y = 0; y < picture.Height(); ++y)
            for (int x = 0; x < picture.Width(); ++x)
                out.push_back(picture.GetColor(x, y));
        return out;
    }
};

// The first differing pixel of two pictures of one width, as text; empty when equal.
inline std::string FirstDifference(const std::vector<COLORREF>& a, const std::vector<COLORREF>& b,
                                   int width) {
    if (a.size() != b.size()) return "sizes differ";
    int count = 0;
    std::string first;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i]) {
            if (count++ == 0) {
                char text[96];
                // The width must be that of both pictures: with 300, index 605 is reported as (5,
                // 2). Colours print as blue, green, red.
                std::snprintf(text, sizeof text, "(%d, %d): %06lX, not %06lX",
                              static_cast<int>(i) % width, static_cast<int>(i) / width,
                              static_cast<unsigned long>(a[i]), static_cast<unsigned long>(b[i]));
                first = text;
            }
        }
    return count ? first + " and " + std::to_string(count - 1) + " more" : std::string();
}

} // namespace overlaytest
