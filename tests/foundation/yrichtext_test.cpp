/*
 * Tests rich text from both sides: codes written into a string as hidden runs, and the readers
 * that take them apart again. A string is first split into runs by character set, then a style run
 * is read as commands, with colors, numbers and font names as arguments, and a formula run as a
 * name, parameters and operands. The readers get a pointer and a byte count, and many cases cut
 * the input short to show that they stop at that count.
 */
#include "foundation/yrichtext.h"

#include "foundation/ystrpos.h"
#include "ystr_test_util.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

Bytes B(const std::string& s) {
    return Bytes(s.begin(), s.end());
}

// A marker is ESC, the character set that begins and the one that ends. The run therefore opens
// with 0xFF, ' ' and closes with ' ', 0xFF, and Count sees only the visible "A".
TEST(RichCode, AppendedStyleRunIsHiddenAndSkipped) {
    YStr s;
    s.SetRef(YTextRef::RichCode("b+"), true);
    s.SetText("A", true);
    EXPECT_EQ(BytesOf(s), (Bytes{ESC, 0xFF, ' ', 'b', '+', ESC, ' ', 0xFF, 'A'}));
    EXPECT_EQ(s.Count(), 1);
    YStrPos pos;
    pos.AttachConst(s);
    EXPECT_EQ(pos.Get().code, static_cast<std::uint32_t>('A'));
    EXPECT_EQ(pos.Get().charset, kCharsetBasic);
}

// The closing marker is written at once even if no text follows, so whatever is appended later
// starts in the basic set.
TEST(RichCode, RunAtTheEndIsClosed) {
    YStr s;
    s.SetText("x", false);
    s.SetRef(YTextRef::RichCode("C09"), true);
    EXPECT_EQ(BytesOf(s), (Bytes{'x', ESC, 0xFF, ' ', 'C', '0', '9', ESC, ' ', 0xFF}));
    EXPECT_EQ(s.Count(), 1);
}

// An ESC inside the code would be taken for a marker by the readers, so the whole code is refused.
// Neither this nor an empty or null code leaves an empty pair of markers behind.
TEST(RichCode, TextWithEscapeOrNothingWritesNothing) {
    YStr s;
    EXPECT_EQ(s.SetRef(YTextRef::RichCode("b\x1b+"), true), 0);
    EXPECT_EQ(s.SetRef(YTextRef::RichCode(""), true), 0);
    EXPECT_EQ(s.SetRef(YTextRef::RichCode(nullptr), true), 0);
    EXPECT_EQ(s.Length(), 0);
}

// The mark 0x2041 is stored as two bytes, 0x20 and 'A', the control character as one, 0x29 or ')'.
// Changing from one special set to the other takes a single marker, with no return to the basic
// set in between.
TEST(RichRuns, MarkAndControlCharactersAreStoredByCharset) {
    YStr s;
    s.AppendChar(0x2041, kCharsetMark, true);
    s.AppendChar(0x09 + 0x20, kCharsetControl, true);
    EXPECT_EQ(BytesOf(s), (Bytes{ESC, 0xFD, ' ', 0x20, 'A', ESC, 0xFC, 0xFD, ')', ESC, ' ', 0xFC}));
    EXPECT_EQ(s.Count(), 2);
}

// The field used is the number of bytes taken from the run, 0 for a refused token. The color
// counts only if ok is true.
struct ColorCase {
    const char* token;
    bool ok;
    int used;
    YRichColor color;
};

class ParseColor : public ::testing::TestWithParam<ColorCase> {};

TEST_P(ParseColor, Token) {
    const ColorCase& c = GetParam();
    const Bytes run = B(c.token);
    const std::uint8_t* cursor = run.data();
    int index = 0;
    // The color starts with values that no refused token may change. Cursor and index must move
    // together on success and stay put on failure.
    YRichColor color{1, 2, 3};
    EXPECT_EQ(YRich_ParseColor(cursor, index, static_cast<int>(run.size()), color), c.ok);
    EXPECT_EQ(index, c.used);
    EXPECT_EQ(cursor, run.data() + c.used);
    EXPECT_EQ(color, c.ok ? c.color : (YRichColor{1, 2, 3}));
}

// Two hex digits pick a table entry, so "0F" is entry 15 and "1F", which is 31, is refused. A
// character that is no hex digit counts as 0: "x3" gives entry 3 and "#GG0000" black. After "#" or
// "@" six characters are required, so "#zz10" fails for its length and not for its letters.
INSTANTIATE_TEST_SUITE_P(
    Rich, ParseColor,
    ::testing::Values(ColorCase{"09", true, 2, {255, 0, 0}},
                      ColorCase{"0F", true, 2, {255, 255, 255}},
                      ColorCase{"08x", true, 2, {192, 192, 192}}, ColorCase{"1F", false, 0, {}},
                      ColorCase{"9", false, 0, {}}, ColorCase{"", false, 0, {}},
                      ColorCase{"#00FF80", true, 7, {0, 255, 128}},
                      ColorCase{"@ff8001", true, 7, {255, 128, 1}},
                      ColorCase{"#zz10", false, 0, {}}, ColorCase{"#GG0000", true, 7, {0, 0, 0}},
                      ColorCase{"x3", true, 2, {128, 128, 0}}));

// The count of 6 is one short of the token. The seventh byte is there in the buffer but must not
// be used.
TEST(RichParse, ColorStopsAtTheRunEndNotTheBuffer) {
    const Bytes bytes = B("#00FF80");
    const std::uint8_t* cursor = bytes.data();
    int index = 0;
    YRichColor color;
    EXPECT_FALSE(YRich_ParseColor(cursor, index, 6, color));
    EXPECT_EQ(index, 0);
}

// Three characters are weighted 100, 10 and 1, yet each may be a hex digit: "0A0" is 10 * 10 =
// 100. Other letters count as 0, so "x9z" is 90. With fewer than three characters nothing is
// consumed.
TEST(RichParse, Number3) {
    const struct {
        const char* text;
        bool ok;
        int value;
    } cases[] = {{"010", true, 10}, {"123", true, 123}, {"0A0", true, 100},
                 {"x9z", true, 90}, {"01", false, 0},   {"", false, 0}};
    for (const auto& c : cases) {
        const Bytes run = B(c.text);
        const std::uint8_t* cursor = run.data();
        int index = 0;
        int value = -1;
        EXPECT_EQ(YRich_ParseNumber3(cursor, index, static_cast<int>(run.size()), value), c.ok)
            << c.text;
        EXPECT_EQ(index, c.ok ? 3 : 0) << c.text;
        EXPECT_EQ(value, c.ok ? c.value : -1) << c.text;
    }
}

// A name in brackets ends at either closing bracket, at ESC or at the end of the run. ESC itself
// is not consumed, so "<Ar" takes 3 bytes and the marker stays for the next reader. A single
// letter stands for a fixed face, and an unknown one uses no bytes.
TEST(RichParse, Font) {
    const struct {
        const char* text;
        int count;
        int used;
        const char* face;
    } cases[] = {
        {"<MS Gothic>b+", -1, 11, "MS Gothic"},
        {"[Arial]", -1, 7, "Arial"},
        {"<Arial]x", -1, 7, "Arial"},
        {"<Arial", -1, 6, "Arial"},
        {"<", -1, 1, ""},
        {"<>", -1, 2, ""},
        {"<Arial>", 4, 4, "Ari"},
        {"<Ar\x1b\xff", -1, 3, "Ar"},
        {"A", -1, 1, "Arial"},
        {"C", -1, 1, "Courier New"},
        {"S", -1, 1, "Symbol"},
        {"T", -1, 1, "Times New Roman"},
        {"W", -1, 1, "Wingdings"},
        {"X", -1, 0, ""},
        {"A", 0, 0, ""},
    };
    for (const auto& c : cases) {
        const Bytes text = B(c.text);
        const int count = c.count < 0 ? static_cast<int>(text.size()) : c.count;
        YStr face;
        // The old face must be gone in all cases, even when nothing is recognised.
        face.SetText("old", false);
        EXPECT_EQ(YRich_ParseFont(face, text.data(), count), c.used) << c.text;
        EXPECT_EQ(TextOf(face), c.face) << c.text;
    }
}

// 0x0F opens a group and 0x0E closes it. The scan starts inside an open group and returns the
// offset just after the byte that ends it, so the first row skips the inner pair and gives 6. A
// zero byte ends the group as well, and 0 means that no end was found.
TEST(RichParse, GroupEnd) {
    const struct {
        Bytes bytes;
        int end;
    } cases[] = {
        {{'a', 0x0F, 'b', 0x0E, 'c', 0x0E}, 6},
        {{0x0E}, 1},
        {{'a', 'b'}, 0},
        {{'a', 0x0F, 'b', 0x0E}, 0},
        {{'a', 0x00, 0x0E}, 2},
        {{}, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(YRich_GroupEnd(c.bytes.data(), static_cast<int>(c.bytes.size())), c.end);
    }
    EXPECT_EQ(YRich_GroupEnd(nullptr, 5), 0);
}

TEST(RichParse, GroupDepthIsBounded) {
    // There is one closing mark more than opening ones, because the outermost group is already
    // open when the scan starts.
    auto nested = [](int depth) {
        Bytes b(depth, 0x0F);
        b.push_back('x');
        b.insert(b.end(), depth + 1, 0x0E);
        return b;
    };
    const Bytes ok = nested(kRichMaxGroupDepth);
    const Bytes deep = nested(kRichMaxGroupDepth + 1);
    EXPECT_EQ(YRich_GroupEnd(ok.data(), static_cast<int>(ok.size())), static_cast<int>(ok.size()));
    EXPECT_EQ(YRich_GroupEnd(deep.data(), static_cast<int>(deep.size())), 0);
}

// A style run read as a list of commands: letter, then the argument.
std::vector<std::string> Commands(const std::string& run) {
    const Bytes bytes = B(run);
    YRichStyleReader reader(bytes.data(), static_cast<int>(bytes.size()));
    YRichCommand command;
    YStr face;
    std::vector<std::string> out;
    // The font name arrives in the separate string and not in the command, so it is read only for
    // kFont.
    while (reader.Next(command, face)) {
        std::string item(1, command.letter);
        switch (command.kind) {
        case YRichCommand::kBackColor:
        case YRichCommand::kTextColor:
            item += std::to_string(command.color.red) + "," + std::to_string(command.color.green) +
                    "," + std::to_string(command.color.blue);
            break;
        case YRichCommand::kFont:
            item += "=" + TextOf(face);
            break;
        case YRichCommand::kPixelHeight:
        case YRichCommand::kPointHeight:
            item += std::to_string(command.value);
            break;
        case YRichCommand::kTransparent:
            item += "T";
            break;
        case YRichCommand::kOpaque:
            item += "O";
            break;
        case YRichCommand::kFlag:
            item += command.on ? "+" : "-";
            break;
        case YRichCommand::kReset:
            break;
        }
        out.push_back(item);
    }
    return out;
}

using Cmds = std::vector<std::string>;

// A flag letter without a sign switches on, and unknown letters are skipped. A command with a bad
// argument is dropped, but its remaining characters are read again as commands: in "C1F" the F
// becomes a font command without a name, and in "H01" the 0 becomes a reset.
TEST(RichStyle, CommandSyntax) {
    const struct {
        const char* run;
        Cmds commands;
    } cases[] = {
        {"b+", {"b+"}},
        {"b-u-", {"b-", "u-"}},
        {"ub+", {"u+", "b+"}},
        {"u", {"u+"}},
        {"0", {"0"}},
        {"C09", {"C255,0,0"}},
        {"C#00FF80", {"C0,255,128"}},
        {"C1F", {"F="}},
        {"B0Cb+", {"B0,0,255", "b+"}},
        {"F<MS Gothic>b+", {"F=MS Gothic", "b+"}},
        {"F<Arial>b+", {"F=Arial", "b+"}},
        {"FXi+", {"F=", "i+"}},
        {"H010", {"H10"}},
        {"h012", {"h12"}},
        {"H01", {"0"}},
        {"TTTO", {"TT", "TO"}},
        {"Txb", {"b+"}},
        {"b+C", {"b+"}},
        {"b+H", {"b+"}},
        {"T", {}},
        {"C", {}},
        {"zz?", {}},
        {"e+P-", {"e+", "P-"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Commands(c.run), c.commands) << c.run;
}

TEST(RichStyle, TruncatedTokensStayInsideTheRun) {
    // The run is the first count bytes; what follows must not be read.
    const Bytes bytes = B("C#00FF80H012F<Arial>");
    for (int count = 0; count <= static_cast<int>(bytes.size()); ++count) {
        // Each prefix is copied into a vector of its own size, so a read past the count also
        // leaves the vector's elements.
        Bytes run(bytes.begin(), bytes.begin() + count);
        YRichStyleReader reader(run.data(), count);
        YRichCommand command;
        YStr face;
        int n = 0;
        // The limit of 20 stops a reader that returns commands without moving forward.
        while (reader.Next(command, face))
            ASSERT_LT(++n, 20);
    }
}

struct RunInfo {
    int charset;
    std::string bytes;
    bool malformed;
    friend bool operator==(const RunInfo&, const RunInfo&) = default;
};

std::vector<RunInfo> Runs(const Bytes& bytes) {
    YRichRunReader reader(bytes.data(), static_cast<int>(bytes.size()));
    YRichRun run;
    std::vector<RunInfo> out;
    while (reader.Next(run))
        out.push_back({run.charset, std::string(run.bytes, run.bytes + run.count), run.malformed});
    return out;
}

// Runs of set 0xFE are split further, one for each outer group. The outer marks are removed, inner
// ones stay, and a byte outside a group, such as the 'z', is dropped. A group without an end is
// still delivered but flagged as malformed. A zero byte or a cut-off marker ends the text.
TEST(RichRuns, SplitByMarkersAndGroups) {
    const struct {
        Bytes bytes;
        std::vector<RunInfo> runs;
    } cases[] = {
        {{'a', 'b'}, {{' ', "ab", false}}},
        {{ESC, 0xFF, ' ', 'b', '+', ESC, ' ', 0xFF, 'A'}, {{0xFF, "b+", false}, {' ', "A", false}}},
        {{'x', ESC, 0xFE, ' ', 0x0F, 'S', 'U', 'P', 0x0F, '2', 0x0E, 0x0E, ESC, ' ', 0xFE, 'y'},
         {{' ', "x", false},
          {0xFE,
           "SUP\x0f"
           "2\x0e",
           false},
          {' ', "y", false}}},
        {{ESC, 0xFE, ' ', 0x0F, 'A', 0x0E, 0x0F, 'B', 0x0E},
         {{0xFE, "A", false}, {0xFE, "B", false}}},
        {{ESC, 0xFE, ' ', 0x0F, 'F', 'R', 'C', 0x0F, 'a'},
         {{0xFE,
           "FRC\x0f"
           "a",
           true}}},
        {{'a', 0, 'b'}, {{' ', "a", false}}},
        {{'a', ESC, 0xFF}, {{' ', "a", false}}},
        {{ESC, 0xFE, ' ', 0x0F, 'A', 0x0E, 'z'}, {{0xFE, "A", false}}},
    };
    // The expected literals are broken after \x0f because a hex escape takes in all hex digits
    // that follow, so the "2" or "a" would become part of it.
    for (const auto& c : cases)
        EXPECT_EQ(Runs(c.bytes), c.runs);
}

// Follows codes from the writer through the run splitter to the style reader. Only x and y count
// as characters, and the bytes between the markers come back unchanged.
TEST(RichRuns, WrittenCodesReadBack) {
    YStr s;
    s.SetText("x", false);
    s.SetRef(YTextRef::RichCode("b+u+H014"), true);
    s.SetText("y", true);
    s.SetRef(YTextRef::RichCode("C@FF0000"), true);
    EXPECT_EQ(s.Count(), 2);
    const Bytes bytes = BytesOf(s);
    const std::vector<RunInfo> runs = Runs(bytes);
    const std::vector<RunInfo> expected = {
        {' ', "x", false}, {0xFF, "b+u+H014", false}, {' ', "y", false}, {0xFF, "C@FF0000", false}};
    ASSERT_EQ(runs, expected);
    EXPECT_EQ(Commands(runs[1].bytes), (Cmds{"b+", "u+", "H14"}));
    EXPECT_EQ(Commands(runs[3].bytes), (Cmds{"C255,0,0"}));
}

// The first three bytes are the name, and those up to the first group are the parameters, here
// "ac". Each outer group is one operand, with nested groups left in it for a later pass. The
// position starts at 0 and is carried from call to call.
TEST(RichFormula, PartsAndOperands) {
    const Bytes run = {'F', 'R', 'C', 'a', 'c', 0x0F, '1', 0x0F, 'x', 0x0E, 0x0E, 0x0F, '2', 0x0E};
    YRichFormula formula;
    formula.Parse(run.data(), static_cast<int>(run.size()));
    EXPECT_TRUE(formula.IsNamed("FRC"));
    EXPECT_EQ(std::string(formula.params, formula.params + formula.paramCount), "ac");
    std::vector<Bytes> operands;
    YSubStr view;
    int pos = 0;
    while (formula.NextOperand(pos, view))
        operands.push_back(BytesOf(view));
    EXPECT_EQ(operands, (std::vector<Bytes>{{'1', 0x0F, 'x', 0x0E}, {'2'}}));
}

TEST(RichFormula, TruncatedRunsGiveWhatIsThere) {
    const struct {
        Bytes run;
        int nameCount;
        int operands;
    } cases[] = {
        {{'R', 'O'}, 2, 0},
        {{'R', 'O', 'T', 0x0F, 'a'}, 3, 0},
        {{'R', 'O', 'T', 0x0F, 'a', 0x0E, 0x0F}, 3, 1},
        {{}, 0, 0},
    };
    for (const auto& c : cases) {
        YRichFormula formula;
        formula.Parse(c.run.data(), static_cast<int>(c.run.size()));
        EXPECT_EQ(formula.nameCount, c.nameCount);
        YSubStr view;
        int pos = 0;
        int n = 0;
        while (formula.NextOperand(pos, view))
            ++n;
        EXPECT_EQ(n, c.operands);
        // The call that ends the loop must also empty the view, even if an operand filled it
        // before, as in the third row.
        EXPECT_EQ(view.byteCount, 0);
    }
}

TEST(RichItem, GetMetricsCopiesTheFiveInOrder) {
    YRichItem item;
    // Despite its name, this call stores the given values in the item.
    item.GetMetrics({10, 1, 2, 12, 3});
    EXPECT_EQ(item.metrics, (YRichMetrics{10, 1, 2, 12, 3}));
}

TEST(RichColor, Table) {
    EXPECT_EQ(YRich_TableColor(6), (YRichColor{0, 128, 128}));
    // The table has entries 0 to 15, and an index past them gives the default color.
    EXPECT_EQ(YRich_TableColor(16), YRichColor{});
}

} // namespace
