/*
 * Mirrors an input method's preedit in text_ and caret_ and turns each callback into a list of
 * steps, to be delivered in order. Draw and Commit open a composition themselves when Start has
 * not run, and Done closes it. The flag composing_ decides whether a Start or End step is due, so
 * neither is repeated within one composition.
 */
#include "platform/ime/ime_preedit.h"
#include "platform/kernel/utf.h"

#include <algorithm>

namespace yplat {

namespace {

std::u16string Utf16Of(const std::u32string& text, size_t count) {
    std::u16string out;
    for (size_t i = 0; i < count && i < text.size(); ++i)
        AppendUtf16(out, text[i]);
    return out;
}

} // namespace

ImeStep PreeditMapper::Update() const {
    ImeStep step;
    step.kind = ImeStep::Kind::Update;
    step.text = Utf16Of(text_, text_.size());
    // caret_ counts code points, so the text before it is converted to measure it in UTF-16 units:
    // with caret_ 1 just after U+1F600 the cursor is 2.
    step.cursor = static_cast<int>(Utf16Of(text_, static_cast<size_t>(caret_)).size());
    return step;
}

void PreeditMapper::Begin(std::vector<ImeStep>* steps) {
    if (composing_) return;
    composing_ = true;
    text_.clear();
    caret_ = 0;
    steps->push_back({ImeStep::Kind::Start, {}, 0});
}

std::vector<ImeStep> PreeditMapper::Start() {
    std::vector<ImeStep> steps;
    Begin(&steps);
    return steps;
}

std::vector<ImeStep> PreeditMapper::Draw(int caret, int first, int length,
                                         const std::u32string* text) {
    std::vector<ImeStep> steps;
    Begin(&steps);
    const int size = static_cast<int>(text_.size());
    first = std::clamp(first, 0, size);
    // Clamped after `first`, against what is left: with 5 characters, first 3 and length 10 give
    // length 2, so the replacement stays inside the text.
    length = std::clamp(length, 0, size - first);
    text_.replace(static_cast<size_t>(first), static_cast<size_t>(length),
                  text ? *text : std::u32string());
    caret_ = std::clamp(caret, 0, static_cast<int>(text_.size()));
    steps.push_back(Update());
    return steps;
}

std::vector<ImeStep> PreeditMapper::Caret(PreeditCaretMove move, int* position) {
    std::vector<ImeStep> steps;
    const int size = static_cast<int>(text_.size());
    int at = caret_;
    switch (move) {
    case PreeditCaretMove::Forward:
        at = caret_ + 1;
        break;
    case PreeditCaretMove::Backward:
        at = caret_ - 1;
        break;
    case PreeditCaretMove::Absolute:
        at = position ? *position : caret_;
        break;
    case PreeditCaretMove::LineStart:
        at = 0;
        break;
    case PreeditCaretMove::LineEnd:
        at = size;
        break;
    case PreeditCaretMove::Stay:
        break;
    }
    at = std::clamp(at, 0, size);
    // Written back even when nothing is composing or the caret stays put, so the caller learns the
    // clamped position.
    if (position) *position = at;
    if (!composing_ || at == caret_) return steps;
    caret_ = at;
    steps.push_back(Update());
    return steps;
}

std::vector<ImeStep> PreeditMapper::Done() {
    std::vector<ImeStep> steps;
    if (!composing_) return steps;
    composing_ = false;
    text_.clear();
    caret_ = 0;
    steps.push_back({ImeStep::Kind::End, {}, 0});
    return steps;
}

std::vector<ImeStep> PreeditMapper::Commit(const std::u16string& text) {
    std::vector<ImeStep> steps;
    const bool inside = composing_;
    Begin(&steps);
    text_.clear();
    caret_ = 0;
    steps.push_back({ImeStep::Kind::Result, text, 0});
    // With no composition open before, Begin has just opened one and the steps are Start, Result,
    // End. Otherwise it stays open, emptied, until Done.
    if (!inside) {
        std::vector<ImeStep> end = Done();
        steps.insert(steps.end(), end.begin(), end.end());
    }
    return steps;
}

} // namespace yplat
