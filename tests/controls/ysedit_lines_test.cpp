// The editor's rows: the list operations, numbering, line-end characters and
// the ordered selection range with the text it covers.
#include "controls/ysedit_select.h"
#include "seditrows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Row = YSEditLineData;
using sedittest::PutRows;

// Plain characters as they are, control characters as <c>.
std::string Show(const YStr& s) {
    std::string out;
    // Characters are numbered from 1, so the loop runs up to and including Count().
    for (int i = 1; i <= s.Count(); ++i) {
        const YChar c = s.CharAt(i);
        // The charset decides, not the code: '*' in kCharsetControl shows as <*>, while a plain
        // '*' stays a bare star, so an expected text can tell a line end from a typed character.
        if (c.charset == kCharsetControl)
            out += std::string("<") + static_cast<char>(c.code) + ">";
        else
            out += static_cast<char>(c.code);
    }
    return out;
}

// Reset drops the rows the list held, puts one empty row in their place and sets the cursor on it.
// Numbering is left to Renumber: until that runs, the row's number and LogicalCount are both 0.
// Without a list, Reset returns false.
TEST(SEditLines, ResetLeavesOneEmptyLastRowUnderTheCursor) {
    YSEditLineList list;
    YListIter cursor;
    PutRows(list, {{"a", Row::kKindLineEnd, Row::kEndLF}, {"b", Row::kKindLast, 0}});
    ASSERT_TRUE(YSEditLineList::Reset(&list, &cursor));
    EXPECT_FALSE(YSEditLineList::Reset(nullptr, &cursor));
    ASSERT_EQ(list.GetCount(), 1);
    EXPECT_EQ(cursor.GetItem(), list.RowAt(1));
    const Row& row = *list.RowAt(1);
    EXPECT_EQ(row.Count(), 0);
    EXPECT_EQ(row.Kind(), Row::kKindLast);
    EXPECT_TRUE(row.IsFirstRow());
    EXPECT_EQ(row.EndType(), Row::kEndNone);
    EXPECT_EQ(row.number, 0);
    EXPECT_EQ(row.firstColumn, 1);
    EXPECT_EQ(list.LogicalCount(), 0);
    EXPECT_EQ(list.Renumber(), 1);
    EXPECT_EQ(row.number, 1);
}

// A number covers a run of rows up to and including one of kind 1. Kinds 2, 2, 1, 3 give 1, 1, 1,
// 2: the first three rows form one line, and the last row starts the second.
TEST(SEditLines, RenumberSharesNumbersAcrossWrappedRows) {
    struct Case {
        std::vector<int> kinds;
        std::vector<int> numbers;
        std::vector<bool> firstRows;
        int logical;
    };
    const Case cases[] = {
        {{2, 2, 1, 3}, {1, 1, 1, 2}, {true, false, false, true}, 2},
        {{1, 1, 3}, {1, 2, 3}, {true, true, true}, 3},
        {{3}, {1}, {true}, 1},
        {{1, 2, 3}, {1, 2, 2}, {true, true, false}, 2},
    };
    for (const Case& c : cases) {
        YSEditLineList list;
        for (int kind : c.kinds) {
            Row* row = list.Append();
            row->SetKind(kind);
            // These flags differ from the expected ones in all cases but {3}, {1, 2, 3} and {1, 1,
            // 3} included, so Renumber has to write the first-row flags itself and not just the
            // numbers.
            row->SetFirstRow(kind == 1);
        }
        EXPECT_EQ(list.Renumber(), c.logical);
        EXPECT_EQ(list.LogicalCount(), c.logical);
        for (int i = 0; i < static_cast<int>(c.kinds.size()); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(list.RowAt(i + 1)->number, c.numbers[i]);
            EXPECT_EQ(list.RowAt(i + 1)->IsFirstRow(), c.firstRows[i]);
        }
    }
}

// The two directions don't mirror each other. kEndNone is given the same '@' as kEndCRLF, and
// LineEndType answers kEndCRLF for '@', for a basic 0x0A and for a '-' outside the control
// charset.
TEST(SEditLines, LineEndCharacters) {
    EXPECT_EQ(Row::SetEndMarker(Row::kEndCR), (YChar{'-', kCharsetControl}));
    EXPECT_EQ(Row::SetEndMarker(Row::kEndLF), (YChar{'*', kCharsetControl}));
    EXPECT_EQ(Row::SetEndMarker(Row::kEndCRLF), (YChar{'@', kCharsetControl}));
    EXPECT_EQ(Row::SetEndMarker(Row::kEndNone), (YChar{'@', kCharsetControl}));
    const struct {
        YChar c;
        int type;
    } cases[] = {
        {{'-', kCharsetControl}, Row::kEndCR},  {{0x0D, kCharsetBasic}, Row::kEndCR},
        {{'*', kCharsetControl}, Row::kEndLF},  {{'@', kCharsetControl}, Row::kEndCRLF},
        {{0x0A, kCharsetBasic}, Row::kEndCRLF}, {{'-', kCharsetBasic}, Row::kEndCRLF},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Row::LineEndType(c.c), c.type) << c.c.code;
}

TEST(SEditLines, AssignCopiesPlaceButOnlyTheRewrapMark) {
    Row source;
    source.AssignText("xyz");
    source.SetKind(Row::kKindWrapped);
    source.SetEndType(Row::kEndCR);
    source.SetFirstRow(false);
    source.number = 7;
    source.firstColumn = 12;
    // Two marks are set here, and only kMarkRewrapped may arrive in the target; the selection mark
    // stays with the source row.
    source.marks = Row::kMarkRewrapped | Row::kMarkRowSelected;
    Row target;
    target.Assign(source);
    EXPECT_EQ(Show(target), "xyz");
    EXPECT_EQ(target.Kind(), Row::kKindWrapped);
    EXPECT_EQ(target.EndType(), Row::kEndCR);
    EXPECT_FALSE(target.IsFirstRow());
    EXPECT_EQ(target.number, 7);
    EXPECT_EQ(target.firstColumn, 12);
    EXPECT_EQ(target.marks, Row::kMarkRewrapped);
}

std::string Texts(const YSEditLineList& list) {
    std::string out;
    for (int i = 1; i <= list.GetCount(); ++i)
        out += Show(*list.RowAt(i)) + "|";
    return out;
}

// Inserting after the cursor moves the cursor onto the new row. Inserting before it leaves the
// cursor on its row, whose position grows by one.
TEST(SEditLines, InsertionsKeepTheCursorOnTheRightRow) {
    YSEditLineList list;
    YListIter cursor;
    PutRows(list, {{"a", 1, 2}, {"b", 1, 2}, {"c", 3, 0}});
    cursor.Attach(&list);

    Row* added = list.InsertAfterCursor(&cursor);
    added->AssignText("n");
    EXPECT_EQ(Texts(list), "a|n|b|c|");
    EXPECT_EQ(cursor.GetItem(), added);
    EXPECT_EQ(cursor.GetPosition(), 2);

    // Index 4 is "c", the last row by now, so this insertion goes at the list's end.
    cursor.ToIndex(4);
    Row* appended = list.InsertAfterCursor(&cursor);
    appended->AssignText("z");
    EXPECT_EQ(Texts(list), "a|n|b|c|z|");
    EXPECT_EQ(cursor.GetItem(), appended);
    EXPECT_EQ(cursor.GetPosition(), 5);

    cursor.ToIndex(3);
    Row copy;
    copy.AssignText("k");
    // The list takes a copy of the row passed in, so the returned pointer is the list's own row
    // and the local one stays the caller's. The cursor remains on "b", now at position 4 instead
    // of 3.
    Row* before = list.InsertBeforeCursor(&cursor, copy);
    EXPECT_EQ(Texts(list), "a|n|k|b|c|z|");
    EXPECT_NE(before, &copy);
    EXPECT_EQ(Show(*static_cast<Row*>(cursor.GetItem())), "b");
    EXPECT_EQ(cursor.GetPosition(), 4);

    // Row 0 means in front of the first row.
    list.InsertAfter(0)->AssignText("0");
    EXPECT_EQ(Texts(list), "0|a|n|k|b|c|z|");
    // With seven rows, 0 and 8 lie outside the list and delete nothing; only the third call
    // removes a row, "a".
    list.DeleteRow(0);
    list.DeleteRow(8);
    list.DeleteRow(2);
    EXPECT_EQ(Texts(list), "0|n|k|b|c|z|");
    EXPECT_EQ(list.RowAt(0), nullptr);
    EXPECT_EQ(list.RowAt(7), nullptr);
}

TEST(SEditSelection, RangeOrdersTheEnds) {
    YSEditLineList list;
    PutRows(list, {{"abcd", 1, 2}, {"ef", 3, 0}});
    struct Case {
        YSEditSelection sel;
        int range[4];
        bool result;
    };
    // Kind 1 orders the ends by row and then by column. Kind 2 takes whole rows: {1, 1, 1, 1}
    // becomes columns 1 to 5 for the four characters of "abcd", and row 9, which the list lacks,
    // ends at column 1. The range is filled in even where the result is false, for an inactive
    // selection or equal ends of kind 1.
    const Case cases[] = {
        {{3, 2, 2, 1, 1, true}, {2, 1, 3, 2}, true},   {{4, 1, 2, 1, 1, true}, {2, 1, 4, 1}, true},
        {{2, 1, 4, 1, 1, true}, {2, 1, 4, 1}, true},   {{2, 1, 2, 1, 1, true}, {2, 1, 2, 1}, false},
        {{2, 1, 4, 1, 1, false}, {2, 1, 4, 1}, false}, {{3, 2, 1, 1, 2, true}, {1, 1, 3, 2}, true},
        {{1, 1, 1, 1, 2, true}, {1, 1, 5, 1}, true},   {{1, 1, 1, 9, 2, true}, {1, 1, 1, 9}, true},
    };
    for (const Case& c : cases) {
        int range[4] = {};
        EXPECT_EQ(c.sel.Range(&list, range), c.result);
        EXPECT_EQ(std::vector<int>(range, range + 4), std::vector<int>(c.range, c.range + 4))
            << c.sel.anchorColumn << "," << c.sel.anchorRow << " " << c.sel.endColumn << ","
            << c.sel.endRow << " kind " << c.sel.kind;
    }
}

TEST(SEditSelection, TextGivesEachRowEndAsItsCharacter) {
    YSEditLineList list;
    PutRows(list, {{"hello", 1, 2}, {"wrap", 2, 0}, {"mid", 1, 1}, {"tail", 3, 0}});
    struct Case {
        YSEditSelection sel;
        const char* text;
    };
    // The end column is exclusive: 3,1 to 3,2 takes "llo", the row's LF and "wr". The last row's
    // own line end is left out, as in "id" and in the whole rows "wrapmid".
    const Case cases[] = {
        // The wrapped row goes on into the next without a line end.
        {{3, 1, 3, 2, 1, true}, "llo<*>wr"}, {{2, 4, 2, 1, 1, true}, "ello<*>wrapmid<->t"},
        {{2, 3, 4, 3, 1, true}, "id"},       {{1, 3, 1, 2, 2, true}, "wrapmid"},
        {{1, 4, 1, 4, 2, true}, "tail"},     {{1, 2, 1, 3, 1, true}, "wrap"},
    };
    for (const Case& c : cases) {
        YStr out;
        EXPECT_TRUE(c.sel.RowsText(list, &out));
        EXPECT_EQ(Show(out), c.text);
    }
    YStr kept;
    kept.AssignText("kept");
    // An empty or inactive selection returns false and leaves the output string as it was.
    EXPECT_FALSE((YSEditSelection{2, 1, 2, 1, 1, true}).RowsText(list, &kept));
    EXPECT_FALSE((YSEditSelection{1, 1, 3, 1, 1, false}).RowsText(list, &kept));
    EXPECT_EQ(Show(kept), "kept");
}

TEST(SEditSelection, LineTextTakesTheColumnsBetween) {
    YStr caption;
    caption.AssignText("single");
    YStr out;
    // The ends are ordered first, so 5 to 2 takes columns 2, 3 and 4. Column 7, one past the six
    // characters, takes the text to its end.
    EXPECT_TRUE((YSEditSelection{5, 1, 2, 1, 1, true}).LineText(caption, &out));
    EXPECT_EQ(Show(out), "ing");
    EXPECT_TRUE((YSEditSelection{1, 1, 7, 1, 1, true}).LineText(caption, &out));
    EXPECT_EQ(Show(out), "single");
    EXPECT_FALSE((YSEditSelection{3, 1, 3, 1, 1, true}).LineText(caption, &out));
}

} // namespace
