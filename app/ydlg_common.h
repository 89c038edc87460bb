// Pieces shared by the chart application's dialogs: the frame at (10, 10) of
// a given size, the prompt label at the top, the number of a selected list
// row and the statements of form texts.
#pragma once

#include "foundation/ystr.h"
#include "platform/wintypes.h"

#include <cstdint>

class YDlgBase;
class YStatic;
class YListBox;

// The dialog frame with its inclusive window rectangle from (10, 10).
void YDlg_SetupFrame(YDlgBase* dialog, int width, int height);
// The prompt label at (7, 5)-(206, 32).
bool YDlg_CreatePrompt(YDlgBase* dialog, YStatic& label, std::uint16_t id, const YStr& text);
// The OK and Cancel bar under the dialog's own controls, centred over its owner.
void YDlg_FinishSelect(YDlgBase* dialog);
// The number before the first line feed of the current row; 0 without one.
int YDlg_CurrentRowNumber(const YListBox& list);
// A plain Western text.
YStr YDlg_Text(const char* text);
// Appends a form statement: the keyword, then the text and the id when given.
void YDlg_AddStatement(YStr& form, const char* keyword, const YStr& text = YStr(),
                       std::uint16_t id = 0);
void YDlg_AddStatement(YStr& form, const char* keyword, const char* text, std::uint16_t id = 0);
// "Color Selected: ", a swatch mark in the colour, a blank and the name.
YStr YDlg_ColorCaption(COLORREF colour, const YStr& name);
// A vector mark glyph in a rich-text colour code, the colour reset after it.
void YDlg_AppendColoredGlyph(YStr& text, const char* colourCode, std::uint32_t glyph);
