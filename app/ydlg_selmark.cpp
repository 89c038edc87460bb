/*
 * Offers the default marks a chart has not used yet and hands back the chosen one. The mark table
 * must be set before the rows are filled, since it decides which are left out. The number in a
 * row's first column leads back to its mark.
 */
#include "app/ydlg_selmark.h"

#include "app/ydlg_common.h"
#include "chart/ylangtext.h"
#include "chart/ystitch_marks.h"
#include "foundation/yapp.h"

#include <string>

void YDlg_SelMark::SetupFrame() {
    YDlg_SetupFrame(this, kWidth, kHeight);
}

void YDlg_SelMark::OnCreate(bool* cancel) {
    SetText(YLangText("Mark Selection", u"マークの選択"));
    if (!YDlg_CreatePrompt(this, prompt, kIdPrompt,
                           YLangText("Please select new mark.", u"マークを選択してください。")) ||
        !list.Create({7, 40, 246, 309}, this, kIdList) || !list.CreateHeader(2)) {
        *cancel = true;
        return;
    }
    list.SetColumn(1, YDlg_Text("No."), 40, 1);
    list.SetColumn(2, YDlg_Text("Mark"), 50, 1);
    list.UpdateLayout();
    TabOrder().Add(&list);
    SetTabOrder(TabOrder().Ids());
    YDlg_FinishSelect(this);
}

void YDlg_SelMark::FillList() {
    for (int n = 1; n <= YStitch_MarkTable::kDefaultMarks; ++n) {
        const YChar mark = YStitch_MarkTable::DefaultMark(n);
        if (mark.code == 0) break;
        // Skipped marks leave gaps in the numbers: with marks 1 and 2 used, the first row reads 3.
        // Without a table nothing is skipped.
        if (markTable && markTable->IsMarkUsed(mark)) continue;
        YStr text;
        text.AssignText(std::to_string(n).c_str());
        // A line feed parts the number column from the mark column.
        text.AppendChar(10, kCharsetBasic, true);
        YStitch_MarkTable::MarkToText(mark, text);
        list.AddItem(text, YStr());
    }
    list.UpdateLayout();
    if (list.Count() > 0) list.SetCurSel(1, 0, false);
    list.Redraw();
}

void YDlg_SelMark::FocusDefaultButton() {
    if (!list.Handle() || list.Count() == 0) {
        YDlgBase::FocusDefaultButton();
        return;
    }
    list.SetFocus();
    SyncTabStop(&list);
}

bool YDlg_SelMark::SelectedMark(YChar& mark) const {
    const int n = YDlg_CurrentRowNumber(list);
    // Without a current row, mark keeps the caller's value.
    if (n < 1) return false;
    mark = YStitch_MarkTable::DefaultMark(n);
    return true;
}
