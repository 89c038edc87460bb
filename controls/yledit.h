// The one-line text field: a single-line editor with an input type that
// filters or converts typed and pasted characters.
#pragma once

#include "controls/ysedit.h"

class YLEdit : public YSEdit {
public:
    static constexpr int kInputAny = 0;
    static constexpr int kInputInteger = 2;
    static constexpr int kInputReal = 4;
    static constexpr int kInputUpper = 0x100;
    static constexpr int kInputLower = 0x200;

    YLEdit();
    ~YLEdit() override;

    // The argument is the input type; the edit stays single-line.
    void SetMode(int type) override;                                    // 110
    void FilterChar(YChar* c, const YStr& text, bool* reject) override; // 116

    // Whether c, typed at column of text, is accepted; may replace c.
    bool Accepts(YChar* c, const YStr& text, int column) const;

    void FilterPastedText(YStr* text) override;

    int inputType = kInputAny;

private:
    // The caption as it stands once the selection that typing replaces is
    // gone; column moves to where the input lands.
    YStr TextAfterReplacing(int* column);
};
