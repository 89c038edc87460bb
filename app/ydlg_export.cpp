/*
 * Lets the user pick how a chart is exported and leaves the choice as a number in result.
 * BuildForm parses the statements that FormText assembles, and the form's commands then come to
 * OnFormCommand, which turns a radio button's id into its result. The ids written as text in the
 * form and the constants used by ResultOf have to agree, as nothing else links them.
 */
#include "app/ydlg_export.h"

#include "app/ydlg_common.h"
#include "chart/ylangtext.h"
#include "controls/ybutton.h"

void YDlg_Export::GetFormSize(int* width, int* height) {
    *width = kWidth;
    *height = kHeight;
}

YStr YDlg_Export::FormText() {
    YStr f;
    YDlg_AddStatement(f, "@TYPE", "OKCANCEL");
    YDlg_AddStatement(f, "@SETTAB", "100");
    YDlg_AddStatement(f, "@TITLE", YLangText("Export", u"画像として出力"));
    YDlg_AddStatement(f, "@BODY");
    // The number 901 opens the radio group that kIdGroup names, and the closing brace carries 102,
    // the id of the current view. The three buttons must stay between the braces for
    // GetGroupSelection to cover them.
    YDlg_AddStatement(f, "{", "901");
    YDlg_AddStatement(f, "LABEL", YLangText("Output:", u"出力の種類:"));
    YDlg_AddStatement(
        f, "TEXT",
        YLangText("Raw Image mode will export only cross-stitches (not back stitches)",
                  u"Rawイメージ出力は、クロスステッチのみ出力されます。"));
    YDlg_AddStatement(f, "@BR");
    YDlg_AddStatement(f, "LABEL");
    YDlg_AddStatement(
        f, "RADIOBUTTON",
        YLangText("Raw Image (1 Stitch = 2x2 Pixels)", u"Rawイメージ (1ステッチ = 2x2 pixels)"),
        kIdRaw2x2);
    YDlg_AddStatement(f, "@BR");
    YDlg_AddStatement(f, "LABEL");
    YDlg_AddStatement(
        f, "RADIOBUTTON",
        YLangText("Raw Image (1 Stitch = 1 Pixel)", u"Rawイメージ (1ステッチ = 1 pixels)"),
        kIdRaw1x1);
    YDlg_AddStatement(f, "@BR2");
    YDlg_AddStatement(f, "LABEL");
    YDlg_AddStatement(f, "TEXT",
                      YLangText("         (half/quarter stitches will not be exported.)",
                                u"         (ハーフや1/4ステッチ等は出力されません。)"));
    YDlg_AddStatement(f, "@BR");
    YDlg_AddStatement(f, "LABEL");
    YDlg_AddStatement(f, "RADIOBUTTON", YLangText("Current View", u"現在の表示イメージ"),
                      kIdCurrentView);
    YDlg_AddStatement(f, "}", "102");
    YDlg_AddStatement(f, "@BR2");
    YDlg_AddStatement(f, "LABEL");
    YDlg_AddStatement(f, "TEXT",
                      YLangText("         (Change any view setting on the editing screen. "
                                "As-is image will be saved.)",
                                u"         (表示倍率やリアルモード等編集画面で設定してください。"
                                u"見たままに保存されます。)"));
    YDlg_AddStatement(f, "@BR");
    // Follows the order on the form, where 103 stands above 102, not the numeric order of the ids.
    YDlg_AddStatement(f, "@TABORDER", "101,103,102");
    YDlg_AddStatement(f, "@FIRST", "102");
    return f;
}

void YDlg_Export::BuildForm() {
    Form().Parse(FormText());
    ResizeToForm();
}

namespace {

constexpr std::uint16_t kCodeGroupChanged = 2;

std::int32_t ResultOf(std::uint16_t id) {
    switch (id) {
    case YDlg_Export::kIdRaw2x2:
        return YDlg_Export::kRaw2x2;
    case YDlg_Export::kIdCurrentView:
        return YDlg_Export::kCurrentView;
    case YDlg_Export::kIdRaw1x1:
        return YDlg_Export::kRaw1x1;
    // Zero is not a result; it tells OnFormCommand that the id is none of the three choices.
    default:
        return 0;
    }
}

} // namespace

// A click picks its kind; a selection moved inside the group by the keys
// arrives as the group's change and is read from the group.
void YDlg_Export::OnFormCommand(std::uint16_t id, std::uint16_t code) {
    std::uint16_t chosen = 0;
    if (code == YButton::kCodeClicked)
        chosen = id;
    else if (id == kIdGroup && code == kCodeGroupChanged)
        chosen = Form().GetGroupSelection(kIdGroup);
    // A click on another control, or another code, gives 0 and keeps the earlier choice. With id
    // 901, code 2 and a selection of 103, chosen is 103 and result becomes 3.
    if (const std::int32_t r = ResultOf(chosen)) result = r;
}
