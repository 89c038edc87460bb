// A text's lines: the runs between its line breaks.
#include "foundation/ystr.h"

#include <utility>

namespace {

// Cuts a string's byte form into lines in one pass, without copying text. LineWalk follows the
// charset through the markers and closes a YTextRef at each line break and once more at the end,
// so an empty string gives one empty line. The refs point into the source, which must stay alive
// and unchanged while they are used. YStr_Lines assigns each ref to a string of its own.
constexpr int kMarkerBytes = 3;

int WidthOf(YCharset charset) {
    const int width = YCharset_Width(charset);
    // A width of at least 1 makes sure the walk moves on.
    return width > 0 ? width : 1;
}

std::uint32_t CodeAt(const std::uint8_t* d, int pos, int width, int length) {
    std::uint32_t code = 0;
    // Bytes missing at the end of the text read as zero.
    for (int i = 0; i < width; ++i)
        code = (code << 8) | (pos + i < length ? d[pos + i] : 0u);
    return code;
}

// Walks the byte form once; a marker right after a break or right before one
// (or before the end) is left out of the line it borders.
class LineWalk {
public:
    explicit LineWalk(const YStr& s) : d_(s.Data()), length_(d_ ? s.Length() : 0) {
        line_.bytes = d_;
    }

    std::vector<YTextRef> Run() {
        for (int pos = 0; pos < length_;)
            pos = IsMarker(pos) ? Marker(pos) : Character(pos);
        Close(length_);
        return std::move(lines_);
    }

private:
    bool IsMarker(int pos) const {
        return d_[pos] == kMarkerByte && pos + kMarkerBytes - 1 < length_;
    }

    int Marker(int pos) {
        charset_ = d_[pos + 1];
        marker_ = pos;
        // A marker at the line's start only sets its first charset and is left out; several in a
        // row are passed the same way.
        if (pos == start_) {
            start_ = pos + kMarkerBytes;
            line_.first = charset_;
        }
        return pos + kMarkerBytes;
    }

    int Character(int pos) {
        const int width = WidthOf(charset_);
        if (YChar_IsLineBreak(YChar{CodeAt(d_, pos, width, length_), charset_})) {
            Close(pos);
            start_ = pos + width;
            // The next line starts in the charset of the break itself, until a marker changes it.
            line_ = {charset_, charset_, d_ + start_, 0, 0};
        } else if (charset_ != kCharsetHidden) {
            // Hidden characters stay in the line's bytes but are not counted.
            ++line_.charCount;
        }
        return pos + width;
    }

    void Close(int end) {
        // True when the last marker lies in this line and ends exactly at its end. With start 0,
        // two text bytes and a marker at 2, the end is 5 and the line keeps 2 bytes; its last
        // charset is then the marker's third byte, the one before the marker.
        const bool trailing = marker_ >= start_ && marker_ + kMarkerBytes == end;
        line_.bytes = d_ ? d_ + start_ : nullptr;
        line_.byteCount = (trailing ? marker_ : end) - start_;
        line_.last = trailing ? d_[marker_ + 2] : charset_;
        lines_.push_back(line_);
    }

    const std::uint8_t* d_;
    int length_;
    YCharset charset_ = kCharsetBasic;
    int start_ = 0;
    int marker_ = -1;
    YTextRef line_;
    std::vector<YTextRef> lines_;
};

} // namespace

std::vector<YTextRef> YStr_LineRefs(const YStr& s) {
    return LineWalk(s).Run();
}

std::vector<YStr> YStr_Lines(const YStr& s) {
    std::vector<YStr> lines;
    for (const YTextRef& ref : YStr_LineRefs(s)) {
        YStr& line = lines.emplace_back();
        line.AssignRef(ref);
    }
    return lines;
}
