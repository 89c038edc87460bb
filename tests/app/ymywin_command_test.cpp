// The commands' own cases: Save and Save As on a read-only chart, the
// clipboard commands, the view toggles and the real view, the zoom, flips and
// rotations, the tools of the palettes, Clear All and the read-me opener.
#include "ymywin_command_fixture.h"

#include "window/yclipboard.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

namespace commandtest {
namespace {

namespace hl = yplat::headless;
namespace fs = std::filesystem;
using Steps = std::vector<DeskScript::Step>;

// The helpers set up the view and the menu directly, without mouse input, and the commands then go
// through Run. An edit that leaves a floating result needs Commit before the chart's pixels are
// read.
class CommandCaseTest : public CommandTest {
protected:
    // A selection of the cells (x0, y0) to (x1, y1) made with the select tool.
    void Select(int x0, int y0, int x1, int y1) {
        YStitch& v = Win().stitch;
        v.SetTool(YDBase::kToolRange, 0);
        // A cell is two pixels wide and high, so cell numbers are doubled: Select(1, 0, 2, 1)
        // gives the corners (2, 0) and (4, 2). The second corner is the first pixel of the last
        // cell, and that whole cell belongs to the selection.
        v.selection = {x0 * 2, y0 * 2, x1 * 2, y1 * 2};
        v.selectionState = 2;
        v.SetFrameMode(1);
    }
    // The floating result written back.
    void Commit() { Win().stitch.EndToolOperation(Win().stitch.tool); }
    // The image is asked for at each use, so a test reads the one the view holds after the
    // command. A chart must be open, since the pointer is dereferenced at once.
    YADIB& Planes() { return *Win().stitch.GetEditImage(); }
    bool Checked(std::uint16_t id) { return Win().MenuBar().IsItemChecked(id); }
    // This changes the menu check alone and runs no command, which lets a test choose the state
    // that a toggle starts from.
    void Check(std::uint16_t id, bool on) {
        Win().MenuBar().SetItemState(YMenu::kStateCheck, id, on ? 1 : 0);
    }
};

TEST_F(CommandCaseTest, SaveAndSaveAsOnAReadOnlyChartDoNothing) {
    Enter(kReadOnly);
    const int dialogs = hl::FileDialogRuns();
    for (int id : {103, 104})
        EXPECT_TRUE(Run(id).empty()) << id;
    EXPECT_EQ(hl::FileDialogRuns(), dialogs);
    EXPECT_TRUE(Files().empty());
}

TEST_F(CommandCaseTest, CopyWorksOnAReadOnlyChartWhileCutAndPasteDoNot) {
    Enter(kEditable);
    hl::ResetClipboard();
    Select(0, 0, 1, 1);
    Run(204);
    ASSERT_FALSE(hl::ClipboardContents().empty()) << "copied on an editable chart";
    Win().SetDocumentState(YMyWin::kStateReadOnly, false);
    // The clipboard is emptied between the two copies, so the second check cannot pass on what the
    // editable chart left there.
    hl::ResetClipboard();
    Select(0, 0, 1, 1);
    Run(204);
    EXPECT_FALSE(hl::ClipboardContents().empty()) << "copied on a read-only chart";
    // The clipboard still holds the copy at this point. Paste therefore has something to insert,
    // and an unchanged chart shows that the read-only state stopped it.
    const Snapshot before = Take();
    Run(203);
    Run(205);
    EXPECT_EQ(Take(), before);
    hl::ResetClipboard();
}

TEST_F(CommandCaseTest, TheTogglesFollowTheMenuCheck) {
    struct Toggle {
        std::uint16_t id;
        std::function<bool(YMyWin&)> bit;
    };
    const Toggle toggles[] = {
        {306, [](YMyWin& w) { return (w.stitch.viewOptions & YDBase::kViewGrid) != 0; }},
        {307, [](YMyWin& w) { return (w.stitch.viewFlags & YStitch::kShowMarks) != 0; }},
        {310, [](YMyWin& w) { return (w.stitch.paint & YDBase::kPaintCentreMark) != 0; }},
    };
    Enter(kEditable);
    for (const Toggle& t : toggles)
        for (bool from : {true, false}) {
            SCOPED_TRACE(std::to_string(t.id) + (from ? " on" : " off"));
            // Only the check is preset, so the view's bit may disagree with it for a moment. The
            // command has to flip the check and make the bit follow the check, not flip the bit by
            // itself.
            Check(t.id, from);
            Run(t.id);
            EXPECT_EQ(Checked(t.id), !from);
            EXPECT_EQ(t.bit(Win()), !from);
            if (t.id != 310) {
                int state = 0;
                Win().mainToolBar.ButtonState(t.id, &state);
                EXPECT_EQ(state != 0, !from) << "the button";
            }
        }
    // The last pass of the loop started with 310 unchecked and so turned the centre mark on, which
    // is why "1" is stored. The lines below run it once more from a set check and expect "0".
    EXPECT_EQ(Setting("CenterMark"), "1") << "the last centre mark state";
    Check(310, true);
    Run(310);
    EXPECT_EQ(Setting("CenterMark"), "0");
}

TEST_F(CommandCaseTest, TheRealViewRestoresMeshAndCentreMarkAsTheyWere) {
    Enter(kEditable);
    YStitch& v = Win().stitch;
    for (bool mesh : {true, false})
        for (bool centre : {true, false}) {
            SCOPED_TRACE(std::string("mesh ") + (mesh ? "on" : "off") + ", centre mark " +
                         (centre ? "on" : "off"));
            // The check is set to the opposite of the wanted state, and the command then flips it.
            // For mesh on, 306 is unchecked first and Run turns it on, so the check and the view's
            // bit agree before the real view starts.
            Check(306, !mesh);
            Run(306);
            Check(310, !centre);
            Run(310);
            Run(308);
            EXPECT_NE(v.viewFlags & YStitch::kRealView, 0);
            EXPECT_TRUE(Checked(308));
            // The real view takes the grid and the centre mark off the view, but the menu keeps
            // showing what the user chose.
            EXPECT_EQ(v.viewOptions & YDBase::kViewGrid, 0);
            EXPECT_EQ(v.paint & YDBase::kPaintCentreMark, 0);
            EXPECT_EQ(Checked(306), mesh) << "the menu checks stay";
            EXPECT_EQ(Checked(310), centre);
            EXPECT_NE(v.drawParams.flags & YShape_DrawParams::kShaded, 0);
            // The second run must bring back each of the four combinations. Simply turning both
            // marks on again would fail whenever one of them was off before.
            Run(308);
            EXPECT_EQ(v.viewFlags & YStitch::kRealView, 0);
            EXPECT_FALSE(Checked(308));
            EXPECT_EQ((v.viewOptions & YDBase::kViewGrid) != 0, mesh);
            EXPECT_EQ((v.paint & YDBase::kPaintCentreMark) != 0, centre);
            EXPECT_EQ(Checked(306), mesh);
            EXPECT_EQ(Checked(310), centre);
            EXPECT_EQ(v.drawParams.flags & YShape_DrawParams::kShaded, 0);
        }
}

TEST_F(CommandCaseTest, TheZoomCommandsSetTheFactorMarkTheirIdAndAreSaved) {
    struct ZoomCase {
        std::uint16_t id;
        int zoom;
    };
    const ZoomCase cases[] = {{801, 1}, {802, 2}, {803, 4}, {804, 6}, {805, 8}, {806, 10}};
    Enter(kEditable);
    for (const ZoomCase& c : cases) {
        SCOPED_TRACE(c.id);
        Run(c.id);
        EXPECT_EQ(Win().zoom, c.zoom);
        EXPECT_EQ(Win().viewZoom, c.zoom);
        // The factor itself is saved, not the command id. ReadNormalViewMag reads this key, and
        // the start-up tests show the window opening with it.
        EXPECT_EQ(Setting("NormalView_Mag"), std::to_string(c.zoom));
        // The range reaches 807, which no case here runs, so that id must stay unmarked
        // throughout. For every other id, the mark of the previous zoom has to go when the next
        // one is set.
        for (std::uint16_t id = 801; id <= 807; ++id) {
            EXPECT_EQ(Win().MenuBar().GetItemState(YMenu::kStateRadio, id) == 1, id == c.id) << id;
            int state = 0;
            Win().mainToolBar.ButtonState(id, &state);
            EXPECT_EQ(state != 0, id == c.id) << "button " << id;
        }
    }
}

// Printing matches patterned lines to these zooms.
TEST(ZoomTableTest, TheChartViewKnowsTheZoomsOfTheMainWindow) {
    // The sizes are asserted first because the loop indexes both tables up to the length of one of
    // them.
    ASSERT_EQ(std::size(YZoomTable), std::size(YStitch::kZooms));
    for (std::size_t i = 0; i < std::size(YZoomTable); ++i)
        EXPECT_EQ(YZoomTable[i].zoom, YStitch::kZooms[i]) << i;
}

TEST_F(CommandCaseTest, FlipsAndRotationsWithoutASelectionChangeNothing) {
    Enter(kEditable);
    // One cell away from the centre is set before the snapshot. Turning or flipping the whole
    // chart by mistake would move it and make the snapshots differ.
    SetCell(3, 2, 0x00FF00, 1);
    const Snapshot before = Take();
    for (int id : {401, 402, 410, 411, 412, 413}) {
        Run(id);
        EXPECT_EQ(Take(), before) << id;
    }
}

TEST_F(CommandCaseTest, AFlipKeepsColoursAndIndicesAndClearsTheStitchKinds) {
    Enter(kEditable);
    // The loop gives the four pixels of the first cell, (0, 0), (1, 0), (0, 1) and (1, 1), a half
    // cross, so the flip has a stitch kind to clear.
    YADIB& p = Planes();
    for (int i = 0; i < 4; ++i)
        p.B()->SetPixel(i % 2, i / 2, YStitch::kHalfCross);
    Select(0, 0, 1, 0);
    // The flip works on a floating copy of the selection, so the chart is read only after Commit
    // has written the result back.
    Run(402);
    Commit();
    // Row 0: red at cells 0 and 1 before and after; the kinds are gone.
    for (int x = 0; x < 4; ++x) {
        EXPECT_EQ(Planes().D()->GetPixel(x, 0), 0x0000E0u) << x;
        EXPECT_EQ(Planes().A()->GetPixel(x, 0), 1u) << x;
        EXPECT_EQ(Planes().B()->GetPixel(x, 0), 0u) << x;
    }
}

TEST_F(CommandCaseTest, ARotationTurnsTheSelectedCells) {
    Enter(kEditable);
    // Cells (0, 0) red and (0, 1) blue; (1, 0) red and (1, 1) blue turned right.
    Select(0, 0, 1, 1);
    // In a clockwise turn the lower left cell moves to the upper left, so blue comes to pixel (0,
    // 0). The old upper left cell moves to the upper right, so red is at pixel (2, 0), the first
    // pixel of cell (1, 0). The index has to travel with its colour: the 2 checked last belongs to
    // blue.
    Run(410);
    Commit();
    EXPECT_EQ(Planes().D()->GetPixel(0, 0), 0xE00000u);
    EXPECT_EQ(Planes().D()->GetPixel(2, 0), 0x0000E0u);
    EXPECT_EQ(Planes().A()->GetPixel(0, 0), 2u);
}

TEST_F(CommandCaseTest, CropTakesTheSelection) {
    Enter(kEditable);
    Select(1, 0, 2, 1);
    Run(413);
    // Cells 1 to 2 are two cells of two pixels each, which makes 4 both ways. The size is right
    // straight after the command, without a Commit.
    EXPECT_EQ(Win().stitch.GetImageSize().width, 4);
    EXPECT_EQ(Win().stitch.GetImageSize().height, 4);
}

TEST_F(CommandCaseTest, ThePencilTakesThePressedStitchTypeAtOnce) {
    Enter(kEditable);
    Win().stitchTypes.PressButton(652);
    // Line draws full crosses although a half cross button is pressed. Choosing the pencil
    // afterwards must take up the pressed button without another click on it.
    Run(112);
    EXPECT_EQ(Win().stitch.foreground[2], static_cast<std::uint32_t>(YStitch::kFullCross));
    Run(111);
    EXPECT_EQ(Win().stitch.foreground[2], static_cast<std::uint32_t>(YStitch::kHalfCross));
}

TEST_F(CommandCaseTest, DragChosenOnTheOtherTabIsRememberedThere) {
    Enter(kEditable);
    YTabBar& tabs = Win().stitchTabs.TabBar();
    tabs.SetCurrent(2);
    // Drag is chosen while tab 2 is current, so it is stored as that tab's tool and the tool of
    // the cross-stitch tab stays as it was.
    Run(121);
    EXPECT_EQ(Win().backStitchTool, 121);
    tabs.SetCurrent(1);
    // After this call the view holds the tool of the current tab: the pencil on tab 1 and, further
    // down, the hand of the remembered Drag on tab 2.
    Run(0);
    EXPECT_EQ(Win().stitch.tool, 100) << "the pencil of the cross-stitch tab";
    tabs.SetCurrent(2);
    Run(0);
    EXPECT_EQ(Win().stitch.tool, YDBase::kToolHand);
    EXPECT_EQ(Win().backStitchTool, 121);
}

TEST_F(CommandCaseTest, StampFollowsItsButton) {
    Enter(kEditable);
    for (int state : {1, 0}) {
        // Run sends the command without a click, so the button is put in its new state by hand
        // first. The command copies that state; if it flipped stampOn by itself, the result would
        // depend on the value before.
        Win().backStitchPalette.SetButtonState(state, YToolBar::kTypeState, 144);
        Run(144);
        EXPECT_EQ(Win().stampOn, state != 0);
    }
}

TEST_F(CommandCaseTest, ClearAllAsksAndClearsOnYesAsOneStep) {
    Enter(kEditable);
    const Snapshot before = Take();
    // Answer(4) presses No and Answer(3) presses Yes. No comes first, so the same untouched chart
    // can be used for both.
    std::vector<Seen> seen = Run(210, Steps{Answer(4)});
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].text, u"Are you sure to clear entier image?");
    EXPECT_EQ(seen[0].header, u"Confirmation of clearing entier image");
    EXPECT_EQ(Take(), before) << "No";
    seen = Run(210, Steps{Answer(3)});
    ASSERT_EQ(seen.size(), 1u);
    for (int x = 0; x < 8; ++x) {
        EXPECT_EQ(Planes().D()->GetPixel(x, 0), 0xFFFFFFu);
        EXPECT_EQ(Planes().A()->GetPixel(x, 0), 0u);
    }
    // A single Undo must bring the old red back. Had clearing been stored as several steps, part
    // of the chart could still be blank.
    Win().stitch.Undo();
    EXPECT_EQ(Planes().D()->GetPixel(0, 0), 0x0000E0u) << "one undo step";
}

TEST_F(CommandCaseTest, ExitAndAboutAreTheFramesAndRunOnlyThere) {
    Enter(kEditable);
    EXPECT_TRUE(Run(22001).empty());
    EXPECT_TRUE(Run(22002).empty());
    EXPECT_NE(Win().Handle(), nullptr);
}

// A stand-in for the desktop's opener: it writes its arguments to a file.
class ReadMeTest : public CommandCaseTest {
protected:
    // The base SetUp runs first because Path needs its folder. After it, a script named xdg-open
    // is placed ahead of the real one, so opening a file leaves a record in place of starting a
    // desktop program.
    void SetUp() override {
        CommandCaseTest::SetUp();
        fs::create_directories(Path("bin"));
        fs::create_directories(Path("program"));
        // The script records the number of arguments and the first one, joined by a bar. It writes
        // to a .part file and then renames it, so the polling in Opened cannot read a half-written
        // line.
        std::ofstream(Path("bin") / "xdg-open")
            << "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > '" << Log() << ".part'\nmv '" << Log()
            << ".part' '" << Log() << "'\n";
        // Without the execute permission the script would be passed over in the search through
        // PATH.
        fs::permissions(Path("bin") / "xdg-open", fs::perms::owner_all);
        for (const char* name : {"readme_e.txt", "readme_j.txt"})
            std::ofstream(Path("program") / name) << name;
        const char* path = std::getenv("PATH");
        // The old value is copied into a string because the pointer from getenv may no longer be
        // valid after setenv.
        oldPath_ = path ? path : "";
        // The test's bin folder comes first, so its xdg-open is found before an installed one. The
        // system folders stay in the path because the script calls mv.
        setenv("PATH", (Path("bin").string() + ":/usr/bin:/bin").c_str(), 1);
        YMyWin::SetProgramFolder(Str(Path("program").string() + "/"));
    }
    void TearDown() override {
        setenv("PATH", oldPath_.c_str(), 1);
        CommandCaseTest::TearDown();
    }
    std::string Log() const { return Path("opened.txt").string(); }
    std::string Opened() {
        std::string text;
        // The opener runs as a separate process, so its record may come later than the command's
        // return. The loop waits 10 ms up to 500 times, about five seconds, and an empty text
        // means that nothing was opened.
        for (int i = 0; i < 500 && text.empty(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            std::ifstream in(Log());
            std::stringstream content;
            content << in.rdbuf();
            text = content.str();
        }
        // The record is removed so that the next language cannot read the answer of the one
        // before.
        std::filesystem::remove(Log());
        return text;
    }
    std::string oldPath_;
};

TEST_F(ReadMeTest, TheReadMeOfTheLanguageIsOpenedFromTheProgramFolder) {
    const struct {
        int language;
        const char* name;
    } cases[] = {{kUILanguageEnglish, "readme_e.txt"}, {kUILanguageJapanese, "readme_j.txt"}};
    const fs::path cwd = fs::current_path();
    // The current folder is moved away from the program folder, so a read-me looked up relative to
    // the current folder would not be found.
    fs::current_path(Path("bin"));
    for (const auto& c : cases) {
        YSetUILanguage(c.language);
        EXPECT_TRUE(Run(990).empty());
        // The leading 1 shows that the path arrived as one argument, not split or followed by
        // others.
        EXPECT_EQ(Opened(), "1|" + (Path("program") / c.name).string()) << c.name;
    }
    fs::current_path(cwd);
}

} // namespace
} // namespace commandtest
