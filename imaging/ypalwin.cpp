// The palette grid view: set-up, text tables, cell queries and view slots.
#include "imaging/ypalwin.h"

#include "foundation/yfmt.h"
#include "window/yresdll.h"
#include "window/ywin.h"

#include <algorithm>
#include <cmath>

// Keeps a grid in which one picture pixel is one cell and parallel text tables hold the cell's
// texts. Setup creates the picture and AllocTextTables the tables; the text lookups, the cursor
// test and the hover tip find a cell's texts through CellIndex, which numbers cells from 1 down
// the columns. Picture and tables must therefore agree on the grid height, which is why
// CropToSelection reshapes the tables after a size change. Selection and cell cursor positions are
// in CellSize units and are divided down to cells first.
COLORREF YColor_FromFloatRGB(double red, double green, double blue) {
    const auto channel = [](double f) {
        // Without the clamp 2.0 would give 510, which wraps to 254 in a byte.
        return static_cast<std::uint8_t>(static_cast<int>(std::clamp(f, 0.0, 1.0) * 255));
    };
    return YColor_RGB(channel(red), channel(green), channel(blue));
}

// ---- YImgView --------------------------------------------------------------------------------

YImgView::~YImgView() = default;

COLORREF YImgView::GetColorAtCursor() {
    YADIB* edit = GetEditImage();
    if (!edit || !edit->D() || !edit->D()->Bits()) return 0;
    const YRect cell = SelectionCells();
    const int c = CellSize();
    return GetPixelColor(cell.left / c, cell.top / c);
}

// ---- YPalWin ---------------------------------------------------------------------------------

YPalWin::YPalWin() = default;

YPalWin::~YPalWin() {
    FreeTables();
}

// Clearing the slots lets AllocTextTables and the destructor both call this without a double
// delete, and makes Table give null until new tables exist.
void YPalWin::FreeTables() {
    for (YArray<YStr>*& table : tables) {
        delete table;
        table = nullptr;
    }
}

// Leaves the text tables as they are; ParseLines allocates them afterwards from the size of the
// new grid.
void YPalWin::Setup(int value, int width, int height) {
    setupValue = static_cast<std::int16_t>(value);
    if (width == 0 || height == 0) {
        width = 10;
        height = 11;
    }
    // Marks in an 8-bit A plane, cell numbers in a 16-bit B plane.
    SetExtraPlanes(16);
    YDBase::Setup(2);
    viewOptions |= kViewClipboard;
    CreateImage(width, height, 24);
    SetRulerMode(2);
    rulerNumberStep = 1;
    FillPlanes(0xFFFFFF, 0, 0);
    viewOptions |= kViewReportMouse | kViewGrid;
    SetFrameFlags(kFlagTrackThumb, true);
    gridMarks &= ~(kMarkTenth | kMarkLines);
    SetTool(kToolCell, 0);
    ApplyCellSize();
    ImageReplaced(true);
}

void YPalWin::AllocTextTables(int n) {
    FreeTables();
    tableCount = 3;
    // The fourth slot stays null, so lookups in it fail. The n empty texts are added at once
    // because GetItemText and PutText refuse indexes beyond the count.
    for (int t = 0; t < tableCount; ++t) {
        tables[t] = new YArray<YStr>;
        tables[t]->Allocate(n);
        for (int i = 0; i < n; ++i)
            tables[t]->AddNew();
    }
}

void YPalWin::ApplyCellSize() {
    SetZoomXY(cellWidth, cellHeight);
}

int YPalWin::CellIndex(int x, int y) {
    const YSize size = GetImageSize();
    if (x < 0 || y < 0 || x >= size.width || y >= size.height) return 0;
    // In a 10 x 11 grid cell (2, 3) is 2 * 11 + 3 + 1 = 26.
    return x * size.height + y + 1;
}

// An empty text still counts as found; false means no such table or an index outside it, and out
// is then empty.
bool YPalWin::GetItemText(int index, int table, YStr& out) const {
    out.Clear();
    const YArray<YStr>* t = Table(table);
    if (!t || index < 1 || index > t->GetCount()) return false;
    t->GetAt(index)->CopyTo(out);
    return true;
}

bool YPalWin::GetCellText(YStr& out, int table, int x, int y) {
    const int index = CellIndex(x, y);
    if (index == 0) {
        out.Clear();
        return false;
    }
    return GetItemText(index, table, out);
}

YStr YPalWin::CellName(int x, int y) {
    YStr name;
    GetCellText(name, kTableNames, x, y);
    return name;
}

YStr YPalWin::CurrentCellName() {
    const YRect cell = SelectionCells();
    const int c = CellSize();
    return CellName(cell.left / c, cell.top / c);
}

// A miss also stores (0, 0), which is a real cell, so callers must go by the return value. Without
// a name table nothing matches, not even an empty text.
bool YPalWin::FindItem(const YStr& text, int* x, int* y) {
    const YSize size = GetImageSize();
    YStr name;
    for (int col = 0; col < size.width; ++col)
        for (int row = 0; row < size.height; ++row)
            if (GetCellText(name, kTableNames, col, row) && YStr::Equals(name, text)) {
                *x = col;
                *y = row;
                return true;
            }
    *x = 0;
    *y = 0;
    return false;
}

bool YPalWin::Blocked(const YStr& name) const {
    return (flags & kFlagDashBlocks) && (name.Count() == 0 || name.EqualsAnsi("-"));
}

bool YPalWin::CanPlaceCellCursor(int x, int y) {
    const int c = CellSize();
    x /= c;
    y /= c;
    if (GetAValue(x, y) == 1) return false;
    YStr name;
    // No name table means nothing to block on; an existing but empty name does block under
    // kFlagDashBlocks.
    if (!GetCellText(name, kTableNames, x, y)) return true;
    return !Blocked(name);
}

void YPalWin::OnToolDown(int activeTool, const YMouseEvent& event) {
    YImgView::OnToolDown(activeTool, event);
    if (event.buttons & YMouseEvent::kLeft) lastLeftPress = {event.x, event.y};
    if (event.buttons & YMouseEvent::kRight) lastRightPress = {event.x, event.y};
}

void YPalWin::OnToolSetCursor(int activeTool, const YMouseEvent& event) {
    YImgView::OnToolSetCursor(activeTool, event);
    const YRect& view = pictureRect;
    const bool inside = event.x >= view.left && event.x <= view.right && event.y >= view.top &&
                        event.y <= view.bottom;
    HCURSOR hand = inside ? YResDll_Cursor("IDC_HAND_POINT") : nullptr;
    HCURSOR cursor = hand ? hand : LoadCursorW(nullptr, IDC_ARROW);
    SetCursor(cursor);
    ::SetCursor(cursor);
    if (!(flags & kFlagNames)) return;
    const YPoint p = ClientToImage(false, false, false, event.x, event.y);
    const int c = CellSize();
    ShowCellTip(inside ? CellIndex(p.x / c, p.y / c) : 0);
}

void YPalWin::ShowCellTip(int index) {
    // Mouse moves within one cell end here and leave the hint as it is.
    if (index == lastTipCell) return;
    lastTipCell = index;
    const YSize size = GetImageSize();
    if (index < 1 || size.height <= 0) {
        SetHint(YStr());
        return;
    }
    const int base = (optionFlags & kOptionFromZero) ? 0 : 1;
    // Undoes CellIndex: 26 in a grid 11 high gives column 25 / 11 = 2 and row 25 % 11 = 3, shown
    // as (3,4), or as (2,3) with kOptionFromZero.
    const YPoint pos{(index - 1) / size.height + base, (index - 1) % size.height + base};
    YStr text;
    YStr_AppendFormat(text, pos.Format("(%x,%y)"));
    YStr name, second;
    if (GetItemText(index, kTableNames, name)) {
        text.SetText(" ", true);
        text.AppendStr(hintSeparator);
        text.AppendStr(name);
    }
    if (GetItemText(index, kTableSecond, second) && second.Count() > 0) {
        text.SetText(" (", true);
        text.AppendStr(second);
        text.SetText(")", true);
    }
    SetHint(text);
}

void YPalWin::FormatStatus(YStr& out) {
    FormatTitle(out);
}

void YPalWin::FormatTitle(YStr& out) {
    title.CopyTo(out);
}

void YPalWin::CropToSelection(int x0, int y0, int x1, int y1, bool resetScroll) {
    // Size and selection are read before the base class crops, since the tables still follow the
    // old grid.
    const YSize before = GetImageSize();
    const YRect cells = SelectionCells();
    const int c = CellSize();
    const bool explicitRect = x0 != 0 || y0 != 0 || x1 != 0 || y0 != y1;
    const YPoint start = explicitRect ? YPoint{std::min(x0, x1), std::min(y0, y1)}
                                      : YPoint{cells.left / c, cells.top / c};
    YImgView::CropToSelection(x0, y0, x1, y1, resetScroll);
    const YSize after = GetImageSize();
    if (after.width != before.width || after.height != before.height)
        ReshapeTables(before, after, start);
}

void YPalWin::ReshapeTables(const YSize& from, const YSize& to, const YPoint& start) {
    const int n = to.width * to.height;
    for (int t = 0; t < kMaxTables; ++t) {
        if (!tables[t]) continue;
        auto* reshaped = new YArray<YStr>;
        reshaped->Allocate(n);
        for (int i = 0; i < n; ++i)
            reshaped->AddNew();
        for (int x = 0; x < to.width; ++x)
            for (int y = 0; y < to.height; ++y) {
                // Cropping 10 x 11 to 4 x 5 from (2, 3) takes new cell (1, 1) from (3, 4): old
                // text 3 * 11 + 4 + 1 = 38 becomes text 1 * 5 + 1 + 1 = 7.
                const int sx = x + start.x, sy = y + start.y;
                // New cells beyond the old grid keep their empty text.
                if (sx < 0 || sy < 0 || sx >= from.width || sy >= from.height) continue;
                const int old = sx * from.height + sy;
                if (old < tables[t]->GetCount())
                    tables[t]->GetAt(old + 1)->CopyTo(*reshaped->GetAt(x * to.height + y + 1));
            }
        delete tables[t];
        tables[t] = reshaped;
    }
}
