// The fields of a list row are its lines: a line feed from UTF-16 text (the
// control '*') parts two fields as a plain line feed does.
#include "controls/ylistbox.h"

#include <gtest/gtest.h>

namespace {

TEST(ListFields, EitherKindOfLineFeedPartsTheFields) {
    YStr row;
    row.SetWide(u"12\n色", kCharsetSJIS);
    row.SetText("\nname", true);
    ASSERT_EQ(YListBox_StyledFields(row).size(), 3u);
    YStr second;
    second.SetWide(u"色", kCharsetSJIS);
    EXPECT_TRUE(YStr::Equals(YListBox_Field(row, 2), second));
    EXPECT_TRUE(YStr::Equals(YListBox_StyledField(row, 2), second));
    EXPECT_TRUE(YListBox_Field(row, 1).EqualsAnsi("12"));
    EXPECT_TRUE(YListBox_Field(row, 3).EqualsAnsi("name"));
    EXPECT_EQ(YListBox_Field(row, 4).Count(), 0);
}

} // namespace
