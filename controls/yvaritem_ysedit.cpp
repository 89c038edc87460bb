/*
 * Fills edit-step descriptions and turns them into heap records with their own copy of the text. A
 * step can be refilled: SetChar drops its string, while SetText overwrites the one it has or
 * allocates one.
 */
#include "controls/yvaritem_ysedit.h"

#include "foundation/yalloc.h"

void YVarItem_YSEdit::SetChar(YSEditStep* step, int operation, std::uint32_t code, YCharset charset,
                              int column, int row) {
    step->text.reset();
    step->operation = static_cast<std::uint16_t>(operation);
    step->code = code;
    step->charset = charset;
    step->column = column;
    step->row = row;
}

bool YVarItem_YSEdit::SetText(YSEditStep* step, int operation, const YStr& text, int column,
                              int row) {
    if (!step->text) step->text.reset(YAlloc_New<YStr>());
    // Leaving here keeps the step's old operation, code and position untouched.
    if (!step->text) return false;
    *step->text = text;
    step->operation = static_cast<std::uint16_t>(operation);
    step->code = 0;
    step->charset = kCharsetBasic;
    step->column = column;
    step->row = row;
    return true;
}

YVarItem_YSEdit* YVarItem_YSEdit::Make(const YSEditStep& step, bool chained) {
    YVarItem_YSEdit* record = YAlloc_New<YVarItem_YSEdit>();
    if (!record) return nullptr;
    if (step.text) {
        record->text.reset(YAlloc_New<YStr>(*step.text));
        // A record that lost its text would pass for a one-character step, so it is discarded
        // whole.
        if (!record->text) {
            delete record;
            return nullptr;
        }
    }
    record->SetChained(chained);
    record->column = step.column;
    record->row = step.row;
    record->code = step.code;
    record->charset = step.charset;
    record->operation = step.operation;
    return record;
}
