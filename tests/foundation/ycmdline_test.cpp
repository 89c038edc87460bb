/*
 * Checks how YCmdLine splits a command line and finds the file argument and the single-letter
 * options. Lines are built from explicit UTF-16 words through Make, from one string through Parse,
 * or from the running process by the default constructor. Word 0 is the program: Arg(0) returns
 * it, while Count and the two searches leave it out.
 */
#include "foundation/ycmdline.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string ArgText(const YStr& s) {
    return s.Data() ? std::string(reinterpret_cast<const char*>(s.Data()), s.Length()) : "";
}

YCmdLine Make(std::vector<const char16_t*> words) {
    // The vector of pointers dies with this call, so the returned object must not depend on that
    // array; the words themselves are literals and live on.
    return YCmdLine(static_cast<int>(words.size()), words.data());
}

TEST(CmdLineTest, ProgramAloneHasNoArguments) {
    const YCmdLine line = Make({u"/opt/tandrel"});
    EXPECT_EQ(line.Count(), 0);
    YStr value;
    EXPECT_FALSE(line.GetFileArg(value));
    EXPECT_FALSE(line.GetOption('L', value));
    EXPECT_EQ(ArgText(YStr(line.Arg(0))), "/opt/tandrel");
    EXPECT_EQ(line.Arg(1).charCount, 0);
    EXPECT_EQ(line.Arg(-1).charCount, 0);
}

TEST(CmdLineTest, OptionForms) {
    // A single colon after the letter is dropped, so -L::x gives ":x". Letters are case-sensitive.
    // A failed search must also empty the value, which starts as "stale".
    const struct {
        const char16_t* argument;
        char letter;
        bool found;
        const char* value;
    } cases[] = {
        {u"-L:abc", 'L', true, "abc"}, {u"-Labc", 'L', true, "abc"}, {u"-L", 'L', true, ""},
        {u"-L:", 'L', true, ""},       {u"-L:abc", 'l', false, ""},  {u"-l", 'L', false, ""},
        {u"L:abc", 'L', false, ""},    {u"-", 'L', false, ""},       {u"-L::x", 'L', true, ":x"},
    };
    for (const auto& c : cases) {
        const YCmdLine line = Make({u"prog", c.argument, u"doc.qxe"});
        YStr value;
        value.SetText("stale", false);
        EXPECT_EQ(line.GetOption(c.letter, value), c.found);
        EXPECT_EQ(ArgText(value), c.value);
    }
}

TEST(CmdLineTest, FirstMatchingOptionWins) {
    const YCmdLine line = Make({u"prog", u"-Ljpn", u"-L:eng"});
    YStr value;
    EXPECT_TRUE(line.GetOption('L', value));
    EXPECT_EQ(ArgText(value), "jpn");
}

TEST(CmdLineTest, FileArgumentIsTheFirstPlainOne) {
    // The empty word and -5 are passed over but still counted: five words follow the program.
    const YCmdLine line = Make({u"prog", u"-L:abc", u"", u"-5", u"my doc.qxe", u"other.qxe"});
    EXPECT_EQ(line.Count(), 5);
    YStr value;
    EXPECT_TRUE(line.GetFileArg(value));
    EXPECT_EQ(ArgText(value), "my doc.qxe");
}

TEST(CmdLineTest, WordsAreKeptWhole) {
    const YCmdLine line = Make({u"prog", u"a\nb", u"\u00e9t\u00e9.qxe"});
    EXPECT_EQ(line.Count(), 2);
    EXPECT_EQ(line.Arg(1).charCount, 3);
    YStr value;
    ASSERT_TRUE(line.GetFileArg(value));
    EXPECT_EQ(value.Count(), 3);
    EXPECT_EQ(line.Arg(2).charCount, 7);
}

TEST(CmdLineTest, ParseSplitsAtBlanksKeepingQuotedParts) {
    YCmdLine line = Make({});
    YStr text;
    text.SetText("prog  \"C:\\My Charts\\a.qxe\" -L:eng", false);
    line.Parse(text);
    EXPECT_EQ(line.Count(), 2);
    YStr value;
    EXPECT_TRUE(line.GetFileArg(value));
    EXPECT_EQ(ArgText(value), "C:\\My Charts\\a.qxe");
    EXPECT_TRUE(line.GetOption('L', value));
    EXPECT_EQ(ArgText(value), "eng");
    // A second Parse replaces the earlier words instead of adding to them.
    line.Parse(YStr());
    EXPECT_EQ(line.Count(), 0);
}

TEST(CmdLineTest, ProcessArgumentsStartWithTheProgram) {
    const YCmdLine line;
    const std::string program = ArgText(YStr(line.Arg(0)));
    // Passes only when the test executable's path contains this name.
    EXPECT_NE(program.find("test_foundation"), std::string::npos);
}

} // namespace
