/*
 * Reads rich text held as bytes with embedded markers. YRichRunReader cuts the bytes into runs of
 * one charset, and YRichStyleReader turns the bytes of a style code into one command per call. For
 * a formula, YRichFormula::Parse separates name, parameters and operands, and NextOperand then
 * walks the operand groups. Both group walkers rely on YRich_GroupEnd to find the matching closer.
 * Runs and formulas point into the caller's bytes, which must therefore outlive them.
 */
#include "foundation/yrichtext.h"

#include <cstring>

namespace {

const YRichColor kTable[16] = {
    {0, 0, 0},     {128, 0, 0},     {0, 128, 0},     {128, 128, 0},   {0, 0, 128}, {128, 0, 128},
    {0, 128, 128}, {128, 128, 128}, {192, 192, 192}, {255, 0, 0},     {0, 255, 0}, {255, 255, 0},
    {0, 0, 255},   {255, 0, 255},   {0, 255, 255},   {255, 255, 255},
};

int HexValue(std::uint8_t c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    // Other bytes count as 0, so a bad digit does not make the colour and number parsers fail.
    return 0;
}

int HexPair(const std::uint8_t* p) {
    return HexValue(p[0]) * 16 + HexValue(p[1]);
}

const char* FaceOfLetter(std::uint8_t c) {
    switch (c) {
    case 'A':
        return "Arial";
    case 'C':
        return "Courier New";
    case 'S':
        return "Symbol";
    case 'T':
        return "Times New Roman";
    case 'W':
        return "Wingdings";
    default:
        return nullptr;
    }
}

bool IsFlag(std::uint8_t c) {
    return c == 'b' || c == 'i' || c == 'u' || c == 'e' || c == 'P';
}

} // namespace

YTextRef YTextRef::RichCode(const char* text) {
    const int n = text ? static_cast<int>(std::strlen(text)) : 0;
    // An ESC inside the code would read as a marker.
    if (n == 0 || std::memchr(text, kMarkerByte, static_cast<std::size_t>(n))) {
        return {kCharsetHidden, kCharsetHidden, nullptr, 0, 0};
    }
    return {kCharsetHidden, kCharsetHidden, reinterpret_cast<const std::uint8_t*>(text), n, 0};
}

YRichColor YRich_TableColor(int index) {
    return index >= 0 && index < 16 ? kTable[index] : YRichColor{};
}

// The cursor and index advance together, and only on success, so the caller can go on from the
// same place after a refusal.
bool YRich_ParseColor(const std::uint8_t*& cursor, int& index, int end, YRichColor& color) {
    const int remain = end - index;
    if (!cursor || remain < 2) return false;
    int used = 2;
    if (cursor[0] == '#' || cursor[0] == '@') {
        if (remain < 7) return false;
        // "#FF8000" uses seven bytes and gives 255, 128, 0.
        color = {HexPair(cursor + 1), HexPair(cursor + 3), HexPair(cursor + 5)};
        used = 7;
    } else {
        const int value = HexPair(cursor);
        // The short form is a hexadecimal table index: "0C" is entry 12, while "10" is 16 and
        // refused.
        if (value > 15) return false;
        color = kTable[value];
    }
    cursor += used;
    index += used;
    return true;
}

bool YRich_ParseNumber3(const std::uint8_t*& cursor, int& index, int end, int& value) {
    if (!cursor || end - index < 3) return false;
    // The weights are decimal although the digits may be hexadecimal: "012" gives 12 and "12A"
    // gives 100 + 20 + 10 = 130.
    value = HexValue(cursor[0]) * 100 + HexValue(cursor[1]) * 10 + HexValue(cursor[2]);
    cursor += 3;
    index += 3;
    return true;
}

int YRich_ParseFont(YStr& face, const std::uint8_t* text, int count) {
    face.Clear();
    if (!text || count <= 0) return 0;
    if (text[0] == '<' || text[0] == '[') {
        int n = 0;
        while (1 + n < count) {
            const std::uint8_t c = text[1 + n];
            if (c == 0 || c == kMarkerByte || c == '>' || c == ']') break;
            ++n;
        }
        face.SetRef({kCharsetBasic, kCharsetBasic, text + 1, n, n}, false);
        const bool closed = 1 + n < count && (text[1 + n] == '>' || text[1 + n] == ']');
        // Returns the bytes used: "<Arial>" takes 7, and an unclosed "<Arial" takes 6 and still
        // gives the name. Either closing bracket ends either opening one.
        return 1 + n + (closed ? 1 : 0);
    }
    const char* name = FaceOfLetter(text[0]);
    if (!name) return 0;
    face.SetText(name, false);
    return 1;
}

// Expects bytes to start just after the opening byte. The result counts the closing byte or NUL,
// so the content is one shorter; 0 means no end was found or the nesting is too deep.
int YRich_GroupEnd(const std::uint8_t* bytes, int count) {
    if (!bytes) return 0;
    int depth = 0;
    for (int i = 0; i < count; ++i) {
        const std::uint8_t c = bytes[i];
        // A NUL ends the group at any depth, even with inner groups still open.
        if (c == 0) return i + 1;
        if (c == kRichGroupOpen) {
            if (++depth > kRichMaxGroupDepth) return 0;
        } else if (c == kRichGroupClose) {
            if (depth == 0) return i + 1;
            --depth;
        }
    }
    return 0;
}

YRichStyleReader::YRichStyleReader(const std::uint8_t* bytes, int count)
    : bytes_(bytes), count_(bytes && count > 0 ? count : 0) {}

bool YRichStyleReader::Next(YRichCommand& command, YStr& face) {
    while (pos_ < count_) {
        const std::uint8_t c = bytes_[pos_];
        const bool last = pos_ == count_ - 1;
        command = YRichCommand();
        command.letter = static_cast<char>(c);
        if (c == '0') {
            ++pos_;
            command.kind = YRichCommand::kReset;
            return true;
        }
        // These letters need an argument, so as the last byte they end the reading. 'F' is absent
        // from the list: alone at the end it gives a font command with an empty face.
        if ((c == 'B' || c == 'C' || c == 'H' || c == 'h' || c == 'T') && last) {
            pos_ = count_;
            return false;
        }
        ++pos_;
        const std::uint8_t* cursor = bytes_ + pos_;
        if (c == 'B' || c == 'C') {
            // The parser moves pos_ itself through the reference. When it refuses, pos_ stays
            // behind the letter and the argument bytes are read as commands: in "B1i" the pair is
            // 16 and refused, '1' is skipped and 'i' becomes a flag.
            if (YRich_ParseColor(cursor, pos_, count_, command.color)) {
                command.kind = c == 'B' ? YRichCommand::kBackColor : YRichCommand::kTextColor;
                return true;
            }
        } else if (c == 'H' || c == 'h') {
            if (YRich_ParseNumber3(cursor, pos_, count_, command.value)) {
                command.kind = c == 'H' ? YRichCommand::kPixelHeight : YRichCommand::kPointHeight;
                return true;
            }
        } else if (c == 'F') {
            pos_ += YRich_ParseFont(face, cursor, count_ - pos_);
            command.kind = YRichCommand::kFont;
            return true;
        } else if (c == 'T') {
            // The cursor is in range here, because a 'T' in last place has already returned.
            if (*cursor == 'T' || *cursor == 'O') {
                command.kind = *cursor == 'T' ? YRichCommand::kTransparent : YRichCommand::kOpaque;
                ++pos_;
                return true;
            }
        } else if (IsFlag(c)) {
            command.kind = YRichCommand::kFlag;
            command.on = true;
            // A flag may be the last byte, so the sign is looked at only if one remains. Without a
            // sign the flag is on: "b" and "b+" are equal, "b-" turns it off.
            if (Remains(1) && (*cursor == '+' || *cursor == '-')) {
                command.on = *cursor == '+';
                ++pos_;
            }
            return true;
        }
    }
    return false;
}

YRichRunReader::YRichRunReader(const std::uint8_t* bytes, int count, YCharset first)
    : bytes_(bytes), count_(bytes && count > 0 ? count : 0), charset_(first) {}

bool YRichRunReader::Between() {
    if (pos_ >= count_) return false;
    const std::uint8_t c = bytes_[pos_];
    if (c == kMarkerByte) {
        // A marker takes three bytes, the second being the new charset; a cut-off one ends the
        // reading.
        if (count_ - pos_ < 3) return false;
        charset_ = bytes_[pos_ + 1];
        pos_ += 3;
        return true;
    }
    // A further group may follow a formula without a new marker. Its opening byte is left for Next
    // to skip.
    return c == kRichGroupOpen && charset_ == kCharsetFormula;
}

bool YRichRunReader::Next(YRichRun& run) {
    while (!done_ && pos_ < count_) {
        run = YRichRun{charset_, bytes_ + pos_, 0, false};
        if (charset_ == kCharsetFormula) {
            if (bytes_[pos_] == kRichGroupOpen) ++pos_;
            run.bytes = bytes_ + pos_;
            const int end = YRich_GroupEnd(run.bytes, count_ - pos_);
            // Without a proper end the rest of the bytes goes out as one malformed run, and the
            // reading stops because no later boundary can be found.
            if (end == 0) {
                run.count = count_ - pos_;
                run.malformed = true;
                done_ = true;
                return true;
            }
            run.count = end - 1;
            // A group closed by NUL is the last one, since NUL also ends the whole text.
            done_ = run.bytes[end - 1] == 0;
            pos_ += end;
        } else {
            int n = 0;
            while (pos_ + n < count_ && bytes_[pos_ + n] != kMarkerByte && bytes_[pos_ + n] != 0)
                ++n;
            run.count = n;
            pos_ += n;
        }
        if (!done_ && !Between()) done_ = true;
        // Empty plain runs, as between two adjacent markers, are passed over, but an empty formula
        // is still reported.
        if (run.count > 0 || run.charset == kCharsetFormula) return true;
    }
    return false;
}

void YRichFormula::Parse(const std::uint8_t* bytes, int count) {
    *this = YRichFormula();
    if (!bytes || count <= 0) return;
    name = bytes;
    // The first three bytes are the name whatever they are; a shorter text leaves parameters and
    // operands empty. "abc12" followed by a group gives name "abc", parameters "12" and operands
    // starting at the opening byte.
    nameCount = count < 3 ? count : 3;
    params = bytes + nameCount;
    int i = nameCount;
    while (i < count && bytes[i] != kRichGroupOpen && bytes[i] != kRichGroupClose &&
           bytes[i] != kMarkerByte && bytes[i] != 0)
        ++i;
    paramCount = i - nameCount;
    operands = bytes + i;
    operandCount = count - i;
}

bool YRichFormula::IsNamed(const char* three) const {
    // The count is checked first so that memcmp does not read past a shorter name.
    return nameCount == 3 && std::memcmp(name, three, 3) == 0;
}

bool YRichFormula::NextOperand(int& pos, YSubStr& view) const {
    view.Clear();
    if (!operands || pos < 0 || pos >= operandCount || operands[pos] != kRichGroupOpen)
        return false;
    const int end = YRich_GroupEnd(operands + pos + 1, operandCount - pos - 1);
    if (end == 0) return false;
    view.InitBytes(operands + pos + 1, end - 1);
    // Start with pos at 0 and pass it back unchanged. A group holding "xy" has end 3, so the view
    // takes 2 bytes and pos moves by 4, to the byte after the closer. On failure pos does not
    // move.
    pos += 1 + end;
    return true;
}
