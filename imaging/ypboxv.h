// The pixel-tool view with a vector line layer over its picture: a shape set of
// lines in vector units, drawn at every paint, made with the draw-line tool (510)
// and picked, moved, duplicated and reshaped by their handles with the
// select-lines tool (500, run as the range tool in line mode).
#pragma once

#include "imaging/ypbox.h"
#include "imaging/yshape.h"

#include <cstdint>

class YPen;
class YBrush;

// One selection handle: its image point, its square in view coordinates
// (inclusive), the 1-based position of its shape (-1 the selection box), its
// number (1 to 8) and its drawing kind.
struct YShape_Sels {
    std::int32_t imageX = 0;
    std::int32_t imageY = 0;
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;
    std::int32_t shapePos = 0;
    std::int16_t number = 0;
    std::int16_t kind = 0;
};

class YPBoxV : public YPBox {
public:
    enum LineTool { kToolSelectLines = 500, kToolDrawLine = 510 };
    // Line flags.
    static constexpr std::uint16_t kLineMode = 0x0001;
    static constexpr std::uint16_t kLineHandle = 0x0002;
    static constexpr std::uint16_t kLineDragging = 0x0004;
    static constexpr std::uint16_t kLineOverSelection = 0x0008;
    static constexpr int kMoveKindShift = 5;
    static constexpr std::uint16_t kMoveKindMask = 0x00E0;
    static constexpr std::uint16_t kLineChanged = 0x0100;
    static constexpr std::uint16_t kLineDuplicatePending = 0x0200;
    static constexpr std::uint16_t kLineContinuing = 0x0400;
    static constexpr std::uint16_t kLinePointEdit = 0x0800;
    static constexpr std::uint16_t kLineLink = 0x1000;
    static constexpr std::uint16_t kLineContinue = 0x2000;
    static constexpr std::uint16_t kLineBand = 0x4000;
    static constexpr std::uint16_t kLineTemplate = 0x8000;
    // Paint word bit that the line tools set with their area edits off.
    static constexpr std::uint16_t kPaintLineTools = 0x0400;
    // Move kinds (line flags bits 5 to 7).
    static constexpr int kMoveDuplicate = 4;
    static constexpr int kMoveMove = 5;
    // Handle kinds.
    enum HandleKind { kHandleSingle = 0, kHandleBox = 1, kHandleEach = 2, kHandleLastLine = 3 };
    // Owner codes of the line layer.
    enum LineCode : std::uint16_t {
        kCodeLinesSelected = 405,
        kCodeNoLines = 406,
        kCodeLineMenuChosen = 412,
        kCodeLineMenuOpened = 413,
    };
    enum CursorIndex {
        kCursorCross = 0,
        kCursorSizeAll = 1,
        kCursorDrawLine = 2,
        kCursorFrame = 3
    };
    // Squares of the handles and the selection frame's margin, in view pixels.
    static constexpr int kHandleHalf = 3;
    static constexpr int kFrameGrow = 12;
    static constexpr double kNearLine = 4.0;
    static constexpr double kNearSelection = 8.0;
    static constexpr double kFarSelection = 12.0;

    YPBoxV();
    ~YPBoxV() override;

    // Replaced slots.
    void OnScrolled() override;
    LRESULT HandleMessage(YMsg* msg) override;
    bool CreateImage(int width, int height, int dBits) override;
    YSize GetImageSize() override;
    void DrawVectorLayer(YDC* dc, const YRect& selection, const YRect& frame, const YRect& repaint,
                         const YRect& buffer) override;
    void SetTool(int tool, int shownTool) override;
    void EndToolOperation(int tool) override;
    void FormatStatus(YStr& out) override;
    void OnToolDown(int tool, const YMouseEvent& event) override;
    void OnToolUp(int tool, const YMouseEvent& event) override;
    void OnToolDrag(int tool, const YMouseEvent& event) override;
    void OnToolSetCursor(int tool, const YMouseEvent& event) override;
    void OnRangeSelected() override;
    void OnRangeCancelled() override;
    void NotifySelectionState(bool present) override;

    // Added virtual operations.
    virtual void CancelLineOperation(int tool);
    virtual bool SelectShapeLayer(int id, int flag);
    virtual void RedrawLayer();
    virtual void RedrawLayerRect(const YRect& rect);
    virtual int GetShapeLayerId();
    virtual void ClearShapes();
    virtual void ClearLines(std::uint32_t background);
    virtual void SetKindAttributes(std::uint32_t colour, int lineKind, int pattern, int dashPeriod);
    virtual void BuildLineKindPoints(YShapePoints& points, int lineKind, int variant);

    // ---- Keys, line clipboard and line undo ---------------------------------------------
    // Defined in ypboxv_keys.cpp, ypboxv_clip.cpp and ypboxv_undo.cpp.
    void OnKeyDown(YKey key, bool* stop) override;
    void FillRecorded(std::uint32_t d, std::uint32_t a, std::uint32_t b, bool redraw) override;
    void ResetUndo() override;
    void ResizeCanvas(int x0, int y0, int x1, int y1, int dx, int dy) override;
    void PushUndoRect(int x0, int y0, int x1, int y1, bool region) override;
    void PushUndoRectFromCopy(int x0, int y0, int x1, int y1) override;
    bool Undo() override;
    bool Redo() override;
    virtual void CopyLines(bool notify);
    virtual void CutLines(bool notify);
    virtual void PasteLines();
    virtual void RefreshShapeCopy();
    virtual void PushShapeUndoFromCopy();
    virtual void PushShapeUndo();
    // Records the shapes from the 1-based position start on; mode 1 appends them at a redo.
    virtual void PushShapeRedo(int start, int mode);
    // One undo (or redo) step over both kinds of record; true when a record was applied.
    virtual bool StepShapeUndo(bool redo);
    // Applies a shape-set record; false for any other record.
    virtual bool ApplyShapeItem(YVarItem* item);
    // The owner's bracket around a change of lines it makes itself.
    virtual void BeginShapeEdit(bool chain);
    virtual void EndShapeEdit();
    void DeleteSelection();
    // Arrow presses on one selection join one step until a click, a tool change,
    // another key or another record ends the run.
    void MoveSelectionByKey(std::uint32_t key);
    // Also the owner's, at each step its own history records and at each Undo or Redo.
    void EndKeyMove();
    // The undo record pushed last while its redo record is still to come.
    YVarItem* openShapeUndo = nullptr;

private:
    void CtrlKey(std::uint32_t key);
    bool AnySelected() const;
    bool KeyMoveOpen() const;
    void PushShapeUndoOf(const YShapeSet& source);
    void DropOpenShapeUndo();
    bool StepShapeOnce(bool redo);
    bool StepLines(bool redo);
    // The set stream of a block of lines; false for a picture block.
    bool LineBlockStream(const std::uint8_t* block, std::size_t size, const std::uint8_t** data,
                         std::size_t* m) const;
    // Where pasted lines go, in vector units.
    YDPoint PastePlace();
    // Moves every shape of from to the end of to.
    static void MoveShapes(YShapeSet& from, YShapeSet& to);

public:
    // ---- end of keys, line clipboard and line undo --------------------------------------

    // Coordinate transforms.
    YDPoint ClientToVector(double x, double y);
    YDPoint VectorToClient(double vx, double vy);
    YRect FrameToClientRect(const double frame[6]);
    YRect ClientToImageRect(const YRect& rect);
    YRect ImageToClientRect(const YRect& rect);
    YRect VectorToImageRect(double x, double y, double width, double height);
    void ImageRectToFrame(const YRect& rect, double frame[6]);
    // The image rectangle of a shape's frame, unordered.
    YRect ShapeImageRect(const YShape& shape);

    YShapeSet* GetShapeSet() { return &shapes; }
    void SetLineType(int type);
    // The colour of new lines and of the shown template (outline and fill).
    void SetLineColour(std::uint32_t colour);
    void PrepareLineTemplate();
    void ClearLineTemplate();

    // Link targets of the draw-line tool.
    YShape* FindLinkTarget(YPoint p);
    void UpdateLinkTarget(YPoint p);
    void ShowLastLineHandles();

    // Selection and handles.
    bool ClickSelect(bool keep, bool deselectOnMiss, YPoint p);
    double SelectedDistance(YPoint p);
    bool SelectInRect(int x0, int y0, int x1, int y1);
    void DeselectAll();
    void UpdateSelectionFrame();
    void BuildHandles(int placement, int shapeType, int shapePos, int kind, const YRect& view,
                      const YRect& image);
    int HandleAt(YPoint p, int* number);
    void ClearHandles();
    void DrawHandles(const YShape_Sels& handle, YDC* dc, YPen* white, YPen* black,
                     YBrush* blackBrush, YBrush* nullBrush);
    bool GetSelectedColor(std::uint32_t* colour);
    void SetSelectedColor(std::uint32_t colour);
    // The hit distance of a shape at a view point, on its own view rectangle or the one given.
    double DistanceAt(const YShape& shape, YPoint p, const YRect* device = nullptr);
    bool NearShape(const YShape& shape, YPoint p);

    // Moving and reshaping.
    void GrabShape();
    void DragHandle();
    void ScaleSelected(int handle, const YRect& reference, const YRect& drag);
    void ReleaseGrab();
    void BeginMove();
    void DragMove();
    void EndMove();
    void DuplicateSelected();
    void MoveSelected(int dx, int dy);
    // The chart's extent in vector units.
    YDRect ChartArea();
    // The part of a move of the selected lines, in view units, that keeps their box on the chart.
    YPoint MoveOnChart(int dx, int dy);
    bool RemoveSelectedShapes();

    int MoveKind() const { return (lineFlags & kMoveKindMask) >> kMoveKindShift; }
    void SetMoveKind(int kind);
    bool LineMode() const { return (lineFlags & kLineMode) != 0; }
    // The drawing parameters of hit tests at the current zoom and scroll position.
    YShape_DrawParams HitParams();
    // The unit scale times a zoom, 1 when not above 0.
    double ScaledZoomX() const;
    double ScaledZoomY() const;
    YPoint ScrollInUnits();

    // Fields, in the order of the line layer's record.
    std::uint16_t lineFlags = 0;
    double vectorUnit = 1.0;
    int selectedCount = 0;
    int grabbedIndex = 0;
    int grabbedHandle = 0;
    YRect selectionClient[3] = {};
    YRect selectionImage{};
    YDRect selectionBounds{};
    int lineType = 1;
    int pointType = 6;
    int lineKind = 0;
    int kindVariant = 0;
    HCURSOR lineCursors[4] = {};
    YSize ownSize{};
    YShapeSet shapes;
    YShape selectionBox;
    YShape lineStyle;
    YShapeSet keptCopy;
    YShapeSet spareSet;
    YPoint lastDrag{};
    YList<YShape_Sels> handles;
    YShape* current = nullptr;
    YRect referenceRect{};
    YShape* templateShape = nullptr;
    double templateHalfX = 2.0;
    double templateHalfY = 2.0;
    YShape* linkStart = nullptr;
    YShape* linkEnd = nullptr;
    YDPoint pointerPos{};
    int linePopup[2] = {0, 0};
    YShape_DrawParams drawParams;

private:
    void LineToolDown(const YMouseEvent& event);
    void LineToolDrag(const YMouseEvent& event);
    void LineToolUp(const YMouseEvent& event);
    void LineToolSetCursor(const YMouseEvent& event);
    // Sends the edit code with the label when a redo record came after redoBefore.
    void NotifyLineStep(const char* label, const YVarItem* redoBefore);
    void SelectToolDown(const YMouseEvent& event);
    void SelectToolDrag(const YMouseEvent& event);
    void SelectToolUp(const YMouseEvent& event);
    void SelectToolSetCursor(const YMouseEvent& event);
    void OpenLineMenu(const YMouseEvent& event);
    // Ends a move or handle drag as its release does; false when neither runs.
    bool EndLineGesture();
    YShape* NewLine(const double frame[6]);
    // The frame of the shape rectangle, cut where it leaves the chart; false (and
    // a point at the start) when no stretch of it lies on the chart.
    bool LineFrameOnChart(double frame[6]);
    // The dragged point of the selection box or of a side handle stays on the chart.
    void ClampGrabEnd();
    void DeleteCurrentLine();
    void MarkModified();
    YPoint ViewPoint(const YMouseEvent& event) const;
    // Sets the cursor kept by the window and shows it at once.
    void ShowLineCursor(HCURSOR cursor);

    // The template follows the pointer over the view only; once the pointer
    // has left, it is not drawn where it was last.
    void HideTemplateAway();
    // After an Undo or Redo the template is not drawn until the pointer moves
    // from where it was: what it showed may be what was undone.
    void HoldTemplate();

    // The draw-line tool owns the current shape while a line is drawn.
    bool ownsCurrent_ = false;
    bool templateAway_ = false;
    bool templateHeld_ = false;
    YPoint templateHeldAt_{};
    // The redo record of the running arrow-key move.
    YVarItem* keyMoveRecord_ = nullptr;
};

// Shapes of the view's active set whose application kind is the stitch type
// (-1 any) and whose colour is the colour.
int YShapeSet_CountColor(YPBoxV* view, int stitchType, std::uint32_t colour);
// Every shape of the active set with the old colour gets the new one, as its
// colour and its fill.
void YShapeSet_ReplaceColor(YPBoxV* view, std::uint32_t from, std::uint32_t to);
