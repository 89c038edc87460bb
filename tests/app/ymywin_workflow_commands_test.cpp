// Every command that changes the chart, on the main window from a saved chart:
// after it the save prompt asks on Close, Save and reopen give the chart the
// screen shows, and for the steps of the master undo log Undo gives the chart
// before the command and Redo the chart after it. Then the commands that read
// the whole picture with a moved selection still floating: each writes it back
// first, as one undo step.
#include "colorlist_menu_fixture.h"
#include "workflow_fixture.h"
#include "ytest_printer.h"

#include "app/ydlg_export.h"
#include "app/ydlg_imagepwd.h"
#include "app/ydlg_newimage.h"
#include "app/ydlg_resize.h"
#include "app/ydlg_selbackcolor2.h"
#include "app/ydlg_selcolor.h"
#include "app/ydlg_sellinepat.h"
#include "app/ydlg_selmark.h"
#include "imaging/yimagefile.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

namespace commandtest {
namespace {

// Command tests are table rows: a name, an action and, where needed, a check, a preparation or
// flags, all handed to one shared driver. Actions and checks are functions that take the fixture
// as an argument, so they can sit in plain arrays, be built by the small factories below and call
// one another. A second table drives its own suite, which starts each row with a moved block still
// floating and compares snapshots taken around the command. Chart positions are given in cells,
// while the planes hold two pixels per cell each way.
class CommandWorkflowTest : public WorkflowTest, public testing::WithParamInterface<CommandCase> {};

TEST_P(CommandWorkflowTest, IsAskedAboutSavedAsShownAndUndoneExactly) {
    RunCommandRow(*this, GetParam());
}

using W = WorkflowTest;

// The drawing colour palette cell 5, not in the chart yet, and a tool's drag.
std::function<void(W&)> Draw(int tool, YPoint from, YPoint to) {
    // The returned function runs long after this factory has returned, so it captures copies. A
    // drag whose two ends are the same cell, as FloodFill's (10, 9) to (10, 9), is a plain click.
    return [=](W& t) {
        t.UseColour(5);
        t.Command(tool);
        t.Drag(from, to);
    };
}

// Cells (1, 1) to (3, 4): colour 2's block, an empty row and the half stitch.
std::function<void(W&)> OnSelection(int command) {
    // Both corners belong to the selection: columns 1 to 3 and rows 1 to 4, which are pixels 2 to
    // 7 across and 2 to 9 down in the pixel maps.
    return [command](W& t) {
        t.Select({1, 1, 3, 4});
        t.Command(command);
    };
}

// The colour-list command on a row, its windows answered in turn.
std::function<void(W&)> ListCommand(int row, std::uint16_t id,
                                    std::function<Steps()> steps = nullptr) {
    // The steps come as a factory and are made only when the row runs, so each run gets a fresh
    // list. A null factory means an empty list, as for the colour deletions.
    return [=](W& t) {
        const std::vector<Seen> seen =
            desktest::ColorListCommand(t.Win(), row, id, steps ? steps() : Steps{});
        // A row that brought answers must have met at least one window; otherwise a command that
        // opened nothing would pass this point unnoticed. Rows without steps may see none.
        EXPECT_FALSE(seen.empty() && steps) << "the command's dialog";
    };
}

// The command run with its windows answered in turn.
std::function<void(W&)> Run(int id, std::function<Steps()> steps) {
    // The windows seen are dropped here. Rows that check a prompt's text call the fixture's Run
    // themselves and keep its result.
    return [=](W& t) { t.Run(id, steps()); };
}

// The chart's first 16 by 12 pixels (8 by 6 cells) are these.
std::function<void(W&)> Pixels(std::vector<std::string> rows) {
    // Each string is one pixel row and each cell covers two characters in two strings. The half
    // stitch in cell (1, 4) shows as d at (2, 8) and (3, 9) where a command leaves it alone, and
    // as 4 once it is flipped or turned.
    return [rows](W& t) { EXPECT_EQ(t.PixelMap(16, 12), rows); };
}

// The colour rows hold these palette cells' colours, in order.
std::function<void(W&)> RowsOf(std::vector<int> cells) {
    // Comparing whole vectors checks the number of rows as well as their order. List items count
    // from 1. The chart starts with the rows 2, 3, 4, 7, so deleting row 2 must leave 2, 4, 7.
    return [cells](W& t) {
        std::vector<COLORREF> expected, held;
        for (int i : cells)
            expected.push_back(t.Colour(i));
        for (int n = 1; n <= t.Win().colorList.Count(); ++n)
            held.push_back(t.Win().colorList.GetItem(n)->color);
        EXPECT_EQ(held, expected);
    };
}

// The colour of row n has the line pattern of table row r.
std::function<void(W&)> LinePatternOf(int n, int r) {
    return [=](W& t) {
        // One set of variables takes what the pattern table gives for row r, the other what the
        // mark table holds for the colour now. The three numbers are joined into one string so
        // that a single failure shows the whole pattern on both sides.
        int kind = 0, value1 = 0, value2 = 0, entry = 0, k = 0, v1 = 0, v2 = 0;
        YStitch_LinePattern(r, kind, value1, value2);
        t.View().markTable.FindColor(t.Win().colorList.GetItem(n)->color, entry, k, v1, v2);
        EXPECT_EQ(std::to_string(k) + "," + std::to_string(v1) + "," + std::to_string(v2),
                  std::to_string(kind) + "," + std::to_string(value1) + "," +
                      std::to_string(value2));
    };
}

// Rows with only a name and an action rely on the driver's general comparisons; the others name
// the members they add. An ASSERT inside an action ends that action only, not the driver that
// called it.
const CommandCase kCommands[] = {
    {"PencilStroke", Draw(YMyWin::kCmdPencil, {8, 6}, {10, 6})},
    {"Line", Draw(112, {7, 7}, {10, 7})},
    {"FilledBox", Draw(113, {7, 3}, {9, 5})},
    {"FloodFill", Draw(116, {10, 9}, {10, 9})},
    {"RangeMoveFloating", [](W& t) { t.MoveBlock(); }},
    {"RangeCopyFloating",
     [](W& t) {
         // The drag starts in cell (2, 1), inside the selection, and goes five rows down. State 4
         // is a floating selection, so the row ends with the copy not yet written into the planes.
         t.Select({1, 1, 3, 2});
         t.Drag({2, 1}, {2, 6}, true);
         ASSERT_EQ(t.View().selectionState, 4);
     }},
    {"PasteFloating",
     [](W& t) {
         // Cells (5, 1) and (6, 1) are the two stitches of colour 3, pixels 10 to 13 of pixel rows
         // 2 and 3. Copy has to come before Paste, and the pasted stitches are left floating on
         // purpose.
         t.Select({5, 1, 6, 1});
         t.Command(204);
         t.Command(YMyWin::kCmdPaste);
         ASSERT_EQ(t.View().selectionState, 4);
     }},
    // Cells (1, 1) to (3, 4) turned over; the half stitch's two quarters (top
    // left and bottom right) go with them, as colour 4's quarters of kind 0.
    {.name = "FlipVertical",
     .run = OnSelection(401),
     .check =
         Pixels({"................", "................", "...4......3333..", "..4.......3333..",
                 "................", "................", "..222222........", "..222222........",
                 "..222222........", "..222222........", "................", "................"})},
    {.name = "FlipHorizontal",
     .run = OnSelection(402),
     .check =
         Pixels({"................", "................", "..222222..3333..", "..222222..3333..",
                 "..222222........", "..222222........", "................", "................",
                 ".......4........", "......4.........", "................", "................"})},
    // A quarter turn keeps the top-left corner: the 3 by 4 cells become 4 by 3.
    {.name = "Rotate90",
     .run = OnSelection(410),
     .check =
         Pixels({"................", "................", "...4..22223333..", "..4...22223333..",
                 "......2222......", "......2222......", "......2222......", "......2222......",
                 "................", "................", "................", "................"})},
    {.name = "Rotate180",
     .run = OnSelection(411),
     .check =
         Pixels({"................", "................", "......4...3333..", ".......4..3333..",
                 "................", "................", "..222222........", "..222222........",
                 "..222222........", "..222222........", "................", "................"})},
    {.name = "Rotate270",
     .run = OnSelection(412),
     .check =
         Pixels({"................", "................", "..2222....3333..", "..2222....3333..",
                 "..2222..........", "..2222..........", "..2222...4......", "..2222..4.......",
                 "................", "................", "................", "................"})},
    {"ClearAll", Run(210, [] { return Steps{Answer(kYes)}; })},
    {"ChangeMark", ListCommand(1, 701,
                               [] {
                                   return Steps{OnDialog<YDlg_SelMark>(
                                       [](YDlg_SelMark& d) { d.list.SetCurSel(3, 0, false); })};
                               })},
    {"ChangeColorToANewColour", ListCommand(1, 702, [] { return Steps{W::ChooseCell(6)}; })},
    {"ChangeColorIntoAStitchedColour", ListCommand(1, 702, [] { return Steps{W::ChooseCell(3)}; })},
    {.name = "ChangeColorIntoAnUnstitchedRow",
     .run = ListCommand(1, 702, [] { return Steps{W::ChooseCell(7)}; }),
     .check = [](W& t) { EXPECT_EQ(t.Win().colorList.Count(), 3) << "combined into 7's row"; }},
    {.name = "LinePattern",
     .run = ListCommand(2, 703,
                        [] {
                            // The dialog's list counts from 1 and the pattern table from 0, so
                            // list row 6 must give the colour table row 5.
                            return Steps{OnDialog<YDlg_SelLinePat>(
                                [](YDlg_SelLinePat& d) { d.list.SetCurSel(6, 0, false); })};
                        }),
     .check = LinePatternOf(2, 5)},
    // Colour 3: its stitches become fabric and its back stitch goes.
    {.name = "DeleteColor",
     .run = ListCommand(2, 706),
     .check =
         [](W& t) {
             // The factories return functions, and the trailing (t) calls them at once. Row 2 is
             // colour 3, so the 3333 at pixels 10 to 13 turns to fabric while the other stitches
             // stay where they were.
             RowsOf({2, 4, 7})(t);
             Pixels({"................", "................", "..222222........", "..222222........",
                     "..222222........", "..222222........", "................", "................",
                     "..d.............", "...d............", "................",
                     "................"})(t);
             // The chart has two back stitches, and the one left must be colour 4's; the count
             // alone would not tell which of them was removed.
             const YShapeSet& lines = *t.View().GetShapeSet();
             ASSERT_EQ(lines.Count(), 1);
             EXPECT_EQ(lines.GetAt(1)->colour, t.Colour(4));
         }},
    {.name = "DeleteAnUnstitchedColour",
     .run = ListCommand(4, 706),
     .check =
         [](W& t) {
             // Row 4 is colour 7, which has no stitch. Only the list may get shorter: the pixel
             // map is the untouched chart and both back stitches stay.
             RowsOf({2, 3, 4})(t);
             Pixels({"................", "................", "..222222..3333..", "..222222..3333..",
                     "..222222........", "..222222........", "................", "................",
                     "..d.............", "...d............", "................",
                     "................"})(t);
             EXPECT_EQ(t.View().GetShapeSet()->Count(), 2);
         }},
    {"LineColor",
     [](W& t) {
         // The state a right-click menu leaves behind is set by hand: a selected line, its frame
         // and the chosen command. It must all be in place before the menu code is sent, since the
         // window reads the command from the view.
         t.View().GetShapeSet()->GetAt(1)->selected = 1;
         t.View().UpdateSelectionFrame();
         t.View().contextCommand = 720;
         DeskScript& script = DeskScript::Get();
         // This command goes straight to OnCommand instead of through the fixture's Run, so the
         // script that answers its colour dialog is started and stopped here.
         script.Start({W::ChooseCell(6)});
         t.Win().OnCommand(YMyWin::kIdStitch, YPBoxV::kCodeLineMenuChosen, t.View().Handle());
         t.Pump();
         script.Stop();
     }},
    {"PaletteDoubleClick",
     [](W& t) {
         // A click, then the double click, on palette cell 8.
         t.Win().palette.SetCellCursor(false, 0, 7);
         // Code 11 is the click, which makes the cell the drawing colour, and 12 the double click
         // that follows it. The cell cursor counts from 0, so index 7 is cell 8.
         for (std::uint16_t code : {11, 12})
             t.Win().OnCommand(YMyWin::kIdPalette, code, t.Win().palette.Handle());
     }},
    {.name = "SheetColor",
     .run = Run(309,
                [] {
                    return Steps{OnDialog<YDlg_SelBackColor2>(
                        [](YDlg_SelBackColor2& d) { d.SetColor(3, 0); })};
                }),
     .logged = false},
    {.name = "ChartInformation",
     .run = Run(601,
                [] {
                    return Steps{OnDialog<YDlg_NewImage>([](YDlg_NewImage& d) {
                        d.Form().SetWidgetText(YDlg_NewImage::kIdTitle, Str("Tulips"));
                        d.Form().SetWidgetText(YDlg_NewImage::kIdAuthor, Str("Bea"));
                    })};
                }),
     .logged = false},
    {"ChartSize", Run(602,
                      [] {
                          return Steps{OnDialog<YDlg_Resize>([](YDlg_Resize& d) {
                              YCW_Resize& c = d.Canvas();
                              // Setting the caption is followed by the field's change code, sent
                              // by hand, so that the canvas handles 15 as a width typed in by the
                              // user.
                              c.Field(YCW_Resize::kIdNewWidth)->SetCaption(Str("15"));
                              c.OnCommand(YCW_Resize::kIdNewWidth, YCW_Resize::kCodeChanged,
                                          nullptr);
                          })};
                      })},
    {.name = "SetPassword",
     .run = Run(604,
                [] {
                    return Steps{OnDialog<YDlg_ImagePWD>(
                        [](YDlg_ImagePWD& d) { d.edit.SetText(Str("rose"), true); })};
                }),
     .logged = false},
    {.name = "UnlockPassword",
     .run =
         [](W& t) {
             // Two windows open in turn: the password dialog, then a message answered with 1. The
             // text entered has to match the password that the preparation stores, or editing
             // stays locked.
             t.Run(605, Steps{OnDialog<YDlg_ImagePWD>(
                                  [](YDlg_ImagePWD& d) { d.edit.SetText(Str("secret"), true); }),
                              Answer(1)});
             ASSERT_FALSE(t.Win().lockedEditing);
         },
     // As read when another user saved it with a password.
     .prepare =
         [](W& t) {
             YStitch_ChartInfo& info = t.View().chartInfo;
             info.password.AssignText("secret");
             info.cloth.lastSaverId = 12345;
             t.Win().SetDocumentState(YMyWin::kStateLocked, false);
         },
     .logged = false},
    {.name = "ImportOverAChangedChart",
     .run =
         [](W& t) {
             // The stroke makes the chart differ from its file, which is what brings up the save
             // prompt as the first window. Answering No goes on without saving, and the new-image
             // dialog is then accepted as it stands.
             t.ChangeByPencil();
             hl::PushFileDialogChoice(t.ImportPicture());
             const std::vector<Seen> seen =
                 t.Run(105, Steps{Answer(kNo), OnDialog<YDlg_NewImage>(nullptr)});
             ASSERT_FALSE(seen.empty());
             EXPECT_EQ(seen[0].text, kPrompt);
         },
     .logged = false},
    {.name = "NewOverAChangedChart",
     .run =
         [](W& t) {
             t.ChangeByPencil();
             const std::vector<Seen> seen =
                 t.Run(101, Steps{Answer(kNo), OnDialog<YDlg_NewImage>(nullptr)});
             ASSERT_FALSE(seen.empty());
             EXPECT_EQ(seen[0].text, kPrompt);
         },
     .logged = false,
     .blank = true},
};

// The pencil with each stitch-type button, pressed on each quarter of cell (8, 6):
// that one pixel takes the colour and the kind.
std::vector<CommandCase> PartialStitchCases() {
    struct Kind {
        const char* name;
        std::uint16_t button;
        int kind;
    };
    static const Kind kinds[] = {{"ThreeQuarter", 651, YStitch::kThreeQuarter},
                                 {"Half", 652, YStitch::kHalfCross},
                                 {"Quarter", 653, YStitch::kQuarter},
                                 {"Petite", 654, YStitch::kPetite}};
    static const char* const quarters[] = {"TopLeft", "TopRight", "BottomLeft", "BottomRight"};
    // The case keeps only a const char* to its name, so the strings must outlive this function and
    // must not move. Reserving 4 * 4 = 16 places up front keeps the vector from reallocating,
    // which would leave earlier c_str() pointers dangling.
    static std::vector<std::string> names;
    names.reserve(std::size(kinds) * std::size(quarters));
    std::vector<CommandCase> cases;
    for (const Kind& k : kinds)
        for (int q = 0; q < 4; ++q) {
            names.push_back(std::string("Pencil") + k.name + quarters[q]);
            CommandCase c{names.back().c_str(), [k, q](W& t) {
                              t.UseColour(5);
                              t.Command(YMyWin::kCmdPencil);
                              t.ClickButton(t.Win().stitchTypes, k.button);
                              // Checked before the click, so that a button that failed to set the
                              // kind is told apart from a stroke that drew wrongly.
                              ASSERT_EQ(t.View().foreground[2], static_cast<std::uint32_t>(k.kind));
                              t.ClickQuarter(8, 6, q);
                          }};
            c.check = [k, q](W& t) {
                YADIB& p = *t.View().GetEditImage();
                for (int other = 0; other < 4; ++other) {
                    // Cell (8, 6) starts at pixel (16, 12). Bit 0 of the quarter number picks the
                    // column and the halves pick the row: quarter 2 gives x = 16 + 0 and y = 12 +
                    // 1, the bottom left, in the order of the names above.
                    const int x = 16 + (other & 1), y = 12 + other / 2;
                    EXPECT_EQ(p.B()->GetPixel(x, y),
                              other == q ? static_cast<std::uint32_t>(k.kind) : 0u)
                        << "quarter " << other;
                    // Two truth values are compared: the pixel has the drawing colour exactly when
                    // it is the quarter clicked. Colour 5 is not in the chart beforehand, so a
                    // match can come only from this stroke.
                    EXPECT_EQ(p.D()->GetColor(x, y) == t.Colour(5), other == q)
                        << "quarter " << other;
                }
            };
            cases.push_back(std::move(c));
        }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(PartialStitches, CommandWorkflowTest,
                         testing::ValuesIn(PartialStitchCases()), CaseName);

INSTANTIATE_TEST_SUITE_P(Commands, CommandWorkflowTest, testing::ValuesIn(kCommands), CaseName);

// ---- A floating selection and the commands that read the whole picture ----------------------

struct ReaderCase {
    const char* name;
    std::function<void(WorkflowTest&)> run;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ReaderCase. Without it a failing row would be printed as raw bytes.
void PrintTo(const ReaderCase& c, std::ostream* out) {
    *out << c.name;
}

class FloatingWriteBackTest : public WithPrinting<WorkflowTest>,
                              public testing::WithParamInterface<ReaderCase> {};

TEST_P(FloatingWriteBackTest, TheMovedStitchesAreWrittenBackAsOneStepFirst) {
    OpenBaseChart();
    // Taken before the block moves, because the single Undo at the end has to bring back the
    // stitches in their old cells, not merely the floating state.
    const ChartSnapshot before = SnapshotOf(Win());
    MoveBlock();
    const ChartSnapshot shown = SnapshotOf(Win());
    // Counted while the block floats. Exactly one more step afterwards means that the write-back
    // was recorded once and that the reading command added no step of its own.
    const int steps = Win().masterLog.history.GetCount();
    GetParam().run(*this);
    EXPECT_EQ(View().selectionState, 0) << "nothing floats";
    EXPECT_EQ(Differences(shown, SnapshotOf(Win())), "") << "the planes hold what was shown";
    EXPECT_EQ(Win().masterLog.history.GetCount(), steps + 1);
    Command(YMyWin::kCmdUndo);
    EXPECT_EQ(Differences(before, SnapshotOf(Win())), "") << "one Undo takes the move back";
}

// The chart read back from the document the window saved.
void ExpectSavedAsShown(WorkflowTest& t, const ChartSnapshot& shown) {
    // Loading replaces the chart in the window, so the caller must take its snapshot before
    // calling this, and chartPath must name the saved document.
    ASSERT_TRUE(t.Win().LoadChart(t.Win().chartPath));
    EXPECT_EQ(Differences(shown, SnapshotOf(t.Win())), "") << "reopened";
}

const ReaderCase kReaders[] = {
    {"Save", [](W& t) { t.Command(103); }},
    {"SaveAs",
     [](W& t) {
         hl::PushFileDialogChoice(t.Path("other.qxe").string());
         t.Command(104);
         EXPECT_STREQ(t.Win().chartPath.CStr(), t.Path("other.qxe").string().c_str());
     }},
    {"Export",
     [](W& t) {
         hl::PushFileDialogChoice(t.Path("picture.bmp").string());
         t.Run(106, Steps{OnDialog<YDlg_Export>(
                        [](YDlg_Export& d) { d.result = YDlg_Export::kRaw2x2; })});
         YDIB picture;
         int status = 0;
         ASSERT_TRUE(YImageFile_LoadDIB(0, &picture, t.PathStr("picture.bmp"), &status));
         // The exported picture has two pixels per cell, so the moved stitch in cell (11, 2) is
         // read at (22, 4). Its old cell (1, 2), at (2, 4), must show the fabric.
         EXPECT_EQ(picture.GetColor(11 * 2, 2 * 2), t.Colour(2)) << "a moved stitch";
         EXPECT_EQ(picture.GetColor(1 * 2, 2 * 2), t.View().background[0]) << "its old cell";
     }},
    {"Preview",
     [](W& t) {
         t.Command(YMyWin::kCmdPreview);
         ASSERT_NE(t.Win().previewHolder.Get(), nullptr);
         // The preview lists the colours by name; the rows are not what is compared here.
         t.Win().colorList.SortShown(YMyWin::kColNumber, 1, false);
     }},
    {"ChartSize",
     [](W& t) {
         // The margins are read while the dialog is open, and it is then cancelled so that the
         // chart keeps its size and the write-back stays the only step. The half stitch lies in
         // column 1, which leaves one empty column on the left.
         YRect margins{};
         t.Run(602, Steps{OnDialog<YDlg_Resize>(
                        [&margins](YDlg_Resize& d) { margins = d.Canvas().Margins(); },
                        YDlgBase::kIdCancel)});
         EXPECT_EQ(margins.left, 1) << "the half stitch's column";
         EXPECT_EQ(margins.right, 0) << "the moved stitches reach the right edge";
     }},
};

INSTANTIATE_TEST_SUITE_P(Readers, FloatingWriteBackTest, testing::ValuesIn(kReaders),
                         [](const testing::TestParamInfo<ReaderCase>& i) {
                             // GoogleTest builds the test name from this string, so row names must
                             // be unique and hold only letters, digits and underscores.
                             return std::string(i.param.name);
                         });

// The saved documents hold the moved stitches, not the emptied cells.
TEST_F(WorkflowTest, ASavedFloatingSelectionIsInTheDocument) {
    for (const char* how : {"Save", "CloseAnsweredYes"}) {
        SCOPED_TRACE(how);
        OpenBaseChart();
        MoveBlock();
        const ChartSnapshot shown = SnapshotOf(Win());
        // Converted to a string because comparing two const char* would compare addresses, not
        // text.
        if (std::string(how) == "Save") {
            Command(103);
        } else {
            ASSERT_EQ(Answering({kYes}, [&] { Command(107); }).size(), 1u);
            // The helper loads from chartPath, so after closing it is pointed at the base document
            // again.
            Win().chartPath = PathStr("base.qxe");
        }
        ExpectSavedAsShown(*this, shown);
    }
}

// The kept copy the tools record from follows the planes a fabric colour rewrote.
TEST_F(WorkflowTest, SheetColorLeavesTheKeptCopyEqualToThePlanes) {
    OpenBaseChart();
    Run(309, Steps{OnDialog<YDlg_SelBackColor2>([](YDlg_SelBackColor2& d) { d.SetColor(3, 0); })});
    // Without a real change of fabric the comparison below would pass even if the kept copy were
    // never updated.
    ASSERT_NE(View().background[0], 0xFFFFFFu) << "the fabric changed";
    UseColour(5);
    Command(YMyWin::kCmdPencil);
    Drag({10, 8}, {10, 8});
    // The stroke covers a single cell, yet whole planes are compared, so an old fabric colour left
    // anywhere else in the copy shows up as well.
    for (int p = 0; p < YADIB::kPlaneCount; ++p)
        EXPECT_EQ(doctest::PlaneBytes(View().planeCopy.Plane(p)),
                  doctest::PlaneBytes(View().GetEditImage()->Plane(p)))
            << "plane " << p;
}

} // namespace
} // namespace commandtest
