// A readable dump of a string's byte form, for diagnostics.
#include "foundation/ystr.h"

namespace {

// Renders a string's byte form as readable text: a marker becomes a bracketed pair of hex
// charsets, printable characters stay as they are, and others become hex in parentheses. YStr_Dump
// walks the bytes and sends all output through this bounded writer. SetDump uses it to fill one
// string with the dump of another.
class DumpWriter {
public:
    DumpWriter(char* buffer, int capacity) : buffer_(buffer), capacity_(capacity) {}

    bool Full() const { return written_ >= capacity_; }
    int Written() const { return written_; }

    void Put(char c) {
        // Output past the capacity is dropped, so callers need no check of their own, but a group
        // may be cut in the middle.
        if (!Full()) buffer_[written_++] = c;
    }
    void PutHex(std::uint8_t b) {
        static const char kDigits[] = "0123456789ABCDEF";
        Put(kDigits[b >> 4]);
        Put(kDigits[b & 0x0F]);
    }
    void Terminate() {
        // A completely filled buffer gets no closing zero, so readers must rely on the returned
        // count.
        if (written_ < capacity_) buffer_[written_] = 0;
    }

private:
    char* buffer_;
    int capacity_;
    int written_ = 0;
};

bool ShownAsText(std::uint32_t value, int charset, int width) {
    if (value < 0x20 || YCharset_Kind(charset) != kKindNative) return false;
    // Outside SJIS and Hankaku only single bytes up to 0x7E are shown; wider native characters
    // appear as hex.
    return (width == 1 && value <= 0x7E) || charset == kCharsetSJIS || charset == kCharsetHankaku;
}

} // namespace

int YStr_Dump(const YStr& s, char* buffer, int capacity) {
    if (!buffer || capacity <= 0) return 0;
    DumpWriter out(buffer, capacity);
    const std::uint8_t* d = s.Data();
    const int length = s.Length();
    int charset = kCharsetBasic;
    int pos = 0;
    while (d && pos < length && !out.Full()) {
        // A marker needs all three bytes; a cut one at the end is dumped as ordinary bytes.
        if (d[pos] == kMarkerByte && pos + 2 < length) {
            out.Put('[');
            // The third byte is the charset before the marker and the second the one after it, so
            // the pair reads old to new.
            out.PutHex(d[pos + 2]);
            out.Put(':');
            out.PutHex(d[pos + 1]);
            out.Put(']');
            charset = d[pos + 1];
            pos += 3;
            continue;
        }
        int width = YCharset_Width(charset);
        // A last character that is cut off is dumped with the bytes it still has.
        if (width > length - pos) width = length - pos;
        std::uint32_t value = 0;
        for (int i = 0; i < width; ++i)
            value = (value << 8) | d[pos + i];
        if (ShownAsText(value, charset, width)) {
            for (int i = 0; i < width; ++i)
                out.Put(static_cast<char>(d[pos + i]));
        } else {
            out.Put('(');
            for (int i = 0; i < width; ++i)
                out.PutHex(d[pos + i]);
            out.Put(')');
        }
        pos += width;
    }
    out.Terminate();
    return out.Written();
}

int YStr::SetDump(const YStr& source) {
    if (IsReadOnly()) return 0;
    Clear();
    // Computed in 64 bits so that a long source cannot overflow before the cap is applied.
    const long long want = 3LL * source.Length();
    Reserve(want > 0x3FFFFFFF ? 0x3FFFFFFF : static_cast<int>(want), false);
    const int n = YStr_Dump(source, reinterpret_cast<char*>(Data()), Capacity());
    SetLength(n);
    // The dump holds one byte per character, so both counts are the same.
    SetCharCount(n);
    return n;
}
