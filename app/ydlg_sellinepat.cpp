/*
 * Lists the line patterns with their numbers and gives the chosen one back as a row index.
 * FillList turns each pattern into a short code with PatternText, and the list's pattern column
 * draws from that code. Callers count rows from 0 and the list from 1, so one is added when
 * selecting and taken off again in SelectedRow.
 */
#include "app/ydlg_sellinepat.h"

#include "app/ydlg_common.h"
#include "chart/ylangtext.h"
#include "chart/ystitch_marks.h"

#include <cstdio>
#include <string>

void YDlg_SelLinePat::SetupFrame() {
    YDlg_SetupFrame(this, kWidth, kHeight);
}

void YDlg_SelLinePat::OnCreate(bool* cancel) {
    SetText(YLangText("Line Patter Selection", u"線種の選択"));
    if (!YDlg_CreatePrompt(
            this, prompt, kIdPrompt,
            YLangText("Please select new line pattern.", u"線種を選択してください。")) ||
        !list.Create({7, 40, 246, 209}, this, kIdList) || !list.CreateHeader(2)) {
        *cancel = true;
        return;
    }
    list.SetColumn(1, YDlg_Text("No."), 40, 1);
    list.SetColumn(2, YDlg_Text("Pattern"), 130, 1);
    list.SetPatternColumn(2);
    list.UpdateLayout();
    TabOrder().Add(&list);
    SetTabOrder(TabOrder().Ids());
    YDlg_FinishSelect(this);
}

// Dash bits in hexadecimal, as the list's painter reads them back.
YStr YDlg_SelLinePat::PatternText(int kind, int value1, int value2) {
    char text[40];
    // Kind 1 with value1 0xFF00 and value2 16 gives "PT:0000FF00:16"; any other kind uses value1
    // alone, so 3 gives "BS:3".
    if (kind == 1)
        std::snprintf(text, sizeof text, "PT:%08X:%02d", static_cast<unsigned>(value1), value2);
    else
        std::snprintf(text, sizeof text, "BS:%d", value1);
    return YDlg_Text(text);
}

void YDlg_SelLinePat::FillList(int current) {
    for (int row = 0; row < kLinePatternRows; ++row) {
        int kind = 0, value1 = 0, value2 = 0;
        YStitch_LinePattern(row, kind, value1, value2);
        YStr text;
        text.AssignText(std::to_string(row + 1).c_str());
        // The line feed divides the two columns, number and pattern.
        text.AppendChar(10, kCharsetBasic, true);
        text.AppendStr(PatternText(kind, value1, value2));
        list.AddItem(text, YStr());
    }
    list.UpdateLayout();
    list.Redraw();
    // A negative index selects nothing; 0 selects the list's row 1.
    if (current >= 0) list.SetCurSel(current + 1, 0, false);
}

int YDlg_SelLinePat::SelectedRow() const {
    return YDlg_CurrentRowNumber(list) - 1;
}
