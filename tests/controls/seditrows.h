// Editor texts written as strings: rows joined by '\n', the tab character
// as '\t' and other control characters as '#'; the caret and the selection
// as "column,row".
#pragma once

#include "controls/ysedit.h"

#include <string>
#include <vector>

namespace sedittest {

inline std::string RowText(const YStr& row) {
    std::string out;
    for (int i = 1; i <= row.Count(); ++i) {
        const YChar c = row.CharAt(i);
        if (c.charset == kCharsetBasic)
            out += static_cast<char>(c.code);
        else if (c == YChar{')', kCharsetControl})
            out += '\t';
        else
            out += '#';
    }
    return out;
}

// Rows joined by '\n'.
inline std::string EditText(const YSEdit& edit) {
    if (!edit.IsMultiLine()) return RowText(edit.Text().caption);
    std::string out;
    for (int n = 1; n <= edit.lines.GetCount(); ++n) {
        if (n > 1) out += '\n';
        out += RowText(*edit.lines.RowAt(n));
    }
    return out;
}

inline std::string Caret(const YSEdit& edit) {
    return std::to_string(edit.caretColumn) + "," + std::to_string(edit.topRow + edit.caretRow - 1);
}

// "c,r-c,r" of a selection, ordered; empty without one.
inline std::string SelectionText(const YSEdit& edit) {
    if (!(edit.editFlags & YSEdit::kEditSelection)) return "";
    int r[4];
    edit.GetSelectionRange(r);
    return std::to_string(r[0]) + "," + std::to_string(r[1]) + "-" + std::to_string(r[2]) + "," +
           std::to_string(r[3]);
}

// Rows of a multi-line edit (line feeds between them) or its caption; the view reset.
inline void SetText(YSEdit* edit, const std::string& text) {
    if (!edit->IsMultiLine()) {
        edit->Text().caption.AssignText(text.c_str());
        return;
    }
    std::vector<std::string> rows(1);
    for (char c : text) {
        if (c == '\n')
            rows.emplace_back();
        else
            rows.back() += c;
    }
    YSEditLineData* row = edit->lines.RowAt(1);
    for (std::size_t n = 0; n < rows.size(); ++n) {
        if (n > 0) row = edit->lines.Append();
        const bool last = n + 1 == rows.size();
        row->AssignText(rows[n].c_str());
        row->SetKind(last ? YSEditLineData::kKindLast : YSEditLineData::kKindLineEnd);
        row->SetEndType(last ? YSEditLineData::kEndNone : YSEditLineData::kEndLF);
    }
    edit->lines.Renumber();
    edit->ResetView();
    edit->LayoutScrollBars();
}

} // namespace sedittest
