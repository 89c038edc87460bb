// A colour row made by a stroke, as the stitcher makes it: after a Search that
// finds a thread or finds none, the new row holds one thread's colour and
// name in the list, the saved file and the printed table; and a colour new to
// the chart starts with the plain line, whatever colour held its entry before.
#include "colorlist_menu_fixture.h"
#include "workflow_fixture.h"

#include "app/ydlg_newimage.h"
#include "app/ydlg_selcolor.h"
#include "app/ydlg_sellinepat.h"
#include "imaging/ypalwin.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <string>
#include <vector>

namespace newrowtest {

using namespace commandtest;
using chartsnap::Bytes;
using desktest::Answer;
using desktest::OnDialog;

constexpr int kSearchedFirst = 5; // palette cell of the first search, not a row of the chart

// The helpers are public because the lambdas in the case tables below, which stand outside the
// class, call them on the running test. RowName, PrintedName and LineOf read a colour from three
// separate places: the list, the recounted table and the mark table.
class NewRowTest : public WorkflowTest {
public:
    static bool AllDigits(const std::string& s) {
        // An empty name is refused here, since all_of over no characters is true.
        return !s.empty() && std::all_of(s.begin(), s.end(),
                                         [](unsigned char c) { return std::isdigit(c) != 0; });
    }
    // The name of the first palette cell whose name passes and whose colour is no row.
    std::string CellNamed(const std::function<bool(const std::string&)>& pass) {
        YPalWin& p = Win().palette;
        const YSize size = p.GetImageSize();
        // Cells are tried along each palette row in turn, so the choice is the same on every run
        // with the same chart and palette.
        for (int y = 0; y < size.height; ++y)
            for (int x = 0; x < size.width; ++x) {
                const std::string name = Bytes(p.CellName(x, y));
                // A colour that already has a row would let the stroke add to that row instead of
                // making one. The first search's colour is left out so that the second search has
                // to move the cursor.
                if (pass(name) && name != "0" && !Win().FindColorRow(p.GetPixelColor(x, y)) &&
                    p.GetPixelColor(x, y) != Colour(kSearchedFirst))
                    return name;
            }
        // The failure does not stop the test: the caller goes on with an empty text, but the run
        // is already marked as failed.
        ADD_FAILURE() << "no such cell";
        return "";
    }
    std::string RowName(COLORREF colour) {
        // Row 0 means the colour is not in the list, so it is tested before the item is fetched.
        const int i = Win().FindColorRow(colour);
        return i ? Bytes(Win().colorList.GetItem(i)->name) : "(no row)";
    }
    std::string PrintedName(COLORREF colour) {
        // The recount has to come first, so that the table read below includes the stroke just
        // drawn.
        Win().RecountStitches();
        const YArray<YStitch_ColTable_Item>& table = View().colTable;
        // The loop runs over the capacity, counted from 1, so slots can be empty; those and the
        // header rows are skipped.
        for (int i = 1; i <= table.GetCapacity(); ++i)
            if (const YStitch_ColTable_Item* item = table.GetAt(i))
                if (!item->IsHeader() && item->color == colour) return Bytes(item->threadName);
        return "(not printed)";
    }
    void PencilAt(int column, int row) {
        Command(YMyWin::kCmdPencil);
        // A drag that starts and ends on the same stitch makes a stroke of one stitch.
        Drag({column, row}, {column, row});
        Pump();
    }
    // The line values of the colour's entry: kind, value 1 and value 2.
    std::vector<int> LineOf(COLORREF colour) {
        int entry = 0, kind = 0, v1 = 0, v2 = 0;
        // A colour without an entry fails here; without this check the zeros set above could pass
        // for the plain line.
        EXPECT_TRUE(View().markTable.FindColor(colour, entry, kind, v1, v2));
        return {kind, v1, v2};
    }
    void LinePattern(COLORREF colour, int dialogRow) {
        desktest::ColorListCommand(Win(), Win().FindColorRow(colour), 703,
                                   Steps{OnDialog<YDlg_SelLinePat>([dialogRow](YDlg_SelLinePat& d) {
                                       // The row counts in the dialog's list, which is one ahead
                                       // of the index YStitch_LinePattern takes: index 5 is row 6
                                       // here.
                                       d.list.SetCurSel(dialogRow, 0, false);
                                   })});
        Pump();
    }
};

// ---- Search --------------------------------------------------------------------------------

struct SearchCase {
    // It becomes part of the test's name, so it must be unique and hold just letters, digits or
    // underscores.
    const char* name;
    // The text searched; found when a thread has it.
    std::function<std::string(NewRowTest&)> text;
    bool found;
};

std::string Lower(std::string s) {
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

bool HasLetter(const std::string& s) {
    return std::any_of(s.begin(), s.end(), [](unsigned char c) { return std::isalpha(c) != 0; });
}

const SearchCase kSearches[] = {
    {"ANumberOfAThread", [](NewRowTest& t) { return t.CellNamed(NewRowTest::AllDigits); }, true},
    {"ANameOfAThread", [](NewRowTest& t) { return t.CellNamed(HasLetter); }, true},
    {"ANumberNoThreadHas", [](NewRowTest&) { return std::string("9999"); }, false},
    {"ANameNoThreadHas", [](NewRowTest&) { return std::string("Blanket"); }, false},
    {"AThreadNameInOtherCase",
     [](NewRowTest& t) {
         // The name must hold a capital, so that lowering it gives a different text. The row
         // expects no match, which makes the search case-sensitive.
         return Lower(
             t.CellNamed([](const std::string& s) { return HasLetter(s) && Lower(s) != s; }));
     },
     false},
    {"Letters", [](NewRowTest&) { return std::string("abc"); }, false},
    {"AnEmptyText", [](NewRowTest&) { return std::string(); }, false},
};

class SearchRowTest : public NewRowTest, public testing::WithParamInterface<SearchCase> {};

TEST_P(SearchRowTest, TheNewRowIsNamedAfterTheThreadOfItsColour) {
    const SearchCase& c = GetParam();
    OpenBaseChart();
    // Palette cells count from 1 down the first column, so cell 5 is column 0, row 4.
    const std::string first = Bytes(Win().palette.CellName(0, kSearchedFirst - 1));
    // This search puts the cursor, the drawing colour and its name on a known thread, which a
    // failed second search must leave as they are.
    Search(first);
    ASSERT_EQ(View().foreground[0], Colour(kSearchedFirst)) << "the first search found " << first;
    // The text is made now because CellNamed needs the open chart's palette and colour rows.
    const std::string text = c.text(*this);
    Search(text);
    YPalWin& p = Win().palette;
    if (c.found) {
        EXPECT_EQ(Bytes(p.CurrentCellName()), text);
        EXPECT_EQ(View().foreground[0], p.GetColorAtCursor()) << "the thread found is drawn";
    } else {
        EXPECT_EQ(p.GetColorAtCursor(), Colour(kSearchedFirst)) << "the cursor stays";
        EXPECT_EQ(View().foreground[0], Colour(kSearchedFirst)) << "the drawing colour stays";
        EXPECT_EQ(Bytes(Win().curColWin.entries[YCurColWin::kDrawing].name), first)
            << "its name stays";
    }
    // Taken from the view, so the same steps serve both outcomes: the thread found, or cell 5 when
    // nothing was.
    const COLORREF drawn = View().foreground[0];
    PencilAt(10, 8);
    ASSERT_NE(Win().FindColorRow(drawn), 0) << "a new row";
    // The thread the texts name: the one searched, or the first when none has it.
    const std::string thread = c.found ? text : first;
    EXPECT_EQ(RowName(drawn), thread) << "in the list";
    EXPECT_EQ(PrintedName(drawn), thread) << "in the printed table";
    Command(103);
    // Loading the saved chart again makes the last check read the name from the file and not from
    // the list as the stroke left it.
    ASSERT_TRUE(Win().LoadChart(Win().chartPath));
    EXPECT_EQ(RowName(drawn), thread) << "in the saved file";
}

INSTANTIATE_TEST_SUITE_P(Texts, SearchRowTest, testing::ValuesIn(kSearches),
                         [](const testing::TestParamInfo<SearchCase>& i) {
                             return std::string(i.param.name);
                         });

// ---- The line of a new colour --------------------------------------------------------------

struct LineCase {
    const char* name;
    // What frees the patterned colour's entry, or keeps it.
    std::function<void(NewRowTest&)> run;
    // The palette cell then checked, and whether it keeps the pattern.
    int cell;
    // True when the cell's colour should carry the pattern at the end, false when it should have
    // the plain line.
    bool patterned;
};

constexpr int kPatternRow = 5;
constexpr int kPatterned = 2; // the base chart's first row, mark-table entry 1

const LineCase kLines[] = {
    {"ANewChart",
     [](NewRowTest& t) {
         // Setting the pattern has changed the chart, so the new chart first asks about saving; No
         // drops the change.
         t.Run(101, Steps{Answer(kNo), OnDialog<YDlg_NewImage>(nullptr)});
         t.UseColour(5);
         t.PencilAt(2, 2);
     },
     5, false},
    {"AfterADelete",
     [](NewRowTest& t) {
         desktest::ColorListCommand(t.Win(), t.Win().FindColorRow(t.Colour(kPatterned)), 706, {});
         t.UseColour(5);
         t.PencilAt(10, 8);
     },
     5, false},
    {"AfterACombine",
     [](NewRowTest& t) {
         // Cell 3 already has a row in the base chart, so the same command that replaces a colour
         // below merges two rows here.
         desktest::ColorListCommand(t.Win(), t.Win().FindColorRow(t.Colour(kPatterned)), 702,
                                    Steps{NewRowTest::ChooseCell(3)});
         t.UseColour(5);
         t.PencilAt(10, 8);
     },
     5, false},
    {"AfterAReplace",
     [](NewRowTest& t) {
         // The entry stays in use and changes its colour, so the pattern is expected to go along
         // to cell 8.
         desktest::ColorListCommand(t.Win(), t.Win().FindColorRow(t.Colour(kPatterned)), 702,
                                    Steps{NewRowTest::ChooseCell(8)});
     },
     8, true},
    {"UndoOfADelete",
     [](NewRowTest& t) {
         desktest::ColorListCommand(t.Win(), t.Win().FindColorRow(t.Colour(kPatterned)), 706, {});
         t.Command(YMyWin::kCmdUndo);
     },
     kPatterned, true},
};

class LineRowTest : public NewRowTest, public testing::WithParamInterface<LineCase> {};

TEST_P(LineRowTest, ANewColourStartsWithThePlainLine) {
    const LineCase& c = GetParam();
    OpenBaseChart();
    LinePattern(Colour(kPatterned), kPatternRow + 1);
    int kind = 0, v1 = 0, v2 = 0;
    // The expected values come from the pattern table itself; the assertion below confirms that
    // dialog row 6 and index 5 mean the same pattern.
    YStitch_LinePattern(kPatternRow, kind, v1, v2);
    const std::vector<int> pattern{kind, v1, v2}, plain{0, 0, 0};
    ASSERT_EQ(LineOf(Colour(kPatterned)), pattern);
    c.run(*this);
    Pump();
    // Looked up after the case has run, since a case may have replaced the chart.
    const COLORREF colour = Colour(c.cell);
    ASSERT_NE(Win().FindColorRow(colour), 0);
    EXPECT_EQ(LineOf(colour), c.patterned ? pattern : plain);
    // A new chart has no path, so saving asks for a file name; the answer must be queued before
    // the command runs.
    if (Win().chartPath.Count() == 0)
        yplat::headless::PushFileDialogChoice(Path("new.qxe").string());
    Command(103);
    ASSERT_TRUE(Win().LoadChart(Win().chartPath));
    EXPECT_EQ(LineOf(colour), c.patterned ? pattern : plain) << "in the saved file";
}

INSTANTIATE_TEST_SUITE_P(Entries, LineRowTest, testing::ValuesIn(kLines),
                         [](const testing::TestParamInfo<LineCase>& i) {
                             return std::string(i.param.name);
                         });

} // namespace newrowtest
