#include "controls/ymenu.h"
#include "tests/controls/menutext.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A bar of two popups; popup 3 opens popup 4; popup 5 and 6 open each other.
const char kBar[] = "@<`1;&File`100`2;&Edit`200`3;Loop`300`5;>;"
                    "@<`2;&Open`102;&Save`103`!dis;Same`900;>;"
                    "@<`3;&Cut`201`!chk0;&Paste`202`4;>;"
                    "@<`4;Deep`401`!rchk0;Same`900;4`900;>;"
                    "@<`5;Five`501`6;>;@<`6;Six`601`5;>;@>";

class MenuItemsTest : public ::testing::Test {
protected:
    void SetUp() override {
        menu_.ParseMenuText(Text(kBar));
        menu_.ShowLevel(1);
    }
    YMenu menu_;
};

TEST_F(MenuItemsTest, StatesAreReadAndSetByCommandId) {
    EXPECT_EQ(menu_.GetItemState(YMenu::kStateDisabled, 103), 1);
    EXPECT_TRUE(menu_.SetItemState(YMenu::kStateEnable, 103, 1));
    EXPECT_EQ(menu_.GetItemState(YMenu::kStateDisabled, 103), 0);
    EXPECT_FALSE(menu_.IsItemChecked(201));
    EXPECT_TRUE(menu_.SetItemChecked(201, true));
    EXPECT_TRUE(menu_.IsItemChecked(201));
    EXPECT_TRUE(menu_.SetItemRadio(401, true)); // two levels down
    EXPECT_EQ(menu_.GetItemState(YMenu::kStateRadio, 401), 1);
    EXPECT_TRUE(menu_.SetItemState(YMenu::kStateShow, 102, 0));
    EXPECT_EQ(menu_.GetItemState(YMenu::kStateShow, 102), 0);
    const YStr label = Text("E&xit");
    EXPECT_TRUE(menu_.SetItemState(YMenu::kStateMnemonicLabel, 102, 0, &label));
    YStr out;
    EXPECT_EQ(menu_.GetItemState(YMenu::kStateLabel, 102, &out), 1);
    EXPECT_EQ(Readable(out), "E{u+}x{u-}it");
    EXPECT_EQ(menu_.Levels()->GetItem(2, 2)->mnemonic, 'X');
    const YStr help = Text("Opens a chart");
    EXPECT_TRUE(menu_.SetItemState(YMenu::kStateHelp, 102, 0, &help));
    EXPECT_EQ(menu_.GetItemState(YMenu::kStateHelp, 102, &out), 1);
    EXPECT_EQ(Readable(out), "Opens a chart");
    EXPECT_TRUE(menu_.SetItemState(77, 102, 1)); // an unknown kind changes nothing
    EXPECT_EQ(menu_.GetItemState(77, 102), -1);
    EXPECT_FALSE(menu_.SetItemState(YMenu::kStateEnable, 12345, 1));
    EXPECT_EQ(menu_.GetItemState(YMenu::kStateDisabled, 12345), -1);
}

// Kind 1 is set as "enable" and read as "disabled"; IsItemEnabled reads it the
// way it was set, and an id without an item is not enabled.
TEST_F(MenuItemsTest, TheEnabledStateReadsBackAsItWasSet) {
    struct Case {
        std::uint16_t id;
        int set; // -1: left as parsed
        bool enabled;
        int disabledBit;
    };
    const Case cases[] = {
        {103, -1, false, 1}, {102, -1, true, 0},    {103, 1, true, 0},     {102, 0, false, 1},
        {401, 0, false, 1},  {12345, 1, false, -1}, {12345, 0, false, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.id) + " set " + std::to_string(c.set));
        if (c.set >= 0) menu_.SetItemState(YMenu::kStateEnable, c.id, c.set);
        EXPECT_EQ(menu_.IsItemEnabled(c.id), c.enabled);
        EXPECT_EQ(menu_.GetItemState(YMenu::kStateDisabled, c.id), c.disabledBit);
    }
}

TEST_F(MenuItemsTest, SearchOrderFindsTheFirstRecordAndLevelHeaders) {
    // 900 is in level 2 (searched through File) before level 4 (through Edit, Paste).
    EXPECT_TRUE(menu_.SetItemState(YMenu::kStateEnable, 900, 0));
    EXPECT_TRUE(menu_.Levels()->GetItem(2, 4)->Has(YMenuItemData::kDisabled));
    EXPECT_FALSE(menu_.Levels()->GetItem(4, 3)->Has(YMenuItemData::kDisabled));
    // Id 4 equals the popup number of level 4: its header is reached first.
    EXPECT_TRUE(menu_.SetItemState(YMenu::kStateCheck, 4, 1));
    EXPECT_TRUE(menu_.Levels()->GetItem(4, 1)->Has(YMenuItemData::kChecked));
    // Searching from a popup level stays inside it and what it opens.
    EXPECT_EQ(menu_.GetItemState(3, YMenu::kStateDisabled, 102), -1);
    EXPECT_EQ(menu_.GetItemState(3, YMenu::kStateDisabled, 401), 0);
}

TEST_F(MenuItemsTest, LevelsThatOpenEachOtherEndTheSearch) {
    EXPECT_EQ(menu_.GetItemState(YMenu::kStateDisabled, 601), 0);
    EXPECT_EQ(menu_.GetItemState(YMenu::kStateDisabled, 4242), -1);
}

TEST_F(MenuItemsTest, ShowLevelGivesTheRange) {
    EXPECT_EQ(menu_.FirstItem(), 1);
    EXPECT_EQ(menu_.LastItem(), 5);
    EXPECT_TRUE(menu_.ShowLevel(3));
    EXPECT_EQ(menu_.LevelIndex(), 3);
    EXPECT_EQ(menu_.LastItem(), 4);
    EXPECT_FALSE(menu_.ShowLevel(9));
    EXPECT_EQ(menu_.LastItem(), 0);
    EXPECT_EQ(menu_.Item(1), nullptr);
}

} // namespace
