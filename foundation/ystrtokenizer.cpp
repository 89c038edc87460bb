/*
 * Splits a string at a delimiter by moving one position over it, without copying text. Skip moves
 * to the start of the following token, while Next returns a view of the token around the position
 * and does not go on to another. Rewind must come before counting, since it sets the token number
 * to 1 and clears the flag that Skip raises when no delimiter is left.
 */
#include "foundation/ystrtokenizer.h"

void YStrTokenizer::Make(const YStr& s, std::uint32_t delimiterCode, YCharset delimiterCharset) {
    AttachConst(s);
    delimiterCode_ = delimiterCode;
    delimiterCharset_ = delimiterCharset;
    tokenNumber_ = 0;
}

bool YStrTokenizer::AtDelimiter() const {
    return !AtEnd() && Code() == delimiterCode_ && Charset() == delimiterCharset_;
}

void YStrTokenizer::Rewind() {
    SetFlag(kNoToken, false);
    tokenNumber_ = 1;
    Reset();
}

void YStrTokenizer::Skip() {
    Sync();
    const YStrPos saved = *this;
    if (Find(delimiterCode_, delimiterCharset_, 1, false) == 0) {
        static_cast<YStrPos&>(*this) = saved;
        SetFlag(kNoToken, true);
        return;
    }
    // Moves just past the delimiter. In a,,b the first Skip lands on the second comma, which Next
    // reports as an empty token.
    StepRaw();
    Sync();
    ++tokenNumber_;
    SetFlag(kNoToken, false);
}

YSubStr YStrTokenizer::Next() {
    if (!String() || AtEnd()) {
        YSubStr empty;
        empty.source = String();
        empty.bytePos = BytePos() < 0 ? 0 : BytePos();
        return empty;
    }
    if (AtDelimiter()) {
        YSubStr empty;
        empty.source = String();
        empty.firstIndex = Index();
        empty.bytePos = BytePos();
        return empty;
    }
    // On d in ab,cd this goes back to the comma and one step on to c; without a delimiter behind,
    // the token starts the string.
    if (Find(delimiterCode_, delimiterCharset_, -1, false) != 0)
        YStrPos::Next();
    else
        Reset();
    YStrPos start = *this;
    YStrPos end = *this;
    if (end.Find(delimiterCode_, delimiterCharset_, 1, false) == 0) return start.SubToEnd(true);
    end.Prev();
    return start.Between(end);
}

int YStrTokenizer::Count() const {
    const YStr* s = String();
    if (!s) return 0;
    // Codes below 0x20 are compared with the raw bytes, and the delimiter's charset plays no part.
    if (delimiterCode_ >= 0x20) return s->CountChar(YChar{delimiterCode_, delimiterCharset_}) + 1;
    const std::uint8_t* d = s->Data();
    const auto byte = static_cast<std::uint8_t>(delimiterCode_ & 0xFF);
    int n = 0;
    for (int i = 0; d && i < s->Length(); ++i)
        if (d[i] == byte) ++n;
    return n + 1;
}

void YStrTokenizer::Seek(int n) {
    Rewind();
    for (int i = 1; i < n && !NoFurtherToken(); ++i)
        Skip();
}

// Tokens count from 1, and each call walks from the start of the string.
YSubStr YStrTokenizer::Token(int n) {
    if (n <= 0) return YSubStr();
    Seek(n);
    if (NoFurtherToken()) return YSubStr();
    return Next();
}
