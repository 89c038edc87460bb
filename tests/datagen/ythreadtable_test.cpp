// Reading the CSV sources: the faults that stop the build, and the maker's
// number order.
#include "tools/datagen/ythreadtable.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const std::string kHead = "# source: test\ncode,name,r,g,b\n";

struct Fault {
    const char* name;
    // A std::string and not a plain pointer, because most texts are joined from kHead at run time.
    std::string text;
    int line;
    const char* reason;
};

// Has to stay below kHead: objects in one file are initialised in the order they appear, and these
// texts copy it. Note that 256 is out of range while 1000 is refused as a number, and that a
// duplicate is reported on its second line, naming the first.
const Fault kFaults[] = {
    {"NoComment", "code,name,r,g,b\n1,,0,0,0\n", 1,
     "first line must be a \"# \" comment naming the source"},
    {"WrongHeader", "# x\ncode,r,g,b\n", 2, "header must be \"code,name,r,g,b\""},
    {"NoHeader", "# x\n", 1, "no header line"},
    {"NoRows", kHead + "\n", 3, "no thread rows"},
    {"FourFields", kHead + "310,Black,0,0\n", 3, "expected 5 fields (code,name,r,g,b), found 4"},
    {"SixFields", kHead + "310,Black,0,0,0\n311,Blue,1,2,3,4\n", 4,
     "expected 5 fields (code,name,r,g,b), found 6"},
    {"RedOutOfRange", kHead + "310,Black,256,0,0\n", 3, "red 256 is out of range (0 to 255)"},
    {"BlueTooLong", kHead + "310,Black,0,0,1000\n", 3, "blue \"1000\" is not a decimal number"},
    {"NegativeGreen", kHead + "310,Black,0,-1,0\n", 3, "green \"-1\" is not a decimal number"},
    {"EmptyChannel", kHead + "310,Black,0,,0\n", 3, "green \"\" is not a decimal number"},
    {"HexChannel", kHead + "310,Black,0x1,0,0\n", 3, "red \"0x1\" is not a decimal number"},
    {"BlankInChannel", kHead + "310,Black, 1,0,0\n", 3, "red \" 1\" is not a decimal number"},
    {"EmptyCode", kHead + ",Black,0,0,0\n", 3, "empty thread number"},
    {"CodeZero", kHead + "0,Black,0,0,0\n", 3, "thread number \"0\" is reserved"},
    {"CodeDash", kHead + "-,Black,0,0,0\n", 3, "thread number \"-\" is reserved"},
    {"TabInName", kHead + "310,Bl\tack,0,0,0\n", 3, "colour name holds a tab or control character"},
    {"NotAscii", kHead + "310,Noir\xc3\xa9,0,0,0\n", 3, "colour name is not ASCII text"},
    {"Duplicate", kHead + "310,Black,0,0,0\n321,Red,199,43,59\n310,Noir,1,1,1\n", 5,
     "duplicate thread number \"310\" (first on line 3)"},
    {"OpenQuote", kHead + "310,\"Black,0,0,0\n", 3, "unterminated quoted field"},
};

class ThreadTableFaultTest : public ::testing::TestWithParam<Fault> {};

TEST_P(ThreadTableFaultTest, StopsWithFileLineAndReason) {
    const Fault& f = GetParam();
    try {
        YThreadTable_ParseCsv(f.text, "bad.csv");
        // Reached only when the parser returned normally. An exception of another type is not
        // caught here and googletest reports it as a failure.
        FAIL() << "no error";
    } catch (const YDataError& error) {
        EXPECT_EQ(error.File(), "bad.csv");
        EXPECT_EQ(error.Line(), f.line);
        EXPECT_EQ(error.Reason(), f.reason);
        // The full message joins the three parts, as in "bad.csv:3: empty thread number".
        EXPECT_EQ(std::string(error.what()), "bad.csv:" + std::to_string(f.line) + ": " + f.reason);
    }
}

INSTANTIATE_TEST_SUITE_P(Faults, ThreadTableFaultTest, ::testing::ValuesIn(kFaults),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ThreadTableTest, ReadsQuotedFieldsCrLfAndBlankLines) {
    const YThreadTable t = YThreadTable_ParseCsv(
        "# source: a, b\r\ncode,name,r,g,b\r\n\r\n3713,\"Salmon, \"\"Very\"\" Light\",255,226,"
        "226\r\n\"B5200\",Snow White,255,255,255\n",
        "ok.csv");
    EXPECT_EQ(t.source, "source: a, b");
    ASSERT_EQ(t.colors.size(), 2u);
    // The result is sorted, so B5200 comes first although it is the last row. Its line stays that
    // of the source, 5, with the blank line counted.
    EXPECT_EQ(t.colors[0].code, "B5200");
    EXPECT_EQ(t.colors[0].line, 5);
    // Inside quotes a comma belongs to the field and a doubled quote stands for one.
    EXPECT_EQ(t.colors[1].name, "Salmon, \"Very\" Light");
    EXPECT_EQ(t.colors[1].r, 255);
    EXPECT_EQ(t.colors[1].g, 226);
    EXPECT_EQ(t.colors[1].b, 226);
}

struct Order {
    const char* before;
    const char* after;
};

// The letters in front decide first, then the number by its value, so DB99 comes before DB0100 and
// PF999 before Y1. Equal numbers put the one with the leading zero first, and a suffix comes after
// the bare number. The long run of zeros must still count as 9.
const Order kOrders[] = {
    {"B5200", "Blanc"}, {"Blanc", "Ecru"}, {"Ecru", "01"},       {"01", "1"},
    {"1", "02"},        {"9", "10"},       {"99", "100"},        {"480", "480A"},
    {"1", "1F"},        {"1F", "2"},       {"DB0009", "DB0010"}, {"DB99", "DB0100"},
    {"PF21", "PF21F"},  {"PF999", "Y1"},   {"YPS1", "1"},        {"000000000000000000009", "10"},
};

TEST(ThreadTableTest, NumberOrderPutsLettersFirstThenNumbersThenSuffixes) {
    for (const Order& o : kOrders) {
        EXPECT_TRUE(YThreadTable_NumberLess(o.before, o.after)) << o.before << " < " << o.after;
        // The reverse must be false as well, as sorting needs a strict order; a comparison that is
        // true both ways would pass the first check alone.
        EXPECT_FALSE(YThreadTable_NumberLess(o.after, o.before)) << o.after << " < " << o.before;
    }
}

} // namespace
