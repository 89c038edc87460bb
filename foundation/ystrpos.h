// A character position that walks a string's byte form across charset markers.
#pragma once

#include "foundation/ystr.h"

#include <cstdint>

class YStrPos {
public:
    static constexpr std::uint16_t kReadOnly = 0x01; // must not change the string
    static constexpr std::uint16_t kAtEnd = 0x02;    // before the start or past the end
    static constexpr std::uint16_t kNoToken = 0x04;  // tokenizer: no further token
    static constexpr std::uint16_t kCrossed = 0x08;  // the last step crossed a marker

    YStrPos() = default;

    void Attach(YStr& s);
    void AttachConst(const YStr& s);
    void SetString(YStr& s);
    void SetReadOnly(bool readOnly);
    void CopyFrom(const YStrPos& other);
    void CopyTo(YStrPos& other) const { other.CopyFrom(*this); }

    void ToFirst();
    void ToLast();
    void Next() { Step(true); }
    void Prev() { StepBack(true); }
    int MoveTo(int index);
    int Move(int n);
    void Reset();
    void SetEnd(bool pastEnd);
    void Sync();
    void SkipHiddenFwd();
    void SkipHiddenBack();

    YChar Get() const;
    YChar PeekNext() const;
    YCharset CharsetBefore() const;

    YSubStr Sub(int n) const;
    YSubStr SubToEnd(bool towardEnd) const;
    YSubStr Between(const YStrPos& other) const;

    int Find(std::uint32_t code, YCharset charset, int direction, bool differ);
    int Find(YChar c, int direction, bool differ) {
        return Find(c.code, c.charset, direction, differ);
    }

    int InsertChar(std::uint32_t code, YCharset charset);
    int InsertCharAt(int index, std::uint32_t code, YCharset charset);
    int Insert(const YStr& text);
    int Delete(int n);
    int DeleteToEnd() { return Delete(-1); }

    const YStr* String() const { return str_; }
    int Index() const { return index_; }
    int BytePos() const { return pos_; }
    int Width() const { return width_; }
    std::uint32_t Code() const { return code_; }
    YCharset Charset() const { return charset_; }
    std::uint16_t Flags() const { return flags_; }
    bool AtEnd() const { return (flags_ & kAtEnd) != 0; }
    bool IsBeforeStart() const { return AtEnd() && pos_ < 0; }
    bool IsPastEnd() const { return AtEnd() && pos_ >= 0; }
    bool CrossedMarker() const { return (flags_ & kCrossed) != 0; }

protected:
    void Step(bool skipHidden);
    void StepBack(bool skipHidden);
    // One step on by the current width, without looking at markers.
    void StepRawForward();
    void ToPastEnd();
    void ToBeforeStart();
    void SetFlag(std::uint16_t flag, bool on);

private:
    void Bind(const YStr* s, std::uint16_t flags);
    // Crosses markers (and hidden runs when asked) at the position, then reads the code.
    void Settle(bool skipHidden);
    void ReadCode();
    int Length() const;
    const std::uint8_t* Bytes() const;
    YStr* Writable() const;
    bool MarkerBefore() const;
    int InsertRun(YTextRef ref);

    const YStr* str_ = nullptr;
    int width_ = 1;
    int pos_ = -1;
    int index_ = 0;
    std::uint32_t code_ = 0;
    YCharset charset_ = kCharsetBasic;
    std::uint16_t flags_ = kAtEnd;
    YCharset firstCharset_ = kCharsetBasic;
    YCharset lastCharset_ = kCharsetBasic;
};

// Calls visit(YChar) for the string's characters in order, in one pass over
// its byte form as Next steps through them (hidden runs passed over), until
// visit returns false or n characters were visited (n < 0: all of them).
template <class Visit> void YStr_ForEachChar(const YStr& s, int n, Visit visit) {
    const std::uint8_t* d = s.Data();
    const int length = s.Length();
    YCharset charset = kCharsetBasic;
    int width = 1;
    int pos = 0;
    for (int seen = 0; d && pos < length && (n < 0 || seen < n);) {
        if (d[pos] == kMarkerByte) {
            if (pos + 1 >= length) return;
            charset = d[pos + 1];
            width = YCharset_Width(charset) > 0 ? YCharset_Width(charset) : 1;
            pos += 3;
            continue;
        }
        if (charset != kCharsetHidden) {
            std::uint32_t code = 0;
            for (int i = 0; i < width; ++i)
                code = (code << 8) | (pos + i < length ? d[pos + i] : 0u);
            if (!visit(YChar{code, charset})) return;
            ++seen;
        }
        pos += width;
    }
}
