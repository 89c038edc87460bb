// The editing view: a scrollable window showing a picture of up to three planes
// at a zoom, with an optional status strip and rulers, a pixel grid, a centre
// mark, a selection frame and a floating selection, composed in one back
// buffer; and its rectangle undo history.
#pragma once

#include "controls/yautoscroll.h"
#include "controls/yframe.h"
#include "foundation/ystr.h"
#include "foundation/yundo.h"
#include "imaging/yadib.h"
#include "window/ydib.h"
#include "window/ygdiobj.h"

#include <cstdint>
#include <memory>
#include <vector>

class YDC;
class YVarItem_YADIB;
struct YPackedPlane;

// The picture record of a view.
struct YDBase_Image {
    int planeMask = 1;
    std::int16_t dBits = 24;
    std::int16_t aBits = 0;
    std::int16_t bBits = 0;
    YADIB base{true};
    YDIB* mask = nullptr;
    YADIB floating{true};

    ~YDBase_Image() { delete mask; }
};

// What the window shows of the rulers and strip: the bands' ticks, numbers and
// centre arrow and the strip's ground, kept while what places them stays the
// same; the mouse marks and the strip's text drawn over them.
struct YDBase_RulerCache {
    YDIB ground{true};
    std::vector<double> layout;
    // The window shows the bands and strip as last drawn.
    bool shown = false;
    // The mouse marks last drawn: of the top band, of the left band.
    YRect marks[2] = {{0, 0, -1, -1}, {0, 0, -1, -1}};
    YStr stripText;
    // The strip's last column with ink of the text, or -1.
    int stripInk = -1;
};

class YDBase : public YFrame {
public:
    // View options.
    static constexpr std::uint16_t kViewLayers = 0x0001;
    static constexpr std::uint16_t kViewClipboard = 0x0002;
    static constexpr std::uint16_t kViewHandScrolls = 0x0008;
    static constexpr std::uint16_t kViewReportMouse = 0x0010;
    static constexpr std::uint16_t kViewGrid = 0x0020;
    static constexpr int kRulerShift = 6;
    static constexpr std::uint16_t kRulerMask = 0x01C0;
    static constexpr std::uint16_t kViewRoundPos = 0x0200;
    static constexpr std::uint16_t kViewHandReports = 0x0400;
    static constexpr std::uint16_t kViewModified = 0x0800;
    static constexpr int kFrameShift = 12;
    static constexpr std::uint16_t kFrameMask = 0x3000;
    static constexpr std::uint16_t kViewFloatingShown = 0x4000;
    // Behaviour.
    static constexpr std::uint16_t kSnapMask = 0x0003;
    static constexpr std::uint16_t kBehHalfDrop = 0x0004;
    static constexpr std::uint16_t kBehHalfDropFree = 0x0008;
    static constexpr std::uint16_t kBehRightHand = 0x0010;
    static constexpr std::uint16_t kBehReports = 0x0020;
    static constexpr std::uint16_t kBehRightPress = 0x0040;
    static constexpr std::uint16_t kBehCentreArrow = 0x0080;
    static constexpr std::uint16_t kBehTransparent = 0x0200;
    static constexpr int kCentreShift = 10;
    static constexpr std::uint16_t kCentreMask = 0x1C00;
    static constexpr std::uint16_t kBehTransformLift = 0x2000;
    static constexpr std::uint16_t kBehLifted = 0x4000;
    static constexpr std::uint16_t kBehGreenFrame = 0x8000;
    // Paint word.
    static constexpr std::uint16_t kPaintAreaEditsOff = 0x0001;
    static constexpr std::uint16_t kPaintHoverCapture = 0x0002;
    static constexpr std::uint16_t kPaintAreaKindMask = 0x001C;
    static constexpr std::uint16_t kPaintDoubleGrid = 0x00E0;
    static constexpr std::uint16_t kPaintResetEmpty = 0x0100;
    static constexpr std::uint16_t kPaintCentreMark = 0x0200;
    static constexpr std::uint16_t kPaintDragged = 0x0800;
    static constexpr std::uint16_t kPaintAtMenuPoint = 0x1000;
    static constexpr std::uint16_t kPaintWhole = 0x2000;
    static constexpr std::uint16_t kPaintLocked = 0x4000;
    static constexpr std::uint16_t kPaintICM = 0x8000;
    // Grid marks.
    static constexpr std::uint16_t kMarkFromCentre = 0x1;
    static constexpr std::uint16_t kMarkTenth = 0x2;
    static constexpr std::uint16_t kMarkLines = 0x4;
    // Undo word.
    static constexpr std::uint16_t kUndoChain = 0x1;
    static constexpr std::uint16_t kUndoRecording = 0x2;
    static constexpr int kUndoDepth = 25;
    // Owner codes.
    enum Code : std::uint16_t {
        kCodeLeftPress = 10,
        kCodeLeftPressed = 11,
        kCodeLeftDouble = 12,
        kCodeLeftReleased = 13,
        kCodeRightPress = 20,
        kCodeRightPressed = 21,
        kCodeRightDouble = 22,
        kCodeRightReleased = 23,
        kCodeHandMoved = 401,
        kCodePicked = 402,
        kCodeSelection = 403,
        kCodeNoSelection = 404,
        kCodeEdit = 430,
        kCodeUndoPushed = 431,
        kCodeUndoEmpty = 432,
        kCodeRedoPushed = 451,
        kCodeRedoEmpty = 452,
        kCodeCopied = 407,
        kCodeMenuChosen = 410,
        kCodeMenuOpened = 411,
        kCodeToolSet = 453,
        kCodePasted = 454,
        kCodeWheel = 474,
    };
    enum Tool { kToolHand = 1, kToolRange = 2, kToolCell = 3, kToolPick = 4 };
    static constexpr int kStripHeight = 20;
    static constexpr int kRulerFontHeight = 9;
    static constexpr unsigned kColourOutside = 70;
    static constexpr unsigned kColourRuler = 22;
    static constexpr unsigned kColourStrip = 64;
    static constexpr unsigned kColourStripLine = 62;

    YDBase();
    ~YDBase() override;

    // Window slots.
    void OnAfterCreate() override;
    void OnResize(int sizeState) override;
    void Redraw() override;
    void OnPaint(YDC* dc, YRect inner, YRect paint) override;
    void OnButtonDown(YMouseEvent event) override;
    void OnDoubleClick(YMouseEvent event) override;
    void OnMouseMove(YMouseEvent event) override;
    void OnMouseWheel(YMouseEvent event) override;
    void OnButtonUp(YMouseEvent event) override;
    void OnKeyDown(YKey key, bool* stop) override;
    void OnTimer(std::uint32_t id) override;
    void OnCommand(std::uint16_t id, std::uint16_t code, HWND sender) override;

    // Virtual operations in slot order.
    virtual void LoadToolCursors();                                             // 1
    virtual bool CreateImage(int width, int height, int dBits);                 // 2
    virtual bool SelectLayer(int layer, int flag);                              // 3
    virtual int GetLayerId();                                                   // 4
    virtual void LayersChanged();                                               // 5
    virtual void CompositeLayers(int x0, int y0, int x1, int y1);               // 6
    virtual YADIB* GetEditImage();                                              // 7
    virtual YADIB* GetBaseImage();                                              // 8
    virtual YSize GetImageSize();                                               // 9
    virtual void RepaintRect(int x0, int y0, int x1, int y1);                   // 10
    virtual void PaintAll(YDC* dc);                                             // 11
    virtual bool PaintRect(YDC* dc, int x0, int y0, int x1, int y1, bool keep); // 12
    virtual void DrawRulers(YDC* dc, YRect* strip, YRect* top, YRect* left);    // 13
    virtual void AfterPaint(const YRect& selection, const YRect& repaint);      // 14
    virtual void DrawToolPreview(YDC* dc, const YRect& selection, const YRect& frame,
                                 const YRect& repaint, const YRect& buffer);      // 15
    virtual void DrawOverlay(YDC* dc, const YRect& buffer, const YRect& repaint); // 16
    virtual void DrawVectorLayer(YDC* dc, const YRect& selection, const YRect& frame,
                                 const YRect& repaint, const YRect& buffer);            // 17
    virtual void DrawImage(YDC* dc, const YRect& buffer, const YRect& repaint);         // 18
    virtual void DrawFloating(YDC* dc, int unused, const YRect& dst, const YRect& src); // 19
    virtual bool ResetScrollRange();                                                    // 20
    virtual void SetZoom(double zoom);                                                  // 21
    virtual void SetZoomXY(double zoomX, double zoomY);                                 // 22
    virtual void SetTool(int tool, int shownTool);                                      // 23
    virtual int GetShownTool();                                                         // 24
    virtual void FormatStatus(YStr& out);                                               // 25
    virtual void EndToolOperation(int tool);                                            // 26
    virtual void OnToolDown(int tool, const YMouseEvent& event);                        // 27
    virtual void OnToolUp(int tool, const YMouseEvent& event);                          // 28
    virtual void OnToolDrag(int tool, const YMouseEvent& event);                        // 29
    virtual void OnToolSetCursor(int tool, const YMouseEvent& event);                   // 30
    virtual void OnRangeDrag(int tool, const YMouseEvent& event);                       // 31
    virtual void OnRangeDown(int tool, const YMouseEvent& event);                       // 32
    virtual void OnRangeUp(int tool, const YMouseEvent& event);                         // 33
    virtual void OnRangeSelected();                                                     // 34
    virtual void OnRangeCancelled();                                                    // 35
    virtual void NotifySelectionState(bool present);                                    // 36
    virtual bool CanPlaceCellCursor(int x, int y);                                      // 37
    virtual void ClearPlanes();                                                         // 38
    virtual void FillPlanes(std::uint32_t d, std::uint32_t a, std::uint32_t b);         // 39
    virtual void FillRecorded(std::uint32_t d, std::uint32_t a, std::uint32_t b,
                              bool redraw);                                         // 40
    virtual bool ClearImageCommand(std::uint32_t d, bool redraw);                   // 41
    virtual void ClearImage(bool redraw);                                           // 42
    virtual void ResetUndo();                                                       // 43
    virtual void ResetUndoLists();                                                  // 44
    virtual bool NewImage(int width, int height, int dBits);                        // 45
    virtual void CropToSelection(int x0, int y0, int x1, int y1, bool resetScroll); // 46
    virtual void ResizeCanvas(int x0, int y0, int x1, int y1, int, int);            // 47
    virtual void PushUndoAll(bool region);                                          // 48
    virtual void PushUndoRect(int x0, int y0, int x1, int y1, bool region);         // 49
    virtual void PushRedoAll(bool region);                                          // 50
    virtual void PushRedoRect(int x0, int y0, int x1, int y1, bool region);         // 51
    virtual bool StepUndo(bool redo);                                               // 52
    virtual void ApplyUndoItem(YVarItem* item);                                     // 53
    virtual void RefreshUndoCopy();                                                 // 54
    virtual void PushUndoAllFromCopy();                                             // 55
    virtual void PushUndoRectFromCopy(int x0, int y0, int x1, int y1);              // 56
    virtual bool Undo();                                                            // 57
    virtual bool Redo();                                                            // 58
    virtual void Reserved1();                                                       // 59
    virtual void Reserved2();                                                       // 60
    virtual void BeginImageChange(bool chain);                                      // 61
    virtual void EndImageChange();                                                  // 62
    virtual void TraceBegin(const char* text);                                      // 63
    virtual void TraceEnd(const char* text);                                        // 64
    virtual void Copy(bool notify);                                                 // 65
    virtual void Cut(bool notify);                                                  // 66
    virtual void Paste();                                                           // 67

    // Configuration.
    void Setup(int rulerMode);
    void SetRulerMode(int mode);
    void SetSnapMode(int mode);
    void SetPixelGrid(bool on);
    void SetHandOptions(bool handScrolls, bool rightIsHand);
    void SetExtraPlanes(int bBits);
    void SetHalfDropMode(int mode);
    void SetVectorGridStep(double stepX, double stepY);
    bool AllocLineMarks(int width, int height);

    void SetClipboardFormat(const char* name);

    // Queries and services.
    YADIB* GetFloatImage();
    COLORREF GetPixelColor(int x, int y);
    std::uint32_t GetAValue(int x, int y);
    void SetAValue(int x, int y, std::uint32_t value);
    YPoint GetMouseImagePos();
    // D as a colour, A and B of the edit image at the mouse picture position; a
    // and b (each may be null) only where those planes exist. False, with nothing
    // written, when the position lies off the picture or it has no D pixels.
    bool GetValuesAtMouse(COLORREF* d, std::uint32_t* a, std::uint32_t* b);
    // Called by the owner while it is told of a press (codes 10 and 20): the
    // tool does not act, and the drag and release that follow do nothing.
    void RefusePress();
    YRect GetVisibleImageRect();
    void RefreshView(bool modified);
    // Crops or extends the picture to a rectangle of cells, inclusive, in the
    // picture's cell coordinates; (0, 0, 0, 0) is the first cell alone.
    void CropToCells(const YRect& cells, bool resetScroll);
    void ResizeBackBuffer();
    void ClearEdgeLine();
    void ImageReplaced(bool resetScroll);
    void RecreateUndoCopy();

    // The kept copy (planeCopy) is refreshed only where the planes may have
    // changed since its last refresh, and in place while the edit image keeps
    // its size and depths. Recorded edits (PushRedoRect), the tools, fills,
    // clears, undo steps and new pictures mark what they change. Any other
    // write to the edit image's planes (colour operations, table syncs, paste
    // colour matching...) must be followed by MarkPlanesChanged over what it
    // wrote, or the next tool edit takes its undo record from an out-of-date
    // copy; a tool that records from the copy calls RefreshUndoCopy at its
    // press (the pixel tools do). Without corners the whole picture is marked.
    void MarkPlanesChanged();
    void MarkPlanesChanged(int x0, int y0, int x1, int y1);
    // Nothing is marked since the last refresh: the copy equals the planes.
    bool UndoCopyCurrent() const { return !copyStaleAll_ && copyStaleCount_ == 0; }
    // Exchanges the kept copy's planes with the set: they are lent out as
    // memory to write into, and these or others taken back. The whole copy is
    // stale after, so the next refresh copies every plane (in place when the
    // planes taken have the edit image's layout).
    void SwapUndoCopy(YADIB& planes);
    // Bytes of the picture snapshots in the undo and redo lists, each packed
    // plane once, the older states that differences are kept against
    // included: a whole-picture step recorded right after another shares its
    // before-state with that one's after-state, and keeps its after-state as
    // the difference from its before-state.
    std::size_t UndoBytes() const;
    void SetEditLabel(const char* text);
    void NotifyEdit();
    // Brings the window's rulers and strip up to date, drawing only what changed
    // since they were last shown.
    void DrawRulersToWindow();
    // The whole picture composed as a paint of a window showing all of it at the
    // zoom would show it, into out (24 bits, the picture's size times the zoom),
    // bands of rows (0: as many as about 4 MB hold) at a time through the back
    // buffer, which is made again for the window after. False without a picture
    // or memory.
    bool RenderPicture(YDIB& out, int bandRows = 0);

    // Coordinates.
    void LayoutView();
    YRect ImageViewRect();
    // With the shift and cells to snap to, the cell drawn under the point in the
    // half-drop layout (CellOrigin).
    YPoint ClientToImage(bool rounding, bool free, bool shift, int clientX, int clientY);
    // Whether cell column (half-drop mode 1) or row (mode 2) of an index lies
    // half a cell on.
    bool ShiftedLine(int index) const;
    // The grid index of a pixel coordinate, rounded down.
    int GridIndex(int pixel) const;
    // The half-drop layout: the top-left pixel of cell (column, row), whose
    // column (mode 1) lies half a cell lower or whose row (mode 2) half a cell
    // to the right when it is shifted.
    YPoint CellPlace(int column, int row) const;
    // The column and row of the cell that holds picture pixel (x, y) in the layout.
    YPoint CellIndex(int x, int y) const;
    // The top-left pixel of that cell.
    YPoint CellOrigin(int x, int y) const;

    // Selections and the floating set.
    YRect ClampRect(const YRect& rect, int mode);
    YRect SelectionCells() const;
    YRect GetSelectionRect();
    void CreateFloating(int width, int height);
    void FreeFloating();
    void LiftFloating(const YADIB& source, COLORREF key, bool edge, int x0, int y0, int x1, int y1);
    void MaskFloatingByKey(COLORREF key, bool edge, const YRect& rect);
    void LiftSelection(const YRect& rect);
    void DropFloating(bool record);
    void ClearArea(int x0, int y0, int x1, int y1);
    // The mask of a clear of the rectangle: only the half cells its edge cuts
    // off in half-drop mode are kept.
    void MaskCutCells(const YRect& rect);
    void VacateSelection();
    void CommitFloatingSelection(bool notify);
    void RecordAreaEdit();
    void FillFloatingTransparent();
    void ClearSelection(bool record);

    // Cell cursor and mark bands.
    bool SetCellPos(int x, int y);
    bool SetCellCursor(bool centre, int column, int row);
    int ClientToCell(int x, int y, YPoint* cell);

    // Fields.
    YDBase_Image* Record() const { return image_; }
    YDIB& BackBuffer() { return backBuffer_; }
    // The font of the ruler numbers.
    const YFont& RulerFont() const { return rulerFont_; }
    int CellSize() const { return ScrollUnit() > 0 ? ScrollUnit() : 1; }
    void SetCellSize(int c) { SetScrollUnit(c); }
    std::uint16_t viewOptions = 0x0069;
    std::uint16_t behaviour = 0x03A0;
    std::uint16_t paint = 0;
    std::uint16_t gridMarks = 7;
    std::uint16_t undoWord = 0;
    int tool = kToolHand;
    int shownTool = kToolHand;
    int toolAtPress = kToolHand;
    int previousTool = kToolHand;
    std::uint32_t foreground[3] = {0x000000, 1, 0};
    std::uint32_t background[3] = {0xFFFFFF, 0, 0};
    YPoint origin{};
    int pictureRight = 0;
    int pictureBottom = 0;
    YRect pictureRect{};
    double unitScale = 1.0;
    double gridStepX = 1.0;
    double gridStepY = 1.0;
    std::int16_t stripHeight = 0;
    std::int16_t rulerNumberStep = 10;
    int halfDropMode = 0;
    int halfDropParity = 0;
    YPoint lastClient{};
    YPoint mouseImage{};
    YRect selection{};
    std::int16_t selectionState = 0;
    YStr editLabel;
    // Label of the flip or rotation the floating selection holds, for its commit.
    const char* transformLabel = nullptr;
    int pasteKind = 'A';
    YVarItemList undoList;
    YVarItemList redoList;
    YADIB planeCopy{true};
    std::uint8_t* rowMarks = nullptr;
    std::uint8_t* columnMarks = nullptr;
    HCURSOR cursors[4] = {};
    enum CursorIndex { kCursorOpenHand = 0, kCursorGrasp = 1, kCursorRange = 2, kCursorPick = 3 };
    // Mouse state of the running gesture.
    YPoint pressClient{};
    YPoint pressImage{};
    YPoint motionSincePress{};
    YPoint motionSinceLast{};
    YRect pressRect{};
    YMouseEvent lastEvent{};
    YMouseEvent wheelEvent{};
    bool pressInView = false;
    bool pressRefused = false;
    // Offset of the selection's top-left from the mouse picture position at a press.
    YPoint moveOffset{};
    // The range tool's context menu: description text, popup numbers, the chosen id.
    YStr contextMenu;
    int contextPopup[2] = {0, 0};
    std::uint16_t contextCommand = 0;
    YPoint contextPoint{};
    YStr clipboardName;
    UINT clipboardFormat = 0;
    YAutoScroll autoScroll;
    // Lets the bars' 410 and 411 (at an end) through to the owner, as 401 to 404.
    bool relayBarEnds = false;

    int FrameMode() const { return (viewOptions & kFrameMask) >> kFrameShift; }
    void SetFrameMode(int mode);
    int RulerMode() const { return (viewOptions & kRulerMask) >> kRulerShift; }
    int SnapMode() const { return behaviour & kSnapMask; }
    bool Centring() const { return ((behaviour & kCentreMask) >> kCentreShift) == 1; }
    bool Recording() const { return (undoWord & kUndoRecording) != 0; }
    bool Locked() const { return (paint & kPaintLocked) != 0; }

protected:
    void Notify(std::uint16_t code, bool post = false);
    YDBase_Image* EnsureRecord();
    // View pixel of a picture column or row, from the scroll origin.
    int ViewX(double x) const;
    int ViewY(double y) const;

private:
    // The cell in the half-drop layout under a client offset from the origin.
    YPoint LayoutCellAt(bool rounding, int x, int y);
    // The mouse event's picture point, snapped to the cell of the layout.
    YPoint LayoutPointAt(const YMouseEvent& event);
    // The crop of an inclusive pixel rectangle, recorded as one step.
    void CropToPixels(const YRect& r, bool resetScroll);
    YRect PreparePaintRect(const YRect& rect, YRect* buffer, YPoint* window);
    void PaintBackground(YDC* dc);
    void FillOutside(YDC* dc, const YRect& inner);
    void ComposeLayers(YDC* mem, const YRect& repaint, const YRect& buffer);
    void FillBuffer(const YRect& buffer, COLORREF colour);
    void DrawPixelGrid(const YRect& repaint, const YRect& buffer);
    void DrawMarkedLines(const YRect& repaint, const YRect& buffer);
    void DrawCentreMark(YDC* dc, const YRect& repaint);
    COLORREF FrameColour() const;
    void DrawRulerBands(YDC* dc, YRect* top, YRect* left);
    void RulerBandRects(YRect* top, YRect* left) const;
    std::vector<double> RulerLayout();
    void DrawRulerTicks(YDC* dc, const YRect& top, const YRect& left);
    void MouseMarkRects(const YRect& top, const YRect& left, YRect marks[2]);
    void DrawMouseMarks(YDC* dc, const YRect& top, const YRect& left);
    int KeepRulerGround(YDC* screen);
    int UpdateRulerBands(YDC* dc, bool whole, YRect* shown);
    bool UpdateStrip(YDC* dc, bool whole, YRect* shown);
    int InkRight(const YRect& r) const;
    YRect StripRect() const;
    void DrawStrip(YDC* dc, YRect* strip);
    void DrawStripGround(YDC* dc, const YRect& strip);
    void DrawStripText(YDC* dc, const YStr& text);
    void PushSnapshot(YVarItemList* list, const YADIB& source, const YRect& rect, bool region,
                      bool chain);
    bool PushWholeSnapshot(YVarItemList* list, const YADIB& source, const YRect& rect, bool region,
                           bool chain);
    bool PushWholeBefore(const YADIB& source, const YRect& rect, bool region, bool chain);
    bool PushWholeAfter(const YADIB& source, const YRect& rect, bool region, bool chain);
    // The edit image holds the snapshot's planes (after it was pushed or applied).
    void HoldSnapshot(const YVarItem* item);
    // The planes the edit image holds, when no mark came since; false otherwise.
    bool HeldPlanes(const YADIB& source, std::shared_ptr<const YPackedPlane>* planes);
    void ReleaseHeld();
    // The copy equals the edit image, as far as the marks tell; byte for byte
    // (of the same layout).
    bool CopyLevel();
    bool CopyEqualsPlanes();
    // Refreshes the copy where it is marked stale; true when it was copied whole.
    bool LevelCopyBeforeStep();
    // Brings the kept copy level with the planes that the item does not share with `older`.
    void LevelCopy(const YVarItem_YADIB& item, const YVarItem_YADIB& older);
    bool StepOnce(bool redo);
    void DropUnpairedUndo();
    bool ApplyWhole(const YVarItem_YADIB& snap);
    void SetScrollFromPicture();
    void FreeLineMarks();
    void ReportMouse(const YMouseEvent& event, std::uint16_t left, std::uint16_t right);
    bool InsidePressRect(int x, int y) const;
    void UpdatePressRect();
    void HandDrag(const YMouseEvent& event);
    void OpenRangeMenu(const YMouseEvent& event);
    void StartRange(const YMouseEvent& event);
    void RepaintSelection(bool frameShown);
    void MoveSelectionTo(const YMouseEvent& event);
    bool ReadClipboardPlanes(YADIB* planes, COLORREF* key);
    void PlacePaste(const YSize& size);

    void CopyStaleRect(const YADIB& edit, const YRect& rect);

    YDIB backBuffer_{true};
    YDBase_RulerCache rulers_;
    YFont rulerFont_;
    YDBase_Image* image_ = nullptr;
    // Where the kept copy may differ from the planes: a few rectangles, or all of it.
    static constexpr int kStaleRects = 8;
    YRect copyStale_[kStaleRects] = {};
    int copyStaleCount_ = 0;
    bool copyStaleAll_ = true;
    // The edit image the copy was last refreshed from.
    const YADIB* copySource_ = nullptr;
    // Counts the changes of the copy.
    std::uint64_t copyVersion_ = 0;
    // The planes of the whole-picture snapshot that the edit image holds (kept
    // alive, so that the next state can share them or differ from them), and
    // that edit image; let go at the next mark of changed planes.
    std::shared_ptr<const YPackedPlane> heldPlanes_[YADIB::kPlaneCount];
    int heldMask_ = 0;
    const YADIB* heldSource_ = nullptr;
    // The whole-picture undo item of the open pair whose content the copy
    // holds, and the count of the copy's changes then.
    const YVarItem* copyUndo_ = nullptr;
    std::uint64_t copyUndoVersion_ = 0;
    YPoint scroll_{};
    // The undo item of the pair being recorded was pushed.
    bool pairOpen_ = false;
};

// Flips the selection top to bottom (direction 0) or left to right (1).
void YDBase_FlipSelection(YDBase* view, int direction);
// Rotates the selection by 90, 180 or 270 degrees clockwise.
void YDBase_RotateSelection(YDBase* view, int angle);

// The dashed selection frame around the exclusive rectangle, two lines a side.
void YDIB_DashFrame(YDIB* picture, const YRect& rect, COLORREF colour);
