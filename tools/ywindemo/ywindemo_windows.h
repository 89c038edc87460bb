// The windows of the window-layer demonstration: a main frame holding a
// cross-stitch chart, a rich-text sample and a sheet of glyph shapes, each a
// child with a border and a focus frame that Tab walks through.
#pragma once

#include "foundation/ygeom.h"
#include "window/ywin.h"

#include <cstdint>

namespace ywindemo {

// Chart geometry: 20 x 12 cells of 16 pixels, a grid line every cell and a
// bold (two-pixel) line every 10 cells.
constexpr int kColumns = 20;
constexpr int kRows = 12;
constexpr int kPitch = 16;
constexpr int kBoldEvery = 10;
constexpr int kChartInset = 4;
constexpr int kPaneBorder = 1;
constexpr int kFrameBorder = 7;
constexpr COLORREF kGridColour = RGB(170, 170, 170);
constexpr COLORREF kBoldColour = RGB(40, 40, 40);
constexpr COLORREF kPaper = RGB(255, 255, 255);

// The left or top pixel of grid line i in the chart's inner area.
constexpr int GridLine(int i) {
    return kChartInset + i * kPitch;
}

// The thread of a chart cell: -1 for an empty cell, else an index into the
// thread table.
int ThreadOf(int column, int row);
COLORREF ThreadColour(int thread);
// The mark glyph code of a thread.
int ThreadMark(int thread);
// Black or white, whichever reads better on the thread colour.
COLORREF MarkColour(int thread);

// A child that takes the focus when clicked, with a border and a focus frame.
class DemoPane : public YWin {
public:
    DemoPane();
    void OnButtonDown(YMouseEvent event) override;
};

class ChartPane : public DemoPane {
public:
    void OnPaint(YDC* dc, YRect inner, YRect paint) override;
};

class RichTextPane : public DemoPane {
public:
    void OnPaint(YDC* dc, YRect inner, YRect paint) override;
};

class GlyphPane : public DemoPane {
public:
    void OnPaint(YDC* dc, YRect inner, YRect paint) override;
};

// The main window: closes on Escape, hosts the three panes in tab order
// chart, text, glyphs.
class DemoFrame : public YWin {
public:
    static constexpr std::uint16_t kChartId = 101;
    static constexpr std::uint16_t kTextId = 102;
    static constexpr std::uint16_t kGlyphId = 103;

    DemoFrame();
    ~DemoFrame() override;
    DemoFrame(const DemoFrame&) = delete;
    DemoFrame& operator=(const DemoFrame&) = delete;

    // Creates the three panes, the tab order and the first focus.
    bool CreatePanes();
    void OnPaint(YDC* dc, YRect inner, YRect paint) override;
    void OnKeyDown(YKey key, bool* stop) override;

    ChartPane* Chart() const { return chart_; }
    RichTextPane* Text() const { return text_; }
    GlyphPane* Glyphs() const { return glyphs_; }

    // Pane rectangles in the frame's client area.
    static YRect ChartRect();
    static YRect TextRect();
    static YRect GlyphRect();

private:
    bool AddPane(DemoPane* pane, const YRect& rect, std::uint16_t id);

    ChartPane* chart_ = nullptr;
    RichTextPane* text_ = nullptr;
    GlyphPane* glyphs_ = nullptr;
};

// Creates, shows and registers the main window (kind main, so closing it ends
// the main loop) at the screen position; null on failure.
DemoFrame* OpenDemoFrame(int left, int top);

} // namespace ywindemo
