// Colour edits that touch the colour list, the mark table, the picture and the
// back stitches together, each written into the master log as one step.
#include "app/ymywin.h"

#include "imaging/yadib.h"
#include "imaging/yimagefilter.h"

namespace {

YStr MarkText(YChar mark) {
    YStr text;
    YStitch_MarkTable::MarkToText(mark, text);
    return text;
}

// Plane A values of one entry become another's.
void ReplaceIndex(YADIB* planes, int from, int to) {
    // Index 0 marks cells without a stitch. Replacing it would turn all empty cells into stitches,
    // so only a real entry is accepted.
    if (!planes || !planes->A() || from <= 0) return;
    YImageFilter_Replace replace;
    replace.find = from;
    replace.set = to;
    replace.Run(planes->A());
}

// Stops at the first cell with the value. A value of 0, a colour without an entry, is never
// reported as present.
bool PlaneHasValue(const YADIB* planes, int value) {
    const YDIB* a = planes ? planes->A() : nullptr;
    if (!a || !a->Bits() || value <= 0) return false;
    for (int y = 0; y < a->Height(); ++y)
        for (int x = 0; x < a->Width(); ++x)
            if (a->GetPixel(x, y) == static_cast<std::uint32_t>(value)) return true;
    return false;
}

// The view's records of one colour edit: a line step only when lines change, a
// picture step when the planes change or no line step was taken, so that the
// edit's one "IMG" tag undoes exactly its own records.
class ViewSteps {
public:
    // With lines only, just the shape step is recorded; with pixels only, or with neither, just
    // the picture step; with both, the two follow each other.
    ViewSteps(YStitch& view, bool on, bool lines, bool pixels)
        : view_(view), on_(on), lines_(lines), pixels_(pixels || !lines) {}
    // The three calls belong around the edit in a fixed order: BeginLines, the change to the
    // lines, LinesToPicture, the change to the planes, EndPicture. With the log off they do
    // nothing.
    void BeginLines() {
        if (on_ && lines_) view_.BeginShapeEdit(pixels_);
    }
    void LinesToPicture() {
        if (!on_) return;
        if (lines_) view_.EndShapeEdit();
        if (pixels_) view_.BeginImageChange(false);
    }
    void EndPicture() {
        if (on_ && pixels_) view_.EndImageChange();
    }

private:
    YStitch& view_;
    bool on_;
    bool lines_;
    bool pixels_;
};

} // namespace

// Gives the current row another colour while its table entry keeps its number. So plane A needs no
// change here; the entry, the row, the back stitches and the pixels of the colour plane do.
void YMyWin::ReplaceColor(COLORREF colour, const YStr& name) {
    YLBItem_Col* row = colorList.GetCurrentItem();
    if (!row) return;
    // Copied because the row is overwritten below, while the lines and pixels still have to be
    // found by the old colour.
    const COLORREF old = row->color;
    if (YStitch_MarkTable_Item* e = stitch.markTable.Entry(stitch.markTable.IndexOfColor(old)))
        e->color = static_cast<std::int32_t>(colour);
    row->color = colour;
    name.CopyTo(row->name);
    ColorRowText(row->text, kColName, name, kRowSeparator);
    YADIB* planes = stitch.GetEditImage();
    // Built before the lines and planes change: it asks whether they contain the old colour, and
    // afterwards the answer would be no.
    ViewSteps steps(stitch, masterLogOn, YShapeSet_CountColor(&stitch, -1, old) > 0,
                    planes && YADIB_HasStitchedColor(*planes, old));
    // In each logged edit here the tags before the last are pushed with true and the last one with
    // false, which holds the records together as one undo step.
    if (masterLogOn) {
        PushTag("MKT:SetClor", true);
        stitch.markUndo.Record();
        PushTag("CLT:SetClor", true);
    }
    steps.BeginLines();
    YShapeSet_ReplaceColor(&stitch, old, colour);
    steps.LinesToPicture();
    YADIB_ReplaceValue(planes, old, colour, false);
    stitch.MarkPlanesChanged();
    steps.EndPicture();
    // The list's record of the step holds the counts of the chart it leaves.
    RecountStitches();
    if (masterLogOn) {
        colorList.Undo().Record();
        PushTag("IMG:ColReplace", false);
        UpdateUndoMenu();
    }
    stitch.Redraw();
}

// Merges the current colour into the target: its lines, pixels and indexes go over to the target,
// then its row disappears. Merging a colour with itself does nothing.
void YMyWin::CombineColors(COLORREF target) {
    const YLBItem_Col* row = colorList.GetCurrentItem();
    if (!row || row->color == target) return;
    const COLORREF current = row->color;
    // Both indexes are read before ReleaseColor, since the current colour's entry is given up
    // there and the index is needed later for plane A.
    const int a = stitch.markTable.IndexOfColor(current);
    const int b = stitch.markTable.IndexOfColor(target);
    if (b == 0) {
        // A target outside the table has no entry to give the stitches.
        YStr name;
        int y = 0, x = 0;
        YPalWin_FindColor(&y, &x, &palette, target, name);
        ReplaceColor(target, name);
        return;
    }
    YADIB* planes = stitch.GetEditImage();
    // A colour may be present as pixels in the colour plane or as an index in plane A; either one
    // calls for a picture step.
    ViewSteps steps(stitch, masterLogOn, YShapeSet_CountColor(&stitch, -1, current) > 0,
                    (planes && YADIB_HasStitchedColor(*planes, current)) ||
                        PlaneHasValue(planes, a));
    stitch.markTable.ReleaseColor(current);
    if (masterLogOn) {
        PushTag("MKT:Combined", true);
        PushTag("CLT:Combined", true);
        stitch.markUndo.Record();
    }
    steps.BeginLines();
    YShapeSet_ReplaceColor(&stitch, current, target);
    steps.LinesToPicture();
    // Colour plane and index plane must change together. If the current colour has entry 5 and the
    // target entry 2, its pixels take the target's colour and every 5 in plane A becomes 2.
    YADIB_ReplaceValue(planes, current, target, false);
    ReplaceIndex(planes, a, b);
    stitch.MarkPlanesChanged();
    steps.EndPicture();
    // The kept row counts the stitches it took before the list records the step.
    RecountStitches();
    // Removes the row that the pointer above refers to, so from here on only the copied colour may
    // be used.
    colorList.DeleteCurrentWithUndo();
    if (masterLogOn) {
        PushTag("IMG:Col Combined", false);
        UpdateUndoMenu();
    }
    RenumberColors();
    stitch.Redraw();
}

void YMyWin::ChangeColor(COLORREF chosen, const YStr& name) {
    const YLBItem_Col* row = colorList.GetCurrentItem();
    if (!row) return;
    const COLORREF old = row->color;
    // A second row of one colour would count its stitches twice.
    if (FindColorRow(chosen) || ColorInUse(chosen) == 1)
        CombineColors(chosen);
    else
        ReplaceColor(chosen, name);
    // If something still uses the old colour but no row shows it, a row is added again and the
    // counts are redone.
    if (ColorInUse(old) && AddColorIfMissing(old, false, false)) RecountStitches();
}

// The mark is kept three times, in the table entry, in the row's symbol and in the row's text, and
// all three change together.
void YMyWin::ChangeMark(std::uint32_t code, std::uint8_t charset) {
    YLBItem_Col* row = colorList.GetCurrentItem();
    if (!row) return;
    const YChar mark{code, charset};
    if (YStitch_MarkTable_Item* e =
            stitch.markTable.Entry(stitch.markTable.IndexOfColor(row->color)))
        e->mark = mark;
    row->symbol = {code, charset};
    ColorRowText(row->text, kColMark, MarkText(mark), kRowSeparator);
    if (masterLogOn) {
        stitch.markUndo.Record();
        PushTag("MKT:ChgMark", true);
        colorList.Undo().Record();
        PushTag("CLT:ChgMark", false);
        UpdateUndoMenu();
    }
    stitch.Redraw();
    colorList.Redraw();
}

void YMyWin::ChangeLinePattern(int choice) {
    const YLBItem_Col* row = colorList.GetCurrentItem();
    if (choice < 1 || !row) return;
    const COLORREF colour = row->color;
    int kind = 0, value1 = 0, value2 = 0;
    // The menu choice counts from 1 and the pattern table from 0, so choice 1 reads pattern 0.
    YStitch_LinePattern(choice - 1, kind, value1, value2);
    if (masterLogOn) stitch.BeginShapeEdit(false);
    if (YStitch_MarkTable_Item* e = stitch.markTable.Entry(stitch.markTable.IndexOfColor(colour))) {
        e->lineKind = kind;
        e->lineValue1 = value1;
        e->lineValue2 = value2;
    }
    // This changes the lines already drawn in the colour. The entry written above is what
    // SyncCurrentColor reads below to set the style of new lines.
    stitch.SetKindAttributes(colour, kind, value1, value2);
    if (masterLogOn) {
        stitch.EndShapeEdit();
        PushTag("IMG:VChgLinePat", true);
        stitch.markUndo.Record();
        PushTag("MKT:ChgLinePat", false);
        UpdateUndoMenu();
    }
    SyncCurrentColor(true);
    RepaintChart(true);
}

void YMyWin::DeleteColor(COLORREF colour) {
    // Selecting is more than a look-up here: DeleteCurrentWithUndo removes the current row, so the
    // right one must be current. A colour without a row ends the method.
    if (!SelectColorRow(colour)) return;
    // Read before ReleaseColor gives up the entry; the index is needed to clear plane A.
    const int e = stitch.markTable.IndexOfColor(colour);
    YADIB* planes = stitch.GetEditImage();
    const bool painted = planes && planes->D() && YDIB_HasColor(*planes->D(), colour);
    ViewSteps steps(stitch, masterLogOn, YShapeSet_CountColor(&stitch, -1, colour) > 0, painted);
    colorList.DeleteCurrentWithUndo();
    stitch.markTable.ReleaseColor(colour);
    if (masterLogOn) {
        PushTag("MKT:DelColor", true);
        stitch.markUndo.Record();
        PushTag("CLT:DelColor", true);
    }
    steps.BeginLines();
    // An existing selection would be deleted along with the lines of this colour, so it is dropped
    // before they are selected.
    stitch.DeselectAll();
    for (YListNode* node = stitch.shapes.shapes.GetHead(); node; node = node->next) {
        auto* s = static_cast<YShape*>(node->item);
        if (s->colour == colour) s->selected = 1;
    }
    stitch.RemoveSelectedShapes();
    stitch.UpdateSelectionFrame();
    steps.LinesToPicture();
    if (painted) {
        // The stitches become fabric in both planes: background colour in the one, index 0, "no
        // stitch", in the other.
        YADIB_ReplaceValue(planes, colour, stitch.background[0], false);
        ReplaceIndex(planes, e, 0);
        stitch.MarkPlanesChanged();
    }
    steps.EndPicture();
    if (masterLogOn) {
        PushTag("IMG:DelColor", false);
        UpdateUndoMenu();
    }
    stitch.Redraw();
    // The remaining numbers close the gap first, then the counts are redone and the first row
    // becomes the current one.
    RenumberColors();
    RecountStitches();
    colorList.SetCurSel(1, 0, false);
}
