/*
 * Checks that a command line is split into arguments by the Windows runtime rules and that joining
 * arguments quotes them so that splitting gives them back.
 */
#include "platform/kernel/kernel_cmdline.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Words = std::vector<std::u16string>;

struct SplitCase {
    std::u16string line;
    Words words;
};

class SplitTest : public ::testing::TestWithParam<SplitCase> {};

// Backslashes count only before a quote. Three and a quote give one backslash and a literal quote;
// two and a quote give one backslash and open a quoted part. The first word follows simpler rules
// and keeps its backslashes as they are.
INSTANTIATE_TEST_SUITE_P(Lines, SplitTest,
                         ::testing::Values(SplitCase{u"prog", {u"prog"}},
                                           SplitCase{u"\"C:/a b/prog\" x", {u"C:/a b/prog", u"x"}},
                                           SplitCase{u"prog  a\tb", {u"prog", u"a", u"b"}},
                                           SplitCase{u"prog \"a b\" c", {u"prog", u"a b", u"c"}},
                                           SplitCase{u"prog a\\\\\\\"b", {u"prog", u"a\\\"b"}},
                                           SplitCase{u"prog a\\\\\"b c\"", {u"prog", u"a\\b c"}},
                                           SplitCase{u"prog a\\b", {u"prog", u"a\\b"}},
                                           SplitCase{u"prog \"\"", {u"prog", u""}},
                                           SplitCase{u"prog \"a\"\"b\"", {u"prog", u"a\"b"}},
                                           SplitCase{u"pr\\og\\ x", {u"pr\\og\\", u"x"}}));

TEST_P(SplitTest, SplitsByTheRuntimeRules) {
    EXPECT_EQ(ykernel::SplitCommandLine(GetParam().line), GetParam().words);
}

TEST(JoinTest, JoinedArgumentsSplitBack) {
    // Holds the awkward cases: spaces, a tab, an empty argument, inner quotes, and backslashes at
    // the end or before a quote.
    Words words = {u"/a b/prog",  u"plain", u"with space",      u"quote\"inside",
                   u"trailing\\", u"",      u"back\\\\\"slash", u"tab\there"};
    EXPECT_EQ(ykernel::SplitCommandLine(ykernel::JoinCommandLine(words)), words);
}

} // namespace
