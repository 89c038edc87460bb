/*
 * Holds the steps that dialogs share: framing and finishing a window, reading a list's current
 * row, and building form text and a colour caption. The form and glyph helpers append to the
 * string they are given, so the order of calls is the order in the result. A select dialog
 * finishes with its button bar and is then centred over its parent.
 */
#include "app/ydlg_common.h"

#include "chart/ylangtext.h"
#include "controls/ylistbox.h"
#include "controls/ystatic.h"
#include "foundation/yparse.h"
#include "frames/ydlgbase.h"
#include "frames/ywin_center.h"

#include <cstdio>
#include <string>

void YDlg_SetupFrame(YDlgBase* dialog, int width, int height) {
    dialog->YDlgBase::SetupFrame();
    // The corners are inclusive: a width of 300 runs from 10 to 309.
    dialog->SetInitialRect(10, 10, 10 + width - 1, 10 + height - 1);
}

bool YDlg_CreatePrompt(YDlgBase* dialog, YStatic& label, std::uint16_t id, const YStr& text) {
    if (!label.Create({7, 5, 206, 32}, dialog, id)) return false;
    label.SetCaption(text);
    return true;
}

void YDlg_FinishSelect(YDlgBase* dialog) {
    dialog->DlgLayout().kind = YDlgBase::kBarOkCancel;
    dialog->BuildButtonBar();
    YWin_CenterOver(dialog->Parent(), dialog, 0, 0);
}

int YDlg_CurrentRowNumber(const YListBox& list) {
    const YListBoxItem* item = list.GetCurrentItem();
    // With no current row the result is 0.
    if (!item) return 0;
    return YStr_ParseInt(YListBox_Field(item->text, 1), 10);
}

YStr YDlg_Text(const char* text) {
    YStr s;
    s.AssignText(text);
    return s;
}

void YDlg_AddStatement(YStr& form, const char* keyword, const YStr& text, std::uint16_t id) {
    form.SetText(keyword, true);
    // Keyword K with text "Name" and id 101 gives K`Name`101; and without the id K`Name; while an
    // empty text keeps its place before an id, as K``101;
    if (text.Count() > 0 || id != 0) {
        form.SetText("`", true);
        form.AppendStr(text);
    }
    if (id != 0) {
        form.SetText("`", true);
        form.SetText(std::to_string(id).c_str(), true);
    }
    form.SetText(";", true);
}

void YDlg_AddStatement(YStr& form, const char* keyword, const char* text, std::uint16_t id) {
    YDlg_AddStatement(form, keyword, YDlg_Text(text), id);
}

void YDlg_AppendColoredGlyph(YStr& text, const char* colourCode, std::uint32_t glyph) {
    text.AppendRef(YTextRef::RichCode(colourCode));
    text.AppendChar(glyph, kCharsetMark, true);
    // Ends the glyph's colour, so that text appended later does not take it.
    text.AppendRef(YTextRef::RichCode("C00"));
}

YStr YDlg_ColorCaption(COLORREF colour, const YStr& name) {
    constexpr std::uint32_t kSwatchGlyph = 0x2024;
    YStr text = YLangText("Color Selected: ", u"選択した色: ");
    char code[16];
    // RGB(255, 128, 0) gives C@FF8000, which with its null needs 9 of the 16 bytes.
    std::snprintf(code, sizeof code, "C@%02X%02X%02X", static_cast<unsigned>(GetRValue(colour)),
                  static_cast<unsigned>(GetGValue(colour)),
                  static_cast<unsigned>(GetBValue(colour)));
    YDlg_AppendColoredGlyph(text, code, kSwatchGlyph);
    text.SetText(" ", true);
    text.AppendStr(name);
    return text;
}
