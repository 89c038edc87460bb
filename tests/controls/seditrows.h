// Editor texts written as strings: rows joined by '\n', the tab character
// as '\t' and other control characters as '#'; the caret and the selection
// as "column,row".
#pragma once

#include "controls/ysedit.h"

#include <gtest/gtest.h>

#include <cstddef>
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

// One row as a test writes it.
struct RowSpec {
    const char* text;
    int kind;
    int endType;
};

// Puts the rows into the list from row 1 on, reusing the rows it holds, then renumbers.
inline void PutRows(YSEditLineList& list, const std::vector<RowSpec>& rows) {
    for (std::size_t n = 0; n < rows.size(); ++n) {
        const int index = static_cast<int>(n) + 1;
        YSEditLineData* row = index <= list.GetCount() ? list.RowAt(index) : list.Append();
        ASSERT_NE(row, nullptr);
        row->AssignText(rows[n].text);
        row->SetKind(rows[n].kind);
        row->SetEndType(rows[n].endType);
    }
    list.Renumber();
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
    std::vector<RowSpec> specs;
    for (const std::string& row : rows)
        specs.push_back({row.c_str(), YSEditLineData::kKindLineEnd, YSEditLineData::kEndLF});
    specs.back().kind = YSEditLineData::kKindLast;
    specs.back().endType = YSEditLineData::kEndNone;
    PutRows(edit->lines, specs);
    edit->ResetView();
    edit->LayoutScrollBars();
}

} // namespace sedittest
