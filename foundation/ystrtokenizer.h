// Splitting a string into tokens at one delimiter character.
#pragma once

#include "foundation/ystrpos.h"

#include <cstdint>

// The inherited position is the tokenizer's cursor, so moving it changes which token Next returns.
// This Next hides YStrPos::Next.
class YStrTokenizer : public YStrPos {
public:
    YStrTokenizer() = default;

    void Make(const YStr& s, std::uint32_t delimiterCode, YCharset delimiterCharset);
    void CopyFrom(const YStrTokenizer& other) { *this = other; }

    void Rewind();
    void Skip();
    YSubStr Next();
    int Count() const;
    void Seek(int n);
    YSubStr Token(int n);
    void StepRaw() { StepRawForward(); }

    int TokenNumber() const { return tokenNumber_; }
    // Raised by a Skip that finds no delimiter, lowered by Rewind.
    bool NoFurtherToken() const { return (Flags() & kNoToken) != 0; }

private:
    bool AtDelimiter() const;

    std::uint32_t delimiterCode_ = 0;
    YCharset delimiterCharset_ = kCharsetBasic;
    // 0 after Make, 1 after Rewind.
    int tokenNumber_ = 0;
};
