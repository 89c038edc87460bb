/*
 * Checks the default values and copy rules of button and status bar records, both directly and as
 * elements of a YArray. The text type is a template parameter, so std::string stands in for it
 * here. Array positions start at 1.
 */
#include "foundation/yarray.h"
#include "foundation/ybuttonitem.h"
#include "foundation/ystatusbaritem.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using ButtonItem = YButtonItemOf<std::string>;
using StatusBarItem = YStatusBarItemOf<std::string>;

// Shared by new and reinitialised items, so both must end in exactly the same state.
void ExpectFresh(const ButtonItem& item) {
    EXPECT_EQ(item.id, 0);
    for (auto side : item.rect)
        EXPECT_EQ(side, 0);
    EXPECT_EQ(item.label, "");
    EXPECT_EQ(item.tooltip, "");
    EXPECT_EQ(item.flags, 0x18);
    EXPECT_EQ(item.group, 0);
    EXPECT_EQ(item.page, 0);
    EXPECT_EQ(item.imageColumn, 0);
    EXPECT_EQ(item.imageRow, 0);
    EXPECT_EQ(item.imageStrip, 1);
}

void Fill(ButtonItem& item, std::uint16_t flags) {
    item.id = 7;
    item.rect[0] = 1, item.rect[1] = 2, item.rect[2] = 3, item.rect[3] = 4;
    item.label = "label";
    item.tooltip = "tip";
    item.flags = flags;
    item.group = 5, item.page = 6, item.imageColumn = 7, item.imageRow = 8, item.imageStrip = 9;
}

TEST(ButtonItem, NewAndInitItemsHaveTheDefaults) {
    YArray<ButtonItem> buttons;
    ButtonItem* item = buttons.AddNew();
    ASSERT_NE(item, nullptr);
    ExpectFresh(*item);
    // Each field gets a value other than its default and all flag bits are set, so a field that
    // Init forgets would show.
    Fill(*item, 0xFFFF);
    item->Init();
    ExpectFresh(*item);
}

// Copy takes the lower eleven flag bits (0x07FF) from the source and keeps the upper five (0xF800)
// of the destination. So 0x0123 onto 0xA818 gives 0xA800 + 0x0123 = 0xA923.
TEST(ButtonItem, CopyKeepsTheFreeBitsOfTheDestination) {
    struct Case {
        std::uint16_t from;
        std::uint16_t to;
        std::uint16_t result;
    };
    const Case cases[] = {
        {0x07FF, 0x0000, 0x07FF}, {0xFFFF, 0x0000, 0x07FF}, {0x0000, 0xF800, 0xF800},
        {0x0123, 0xA818, 0xA923}, {0xF800, 0x07FF, 0x0000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.from << " onto " << c.to);
        ButtonItem from;
        Fill(from, c.from);
        ButtonItem to;
        to.flags = c.to;
        to.Copy(from);
        EXPECT_EQ(to.flags, c.result);
        EXPECT_EQ(to.label, "label");
        EXPECT_EQ(to.tooltip, "tip");
        EXPECT_EQ(to.id, 7);
        EXPECT_EQ(to.rect[3], 4);
        EXPECT_EQ(to.imageStrip, 9);
    }
}

TEST(ButtonItem, ArrayCopiesThroughCopy) {
    YArray<ButtonItem> buttons;
    ButtonItem source;
    // Of 0xF801 only 0x0001 arrives, because the upper bits belong to the new element.
    Fill(source, 0xF801);
    ASSERT_TRUE(buttons.Add(source));
    EXPECT_EQ(buttons.GetAt(1)->flags, 0x0001) << "a new element's free bits are clear";
    EXPECT_EQ(buttons.GetAt(1)->label, "label");
}

TEST(StatusBarItem, NewItemsHaveTheDefaultsAndCopiesCopyAllFields) {
    YArray<StatusBarItem> panes;
    StatusBarItem* fresh = panes.AddNew();
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->id, 0);
    EXPECT_EQ(fresh->text, "");
    EXPECT_EQ(fresh->flags, 16);
    EXPECT_EQ(fresh->value, 0);
    // All sixteen flag bits are copied here, unlike in a button, where the upper five stay behind.
    StatusBarItem source{42, "pane", 0xFFFF, -3};
    ASSERT_TRUE(panes.SetAt(1, source));
    EXPECT_EQ(panes.GetAt(1)->id, 42);
    EXPECT_EQ(panes.GetAt(1)->text, "pane");
    EXPECT_EQ(panes.GetAt(1)->flags, 0xFFFF);
    EXPECT_EQ(panes.GetAt(1)->value, -3);
}

} // namespace
