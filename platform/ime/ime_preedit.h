// The preedit of an input method that leaves the drawing to the program
// (on-the-spot), turned into composition steps: it keeps the preedit text the
// callbacks edit and says what changed. Positions from the input method count
// characters (code points) and are clamped to the text; steps count UTF-16 units.
#pragma once

#include "platform/backend.h"

#include <string>
#include <vector>

namespace yplat {

enum class PreeditCaretMove { Forward, Backward, Absolute, LineStart, LineEnd, Stay };

class PreeditMapper {
public:
    std::vector<ImeStep> Start();
    // Replaces `length` characters from `first` with `text` (null: deletes them)
    // and puts the caret at `caret`.
    std::vector<ImeStep> Draw(int caret, int first, int length, const std::u32string* text);
    // Moves the caret; `*position` is the absolute position asked for, and the new one after.
    std::vector<ImeStep> Caret(PreeditCaretMove move, int* position);
    std::vector<ImeStep> Done();
    // Committed text: a result inside the composition, or a whole composition of its own.
    std::vector<ImeStep> Commit(const std::u16string& text);

    bool Composing() const { return composing_; }
    const std::u32string& Text() const { return text_; }

private:
    ImeStep Update() const;
    void Begin(std::vector<ImeStep>* steps);

    bool composing_ = false;
    std::u32string text_;
    int caret_ = 0;
};

} // namespace yplat
