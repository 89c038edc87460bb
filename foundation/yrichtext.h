// Rich-text codes inside strings: hidden style runs (charset 0xFF), formula runs
// (0xFE), mark glyphs (0xFD, two bytes: 0x20 and the glyph letter) and control
// codes (0xFC, stored as code + 0x20). The readers here never look past the
// byte count they are given.
#pragma once

#include "foundation/ystr.h"

#include <cstdint>

constexpr std::uint8_t kRichGroupOpen = 0x0F;
constexpr std::uint8_t kRichGroupClose = 0x0E;
// Formula groups nested deeper than this are malformed: their end is not found,
// so a renderer that descends only into well-formed groups recurses this deep at most.
constexpr int kRichMaxGroupDepth = 32;

struct YRichColor {
    int red = 0;
    int green = 0;
    int blue = 0;
    friend bool operator==(const YRichColor&, const YRichColor&) = default;
};

// The entry of the 16-colour table (index 0..15).
YRichColor YRich_TableColor(int index);

// Colour token at cursor: '#' or '@' with RRGGBB (7 bytes), or two hexadecimal
// digits of value 0..15 indexing the table (2 bytes). index is the cursor's
// 0-based offset in the run and end the run's byte count. On success cursor and
// index advance past the token; on failure nothing moves and color is unchanged.
bool YRich_ParseColor(const std::uint8_t*& cursor, int& index, int end, YRichColor& color);
// Three digits d1 d2 d3 read as d1 * 100 + d2 * 10 + d3 (hexadecimal digit values,
// other bytes 0); false (nothing moves) when fewer than three remain.
bool YRich_ParseNumber3(const std::uint8_t*& cursor, int& index, int end, int& value);
// Font token in the first count bytes of text; returns the bytes consumed. '<' or
// '[' opens a name running to '>' or ']' (or the end, an ESC or a NUL); a letter
// A, C, S, T or W names a face; anything else gives 0 and an empty face.
int YRich_ParseFont(YStr& face, const std::uint8_t* text, int count);
// 1-based index of the byte ending the group whose content starts at bytes (the
// first 0x0E at depth 0, or the first NUL); 0 when count bytes pass without one
// or the nesting goes deeper than kRichMaxGroupDepth.
int YRich_GroupEnd(const std::uint8_t* bytes, int count);

// One command of a style run.
struct YRichCommand {
    enum Kind {
        kReset,
        kBackColor,
        kTextColor,
        kFont,
        kPixelHeight,
        kPointHeight,
        kTransparent,
        kOpaque,
        kFlag
    };
    Kind kind = kReset;
    char letter = 0;  // the command letter; for kFlag one of b i u e P
    bool on = false;  // kFlag: set or cleared
    YRichColor color; // kBackColor, kTextColor
    int value = 0;    // kPixelHeight ('H'), kPointHeight ('h')
};

// Reads the commands of one style run left to right; other bytes are skipped.
class YRichStyleReader {
public:
    YRichStyleReader(const std::uint8_t* bytes, int count);
    // The next command (kFont fills face); false at the end of the interpretation.
    bool Next(YRichCommand& command, YStr& face);

private:
    bool Remains(int n) const { return count_ - pos_ >= n; }

    const std::uint8_t* bytes_;
    int count_;
    int pos_ = 0;
};

// One run of a string's byte form. A mark-glyph run holds count / 2 glyphs; an odd
// last byte is no glyph.
struct YRichRun {
    YCharset charset = kCharsetBasic;
    const std::uint8_t* bytes = nullptr;
    int count = 0;
    bool malformed = false; // a formula run without its closing group byte
};

// Walks the runs of bytes that start in a given charset: a formula run starts
// after its opening group byte and ends before its closing one; any other run
// ends at the next ESC or NUL. Between runs a marker switches the charset and a
// group byte continues a formula; anything else ends the walk.
class YRichRunReader {
public:
    YRichRunReader(const std::uint8_t* bytes, int count, YCharset first = kCharsetBasic);
    bool Next(YRichRun& run);

private:
    bool Between();

    const std::uint8_t* bytes_;
    int count_;
    int pos_ = 0;
    YCharset charset_;
    bool done_ = false;
};

// The parts of a formula run: a three-letter name, parameter bytes up to the
// first group, ESC or NUL, then the operand groups.
struct YRichFormula {
    const std::uint8_t* name = nullptr;
    int nameCount = 0; // below 3 for a truncated run
    const std::uint8_t* params = nullptr;
    int paramCount = 0;
    const std::uint8_t* operands = nullptr;
    int operandCount = 0;

    void Parse(const std::uint8_t* bytes, int count);
    bool IsNamed(const char* three) const;
    // The group at offset pos of the operands as a raw view (cleared first), pos
    // moved past it; false when no complete group starts there.
    bool NextOperand(int& pos, YSubStr& view) const;
};

// The five layout integers a text style keeps for the formula renderer.
struct YRichMetrics {
    int width = 0;
    int internalLeading = 0;
    int externalLeading = 0;
    int ascent = 0;
    int descent = 0;
    friend bool operator==(const YRichMetrics&, const YRichMetrics&) = default;
};

struct YRichItem {
    void GetMetrics(const YRichMetrics& style) { metrics = style; }
    YRichMetrics metrics;
};
