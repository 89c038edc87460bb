// Walking a string's characters.
#include "foundation/ystrpos.h"

// Keeps a position on one character of a string, with its byte offset, index from 1, charset,
// width and code in step. Step and StepBack move it, passing markers and hidden runs on the way,
// and ReadCode then loads the code. Before the start the offset is -1 and the index 0; past the
// end they are the length and the count plus one, and both states set kAtEnd. Sync fits the
// position to the string's present length.
int YStrPos::Length() const {
    return str_ ? str_->Length() : 0;
}

const std::uint8_t* YStrPos::Bytes() const {
    return str_ ? str_->Data() : nullptr;
}

YStr* YStrPos::Writable() const {
    // AttachConst sets kReadOnly, so a string given as const is refused here while that flag
    // stands.
    if (!str_ || (flags_ & kReadOnly) || str_->IsReadOnly()) return nullptr;
    return const_cast<YStr*>(str_);
}

bool YStrPos::MarkerBefore() const {
    const std::uint8_t* d = Bytes();
    // A marker takes three bytes, so its first byte lies three before the position.
    return d && pos_ >= 3 && pos_ <= Length() && d[pos_ - 3] == kMarkerByte;
}

void YStrPos::SetFlag(std::uint16_t flag, bool on) {
    flags_ = static_cast<std::uint16_t>(on ? (flags_ | flag) : (flags_ & ~flag));
}

void YStrPos::Bind(const YStr* s, std::uint16_t flags) {
    str_ = s;
    flags_ = flags;
    firstCharset_ = lastCharset_ = kCharsetBasic;
    // ToFirst starts from firstCharset_, so the charsets must be reset before it.
    ToFirst();
}

void YStrPos::Attach(YStr& s) {
    Bind(&s, 0);
}

void YStrPos::AttachConst(const YStr& s) {
    Bind(&s, kReadOnly);
}

void YStrPos::SetString(YStr& s) {
    Bind(&s, 0);
}

void YStrPos::SetReadOnly(bool readOnly) {
    SetFlag(kReadOnly, readOnly);
    // Changing the flag also moves the position back to the first character.
    ToFirst();
}

void YStrPos::CopyFrom(const YStrPos& other) {
    *this = other;
    Sync();
}

void YStrPos::ToPastEnd() {
    pos_ = Length();
    index_ = str_ ? str_->Count() + 1 : 0;
    code_ = 0;
    charset_ = kCharsetBasic;
    width_ = 1;
    SetFlag(kAtEnd, true);
}

void YStrPos::ToBeforeStart() {
    pos_ = -1;
    index_ = 0;
    code_ = 0;
    charset_ = kCharsetBasic;
    // Width 1 makes a step from offset -1 land on byte 0.
    width_ = 1;
    SetFlag(kAtEnd, true);
    SetFlag(kCrossed, true);
}

void YStrPos::ReadCode() {
    const std::uint8_t* d = Bytes();
    const int length = Length();
    code_ = 0;
    for (int i = 0; i < width_; ++i)
        code_ = (code_ << 8) | (pos_ + i < length ? d[pos_ + i] : 0u);
}

void YStrPos::Settle(bool skipHidden) {
    const std::uint8_t* d = Bytes();
    const int length = Length();
    for (;;) {
        // Tested on each turn, since a marker or a hidden run may be the last thing in the text.
        if (pos_ >= length) {
            ToPastEnd();
            return;
        }
        if (d[pos_] == kMarkerByte) {
            if (pos_ + 1 >= length) {
                ToPastEnd();
                return;
            }
            charset_ = d[pos_ + 1];
            width_ = YCharset_Width(charset_);
            // The loop goes on after a marker, so of several in a row the last one sets the
            // charset.
            pos_ += 3;
            SetFlag(kCrossed, true);
            continue;
        }
        if (skipHidden && charset_ == kCharsetHidden) {
            // Hidden characters are passed without touching the index, which counts visible ones
            // only.
            pos_ += width_;
            continue;
        }
        break;
    }
    ReadCode();
}

void YStrPos::Step(bool skipHidden) {
    SetFlag(kCrossed, false);
    if (!str_) {
        code_ = 0;
        return;
    }
    if (IsPastEnd()) return;
    // Leaving a hidden character does not raise the index, because it was never counted.
    if (pos_ >= 0 && charset_ != kCharsetHidden) ++index_;
    if (pos_ < 0) index_ = 1;
    pos_ += width_;
    SetFlag(kAtEnd, false);
    Settle(skipHidden);
}

// Moves by the present width only: markers and hidden runs are not looked at, and code_ keeps its
// old value.
void YStrPos::StepRawForward() {
    if (!str_ || IsPastEnd()) return;
    ++index_;
    pos_ += width_;
    SetFlag(kAtEnd, false);
    if (pos_ >= Length()) ToPastEnd();
}

void YStrPos::StepBack(bool skipHidden) {
    SetFlag(kCrossed, false);
    if (!str_) {
        code_ = 0;
        return;
    }
    if (IsBeforeStart()) return;
    const std::uint8_t* d = Bytes();
    // The string may have become shorter since the last move.
    if (pos_ > Length()) pos_ = Length();
    if (charset_ != kCharsetHidden) --index_;
    SetFlag(kAtEnd, false);
    for (;;) {
        if (MarkerBefore()) {
            // Going back, the charset in force before a marker is its third byte. With "A", a
            // marker and a double-byte character at 4, the offset drops to 1, the width returns to
            // that of "A", and the step ends at 0.
            charset_ = d[pos_ - 1];
            width_ = YCharset_Width(charset_);
            pos_ -= 3;
            SetFlag(kCrossed, true);
            continue;
        }
        pos_ -= width_;
        if (pos_ < 0) {
            ToBeforeStart();
            return;
        }
        // The next turn checks for a marker again, as the hidden run may begin right here.
        if (skipHidden && charset_ == kCharsetHidden) continue;
        break;
    }
    if (index_ < 1) index_ = 1;
    ReadCode();
}

void YStrPos::SkipHiddenFwd() {
    if (!str_ || AtEnd() || charset_ != kCharsetHidden) return;
    Settle(true);
}

void YStrPos::SkipHiddenBack() {
    if (!str_ || AtEnd() || charset_ != kCharsetHidden) return;
    StepBack(true);
}

void YStrPos::ToFirst() {
    charset_ = firstCharset_;
    width_ = 1;
    // Starts as if before the text, so that Step finds the first visible character and sets the
    // index to 1.
    pos_ = -1;
    index_ = 0;
    SetFlag(kAtEnd, false);
    if (!str_) {
        ToBeforeStart();
        return;
    }
    Step(true);
}

void YStrPos::ToLast() {
    if (!str_) {
        ToBeforeStart();
        return;
    }
    pos_ = Length();
    // One past the last index, so StepBack arrives at the count.
    index_ = str_->Count() + 1;
    charset_ = lastCharset_;
    width_ = 1;
    SetFlag(kAtEnd, false);
    StepBack(true);
}

void YStrPos::Reset() {
    // Unlike ToFirst, an empty string leaves the position before the start, and kCrossed ends up
    // cleared.
    if (!str_ || Length() == 0) {
        ToBeforeStart();
        return;
    }
    pos_ = 0;
    index_ = 1;
    charset_ = firstCharset_;
    width_ = 1;
    SetFlag(kAtEnd, false);
    Settle(true);
    SetFlag(kCrossed, false);
}

void YStrPos::SetEnd(bool pastEnd) {
    if (pastEnd)
        ToPastEnd();
    else
        ToBeforeStart();
}

void YStrPos::Sync() {
    if (!str_) return;
    if (pos_ < 0) {
        ToBeforeStart();
        return;
    }
    if (pos_ >= Length()) {
        ToPastEnd();
        return;
    }
    SetFlag(kAtEnd, false);
    Settle(true);
}

int YStrPos::MoveTo(int index) {
    if (!str_ || index == 0) {
        SetEnd(true);
        return 0;
    }
    const int count = str_->Count();
    if (index > 0) {
        // An index beyond the count leaves the position past the end and returns 0.
        if (index > count) {
            ToPastEnd();
            return 0;
        }
        ToFirst();
        while (!AtEnd() && index_ < index)
            Next();
        return AtEnd() ? 0 : index_;
    }
    // Negative indexes count from the end. One that reaches before the first character stops on
    // the first but still returns 0.
    if (-index > count) {
        ToFirst();
        return 0;
    }
    ToLast();
    // With 5 characters, -1 gives target 5 and -2 gives 4.
    const int target = count + index + 1;
    while (!AtEnd() && index_ > target)
        Prev();
    return AtEnd() ? 0 : index_;
}

int YStrPos::Move(int n) {
    Sync();
    int steps = 0;
    for (; n > 0 && !IsPastEnd(); --n, ++steps)
        Next();
    for (; n < 0 && !IsBeforeStart(); ++n, ++steps)
        Prev();
    // The step onto an end counts too: Move(3) from the last character returns 1.
    return steps;
}

YChar YStrPos::Get() const {
    if (!str_ || AtEnd()) return YChar{0, kCharsetBasic};
    return YChar{code_, charset_};
}

YChar YStrPos::PeekNext() const {
    // The copy moves, so this position stays where it is.
    YStrPos next = *this;
    next.Next();
    return next.Get();
}

YCharset YStrPos::CharsetBefore() const {
    // Right after a marker the charset before it is the marker's third byte; inside a run it is
    // the run's own.
    if (MarkerBefore()) return Bytes()[pos_ - 1];
    if (pos_ <= 0) return firstCharset_;
    return IsPastEnd() ? kCharsetBasic : charset_;
}
