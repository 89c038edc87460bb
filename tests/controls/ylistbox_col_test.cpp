// The colour list: sorting by every kind, its own undo history over add,
// delete, clear, sort and edit, painted swatches; and the line-style and
// brush-style painters.
#include "controlsfixture.h"

#include "controls/yheader.h"
#include "controls/ylinestyle.h"
#include "controls/ylistbox_col.h"
#include "foundation/ycolor.h"
#include "tests/controls/menutext.h"
#include "tests/window/gdifixture.h"
#include "window/yuicolors.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using ctltest::ControlsTest;

constexpr COLORREF kItemRed = RGB(255, 0, 0);
// Crimson looks close to red, but its hue is 348 degrees against 0, so the two end up at opposite
// ends of a sort by hue.
constexpr COLORREF kCrimson = RGB(220, 20, 60);
constexpr COLORREF kGrey = RGB(128, 128, 128);
constexpr COLORREF kOrange = RGB(255, 140, 0);
constexpr COLORREF kYellow = RGB(240, 240, 0);
constexpr COLORREF kItemGreen = RGB(0, 160, 0);
constexpr COLORREF kItemBlue = RGB(0, 0, 255);
constexpr COLORREF kPurple = RGB(120, 0, 200);

// The name repeats the whole text, line breaks included, so a test can tell which item it holds
// after the rows have moved.
YLBItem_Col Item(const char* text, COLORREF color = 0, int key = 0) {
    YLBItem_Col item;
    item.text = Text(text);
    item.color = color;
    item.key = key;
    item.name = Text(text);
    return item;
}

std::string ColStr(const YStr& s) {
    // A string built from a null pointer is undefined behaviour, so a text without a buffer is
    // turned into an empty one.
    return std::string(s.CStr() ? s.CStr() : "");
}

class ColourList : public ControlsTest {
protected:
    // With a header the fields of a text, parted by line breaks, fall into its columns, and column
    // 2 sorts by the item's colour instead of its field. Without one the row has no columns.
    YListBox_Col* MakeList(bool header = true) {
        auto* list = Make<YListBox_Col>(41, {10, 10, 409, 259});
        if (header) {
            EXPECT_TRUE(list->CreateHeader(3));
            list->SetColumn(1, Text("No"), 50, 1);
            list->SetColumn(2, Text("Colour"), 60, 1);
            list->SetColumn(3, Text("Name"), 120, 1);
            list->SetColumnSortKind(2, YListBox_Col::kSortColour);
        }
        Pump();
        return list;
    }
    // Column 3 (the names) of every item.
    static std::string Names(const YListBox_Col* list) {
        std::string out;
        // Items count from 1, so the loop runs up to and including Count.
        for (int i = 1; i <= list->Count(); ++i)
            out += ColStr(YListBox_Field(list->GetItem(i)->text, 3)) + ",";
        return out;
    }
};

TEST_F(ColourList, SortsByTheKindOfTheColumn) {
    struct Case {
        int kind, column, direction;
        std::vector<YLBItem_Col> items;
        const char* expected;
    };
    // By colour, grey comes before red, whose hue is 0, then orange at about 33, yellow 60, green
    // 120, blue 240 and purple 276. By number, the text "x" falls between -4 and 2, where 0 would
    // stand. Kind 0 compares text, so "10" comes before "2". By key the texts play no part: -3, 1,
    // 20.
    const Case cases[] = {
        {YListBox_Col::kSortColour,
         2,
         1,
         {Item("1\n\nblue", kItemBlue), Item("2\n\ngrey", kGrey), Item("3\n\nred", kItemRed),
          Item("4\n\ngreen", kItemGreen), Item("5\n\npurple", kPurple),
          Item("6\n\norange", kOrange), Item("7\n\nyellow", kYellow)},
         "grey,red,orange,yellow,green,blue,purple,"},
        {YListBox_Col::kSortColour,
         2,
         2,
         {Item("1\n\nred", kItemRed), Item("2\n\ncrimson", kCrimson), Item("3\n\ngrey", kGrey),
          Item("4\n\ngreen", kItemGreen)},
         "crimson,green,red,grey,"},
        {YListBox_Col::kSortNumber,
         1,
         1,
         {Item("10\n\nten"), Item("2\n\ntwo"), Item("-4\n\nminus"), Item("x\n\nnone")},
         "minus,none,two,ten,"},
        {0, 1, 1, {Item("10\n\nten"), Item("2\n\ntwo"), Item("1\n\none")}, "one,ten,two,"},
        {YListBox_Col::kSortKey,
         1,
         1,
         {Item("a\n\nfirst", 0, 20), Item("b\n\nsecond", 0, -3), Item("c\n\nthird", 0, 1)},
         "second,third,first,"},
        {YListBox_Col::kSortKey,
         1,
         2,
         {Item("a\n\nfirst", 0, 20), Item("b\n\nsecond", 0, -3), Item("c\n\nthird", 0, 1)},
         "first,third,second,"},
    };
    for (const Case& c : cases) {
        // Each case gets its own list, so neither rows nor sort kinds carry over from the case
        // before.
        YListBox_Col* list = MakeList();
        // This replaces the colour kind that MakeList gave column 2 when a case names that column.
        list->SetColumnSortKind(c.column, c.kind);
        for (const YLBItem_Col& item : c.items)
            ASSERT_TRUE(list->AddItem(&item, false, 0));
        list->Sort(c.column, c.direction, 0);
        EXPECT_EQ(Names(list), c.expected) << "kind " << c.kind << " direction " << c.direction;
    }
}

TEST_F(ColourList, GreyHasTheHueOfTheColourConversion) {
    double h = 0, s = 0, v = 0;
    // The grey here is 0.5 while kGrey is 128 / 255, slightly lighter. The hues must still be
    // exactly equal, so the hue of a grey may not depend on its brightness.
    YColor_RGBToHSV(0.5, 0.5, 0.5, h, s, v);
    EXPECT_EQ(YListBox_Col_Hue(kGrey), h);
    EXPECT_EQ(YListBox_Col_Hue(RGB(0, 0, 0)), kHueUndefined);
    EXPECT_EQ(YListBox_Col_Hue(kItemRed), 0.0);
}

TEST_F(ColourList, SortingKeepsTheCurrentItem) {
    YListBox_Col* list = MakeList();
    for (const char* t : {"1\n\nc", "2\n\na", "3\n\nb"}) {
        const YLBItem_Col item = Item(t);
        list->AddItem(&item, false, 0);
    }
    list->SetCurSel(1, 0, false);
    list->Sort(3, 1, 0);
    EXPECT_EQ(Names(list), "a,b,c,");
    // Current is a position, not an item: c was current in row 1 and is now in row 3, so the
    // number changes, and the selection moves along with it.
    EXPECT_EQ(list->Current(), 3);
    EXPECT_EQ(ColStr(list->GetCurrentItem()->name), "1\n\nc");
    EXPECT_TRUE(list->IsSelected(3));
}

TEST_F(ColourList, NothingIsRecordedBeforeTheHistoryIsReset) {
    YListBox_Col* list = MakeList();
    // The row is added and the call succeeds even though no step is recorded, so a list without a
    // history can use the same call.
    EXPECT_TRUE(list->AddItemWithUndo(Item("1\n\na"), false));
    EXPECT_EQ(list->Undo().history.GetCount(), 0);
    EXPECT_FALSE(list->Undo().Step(false));
    EXPECT_EQ(list->Count(), 1);
}

TEST_F(ColourList, UndoAndRedoStepThroughAddsAndDeletes) {
    YListBox_Col* list = MakeList();
    list->Undo().Reset();
    for (const char* t : {"1\n\na", "2\n\nb", "3\n\nc"})
        ASSERT_TRUE(list->AddItemWithUndo(Item(t), true));
    list->SetCurSel(2, 0, false);
    // Step(false) goes back one snapshot and Step(true) goes forward. Two steps back from a, b, c
    // leave only a.
    ASSERT_TRUE(list->Undo().Step(false));
    ASSERT_TRUE(list->Undo().Step(false));
    EXPECT_EQ(Names(list), "a,");
    EXPECT_EQ(list->Current(), -1) << "no item is current after an undo";
    ASSERT_TRUE(list->Undo().Step(true));
    EXPECT_EQ(Names(list), "a,b,");
    ASSERT_TRUE(list->Undo().Step(true));
    EXPECT_EQ(Names(list), "a,b,c,");
    for (int i = 1; i <= 3; ++i)
        EXPECT_FALSE(list->IsSelected(i)) << "no item is selected after a redo";

    // The steps above dropped the current item, so it has to be set again, or the delete would
    // have nothing to remove.
    list->SetCurSel(2, 0, false);
    EXPECT_TRUE(list->DeleteCurrentWithUndo());
    EXPECT_EQ(Names(list), "a,c,");
    ASSERT_TRUE(list->Undo().Step(false));
    EXPECT_EQ(Names(list), "a,b,c,");
    // The row comes back with its colour as well as its text; Item gave it 0 by default.
    EXPECT_EQ(list->GetItem(2)->color, 0u);
}

TEST_F(ColourList, DeletingWithoutACurrentItemStillRecordsAStep) {
    YListBox_Col* list = MakeList();
    list->Undo().Reset();
    list->AddItemWithUndo(Item("1\n\na"), false);
    const int before = list->Undo().history.GetCount();
    // The result says whether a row was removed, not whether a step was recorded: the history
    // grows by one although the call returns false.
    EXPECT_FALSE(list->DeleteCurrentWithUndo());
    EXPECT_EQ(list->Count(), 1);
    EXPECT_EQ(list->Undo().history.GetCount(), before + 1);
    ASSERT_TRUE(list->Undo().Step(false));
    EXPECT_EQ(Names(list), "a,") << "the step is identical to the present";
}

TEST_F(ColourList, ClearSortAndEditAreUndoneFromTheirSnapshots) {
    YListBox_Col* list = MakeList();
    list->Undo().Reset();
    for (const char* t : {"1\n\nc", "2\n\na", "3\n\nb"})
        list->AddItemWithUndo(Item(t, kItemBlue), false);
    // The owner records after sorting and editing.
    list->Sort(3, 1, 0);
    list->Undo().Record();
    // The item is changed in a copy and handed back with SetItem. The snapshot taken just before
    // has to keep the old text and the blue colour, which the second undo checks.
    YLBItem_Col edited = *list->GetItem(1);
    edited.text = Text("2\n\nz");
    edited.color = kItemRed;
    list->SetItem(1, &edited, 0);
    list->Undo().Record();
    list->ClearWithUndo();
    EXPECT_EQ(list->Count(), 0);

    ASSERT_TRUE(list->Undo().Step(false));
    EXPECT_EQ(Names(list), "z,b,c,");
    EXPECT_EQ(list->GetItem(1)->color, kItemRed);
    ASSERT_TRUE(list->Undo().Step(false));
    EXPECT_EQ(Names(list), "a,b,c,");
    EXPECT_EQ(list->GetItem(1)->color, kItemBlue);
    ASSERT_TRUE(list->Undo().Step(false));
    EXPECT_EQ(Names(list), "c,a,b,");
    // Three redos match the three undos and end at the cleared list. There is nothing newer, so a
    // fourth one returns false.
    ASSERT_TRUE(list->Undo().Step(true));
    ASSERT_TRUE(list->Undo().Step(true));
    ASSERT_TRUE(list->Undo().Step(true));
    EXPECT_EQ(list->Count(), 0);
    EXPECT_FALSE(list->Undo().Step(true));
}

TEST_F(ColourList, TheHistoryKeepsTwentyFiveSnapshots) {
    YListBox_Col* list = MakeList();
    list->Undo().Reset();
    for (int i = 0; i < 40; ++i)
        list->AddItemWithUndo(Item("1\n\na"), false);
    // After 40 adds only the newest 25 snapshots are left, those holding 16 to 40 rows. From the
    // newest, 24 steps lead back to the oldest, which is why 16 rows remain and the list never
    // gets back to empty.
    EXPECT_EQ(list->Undo().history.GetCount(), 25);
    int undos = 0;
    // Step returns false at the oldest snapshot without changing the list, and that ends the loop.
    while (list->Undo().Step(false))
        ++undos;
    EXPECT_EQ(undos, 24);
    EXPECT_EQ(list->Count(), 16);
}

TEST_F(ColourList, ARowShowsItsSwatchInTheColourColumnAndTheSelection) {
    YListBox_Col* list = MakeList();
    // The cast only allows the address of a temporary to be taken. The temporary lives until the
    // end of the full expression, which covers the call to AddItem.
    list->AddItem(&static_cast<const YLBItem_Col&>(Item("1\n\nred", kItemRed)), false, 0);
    list->AddItem(&static_cast<const YLBItem_Col&>(Item("2\n\nblue", kItemBlue)), true, 0);
    list->SetFocus();
    list->SetCurSel(2, 0, false);
    Pump();
    // The margins depend on the focus frame, so they are read after the list has got the focus.
    // Read earlier, they could put every point below in the wrong place.
    const YBorderMargins m = YWin_BorderMargins(list->BorderStyle(), list->HasFocusFrame());
    // The rows start under the header and are 22 pixels high, so adding 22 moves a point to the
    // same place in the second row.
    const int rowTop = m.top + YHeader::kHeight;
    // Column 2 runs from x 51 (after column 1 and its gap) to 110; the swatch is inset by 5.
    const int swatchLeft = m.left + 51 + 5;
    EXPECT_EQ(Pixel(list, swatchLeft + 10, rowTop + 10), kItemRed);
    EXPECT_EQ(Pixel(list, swatchLeft, rowTop + 10), RGB(0, 0, 0)) << "the swatch frame";
    // Two pixels left of the swatch is bare row background. It is colour 41 in a plain row and 43
    // in the selected one, while the swatch itself keeps the item's colour in both.
    EXPECT_EQ(Pixel(list, swatchLeft - 2, rowTop + 10), YUIColors_Color(41));
    EXPECT_EQ(Pixel(list, swatchLeft + 10, rowTop + 22 + 10), kItemBlue);
    EXPECT_EQ(Pixel(list, swatchLeft - 2, rowTop + 22 + 10), YUIColors_Color(43))
        << "the selected row";
    YHeader* header = list->Header();
    // The point lies in the first caption, near the right end of its 50 pixels.
    EXPECT_EQ(Pixel(header, header->MarginLeft() + 45, 4), YUIColors_Color(31));
}

TEST_F(ColourList, WithoutAHeaderTheSwatchLeadsTheRow) {
    YListBox_Col* list = MakeList(false);
    list->AddItem(&static_cast<const YLBItem_Col&>(Item("green", kItemGreen)), true, 0);
    Pump();
    const YBorderMargins m = YWin_BorderMargins(list->BorderStyle(), list->HasFocusFrame());
    // The frame's left side is at 3 and its right side at 31, so 15 is well inside the swatch.
    EXPECT_EQ(Pixel(list, m.left + 3, m.top + 10), RGB(0, 0, 0));
    EXPECT_EQ(Pixel(list, m.left + 15, m.top + 10), kItemGreen);
    EXPECT_EQ(Pixel(list, m.left + 31, m.top + 10), RGB(0, 0, 0));
}

// ---- Style lists ------------------------------------------------------------

class StylePainter : public ControlsTest {
protected:
    gditest::Canvas canvas_{200, 40};
    // White is none of the colours expected of a drawn cell, so a pixel still white was not drawn.
    // Clearing between two drawings keeps the first from answering for the second.
    void Clear() { canvas_.Fill(RGB(255, 255, 255)); }
};

TEST_F(StylePainter, ALinePatternDrawsOneCellPerCharacter) {
    Clear();
    // A 22-pixel row: field (3, 0)-(199, 20).
    ASSERT_TRUE(YListBox_DrawLinePattern(&canvas_.dc, 3, 0, 199, 20, Text("1100")));
    // The pattern is centred by height: 3 + (15 - 8) / 2 = 6 for cells of 8 pixels. They start 3
    // pixels inside the field, at x 6, 14, 22 and 30, and the points tested lie 4 pixels into
    // each.
    const int top = 3 + (15 - 8) / 2;
    EXPECT_EQ(canvas_.At(6 + 4, top + 4), YUIColors_Color(60)) << "cell 1 filled";
    EXPECT_EQ(canvas_.At(14 + 4, top + 4), YUIColors_Color(60)) << "cell 2 filled";
    EXPECT_EQ(canvas_.At(22 + 4, top + 4), YUIColors_Color(64)) << "cell 3 empty";
    EXPECT_EQ(canvas_.At(30 + 4, top + 4), YUIColors_Color(64)) << "cell 4 empty";
    // Neighbouring cells share one border line: x 22 ends cell 2 and begins cell 3.
    EXPECT_EQ(canvas_.At(22, top + 4), YUIColors_Color(60)) << "shared border";
    EXPECT_EQ(canvas_.At(50, top + 4), RGB(255, 255, 255)) << "nothing past the cells";

    Clear();
    // Twenty cells in a field 46 pixels wide inside its margins: 2-pixel cells.
    ASSERT_TRUE(YListBox_DrawLinePattern(&canvas_.dc, 0, 0, 51, 20, Text("10101010101010101010")));
    // The 46 pixels give 46 / 20 = 2 for each cell, so the top is 3 + 13 / 2 = 9 and the last
    // cell's edge is at 3 + 40 = 43.
    const int small = 3 + (15 - 2) / 2;
    EXPECT_EQ(canvas_.At(3, small + 1), YUIColors_Color(60));
    EXPECT_EQ(canvas_.At(50, small + 1), RGB(255, 255, 255));
    EXPECT_NE(canvas_.At(3 + 20 * 2, small + 1), RGB(255, 255, 255)) << "the last cell's edge";
}

TEST_F(StylePainter, AnEmptyPatternOrAFieldTooNarrowDrawsNothing) {
    Clear();
    EXPECT_FALSE(YListBox_DrawLinePattern(&canvas_.dc, 3, 0, 199, 20, YStr()));
    // Inside its margins the field keeps only pixels 6 to 9. Four pixels for ten cells is less
    // than one each, so the pattern is refused as a whole instead of being cut off.
    EXPECT_FALSE(YListBox_DrawLinePattern(&canvas_.dc, 3, 0, 12, 20, Text("1111111111")));
    for (int x = 0; x < 60; ++x)
        EXPECT_EQ(canvas_.At(x, 8), RGB(255, 255, 255));
}

TEST_F(StylePainter, BrushShapesAreCentredAndBadTextsDrawNothing) {
    Clear();
    // R005: a filled 7-by-7 square centred in the field (0, 0)-(40, 24).
    ASSERT_TRUE(YListBox_DrawBrushShape(&canvas_.dc, 0, 0, 40, 24, Text("R005")));
    // This gives top 10 and left 18. The number in the text is 5, but the shape is 7 pixels wide
    // and runs from 18 to 24, so 25 is white again.
    const int top = 4 + ((20 - 4 + 1) - 5) / 2, left = 4 + ((36 - 4 + 1) - 5) / 2;
    int filled = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 45; ++x)
            filled += canvas_.At(x, y) == YUIColors_Color(60);
    EXPECT_EQ(filled, 49);
    EXPECT_EQ(canvas_.At(left, top), YUIColors_Color(60));
    EXPECT_EQ(canvas_.At(left + 6, top + 6), YUIColors_Color(60));
    EXPECT_EQ(canvas_.At(left + 7, top + 3), RGB(255, 255, 255));

    Clear();
    // A text needs a known shape letter and three digits: one of these is too short, two have
    // something else among the digits, one starts with an unknown letter and one is empty.
    for (const char* bad : {"R00", "Rx05", "R0 5", "Q005", ""})
        EXPECT_FALSE(YListBox_DrawBrushShape(&canvas_.dc, 0, 0, 40, 24, Text(bad))) << bad;
    for (int x = 0; x < 45; ++x)
        EXPECT_EQ(canvas_.At(x, 12), RGB(255, 255, 255));

    ASSERT_TRUE(YListBox_DrawBrushShape(&canvas_.dc, 0, 0, 40, 24, Text("|009")));
    // The middle is 4 + 24 / 2 + 11 / 2 = 21. The line is one pixel wide, so the next column is
    // already white.
    const int mid = 4 + ((36 - 4 + 1) - 9) / 2 + 11 / 2;
    EXPECT_EQ(canvas_.At(mid, 12), YUIColors_Color(60));
    EXPECT_EQ(canvas_.At(mid + 1, 12), RGB(255, 255, 255));
}

// Records the text painter calls that reach the text list.
class RecordingLineList : public YListBox_LineStyle {
public:
    std::vector<int> textColumns;
    void DrawItemText(YDC* dc, int column, int x1, int y1, int x2, int y2, const YSubStr& text,
                      int reserved, YTextStyle* style, int alignment) override {
        // The pattern column is left out of the record, but every call still goes on to the base
        // class, so the list paints as it would without the recording.
        if (column != PatternColumn()) textColumns.push_back(column);
        YListBox_LineStyle::DrawItemText(dc, column, x1, y1, x2, y2, text, reserved, style,
                                         alignment);
    }
};

TEST_F(StylePainter, OtherColumnsAreDrawnAsTextAndBrushListsHaveTallerRows) {
    auto* list = Make<RecordingLineList>(42, {10, 10, 309, 109});
    ASSERT_TRUE(list->CreateHeader(2));
    list->SetColumn(1, Text("Line"), 60, 1);
    list->SetColumn(2, Text("Name"), 100, 1);
    list->AddItem(Text("1100\nDashed"), YStr());
    list->UpdateLayout();
    list->Redraw();
    // Exactly one entry means that the row's text was drawn once and that the pattern column was
    // not among the text columns.
    EXPECT_EQ(list->textColumns, std::vector<int>{2});
    const YBorderMargins m = YWin_BorderMargins(list->BorderStyle(), list->HasFocusFrame());
    // Column 1's field starts at x 5: its cells at x 8.
    EXPECT_EQ(Pixel(list, m.left + 8 + 4, m.top + YHeader::kHeight + 10), YUIColors_Color(60));

    // This list is never created as a window; its row height and pattern column can be asked for
    // without one.
    YListBox_BrushStyle brushes;
    EXPECT_EQ(brushes.ItemHeight(), YListBox_BrushStyle::kItemHeight);
    EXPECT_EQ(brushes.PatternColumn(), 1);
}

} // namespace

namespace {

// A field holding a hidden style run keeps it; the plain field reader leaves it out.
TEST(StyledFields, KeepTheHiddenRunsOfEachField) {
    // The text has three fields: a plain one, one with a hidden code on each side of its x, and a
    // plain one again. The line break that ends the second field comes after the closing code, so
    // both codes belong to that field.
    YStr text = Text("7\n");
    text.AppendRef(YTextRef::RichCode("H017FA"));
    text.AppendChar('x', kCharsetBasic, true);
    text.AppendRef(YTextRef::RichCode("0H012FA"));
    text.SetText("\nname", true);
    // The expected field is built with the same calls as the text, so the comparison covers the
    // hidden codes as well as the visible letter.
    YStr styled;
    styled.AppendRef(YTextRef::RichCode("H017FA"));
    styled.AppendChar('x', kCharsetBasic, true);
    styled.AppendRef(YTextRef::RichCode("0H012FA"));
    EXPECT_EQ(ColStr(YListBox_StyledField(text, 2)), ColStr(styled));
    // Count leaves the hidden codes out: only the x is counted, although the string behind it is
    // longer.
    EXPECT_EQ(YListBox_StyledField(text, 2).Count(), 1);
    EXPECT_EQ(ColStr(YListBox_Field(text, 2)), "x");
    EXPECT_EQ(ColStr(YListBox_StyledField(text, 1)), "7");
    EXPECT_EQ(ColStr(YListBox_StyledField(text, 3)), "name");
    // Asking for a field past the last one gives an empty text, just as an empty field would.
    EXPECT_EQ(ColStr(YListBox_StyledField(text, 4)), "");
    EXPECT_EQ(YListBox_StyledFields(text).size(), 3u);
    // An empty text still has one field, an empty one, so the number of fields is the number of
    // line breaks plus one.
    EXPECT_EQ(YListBox_StyledFields(Text("")).size(), 1u);
}

} // namespace
