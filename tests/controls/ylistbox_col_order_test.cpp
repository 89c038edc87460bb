// The colour list's shown order: a sort the list remembers, the header's sort
// mark that shows it, a caption click after it, and the undo history giving
// its rows back in that order.
#include "controlsfixture.h"

#include "controls/yheader.h"
#include "controls/ylistbox_col.h"
#include "tests/controls/menutext.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using ctltest::ControlsTest;
namespace hl = yplat::headless;

// Three rows whose number, name and key orders can be told apart by the names alone. They are
// added as c, a, b, which is also their order by number.
class ColourListOrder : public ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        list_ = Make<YListBox_Col>(41, {10, 10, 409, 259});
        ASSERT_TRUE(list_->CreateHeader(3));
        list_->SetColumn(1, Text("No"), 50, 1);
        list_->SetColumn(2, Text("Name"), 120, 1);
        list_->SetColumn(3, Text("Key"), 60, 1);
        // Sorted as a number, 10 comes after 2. As text it would come before it, and the order
        // would be c, b, a instead of c, a, b.
        list_->SetColumnSortKind(1, YListBox_Col::kSortNumber);
        list_->EnableColumnSort(2);
        list_->EnableColumnSort(3);
        Pump();
        // Recording starts with the reset, so it has to come before the rows are added for their
        // steps to be undone later.
        list_->Undo().Reset();
        for (const char* t : {"1\nc\n9", "2\na\n7", "10\nb\n8"}) {
            YLBItem_Col item;
            item.text = Text(t);
            ASSERT_TRUE(list_->AddItemWithUndo(item, true));
        }
    }
    std::string Names() const {
        std::string out;
        for (int i = 1; i <= list_->Count(); ++i) {
            const YStr field(YListBox_Field(list_->GetItem(i)->text, 2));
            out += std::string(field.CStr()) + ",";
        }
        return out;
    }
    // Each column's sort mark, 0 for a column that shows none.
    std::string Marks() const {
        // One digit for each column, 1 for ascending and 2 for descending: "020" is a descending
        // sort shown on the second column.
        const YHeader& h = *list_->Header();
        std::string out;
        for (int i = 1; i <= h.ColumnCount(); ++i)
            out += std::to_string(i == h.SortColumn() ? h.Column(i)->Mark() : 0);
        return out;
    }
    void ClickCaption(int x) {
        YHeader* h = list_->Header();
        // The x counts from the header's left margin. Column 1 is 50 wide and column 2 is 120, so
        // 60 hits the second caption and 200 the third.
        MoveTo(h, x + h->MarginLeft(), 10);
        // Two seconds pass before each press, so two clicks on one caption are far apart in time.
        hl::AdvanceTime(2000);
        Press();
        Release();
    }
    YListBox_Col* list_ = nullptr;
};

TEST_F(ColourListOrder, TheHeaderMarksTheShownSortOrNone) {
    const struct {
        int column, direction;
        bool marked;
        const char* names;
        const char* marks;
    } cases[] = {
        {2, 1, true, "a,b,c,", "010"},  {2, 2, true, "c,b,a,", "020"},
        {3, 1, true, "a,b,c,", "001"},  {1, 1, false, "c,a,b,", "000"},
        {1, 2, false, "b,a,c,", "000"},
    };
    // The cases run on one list in this order, so the first unmarked sort also has to remove the
    // mark that the sort by key left on column 3.
    for (const auto& c : cases) {
        list_->SortShown(c.column, c.direction, c.marked);
        EXPECT_EQ(Names(), c.names) << c.column << "," << c.direction;
        EXPECT_EQ(Marks(), c.marks) << c.column << "," << c.direction;
    }
}

// After an order without a mark, a caption's first click sorts it ascending,
// whichever way it was sorted before.
TEST_F(ColourListOrder, ACaptionClickAfterAnUnmarkedOrderSortsAscending) {
    list_->SetCurSel(3, 0, false);
    // The pointer is kept to show later that sorting moves the item itself and does not replace it
    // with a new one.
    const YLBItem_Col* current = list_->GetCurrentItem();
    // The first click sorts the names ascending and the second turns them round, so the column was
    // last sorted descending before the unmarked order.
    ClickCaption(60);
    ClickCaption(60);
    ASSERT_EQ(Names(), "c,b,a,");
    ASSERT_EQ(Marks(), "020");
    list_->SortShown(1, 1, false);
    EXPECT_EQ(Names(), "c,a,b,");
    EXPECT_EQ(Marks(), "000");
    ClickCaption(60);
    EXPECT_EQ(Names(), "a,b,c,");
    EXPECT_EQ(Marks(), "010");
    EXPECT_EQ(list_->GetCurrentItem(), current) << "the current item follows its row";
    ClickCaption(200);
    EXPECT_EQ(Names(), "a,b,c,");
    EXPECT_EQ(Marks(), "001") << "one column shows a mark";
}

TEST_F(ColourListOrder, UndoAndRedoGiveRowsBackInTheShownOrder) {
    // The names stand as c, b, a here, so row 2 is b, the row that is deleted and given back.
    list_->SortShown(2, 2, true);
    list_->SetCurSel(2, 0, false);
    ASSERT_TRUE(list_->DeleteCurrentWithUndo());
    ASSERT_EQ(Names(), "c,a,");
    ASSERT_TRUE(list_->Undo().Step(false));
    EXPECT_EQ(Names(), "c,b,a,");
    ASSERT_TRUE(list_->Undo().Step(true));
    EXPECT_EQ(Names(), "c,a,");
    // The new order adds no step of its own: the next undo still gives b back. The row goes where
    // the present order puts it, c, a, b, and not where it stood when it was deleted.
    list_->SortShown(1, 1, false);
    ASSERT_TRUE(list_->Undo().Step(false));
    EXPECT_EQ(Names(), "c,a,b,");
    EXPECT_EQ(Marks(), "000");
}

// Rows equal in the sorted column follow their keys, up in either direction,
// however often the list is sorted again.
TEST_F(ColourListOrder, RowsEqualInTheColumnKeepTheOrderOfTheirKeys) {
    list_->Clear();
    // The rows are added out of key order, and four of them share both the name x and the value 5,
    // so only their keys can decide between them.
    const struct {
        const char* text;
        int key;
    } rows[] = {{"4\nx\n5", 4}, {"1\nx\n5", 1}, {"3\ny\n2", 3}, {"2\nx\n5", 2}, {"5\nx\n5", 5}};
    for (const auto& r : rows) {
        YLBItem_Col item;
        item.text = Text(r.text);
        item.key = r.key;
        ASSERT_TRUE(list_->AddItemWithUndo(item, true));
    }
    const auto keys = [this] {
        std::string out;
        for (int i = 1; i <= list_->Count(); ++i)
            out += std::to_string(list_->GetItem(i)->key) + ",";
        return out;
    };
    // Descending by name puts the single y, key 3, first, but the x rows behind it still run 1, 2,
    // 4, 5 and are not turned round.
    const struct {
        int column, direction;
        const char* keys;
    } cases[] = {
        {2, 1, "1,2,4,5,3,"}, {2, 2, "3,1,2,4,5,"}, {3, 1, "3,1,2,4,5,"}, {3, 2, "1,2,4,5,3,"}};
    for (const auto& c : cases)
        for (int again = 0; again < 3; ++again) {
            list_->SortShown(c.column, c.direction, true);
            EXPECT_EQ(keys(), c.keys) << c.column << "," << c.direction << " sort " << again;
        }
}

} // namespace
