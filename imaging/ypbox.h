// The editing view with pixel tools: pencil, brush, eraser, line, filled box,
// frame, flood fill and the two ellipses. Every tool writes into all present
// planes at once (D, A and B values) and each finished stroke or shape becomes
// one rectangle undo step.
#pragma once

#include "imaging/ydbase.h"

#include <cstdint>
#include <functional>

// A brush or eraser footprint: shape code and extents in cells around the cell
// under the pointer.
struct YPBox_Footprint {
    int shape = 0;
    int left = 0;
    int top = 0;
    int right = 1;
    int bottom = 1;
};

class YPBox : public YDBase {
public:
    enum PixelTool {
        kToolPencil = 100,
        kToolBrush = 102,
        kToolEraser = 103,
        kToolLine = 121,
        kToolBoxFill = 122,
        kToolFrame = 123,
        kToolFill = 124,
        kToolEllipseFill = 125,
        kToolEllipse = 126,
    };
    enum ToolClass { kClassNone, kClassPencil, kClassBrush, kClassShape, kClassFill };
    // Tool flags.
    static constexpr std::uint16_t kFlagFeedback = 0x1;
    static constexpr std::uint16_t kFlagArmed = 0x2;
    static constexpr std::uint16_t kFlagLineConstraint = 0x4;
    static constexpr int kCursorCount = 9;

    YPBox();
    ~YPBox() override;

    static ToolClass ClassOf(int tool);
    // Extents of a square footprint of size cells (1 to 4).
    static YPBox_Footprint FootprintOfSize(int shape, int size);

    void LoadToolCursors() override;
    void CompositeLayers(int x0, int y0, int x1, int y1) override;
    void DrawToolPreview(YDC* dc, const YRect& selection, const YRect& frame, const YRect& repaint,
                         const YRect& buffer) override;
    void SetTool(int tool, int shownTool) override;
    void EndToolOperation(int tool) override;
    void OnToolDown(int tool, const YMouseEvent& event) override;
    void OnToolUp(int tool, const YMouseEvent& event) override;
    void OnToolDrag(int tool, const YMouseEvent& event) override;
    void OnToolSetCursor(int tool, const YMouseEvent& event) override;
    // A quick second press is still a press for the tools.
    void OnDoubleClick(YMouseEvent event) override;
    void OnButtonDown(YMouseEvent event) override;
    // The running press is the second of a double click, or the third of a
    // triple click (a quick press on the double click's place): a stitch placed
    // by a click is not placed again, and a stroke that paints nothing after it
    // is no undo step.
    bool RepeatPress() const { return repeatPress_; }
    virtual void BeginShape(const YMouseEvent& event);
    virtual void DragShape(const YMouseEvent& event, bool repaint);
    virtual void TrackShape(int x, int y, bool constrain);
    virtual void TrackShapeAtMouse(const YMouseEvent& event);
    virtual void BrushRectAtMouse(int tool);

    // One pencil call per press (forced) and per pointer move.
    void PlotStroke(const YMouseEvent& event, bool forced);
    // The pencil's picture position: in free-pixel snap mode the pixel under the
    // pointer, so that one quarter of a cell is hit; else the shared position.
    YPoint PencilImagePos();
    // One brush or eraser call; footprint is the footprint rectangle in cell corners.
    void BrushStroke(bool erase, int shape, bool forced, const YRect& footprint,
                     const YMouseEvent& event);
    // The picture pixels under a footprint at the cell position (x, y).
    YRect FootprintRect(const YPBox_Footprint& footprint, int x, int y) const;
    // Clears the half cells at the picture's edge of one plane over a rectangle.
    void FixHalfDropEdge(int plane, const YRect& rect);

    // Half-drop drawing (mode 1 or 2, cells of two pixels or more): the tools
    // draw on the unshifted grid of cells, whose cell at (x, y) the layout
    // places at LayoutOf(x, y).
    using LayoutDraw = std::function<void(YDIB* mask, int originX, int originY)>;
    bool DrawsInLayout() const;
    // The grid cell that holds a pixel, or holds the layout cell starting there.
    YPoint GridCell(int x, int y) const;
    YRect GridRect(const YRect& rect) const;
    YPoint LayoutOf(int x, int y) const;
    // A rectangle, ordered, widened by the half cell the layout moves cells.
    YRect LayoutReach(const YRect& rect) const;

    YRect shapeRect{};
    YRect previousShapeRect{};
    std::uint16_t toolFlags = 0;
    HCURSOR toolCursors[kCursorCount] = {};
    YPBox_Footprint brush;
    YPBox_Footprint eraser;
    YPoint lastPoint{-1, -1};
    YRect strokeRect{};
    std::uint32_t patternValue = 0;
    std::uint32_t patternLength = 0;

private:
    // The double click last made, whose place a third quick press repeats.
    struct ClickRun {
        bool open = false;
        DWORD time = 0;
        YPoint at{};
        int button = 0;
    };
    bool ContinuesClickRun(const YMouseEvent& event) const;

    ClickRun clickRun_;
    bool doubleClicking_ = false;
    bool repeatPress_ = false;
    // The running stroke has written pixels.
    bool strokePainted_ = false;

    static int CursorIndex(int tool);
    bool InsidePicture(const YMouseEvent& event);
    const std::uint32_t* ValuesFor(bool foreground) const;
    void FinishEdit(const YRect& changed);
    void RecordFromCopy(const YRect& rect, const char* label);
    void FloodFill(const YMouseEvent& event);
    void DrawShape(int tool, YDIB* plane, std::uint32_t value, const YRect& rect);
    void EndShape(int tool, const YMouseEvent& event);
    void MoveFootprint(int tool, const YRect& old);
    void RepaintWithoutFeedback(const YRect& rect);
    // The preview scratch, kept while it holds the visible part of a shape this size.
    void EnsureScratch(int width, int height);
    // A mask over the grid cells of an area with value 1 drawn into it; draw
    // gets the mask and the picture position of its top-left pixel (origin).
    bool LayoutMask(const YRect& area, const LayoutDraw& draw, YDIB* mask, YPoint* origin);
    // Each cell of the mask with a pixel drawn, written with the value into a
    // target whose top-left pixel lies at targetOrigin; the picture pixels written.
    YRect PutLayoutCells(const YDIB& mask, YPoint origin, YDIB* target, YPoint targetOrigin,
                         std::uint32_t value) const;
    // The mask written into every plane with its value, the edge half cells
    // kept empty; the picture pixels written.
    YRect DrawInLayout(const YRect& area, const std::uint32_t* values, const LayoutDraw& draw);
    // The brush's footprint or the shape drawn in the layout into the preview
    // scratch, which holds the picture part given.
    void PreviewInLayout(ToolClass kind, YDIB* scratch, std::uint32_t colour, const YRect& part);
    // The stamp or the stroke from the last point to p drawn on the grid of a
    // half-drop picture.
    void BrushStrokeInLayout(const YPBox_Footprint& footprint, int shape, bool stroke, YPoint p,
                             const std::uint32_t* values);
};

// One footprint drawn into the rectangle by its shape code.
void YPBox_StampBrush(int shape, YDIB* plane, std::uint32_t value, int cellSize, int x1, int y1,
                      int x2, int y2);
// The footprint stamped along the line between two cell positions.
void YPBox_StrokeBrush(int cellSize, YDIB* plane, std::uint32_t value, int shape, int left, int top,
                       int right, int bottom, int fromX, int fromY, int toX, int toY);
