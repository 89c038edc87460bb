// The text editor control: a scrollable frame showing its text as display
// rows, with a caret, a selection, insert and overwrite typing, and the modes
// that make it a multi-line editor, a single-line field or a read-only text.
#pragma once

#include "controls/yframe.h"
#include "controls/ysedit_select.h"
#include "controls/yvaritem_ysedit.h"
#include "foundation/yvaritem.h"
#include "window/ycaret.h"
#include "window/ykey.h"
#include "window/ytimer.h"

#include <cstdint>
#include <functional>
#include <vector>

class YBrush;
class YDC;
class YTextStyle;

// What the status line of a multi-line edit reports.
struct YSEditStatus {
    bool modified = false;
    bool recording = false;
    int column = 1;    // within the logical line
    int rowNumber = 0; // the current row's logical line, 0 without one
    int lineCount = 0;
    int line = 1; // the caret's logical line
    bool insert = true;
    YChar atCaret{};
    int langId = 0; // the keyboard layout's language
};

// How much of the status text a narrow status line leaves out, each step
// leaving out what the one before did as well.
enum YSEditStatusShortening {
    kStatusWhole = 0,
    kStatusUnpadded = 1,   // no blanks in place of "* ", "Rec " and column digits
    kStatusNoLanguage = 2, // no keyboard language
    kStatusNoCharset = 3,  // no charset name
};

// The status text of the facts, as the status line shows it.
void YSEdit_FormatStatus(const YSEditStatus& status, YStr* out, int shortening = kStatusWhole);

class YSEdit : public YFrame {
public:
    // Modes (low byte of the mode word).
    static constexpr int kModeMultiLine = 10;
    static constexpr int kModeSingleLine = 11;
    static constexpr int kModeSingleReadOnly = 12;
    static constexpr int kModeConsoleReadOnly = 21;
    static constexpr int kModeConsoleInput = 22;
    static constexpr int kModeReadOnlyText = 30;
    // Edit flags.
    static constexpr std::uint16_t kEditMultiLine = 0x0001;
    static constexpr std::uint16_t kEditInsert = 0x0002;
    static constexpr std::uint16_t kEditLineEndMarks = 0x0004;
    static constexpr std::uint16_t kEditEofMarker = 0x0008;
    static constexpr std::uint16_t kEditSelection = 0x0010;
    static constexpr std::uint16_t kEditRuledLines = 0x0020;
    static constexpr std::uint16_t kEditDragUp = 0x0040;
    static constexpr std::uint16_t kEditDragDown = 0x0080;
    static constexpr std::uint16_t kEditDragLeft = 0x0100;
    static constexpr std::uint16_t kEditDragRight = 0x0200;
    static constexpr std::uint16_t kEditKeyHook = 0x0400;
    static constexpr std::uint16_t kEditConsoleCaret = 0x0800;
    static constexpr std::uint16_t kEditCaretSaved = 0x1000;
    static constexpr std::uint16_t kEditReplaceSelection = 0x2000;
    static constexpr std::uint16_t kEditReadOnly = 0x4000;
    // Mode word, high byte.
    static constexpr std::uint16_t kModeMask = 0x00FF;
    static constexpr std::uint16_t kModeStatusLine = 0x0100;
    static constexpr std::uint16_t kModeWrap = 0x0200;
    static constexpr std::uint16_t kModeFitArea = 0x0400;
    static constexpr std::uint16_t kModeFitAreaAlways = 0x0800;
    static constexpr std::uint16_t kModeScrollByMove = 0x1000;
    static constexpr std::uint16_t kModePassword = 0x2000;
    static constexpr std::uint16_t kModeSelectAllPending = 0x4000;
    static constexpr std::uint16_t kModeViewUpdates = 0x8000;
    // State flags.
    static constexpr std::uint16_t kStateGutter = 0x0001;
    static constexpr std::uint16_t kStateCaretRowLine = 0x0002;
    static constexpr std::uint16_t kStateModified = 0x0004;
    static constexpr std::uint16_t kStateModifiedSinceFocus = 0x0008;
    static constexpr std::uint16_t kStateOutOfRange = 0x0010;
    static constexpr std::uint16_t kStateComboText = 0x0020;
    static constexpr std::uint16_t kStateCaretAllowed = 0x0040;
    static constexpr std::uint16_t kStateClickReport = 0x0080;
    static constexpr std::uint16_t kStateComposing = 0x0100;
    static constexpr std::uint16_t kStateFrameStyleMask = 0x0E00;
    static constexpr int kStateFrameStyleShift = 9;
    // View flags.
    static constexpr std::uint16_t kViewInputAccepted = 0x0001;
    static constexpr std::uint16_t kViewRowFrames = 0x0002;
    static constexpr std::uint16_t kViewWrapModeMask = 0x001C;
    static constexpr int kViewWrapModeShift = 2;
    static constexpr int kWrapMeasureCount = 2;
    static constexpr int kWrapMeasureArea = 4;
    static constexpr std::uint16_t kViewAutoIndent = 0x0020;
    static constexpr std::uint16_t kViewCaretVisible = 0x0040;
    static constexpr std::uint16_t kViewPartialRow = 0x0080;
    static constexpr std::uint16_t kViewSelKindMask = 0x0700;
    static constexpr int kViewSelKindShift = 8;
    static constexpr std::uint16_t kViewPressParity = 0x0800;
    // Notification codes.
    static constexpr std::uint16_t kCodeChanged = 2;
    static constexpr std::uint16_t kCodeEnter = 451;
    static constexpr std::uint16_t kCodeFocus = 452;
    static constexpr std::uint16_t kCodeFocusLost = 453;
    static constexpr std::uint16_t kCodeClickReport = 454;
    static constexpr std::uint16_t kCodeSelected = 455;
    static constexpr std::uint16_t kCodeSelectionCleared = 456;
    static constexpr std::uint16_t kCodeCopied = 457;
    static constexpr std::uint16_t kCodeMacroStarted = 461;
    static constexpr std::uint16_t kCodeMacroStopped = 462;
    // Drag-scroll timer.
    static constexpr std::uint32_t kDragTimerId = 2;
    static constexpr int kDragPeriod = 70;
    static constexpr int kEditorBorderStyle = 12;
    static constexpr int kHistoryLimit = 1000;
    static constexpr int kMacroLimit = 9000;
    static constexpr std::uint16_t kHistoryRecording = 0x1;
    static constexpr std::uint16_t kMacroRecording = 0x1;

    YSEdit();
    ~YSEdit() override;

    void OnCreated(bool* cancel) override; // 19
    void OnResize(int sizeState) override; // 24
    bool IsInvalid() override;             // 95

    // Virtual operations in slot order.
    virtual void SetMode(int mode);                                                // 110
    virtual bool Create(YWin0* parent, std::uint16_t id, int x, int y, int width); // 111
    // Selects the brush and fills the rectangle.
    virtual void PaintBackground(YDC* dc, const YRect& rect, YBrush* brush); // 112
    // The rectangle's background, then the text (nothing for a null text) in
    // the colour with its baseline at (x, y); area is the text area.
    virtual void PaintTextRun(YDC* dc, const YRect& area, const YRect& rect, YBrush* brush,
                              COLORREF colour, int x, int y, const YSubStr* text,
                              YTextStyle* style);                                  // 113
    virtual void OnKeyFilter(const YKeyEvent& event, bool* handled);               // 114
    virtual void OnKeyHook(YKey key);                                              // 115
    virtual void FilterChar(YChar* c, const YStr& text, bool* reject);             // 116
    virtual void OnCharHook(const YKeyEvent& event, const YStr& text, bool* stop); // 117
    // Drops or converts the characters of clipboard text before a paste.
    virtual void FilterPastedText(YStr* text);

    // The window rectangle that puts the text row's baseline at y.
    YRect CreateRect(int x, int y, int width) const;
    void ResetView();
    void FollowPasswordIme();
    void LayoutScrollBars();
    // The vertical bar's range (the rows), page (the visible rows) and
    // position (the top row); returns no repaint bits.
    int SyncVScrollBar();
    void HideCaret();
    // Stops drag scrolling.
    void StopAutoScroll();
    // Width of the text area; also the left margin and the right reserve.
    int TextAreaWidth(int* left, int* rightReserve) const;

    // The row holding the caret (multi-line) or the caption (single-line).
    const YStr* CurrentLineText() const;
    int GetLineCount() const;
    bool IsEmpty() const;
    void SetReadOnly(bool on);
    // The password field: the text shows as one '*' a character, the caret
    // follows the stars, and Copy and Cut are refused.
    void SetPasswordMode(bool on);
    bool IsPassword() const { return (modeWord & kModePassword) != 0; }
    // One '*' per character of the text, kept in maskedText.
    const YStr& MaskedText(const YStr& text);
    // Start column, start row, end column, end row of the selection, ordered.
    bool GetSelectionRange(int out[4]) const;
    bool GetSelectedText(YStr* out) const;
    // Sends a notification code to the notify target under the control id.
    void Notify(std::uint16_t code);

    int Mode() const { return modeWord & kModeMask; }
    bool IsMultiLine() const { return (editFlags & kEditMultiLine) != 0; }
    int FrameStyle() const { return (stateFlags & kStateFrameStyleMask) >> kStateFrameStyleShift; }
    int SelectionKind() const { return (viewFlags & kViewSelKindMask) >> kViewSelKindShift; }
    bool IsModified() const { return (stateFlags & kStateModified) != 0; }
    // Clears the modified mark; a shown status line is painted again.
    void ClearModified();

    YTimer dragTimer;
    YSEditLineList lines;
    YListIter cursor;
    HCURSOR gutterCursor = nullptr;
    int minColumn = 1;
    int caretColumn = 1;
    int caretX = 0;
    int caretRow = 1;
    int savedCaret[4] = {};
    int cursorRow = 0;
    int wrappedTopRow = 0;
    int topRow = 1;
    int promptLength = 0;
    YCaret caret;
    int selAnchor[2] = {}; // column, absolute row
    int selEnd[2] = {};
    std::uint16_t editFlags = 0x2002;
    std::uint16_t modeWord = kModeSingleLine | kModeFitArea | kModeFitAreaAlways |
                             kModeSelectAllPending | kModeViewUpdates;
    std::uint16_t stateFlags = 0x3240;
    HIMC detachedIme = nullptr; // the window's input context while a password editor
    std::uint16_t viewFlags = 0x0061;
    YStr maskedText;
    int fontSize = 16;
    int fontSet = 2;
    int inputRow = 1;
    int guideX = 0;
    int pendingNotify = 0;
    int wrapEstimate = 0;
    YChar lastChar{};
    HCURSOR ibeamCursor = nullptr;
    int maxLength = 0;
    int maxTextWidth = 0;
    std::uint16_t rowHeight = 0;
    std::int16_t scrollX = 0;
    std::uint16_t rowPadding = 0;
    std::int16_t leftMargin = 2;
    std::int16_t rightMargin = 2;
    std::int16_t scrollStep = 10;
    int wrapWidth = 0;
    std::int16_t topMargin = 0;
    std::int16_t bottomMargin = 2;
    int goalX = 0;
    std::int16_t lineSpacing = 1;
    std::uint16_t visibleRows = 1;
    std::uint16_t fullRows = 1;
    YStr menuText;
    YChar displayDelimiter{};
    YLList<YVarItem*> history;
    std::uint16_t historyFlags = kHistoryRecording;
    int groupDepth = 0;
    YLList<YVarItem*> macro;
    std::uint16_t macroFlags = 0;

    // Caret, positions, scrolling and input events.
    void OnShow() override;                                                     // 21
    void OnButtonDown(YMouseEvent event) override;                              // 51
    void OnDoubleClick(YMouseEvent event) override;                             // 52
    void OnMouseMove(YMouseEvent event) override;                               // 53
    void OnMouseWheel(YMouseEvent event) override;                              // 54
    void OnButtonUp(YMouseEvent event) override;                                // 55
    void OnIme(int phase) override;                                             // 67
    void OnChar(YChar character, YStr* text, bool* stop) override;              // 68
    void OnKeyDown(YKey key, bool* stop) override;                              // 69
    void OnSetFocus() override;                                                 // 71
    void OnKillFocus() override;                                                // 72
    void OnTimer(std::uint32_t id) override;                                    // 80
    void OnCommand(std::uint16_t id, std::uint16_t code, HWND sender) override; // 81

    // Sizes and moves the caret window over the caret's column, shows whether
    // it lies in the text area and moves the IME composition window after it.
    void PlaceCaret();
    void PlaceImeWindow();
    // Pixel width of the text's first column - 1 characters.
    int ColumnToPixel(const YStr* text, int column);
    // The column of the character boundary nearest to x (relative to the text
    // start); ties go to the left boundary.
    int PixelToColumn(const YStr* text, int x);
    // The view row under a client y, limited to the rows shown and the last row.
    int PixelToRow(int y) const;
    void MoveCaretToPoint(int x, int y);
    void ClampCaretColumn(const YStr* text, bool recomputeX);
    void ClampCaretToLine(bool recomputeX);
    // Moves the row cursor to the caret's row, stepping from the row it stands on.
    void SyncCurrentLine(bool force);
    void SetCaretPosition(int column, int line);
    int ScrollCaretIntoViewX();
    void SaveCaretBeforeScroll();
    void RestoreCaret();
    // Stops the caret's blinking before an edit or a scroll.
    void SuspendCaret();
    // Starts the caret blinking when the edit has focus and may show it; with
    // redraw the caret is drawn again also when it was blinking already.
    void RestartCaret(bool redraw);
    // The right-click menu at a point of the inner area; the chosen id, 0 for none.
    std::uint16_t RunContextMenu(YPoint point);
    bool InClickReportState() const { return (stateFlags & kStateClickReport) != 0; }
    bool InReadOnlyState() const { return (WidgetState() & kStateReadOnly) != 0; }

    // Editor commands run by the key map.
    enum Command {
        kCmdNewLine = 1,
        kCmdDeleteForward = 2,
        kCmdRowStart = 3,
        kCmdRowEnd = 4,
        kCmdLeft = 5,
        kCmdRight = 6,
        kCmdUp = 7,
        kCmdDown = 8,
        kCmdPageUp = 9,
        kCmdPageDown = 10,
        kCmdSelectAll = 11,
        kCmdCut = 12,
        kCmdCopy = 13,
        kCmdPaste = 14,
        kCmdUndo = 15,
        kCmdRedo = 16,
        kCmdInsertMode = 17,
        kCmdBackspace = 18,
        kCmdTextStart = 19,
        kCmdTextEnd = 20,
        kCmdWordLeft = 21,
        kCmdWordRight = 22,
        kCmdInsertTab = 23,
        kCmdClear = 24,
        kCmdSelectWord = 25,
        kCmdDeleteRowText = 26,
        kCmdBeginSelection = 27,
        kCmdClearSelection = 28,
        kCmdMacroRecord = 31,
        kCmdMacroPlay = 32,
        kCmdLogicalLineStart = 33,
        kCmdLogicalLineEnd = 34
    };

    // View update, selection, moves and scrolls; each returns repaint bits.
    // Repaints, moves the caret window and notifies the owner after a change.
    void UpdateView(int bits, bool followCaretX);
    int OnKeyCommand(YKey key, bool* consumed);
    int ExecuteCommand(int command, bool shift);
    void SetSelectionKind(int kind);
    int BeginSelection();
    int ExtendSelection();
    int ClearSelection();
    void NotifySelection();
    void MarkSelectedRows(bool on);
    int SelectAll();
    int SelectWord();
    int MoveLeft();
    int MoveRight();
    int MoveUp();
    int MoveDown();
    int PageUp();
    int PageDown();
    int MoveLineStart();
    int MoveLineEnd();
    int MoveTextStart();
    int MoveTextEnd();
    int MoveWordStart();
    int MoveWordEnd();
    int MoveWordLeft();
    int MoveWordRight();
    int MoveLogicalLineStart();
    int MoveLogicalLineEnd();
    int ScrollLineUp();
    int ScrollLineDown();
    int StepLeft() { return StepSideways(-1); }
    int StepRight() { return StepSideways(1); }
    int ScrollToLine(int row);
    // The caret to a column of an absolute row, the row brought into view.
    int GoTo(int column, int row);
    // Re-wraps the rows shown and puts the row cursor on the caret's row
    // after the top row changed.
    void RefreshIfScrolled(bool fromTop);

    // Line wrapping; nothing while it is off.
    // Re-wraps the logical line from the row at index when it is too wide or
    // wrapped; added gets the change in rows (may be null).
    int WrapRow(int index, bool adjustCaret, bool force, int* added);
    int ReflowCaretRow(bool adjustCaret);
    // Re-wraps the rows of the view, from the top row down or from the last
    // row shown up; keepCaret keeps the caret on its character.
    void Reflow(bool fromTop, bool force, bool keepCaret);
    bool WrapsRows() const { return IsMultiLine() && (modeWord & kModeWrap) && wrapWidth > 0; }
    int WrapMeasure() const { return (viewFlags & kViewWrapModeMask) >> kViewWrapModeShift; }
    // The advance of each character of the text in the edit's text style.
    std::vector<int> CharAdvances(const YStr& text);

    // Text changes at the caret; each returns repaint bits.
    // One character, or the text when code is 0 in charset ' '.
    int InsertText(std::uint32_t code, YCharset charset, const YStr& text);
    // A text whose line ends become rows.
    int InsertString(const YStr& text);
    // A new row after the caret; the line end of the type of the character
    // given, or the edit's default type for code 0.
    int InsertLineBreak(YChar end, bool batch);
    int AutoIndent();
    int DeleteForward();
    int Backspace();
    int DeleteRange(int startColumn, int startRow, int endColumn, int endRow);
    int JoinWithNextRow();
    int DeleteCurrentLine();
    int Cut();
    int Copy();
    int Paste();
    int InsertChar(std::uint32_t code, YCharset charset);
    int TypeChar(std::uint32_t code, YCharset charset);

    // The whole text. With replace the text becomes the only row (or the
    // caption) as it is; the view, the modified marks and the undo history
    // start afresh either way.
    int SetText(const YStr& text, bool replace);
    int ClearText(bool replace);
    // The caption, or the first row of a multi-line edit.
    const YStr& GetCaption() override;          // 89
    void SetCaption(const YStr& text) override; // 90
    int ReplaceSelection(const YStr& text);
    // Bulk loading: BeginLoad, AppendLine for each row (line-end type 0 for
    // none), EndLoad; the view is not updated in between.
    void BeginLoad();
    YSEditLineData* AppendLine(const YStr& text, int endType);
    void EndLoad();

    // ---- Text file form ----
    // A signature line, the body marker, then each row's bytes and line end.
    bool SaveText(const YStr& path);
    // Replaces the text from a signed file or from plain text of the code-page
    // kind (YTextRef's kinds), or, when the kind is a charset (0x20 to 0xFF),
    // from plain text whose bytes are that charset's, taken without conversion;
    // false (text unchanged) when the file cannot be read or a signed row is
    // not a well-formed string.
    bool LoadText(const YStr& path, int* lineCount, int codePageKind, bool recode);

    // ---- Undo records and keystroke macros ----
    bool RecordCharEditAt(int operation, std::uint32_t code, YCharset charset, int column, int row);
    bool RecordCharEdit(int operation, std::uint32_t code, YCharset charset);
    bool RecordTextEditAt(int operation, const YStr& text, int column, int row);
    bool RecordTextEdit(int operation, const YStr& text);
    // Pushes a record of the step; history records stay chained while a group is open.
    bool PushEditRecord(const YSEditStep& step, YLList<YVarItem*>& list);
    // Opens an edit group while edit records are made; true when one was opened.
    bool OpenEditGroup();
    void EndEditGroup();
    // Closes a group opened by OpenEditGroup.
    void CloseEditGroup();
    bool CanUndo() const;
    bool CanRedo() const;
    int Undo();
    int Redo();
    void RecordMacroStep(int command, bool shift);
    void RecordMacroChar(std::uint32_t code, YCharset charset);
    void RecordMacroText(const YStr& text);
    int StartMacro();
    int ToggleMacroRecording();
    int PlayMacro();

    // The marker painted after the last row.
    static const char* EndOfTextMarker() { return "[EOF]"; }

    // ---- Painting and the status line ----
    // Repaint bits: what an edit asks to be painted again.
    static constexpr int kRepaintMovedRight = 0x001;
    static constexpr int kRepaintMovedLeft = 0x002;
    static constexpr int kRepaintMovedDown = 0x004;
    static constexpr int kRepaintMovedUp = 0x008;
    static constexpr int kRepaintCaretRow = 0x010;
    static constexpr int kRepaintCaretRows = 0x020;
    static constexpr int kRepaintSelection = 0x040;
    static constexpr int kRepaintStatus = 0x080;
    static constexpr int kRepaintScrolled = 0x100;
    static constexpr int kRepaintMovedDownToo = 0x200;
    // Rows of a paint request: first 0 paints every row, -1 the status line
    // alone; last 0 is the first alone; a last below the first is swapped.
    static constexpr int kPaintAllRows = 0;
    static constexpr int kPaintStatusOnly = -1;
    struct PaintRequest {
        YRect inner;
        YRect paint;
        int firstRow = kPaintAllRows;
        int lastRow = 0;
    };

    void Redraw() override;                                   // 43
    void OnPaint(YDC* dc, YRect inner, YRect paint) override; // 44
    void OnPaintBorder(YDC* dc, YRect client) override;       // 45
    void OnInputLangChange() override;                        // 76

    void Paint(YDC* dc, PaintRequest request);
    // View rows first..last through a client device context.
    void RepaintRows(int first, int last);
    // Paints the first group of the bits that applies.
    void RepaintParts(int bits);
    // The scrolled view: everything, or the rows a blit scroll uncovered.
    void RepaintScrolled(int bits);
    bool HasStatusLine() const { return IsMultiLine() && (modeWord & kModeStatusLine); }
    // Column within the logical line and logical line number.
    void GetCaretPosition(int out[2]) const;
    YChar GetCharAtCaret() const;
    YSEditStatus StatusFacts() const;
    void BuildStatusText(YStr* out) const;
    // The longest form of the status text that fits; whether one does, which the
    // status line then reports until its next paint.
    void BuildStatusText(YStr* out, const std::function<bool(const YStr&)>& fits);
    bool StatusLineFits() const { return statusLineFits_; }
    // The editor frame: two rings inside the rectangle.
    static void DrawEditFrame(YDC* dc, int left, int top, int right, int bottom, int frameStyle,
                              bool enabled);
    // The editor frame of a control that hosts this editor and has the editor's
    // border style, inside the host's focus frame.
    void DrawHostFrame(YDC* dc, const YWidget& host, YRect client) const;
    // The style rows are painted and measured with.
    void InitTextStyle(YTextStyle* style) const;
    // The advance width of the text in the style (0 for an empty one).
    static int MeasureText(YDC* dc, YTextStyle* style, const YSubStr& text);

private:
    bool statusLineFits_ = true;
    // A pointer event's point in client coordinates.
    YPoint ClientPoint(const YMouseEvent& event) const;
    // The caret's column from goalX on the row it now stands on.
    int FollowGoalX();
    int StepSideways(int delta);
    bool AtTextStart() const;
    bool AtTextEnd() const;
    YStr* CaretText();
    bool HasSelectedText() const;
    // What a single-line password field measures in place of its text: the stars.
    const YStr* MeasuredText(const YStr* text);
    void SetModifiedMarks();
    // The caption a click-report edit shows: the text before the delimiter.
    void SetDisplayText(const YStr& text);
    int RunCommand(int command);
    void ReplayBackward(const YVarItem_YSEdit& record);
    void ReplayForward(const YVarItem_YSEdit& record);
    // Deletes the characters a text step covers from its position.
    void DeleteStepSpan(const YVarItem_YSEdit& record);
    // Steps hold positions in logical lines, which re-wrapping leaves alone:
    // a row's column becomes the column within its line, and back.
    void ToLinePosition(int* column, int* row) const;
    void ToRowPosition(int* column, int* row) const;
    void GoToStep(const YVarItem_YSEdit& record);

    YSEditSelection Selection() const;
    bool FitsScrollArea() const;
    // The frame's scroll area made the inner client size.
    void FitScrollArea();

    // While InsertString inserts its pieces unwrapped, caretX is measured once
    // at its end, on the row and at the column the last piece left it.
    struct DeferredCaretX {
        bool on = false;
        const YStr* text = nullptr;
        int column = 1;
    };
    DeferredCaretX deferredX_;
};

// The process-wide key map: command numbers by modifiers and virtual key.
void YSEdit_InitKeyMap();
void YSEdit_FillKeyMap();
bool YSEdit_FreeKeyMap();
int YSEdit_LookupKey(std::uint16_t modifiers, std::uint32_t key);
