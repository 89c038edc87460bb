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
    if (!planes || !planes->A() || from <= 0) return;
    YImageFilter_Replace replace;
    replace.find = from;
    replace.set = to;
    replace.Run(planes->A());
}

} // namespace

void YMyWin::ReplaceColor(COLORREF colour, const YStr& name) {
    YLBItem_Col* row = colorList.GetCurrentItem();
    if (!row) return;
    const COLORREF old = row->color;
    if (YStitch_MarkTable_Item* e = stitch.markTable.Entry(stitch.markTable.IndexOfColor(old)))
        e->color = static_cast<std::int32_t>(colour);
    row->color = colour;
    name.CopyTo(row->name);
    ColorRowText(row->text, kColName, name, kRowSeparator);
    if (masterLogOn) {
        PushTag("MKT:SetClor", true);
        stitch.markUndo.Record();
        PushTag("CLT:SetClor", true);
        colorList.Undo().Record();
        stitch.BeginShapeEdit(true);
    }
    YShapeSet_ReplaceColor(&stitch, old, colour);
    if (masterLogOn) {
        stitch.EndShapeEdit();
        stitch.BeginImageChange(false);
    }
    YADIB_ReplaceValue(stitch.GetEditImage(), old, colour, false);
    stitch.MarkPlanesChanged();
    if (masterLogOn) {
        stitch.EndImageChange();
        PushTag("IMG:ColReplace", false);
        UpdateUndoMenu();
    }
    colorList.Redraw();
    stitch.Redraw();
}

void YMyWin::CombineColors(COLORREF target) {
    const YLBItem_Col* row = colorList.GetCurrentItem();
    if (!row || row->color == target) return;
    const COLORREF current = row->color;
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
    colorList.DeleteCurrentWithUndo();
    stitch.markTable.ReleaseColor(current);
    if (masterLogOn) {
        PushTag("MKT:Combined", true);
        PushTag("CLT:Combined", true);
        stitch.markUndo.Record();
        stitch.BeginShapeEdit(true);
    }
    YShapeSet_ReplaceColor(&stitch, current, target);
    if (masterLogOn) {
        stitch.EndShapeEdit();
        stitch.BeginImageChange(false);
    }
    YADIB_ReplaceValue(stitch.GetEditImage(), current, target, false);
    ReplaceIndex(stitch.GetEditImage(), a, b);
    stitch.MarkPlanesChanged();
    if (masterLogOn) {
        stitch.EndImageChange();
        PushTag("IMG:Col Combined", false);
        UpdateUndoMenu();
    }
    RenumberColors();
    stitch.Redraw();
}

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
    YStitch_LinePattern(choice - 1, kind, value1, value2);
    if (masterLogOn) stitch.BeginShapeEdit(false);
    if (YStitch_MarkTable_Item* e = stitch.markTable.Entry(stitch.markTable.IndexOfColor(colour))) {
        e->lineKind = kind;
        e->lineValue1 = value1;
        e->lineValue2 = value2;
    }
    stitch.SetKindAttributes(colour, kind, value1, value2);
    if (masterLogOn) {
        stitch.EndShapeEdit();
        PushTag("IMG:VChgLinePat", true);
        stitch.markUndo.Record();
        PushTag("MKT:ChgLinePat", false);
        UpdateUndoMenu();
    }
    SyncCurrentColor(true);
    stitch.RefreshView(true);
}

void YMyWin::DeleteColor(COLORREF colour) {
    if (!SelectColorRow(colour)) return;
    const int e = stitch.markTable.IndexOfColor(colour);
    colorList.DeleteCurrentWithUndo();
    stitch.markTable.ReleaseColor(colour);
    if (masterLogOn) {
        PushTag("MKT:DelColor", true);
        stitch.markUndo.Record();
        PushTag("CLT:DelColor", true);
        stitch.BeginShapeEdit(true);
    }
    stitch.DeselectAll();
    for (YListNode* node = stitch.shapes.shapes.GetHead(); node; node = node->next) {
        auto* s = static_cast<YShape*>(node->item);
        if (s->colour == colour) s->selected = 1;
    }
    stitch.RemoveSelectedShapes();
    stitch.UpdateSelectionFrame();
    if (masterLogOn) {
        stitch.EndShapeEdit();
        stitch.BeginImageChange(false);
    }
    YADIB* planes = stitch.GetEditImage();
    if (planes && planes->D() && YDIB_HasColor(*planes->D(), colour)) {
        YADIB_ReplaceValue(planes, colour, stitch.background[0], false);
        ReplaceIndex(planes, e, 0);
        stitch.MarkPlanesChanged();
    }
    if (masterLogOn) {
        stitch.EndImageChange();
        PushTag("IMG:DelColor", false);
        UpdateUndoMenu();
    }
    stitch.Redraw();
    RenumberColors();
    colorList.SetCurSel(1, 0, false);
}
