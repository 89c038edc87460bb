/*
 * Drives the dialog in its three modes and checks the layout of its controls, the tab order, the
 * arithmetic that ties stitches, centimetres and counts together, and the typing of the threads
 * per stitch. Most tests make a dialog, set fields, then either call the update method directly or
 * send the command or keys that lead to it, and compare the resulting texts. The arithmetic tests
 * are tables of cases, with the id of the changed control deciding which fields are recomputed
 * from which.
 */
#include "newimage_fixture.h"
#include "newimage_form.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

namespace newimagetest {
namespace {

using D = YDlg_NewImage;

// The keywords that make a control (a label only with a text).
bool Creates(const std::vector<std::u16string>& s) {
    const std::u16string& k = s[0];
    // A label with an empty text makes no control. Counting it would shift the row list against
    // the numbering of the form's controls.
    if (k == u"LABEL") return !s[1].empty();
    return k == u"TEXT" || k == u"EDIT" || k == u"CHECKBOX" || k == u"RADIOBUTTON" ||
           k == u"BUTTON" || k == u"HEADER" || k == u"SCBAR";
}

struct LayoutCase {
    int mode;
    int language;
};

class NewImageLayout : public NewImageTest, public ::testing::WithParamInterface<LayoutCase> {};

// Rebuilds the expected rows from the statements of the form text and holds them against the real
// rectangles, so it needs no fixed coordinates and works for both languages.
TEST_P(NewImageLayout, RowsInOrderControlsLeftToRightInsideTheDialog) {
    const LayoutCase c = GetParam();
    // Set before both the dialog and the form text are made, so the two are built under the same
    // language.
    YSetUILanguage(c.language);
    YDlg_NewImage* d = Make(c.mode, 640, 480);
    ASSERT_NE(d, nullptr);
    // The row of each control, in creation order.
    std::vector<int> rows;
    int row = 0;
    // The mode and picture size must match those given to Make, as the statements describe the
    // same form. Either break statement starts a new row.
    for (const auto& s : Statements(YDlg_NewImage_FormText(c.mode, 2000, 2000, 640, 480))) {
        if (s[0] == u"@BR" || s[0] == u"@BR2") ++row;
        if (Creates(s)) rows.push_back(row);
    }
    // An ASSERT and not an EXPECT, because the loops below index rows by control number and would
    // run past its end if the counts differed.
    ASSERT_EQ(d->Form().ControlCount(), static_cast<int>(rows.size()));
    const YRect client = d->GetClientRect();
    // The line above the button bar. Controls have to end before it, not merely before the
    // buttons.
    const int barRule = d->DlgLayout().barTop - d->DlgLayout().separatorGap;
    for (int i = 1; i <= d->Form().ControlCount(); ++i) {
        const YRect r = d->Form().Control(i)->GetRectInParent();
        const std::string what = "control " + std::to_string(d->Form().Control(i)->Id()) + " (#" +
                                 std::to_string(i) + ")";
        EXPECT_GE(r.left, 0) << what;
        EXPECT_GT(r.top, d->DlgLayout().headerHeight) << what;
        EXPECT_LE(r.right, client.right) << what;
        EXPECT_LT(r.bottom, barRule) << what;
        // Each control is compared with all earlier ones and not just its neighbour, so a tall
        // control can't reach into a row further down unnoticed. Controls count from 1 and rows
        // from 0, hence the - 1.
        for (int j = 1; j < i; ++j) {
            const YRect q = d->Form().Control(j)->GetRectInParent();
            if (rows[static_cast<size_t>(j - 1)] == rows[static_cast<size_t>(i - 1)])
                EXPECT_GT(r.left, q.right) << what << " after #" << j;
            else
                EXPECT_GT(r.top, q.bottom) << what << " below #" << j;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    ModesAndLanguages, NewImageLayout,
    ::testing::Values(LayoutCase{0, kUILanguageEnglish}, LayoutCase{1, kUILanguageEnglish},
                      LayoutCase{2, kUILanguageEnglish}, LayoutCase{0, kUILanguageJapanese},
                      LayoutCase{1, kUILanguageJapanese}, LayoutCase{2, kUILanguageJapanese}));

TEST_F(NewImageTest, TabOrderFirstFocusAndGroups) {
    // Indexed by mode. The lists differ at the end: mode 1 adds 140 after the palettes, and mode 2
    // stops after 240, without sizes or palettes. The id 240 stands in the order although no
    // control has it.
    const char* orders[] = {
        "150,151,101,102,161,103,104,105,106,108,107,240,121,120,126,125,130,131,132,1,2",
        "150,151,101,102,161,103,104,105,106,108,107,240,121,120,126,125,130,131,132,140,1,2",
        "150,151,101,102,161,103,104,105,106,108,107,240,1,2"};
    for (int mode = 0; mode < 3; ++mode) {
        YDlg_NewImage* d = Make(mode, 10, 10);
        EXPECT_STREQ(d->Children()->tabOrder.CStr(), orders[mode]) << mode;
        EXPECT_EQ(d->ButtonCount(), 2);
        EXPECT_EQ(d->Form().GetGroupSelection(D::kIdCloth), D::kIdLinen);
        EXPECT_EQ(d->Form().GetGroupSelection(D::kIdUnit), D::kIdPerCm);
        // Mode 2 has no palette buttons, so its group reports 0 as the selection.
        EXPECT_EQ(d->Form().GetGroupSelection(D::kIdPalette), mode == 2 ? 0 : D::kIdDMC);
        d->Show();
        Pump();
        EXPECT_EQ(GetFocus(), W(D::kIdTitle)->Handle()) << mode;
    }
}

// The form control that has the focus, or holds the window that has it.
int FocusedId(YDlg_NewImage& d) {
    const HWND focus = GetFocus();
    for (int i = 1; i <= d.Form().ControlCount(); ++i) {
        const YWin0* c = d.Form().Control(i);
        // The focus may sit in a window inside the control, as with the spin edits, so a child of
        // the control counts as the control itself.
        if (c->Handle() == focus || (focus && IsChild(c->Handle(), focus))) return c->Id();
    }
    for (int i = 1; i <= d.ButtonCount(); ++i)
        if (d.BarButton(i)->Handle() == focus) return d.BarButton(i)->Id();
    // With -1 a lost focus shows up as a wrong entry in the recorded walk instead of ending the
    // test.
    return -1;
}

// Tab from the title once round the dialog, and Shift+Tab back: every field,
// the OK and Cancel buttons, and the colour count of the import after the
// palette.
TEST_F(NewImageTest, TabAndShiftTabWalkEveryFieldOfEachMode) {
    // The same orders as the tab order texts, but without 240, which Tab has to step over.
    const std::vector<int> walks[] = {
        {150, 151, 101, 102, 161, 103, 104, 105, 106, 108,
         107, 121, 120, 126, 125, 130, 131, 132, 1,   2},
        {150, 151, 101, 102, 161, 103, 104, 105, 106, 108, 107,
         121, 120, 126, 125, 130, 131, 132, 140, 1,   2},
        {150, 151, 101, 102, 161, 103, 104, 105, 106, 108, 107, 1, 2}};
    for (int mode = 0; mode < 3; ++mode) {
        SCOPED_TRACE("mode " + std::to_string(mode));
        YDlg_NewImage* d = Make(mode, 640, 480);
        d->Show();
        Pump();
        const std::vector<int>& walk = walks[mode];
        std::vector<int> forth{FocusedId(*d)};
        // There are as many key presses as stops, so the last one wraps from Cancel to the title.
        // In mode 0 that is 20 presses and 21 recorded ids, counting the start.
        for (size_t i = 1; i <= walk.size(); ++i) {
            Key(VK_TAB, true);
            Key(VK_TAB, false);
            Pump();
            forth.push_back(FocusedId(*d));
        }
        // The way back starts where the way forth ended, which must be the title again.
        std::vector<int> back{FocusedId(*d)};
        for (size_t i = 1; i <= walk.size(); ++i) {
            // Shift is held down around the whole Tab press, since it is what turns the direction.
            Key(VK_SHIFT, true);
            Key(VK_TAB, true);
            Key(VK_TAB, false);
            Key(VK_SHIFT, false);
            Pump();
            back.push_back(FocusedId(*d));
        }
        // Both expected lists begin and end with the title. In mode 2 the way back reads 150, 2,
        // 1, 107 and so on, down to 150.
        std::vector<int> round = walk, reverse(walk.rbegin(), walk.rend());
        round.push_back(walk.front());
        reverse.insert(reverse.begin(), walk.front());
        EXPECT_EQ(forth, round);
        EXPECT_EQ(back, reverse);
    }
}

TEST_F(NewImageTest, TabStepsOverTheIdWithoutAControl) {
    Make(D::kModeNew);
    D().Show();
    Pump();
    W(D::kIdSeparateV)->SetFocus();
    Pump();
    Key(VK_TAB, true);
    Key(VK_TAB, false);
    Pump();
    const YWidget* width = W(D::kIdWidth);
    HWND focus = GetFocus();
    // Either the field itself or a window directly inside it may hold the focus.
    EXPECT_TRUE(focus == width->Handle() || GetParent(focus) == width->Handle())
        << "107 leads past 240 to 121";
}

TEST_F(NewImageTest, TabGoesOnFromAClickedSpinEdit) {
    Make(D::kModeNew);
    D().Show();
    Pump();
    // The click lands 5 pixels inside the field's corner, in the dialog's coordinates. Tab must
    // then go on from the clicked field to the next stop, even though the focus came by mouse and
    // not by Tab.
    const YRect r = W(D::kIdCountH)->GetRectInParent();
    MoveTo(&D(), r.left + 5, r.top + 5);
    Press();
    Release();
    Key(VK_TAB, true);
    Key(VK_TAB, false);
    Pump();
    EXPECT_EQ(GetFocus(), W(D::kIdPerCm)->Handle());
}

TEST_F(NewImageTest, PaletteTwoIsDisabledWithoutItsDataEntry) {
    YNewImageSetup setup;
    setup.danishAvailable = false;
    Make(setup);
    EXPECT_FALSE(W(D::kIdDanish)->IsEnabled());
    EXPECT_TRUE(W(D::kIdCosmo)->IsEnabled());
    Make(YNewImageSetup{});
    EXPECT_TRUE(W(D::kIdDanish)->IsEnabled());
}

struct SyncCase {
    const char* name;
    int sw, sh;
    const char* countH;
    const char* countV; // null: no separate vertical count
    // The control reported as changed. It is set to value, and target is the field whose text is
    // then compared.
    std::uint16_t id;
    const char* value;
    std::uint16_t target;
    const char* expected;
};

// The size follows the picture, corrected by the ratio of the counts: 300 * 480 / 640 = 225, and
// with 28 down against 14 across twice that, 450. Centimetres need no such correction here: 10 *
// 480 / 640 = 7.5. For the 1 x 10000 picture a width of 2000 would ask for 20000000, so the height
// stops at 2000. The blanks in "7.5 " and " 8" come from the number format and are part of the
// expected text.
const SyncCase kSyncs[] = {
    {"640 x 480, width 300", 640, 480, "14", nullptr, 121, "300", 126, "225"},
    {"640 x 480, height 300", 640, 480, "14", nullptr, 126, "300", 121, "400"},
    {"4000 x 1000, width 300", 4000, 1000, "14", nullptr, 121, "300", 126, "75"},
    {"a vertical count of its own", 640, 480, "14", "28", 121, "300", 126, "450"},
    {"a vertical count of its own, height", 640, 480, "14", "28", 126, "450", 121, "300"},
    {"a count of 0 changes nothing", 640, 480, "0", nullptr, 121, "300", 126, "111"},
    {"a vertical count of 0 changes nothing", 640, 480, "14", "0", 126, "300", 121, "111"},
    {"a picture of 0 x 0 counts as 1 x 1", 0, 0, "14", nullptr, 121, "300", 126, "300"},
    {"a height beyond the field is cut to it", 1, 10000, "14", nullptr, 121, "2000", 126, "2000"},
    {"centimetres across", 640, 480, "14", nullptr, 120, "10", 125, "7.5 "},
    {"centimetres down", 640, 480, "14", nullptr, 125, "6", 120, " 8"},
    {"other ids change nothing", 640, 480, "14", nullptr, 104, "14", 126, "111"},
};

class ImportSync : public NewImageTest, public ::testing::WithParamInterface<SyncCase> {};

TEST_P(ImportSync, KeepsThePictureProportions) {
    const SyncCase& c = GetParam();
    Make(D::kModeImport, c.sw, c.sh);
    Set(D::kIdCountH, c.countH);
    D().Form().SetCheck107(c.countV != nullptr);
    // Without a separate count the vertical field gets the horizontal value, so both fields agree.
    Set(D::kIdCountV, c.countV ? c.countV : c.countH);
    // The 111 marks the target as untouched: rows that expect a computed size prove that it was
    // replaced, and rows that expect 111 prove that nothing was written.
    Set(c.target, "111");
    Set(c.id, c.value);
    D().SyncImportSize(c.id);
    EXPECT_EQ(Get(c.target), c.expected) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Table, ImportSync, ::testing::ValuesIn(kSyncs));

struct UpdateCase {
    const char* name;
    bool aida;
    bool inch;
    const char* threads;
    const char* count;
    // The control reported as changed. The stitch fields 121 and 126 make the centimetres follow;
    // the other ids in the table make the stitches follow the centimetres.
    std::uint16_t id;
    const char* widthCm;
    const char* heightCm;
    const char* width;
    const char* height;
    // After the update.
    const char* wantWidth;
    const char* wantHeight;
    const char* wantWidthCm;
    const char* wantHeightCm;
};

// On linen 10 cm * 14 a cm / 2 threads = 70 stitches; by the inch 10 / 2.54 * 14 / 2 = 27.56, cut
// to 27. Back again, 28 * 2 / 14 * 2.54 = 10.16 cm. Cutting would lose a stitch on a shown size:
// 300 stitches show as 42.85 cm, and 42.85 * 14 / 2 = 299.95. That row must still keep 300. With
// the count changed to 28 the sizes are worked out anew, so 599.9 gives 599.
const UpdateCase kUpdates[] = {
    {"cm give stitches", false, false, "2", "14", 120, "10", "5", "1", "1", "70", "35", "10", "5"},
    {"inch", false, true, "2", "14", 120, "10", "5", "1", "1", "27", "13", "10", "5"},
    {"Aida counts one thread", true, false, "2", "14", 120, "10", "5", "1", "1", "140", "70", "10",
     "5"},
    {"Aida whatever 103 says", true, false, "7", "14", 101, "10", "5", "1", "1", "140", "70", "10",
     "5"},
    {"threads of 0 count as 1", false, false, "0", "14", 103, "10", "5", "1", "1", "140", "70",
     "10", "5"},
    {"the unit button", false, false, "2", "14", 106, "10", "5", "1", "1", "27", "13", "10", "5"},
    {"a count of 0 changes nothing", false, false, "2", "0", 104, "10", "5", "9", "9", "9", "9",
     "10", "5"},
    {"stitches give cm", false, false, "2", "14", 121, "1", "1", "70", "35", "70", "35", "10",
     " 5"},
    {"stitches give inches", false, true, "2", "14", 126, "1", "1", "28", "7", "28", "7", "10.16",
     "2.54"},
    {"a shown size keeps its stitches", false, false, "2", "14", 120, "42.85", "32.14", "300",
     "225", "300", "225", "42.85", "32.14"},
    {"a changed count keeps the cm", false, false, "2", "28", 104, "42.85", "32.14", "300", "225",
     "599", "449", "42.85", "32.14"},
    {"a huge cm size is cut to the field", false, false, "2", "14", 125, "10", "1e9", "1", "1",
     "70", "2000", "10", "1e9"},
};

class SizeTexts : public NewImageTest, public ::testing::WithParamInterface<UpdateCase> {};

TEST_P(SizeTexts, FollowTheChangedControl) {
    const UpdateCase& c = GetParam();
    Make(D::kModeNew);
    D().Form().SetGroupSelection(D::kIdCloth, c.aida ? D::kIdAida : D::kIdLinen);
    // The row for the unit button has inch set to false but reports the inch button as changed, so
    // that button has to be selected here for its id to make sense.
    D().Form().SetGroupSelection(D::kIdUnit,
                                 c.inch || c.id == D::kIdPerInch ? D::kIdPerInch : D::kIdPerCm);
    Set(D::kIdThreads, c.threads);
    Set(D::kIdCountH, c.count);
    // The sizes are set after cloth, unit, threads and count, so the update starts from exactly
    // the sizes of the row.
    Set(D::kIdWidthCm, c.widthCm);
    Set(D::kIdHeightCm, c.heightCm);
    Set(D::kIdWidth, c.width);
    Set(D::kIdHeight, c.height);
    D().UpdateSizeTexts(c.id);
    EXPECT_EQ(Get(D::kIdWidth), c.wantWidth) << c.name;
    EXPECT_EQ(Get(D::kIdHeight), c.wantHeight) << c.name;
    EXPECT_EQ(Get(D::kIdWidthCm), c.wantWidthCm) << c.name;
    EXPECT_EQ(Get(D::kIdHeightCm), c.wantHeightCm) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Table, SizeTexts, ::testing::ValuesIn(kUpdates));

TEST_F(NewImageTest, WithoutRectTheVerticalCountFollowsAndIsDisabled) {
    Make(D::kModeNew);
    Set(D::kIdCountH, "14.5");
    Set(D::kIdCountV, "20");
    // With the box unchecked the 20 typed before is overwritten by the horizontal count. Once the
    // box is checked below, the same call leaves the 20 alone and enables the field.
    D().UpdateSizeTexts(D::kIdSeparateV);
    EXPECT_EQ(Get(D::kIdCountV), "14.5 ") << "the system's %2.2f blanks trailing zeros";
    EXPECT_FALSE(W(D::kIdCountV)->IsEnabled());
    D().Form().SetCheck107(true);
    Set(D::kIdCountV, "20");
    D().UpdateSizeTexts(D::kIdSeparateV);
    EXPECT_EQ(Get(D::kIdCountV), "20");
    EXPECT_TRUE(W(D::kIdCountV)->IsEnabled());
}

// The counts a chart takes from the fields, the same in every mode.
TEST_F(NewImageTest, TheCountsTakenStayWithinOneToTwoHundred) {
    // Counts are cut to 1 to 200, but an empty or zero vertical count stays 0 and means none. The
    // comparison with the horizontal count comes after the cutting: 0.001 and 1 both end at 1, and
    // 900 and 250 both at 200, so the vertical count is 0 in each case.
    const struct {
        const char* countH;
        bool separate;
        const char* countV;
        double wantX, wantY;
    } cases[] = {
        {"14", true, "0.001", 14.0, 1.0},     {"14", true, "0", 14.0, 0.0},
        {"14", true, "", 14.0, 0.0},          {"14", true, "200", 14.0, 200.0},
        {"14", true, "1e6", 14.0, 200.0},     {"14", false, "0.001", 14.0, 0.0},
        {"0.001", true, "1", 1.0, 0.0},       {"0", false, "", 1.0, 0.0},
        {"abc", true, "18", 1.0, 18.0},       {"900", true, "250", 200.0, 0.0},
        {"200", true, "199.5", 200.0, 199.5},
    };
    for (int mode : {D::kModeNew, D::kModeImport, D::kModeInfo}) {
        Make(mode, 10, 10);
        for (const auto& c : cases) {
            SCOPED_TRACE(std::to_string(mode) + ": " + c.countH + (c.separate ? " / " : " (") +
                         c.countV);
            Set(D::kIdCountH, c.countH);
            D().Form().SetCheck107(c.separate);
            Set(D::kIdCountV, c.countV);
            EXPECT_EQ(D().CountX(), c.wantX);
            EXPECT_EQ(D().CountY(), c.wantY);
        }
    }
}

TEST_F(NewImageTest, TheSizeTextsUseTheBoundedCounts) {
    Make(D::kModeNew);
    Set(D::kIdThreads, "1");
    Set(D::kIdCountH, "10");
    D().Form().SetCheck107(true);
    Set(D::kIdWidth, "10");
    Set(D::kIdHeight, "10");
    // The count is raised to 1, so 10 stitches of one thread measure 10 * 1 / 1 = 10 cm.
    Set(D::kIdCountV, "0.001");
    D().UpdateSizeTexts(D::kIdWidth);
    EXPECT_EQ(Get(D::kIdHeightCm), "10") << "as at 1 a centimetre, not 100 m";
    Set(D::kIdCountV, "");
    // The "-" could not come from a calculation, so finding it afterwards proves that the update
    // didn't touch the field.
    Set(D::kIdHeightCm, "-");
    D().UpdateSizeTexts(D::kIdWidth);
    EXPECT_EQ(Get(D::kIdHeightCm), "-") << "an empty count leaves the sizes";
}

TEST_F(NewImageTest, TheSizeSummaryOfTheChartInformation) {
    YNewImageSetup setup;
    setup.mode = D::kModeInfo;
    setup.sourceWidth = 120;
    setup.sourceHeight = 80;
    setup.stitchTotal = 5000;
    Make(setup);
    Set(D::kIdThreads, "2");
    Set(D::kIdCountH, "14");
    D().UpdateSizeTexts(D::kIdCountH);
    // 120 * 2 / 14 = 17.142 and 80 * 2 / 14 = 11.428, both cut to two digits. By the inch the
    // sizes grow by 2.54, to 43.54 and 29.02, and Aida halves them, as one thread replaces two.
    EXPECT_EQ(Get(D::kIdSizeText), "120 x 80  :  5000 Ct.  :  17.14 cm x 11.42 cm");
    D().Form().SetGroupSelection(D::kIdUnit, D::kIdPerInch);
    D().UpdateSizeTexts(D::kIdPerInch);
    EXPECT_EQ(Get(D::kIdSizeText), "120 x 80  :  5000 Ct.  :  43.54 cm x 29.02 cm");
    // No update is called after this change: selecting the cloth must refresh the summary by
    // itself.
    D().Form().SetGroupSelection(D::kIdCloth, D::kIdAida);
    EXPECT_EQ(Get(D::kIdSizeText), "120 x 80  :  5000 Ct.  :  21.77 cm x 14.51 cm")
        << "Aida counts one thread a stitch";
    Set(D::kIdSizeText, "-");
    D().UpdateSizeTexts(D::kIdTitle);
    EXPECT_EQ(Get(D::kIdSizeText), "-") << "the title leaves the summary";
}

TEST_F(NewImageTest, TypingReachesTheSizeFieldsAndTheOkButton) {
    Make(D::kModeImport, 640, 480);
    Set(D::kIdCountH, "14");
    Set(D::kIdWidth, "300");
    // Sends the field's command through the dialog instead of calling SyncImportSize, so the way
    // from the field to the other size is covered: 300 * 480 / 640 = 225.
    YWin0_SendCommand(&D(), 2, W(D::kIdWidth), D::kIdWidth);
    Pump();
    EXPECT_EQ(Get(D::kIdHeight), "225");
    EXPECT_TRUE(D().BarButton(1)->IsEnabled());
    // A width of 0 lies below the smallest size, so OK must be disabled again after having been
    // enabled.
    Set(D::kIdWidth, "0");
    YWin0_SendCommand(&D(), 2, W(D::kIdWidth), D::kIdWidth);
    Pump();
    EXPECT_FALSE(D().BarButton(1)->IsEnabled());
}

// ---- "Linen Th./One Stich:" typed ---------------------------------------------------------

struct ThreadsCase {
    const char* typed;
    bool taken;
};

// Tries both sides of each bound, 0 and 1 as well as 32767 and 32768, and a number too large for a
// 32-bit integer.
const ThreadsCase kThreadsCases[] = {
    {"abc", false},   {"-2", false}, {"99999999999", false}, {"0", false},
    {"32768", false}, {"1", true},   {"32767", true},        {"3", true},
};

class ThreadsField : public NewImageTest, public ::testing::WithParamInterface<ThreadsCase> {
protected:
    // The dialog shown, on linen, with 2 threads a stitch.
    YDlg_NewImage* Shown(int mode) {
        YNewImageSetup setup;
        setup.mode = mode;
        setup.sourceWidth = 120;
        setup.sourceHeight = 90;
        // A failed Make comes back as null, and the test asserts on it before it uses the dialog.
        if (!Make(setup)) return nullptr;
        D().Show();
        D().Form().SetGroupSelection(D::kIdCloth, D::kIdLinen);
        Set(D::kIdThreads, "2");
        D().OnFormCommand(D::kIdLinen, 1);
        Pump();
        return &D();
    }
    // A click into the field, its text emptied by End and BackSpace, the text typed.
    void TypeInto(YWidget* field, const char* text) {
        const YRect r = field->GetRectInParent();
        MoveTo(&D(), r.left + 5, (r.top + r.bottom) / 2);
        yplat::headless::AdvanceTime(1000);
        Press();
        Release();
        yplat::headless::PressKey(VK_END);
        // The field holds only the "2" from Shown, so twelve presses are more than enough to empty
        // it.
        for (int i = 0; i < 12; ++i)
            yplat::headless::PressKey(VK_BACK);
        // Widening char by char is right only for ASCII, which is all that the table holds.
        std::u16string keys;
        for (const char* p = text; *p; ++p)
            keys.push_back(static_cast<char16_t>(*p));
        yplat::headless::TypeText(keys);
        Pump();
    }
};

// The field takes 1 to 32767 and flags anything else, greying OK, in each
// mode and language, as the number fields beside it do.
TEST_P(ThreadsField, TakesOneTo32767AndFlagsAnythingElse) {
    const ThreadsCase& c = GetParam();
    // Each typed text runs through six dialogs, two languages by three modes, and each starts
    // again from a valid 2.
    for (const int language : {kUILanguageEnglish, kUILanguageJapanese}) {
        YSetUILanguage(language);
        for (const int mode : {D::kModeNew, D::kModeImport, D::kModeInfo}) {
            SCOPED_TRACE("mode " + std::to_string(mode) + ", language " + std::to_string(language));
            YDlg_NewImage* d = Shown(mode);
            ASSERT_NE(d, nullptr);
            // OK has to be enabled first, otherwise finding it disabled later would say nothing
            // about the typed text.
            ASSERT_TRUE(d->BarButton(1)->IsEnabled()) << "the field filled with 2";
            YWidget* field = W(D::kIdThreads);
            ASSERT_NE(field, nullptr);
            TypeInto(field, c.typed);
            EXPECT_EQ(field->IsInvalid(), !c.taken) << "flagged";
            EXPECT_EQ(d->BarButton(1)->IsEnabled(), c.taken) << "OK";
            // std::stoi throws on "abc" and on 99999999999, so it may run only for texts that the
            // field takes.
            if (c.taken) {
                EXPECT_EQ(Get(D::kIdThreads), c.typed);
                EXPECT_EQ(d->ThreadsPerStitch(), std::stoi(c.typed));
            }
            YButton* ok = d->BarButton(1);
            // The click is sent as a command even when OK is disabled, so the dialog itself has to
            // refuse a bad number and can't rely on the greyed button. The dialog object is still
            // read after it has closed.
            YWin0_SendCommand(d, YButton::kCodeClicked, ok, ok->Id());
            Pump();
            EXPECT_EQ(d->Children() && d->Children()->closed, c.taken)
                << "OK ends the dialog only on a number it takes";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Typed, ThreadsField, ::testing::ValuesIn(kThreadsCases),
                         [](const ::testing::TestParamInfo<ThreadsCase>& i) {
                             // Test names may hold only letters, digits and underscores and must
                             // differ from one another, so "-2" becomes "_2". The cast is needed
                             // because std::isalnum is undefined for negative char values.
                             std::string name;
                             for (const char* p = i.param.typed; *p; ++p)
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return name;
                         });

} // namespace
} // namespace newimagetest
