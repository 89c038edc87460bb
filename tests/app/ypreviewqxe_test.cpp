// The chart preview's options: the controls and their texts, the "[Print]"
// keys, each command's effect on the body, the mesh and Real Size, and the
// print command's sequence of opening, closing and reopening.
#include "ypreviewqxe_fixture.h"

#include "chart/ystitch.h"
#include "tests/imaging/editview_fixture.h"
#include "tests/window/pngwrite.h"
#include "ytest_paths.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

using previewqxetest::OwnerFrame;
using previewqxetest::PreviewQXETest;

// The job's name is read after Open, so it shows what remains once the preview has created itself.
// The job and the preview each have a documentName, and the two hold different texts. The body
// pointer is the fixture's body_, handed over by PrepareForChart inside OpenPreview.
TEST_F(PreviewQXETest, TheJobIsNamedForTheProgramAfterThePreviewsOwnCreation) {
    YPreviewQXE* preview = OpenPreview();
    ASSERT_NE(preview, nullptr);
    EXPECT_STREQ(preview->job.documentName.CStr(), "Tandrel");
    EXPECT_STREQ(preview->documentName.CStr(), "ZUZOV_ARE") << "the library's default stays";
    EXPECT_EQ(preview->job.body, &body_);
    EXPECT_EQ(preview->job.printer, &preview->Printer());
}

// One expected control position. The accessor is a plain function pointer, so the table can be
// built before a preview exists, and each lambda in it must stay without captures. The rectangle
// includes its right and bottom edges, so {4, 2, 128, 26} is 125 wide and 25 high. inFrame tells
// which parent the rectangle is measured from.
struct Placed {
    const char* name;
    YWin0& (*control)(YPreviewQXE&);
    YRect rect;
    bool inFrame;
};

// The cm and inch rows count from the corner of the unit frame, the others from the second panel.
// Moving the frame therefore changes the "Unit" row alone.
const Placed kPlaced[] = {
    {"Fill", [](YPreviewQXE& p) -> YWin0& { return p.FillBox(); }, {4, 2, 128, 26}, false},
    {"FillBack", [](YPreviewQXE& p) -> YWin0& { return p.FillBackBox(); }, {4, 30, 128, 54}, false},
    {"Mesh", [](YPreviewQXE& p) -> YWin0& { return p.MeshBox(); }, {4, 58, 128, 82}, false},
    {"Mark", [](YPreviewQXE& p) -> YWin0& { return p.MarkBox(); }, {4, 86, 128, 110}, false},
    {"Unit", [](YPreviewQXE& p) -> YWin0& { return p.UnitFrame(); }, {4, 114, 103, 183}, false},
    {"cm", [](YPreviewQXE& p) -> YWin0& { return p.UnitCm(); }, {2, 17, 61, 40}, true},
    {"inch", [](YPreviewQXE& p) -> YWin0& { return p.UnitInch(); }, {2, 40, 61, 63}, true},
    {"Finished",
     [](YPreviewQXE& p) -> YWin0& { return p.FinishedImageBox(); },
     {4, 189, 128, 213},
     false},
    {"Separate",
     [](YPreviewQXE& p) -> YWin0& { return p.SeparateTableBox(); },
     {4, 215, 128, 239},
     false},
    {"MeshCaption",
     [](YPreviewQXE& p) -> YWin0& { return p.MeshCaption(); },
     {4, 241, 128, 255},
     false},
    {"MeshValue", [](YPreviewQXE& p) -> YWin0& { return p.MeshValue(); }, {4, 257, 43, 271}, false},
    {"MeshBar", [](YPreviewQXE& p) -> YWin0& { return p.MeshBar(); }, {46, 257, 130, 271}, false},
    {"RealSize",
     [](YPreviewQXE& p) -> YWin0& { return p.RealSizeButton(); },
     {4, 280, 83, 304},
     false},
};

TEST_F(PreviewQXETest, TheOptionsLieAtTheirRectanglesOnTheSecondPanel) {
    YPreviewQXE* preview = OpenPreview();
    ASSERT_NE(preview, nullptr);
    for (const Placed& p : kPlaced) {
        SCOPED_TRACE(p.name);
        YWin0& control = p.control(*preview);
        ASSERT_NE(control.Handle(), nullptr);
        // The casts give both arms of the conditional one pointer type. The parent is checked
        // along with the rectangle, since the same numbers under another parent would be another
        // place on the screen.
        EXPECT_EQ(control.Parent(), p.inFrame ? static_cast<YWin0*>(&preview->UnitFrame())
                                              : static_cast<YWin0*>(&preview->SecondPanel()));
        const YRect r = control.GetRectInParent();
        EXPECT_EQ(r.left, p.rect.left);
        EXPECT_EQ(r.top, p.rect.top);
        EXPECT_EQ(r.right, p.rect.right);
        EXPECT_EQ(r.bottom, p.rect.bottom);
    }
    // The ids are written as numbers here, while kOptionRows uses the class's constants. A
    // constant given a new value would still agree with itself there, but not with these lines.
    EXPECT_EQ(preview->FillBox().Id(), 301);
    EXPECT_EQ(preview->FillBackBox().Id(), 310);
    EXPECT_EQ(preview->MeshBox().Id(), 401);
    EXPECT_EQ(preview->MarkBox().Id(), 402);
    EXPECT_EQ(preview->UnitFrame().Id(), 309);
    EXPECT_EQ(preview->UnitCm().Id(), 302);
    EXPECT_EQ(preview->UnitInch().Id(), 303);
    EXPECT_EQ(preview->SeparateTableBox().Id(), 304);
    EXPECT_EQ(preview->MeshBar().Id(), 305);
    EXPECT_EQ(preview->FinishedImageBox().Id(), 307);
    EXPECT_EQ(preview->RealSizeButton().Id(), 315);
}

// One control with its caption in both languages. The Japanese text is kept in UTF-16 and turned
// into Shift-JIS by the test, so the source needs no bytes in that charset.
struct Texts {
    YWidget& (*control)(YPreviewQXE&);
    const char* english;
    const char16_t* japanese;
};

const Texts kTexts[] = {
    {[](YPreviewQXE& p) -> YWidget& { return p.FillBox(); }, "Fill", u"塗り"},
    {[](YPreviewQXE& p) -> YWidget& { return p.FillBackBox(); }, "Fill Background",
     u"背景色の塗り"},
    {[](YPreviewQXE& p) -> YWidget& { return p.MeshBox(); }, "Mesh", u"メッシュ"},
    {[](YPreviewQXE& p) -> YWidget& { return p.MarkBox(); }, "Mark", u"記号"},
    {[](YPreviewQXE& p) -> YWidget& { return p.UnitFrame(); }, "Unit", u"サイズの単位"},
    {[](YPreviewQXE& p) -> YWidget& { return p.UnitCm(); }, "cm", u"cm"},
    {[](YPreviewQXE& p) -> YWidget& { return p.UnitInch(); }, "inch", u"inch"},
    {[](YPreviewQXE& p) -> YWidget& { return p.FinishedImageBox(); }, "Finished Image", u"完成図"},
    {[](YPreviewQXE& p) -> YWidget& { return p.SeparateTableBox(); }, "Separate Table",
     u"色テーブル独立"},
    {[](YPreviewQXE& p) -> YWidget& { return p.MeshCaption(); }, "Mesh Size:", u"升目の大きさ:"},
    {[](YPreviewQXE& p) -> YWidget& { return p.RealSizeButton(); }, "Real Size:", u"実寸"},
};

// The language is set before each preview is opened, and the preview is closed again at the end of
// the pass, so each language is tested on newly created controls. TearDown puts the language back
// to 0, also when an assertion ends the test early.
TEST_F(PreviewQXETest, TheCaptionsFollowTheInterfaceLanguage) {
    for (const int language : {kUILanguageEnglish, kUILanguageJapanese}) {
        SCOPED_TRACE(language);
        YSetUILanguage(language);
        YPreviewQXE* preview = OpenPreview();
        ASSERT_NE(preview, nullptr);
        for (const Texts& t : kTexts) {
            YStr want;
            if (language == kUILanguageJapanese)
                want.SetWide(t.japanese, kCharsetSJIS);
            else
                want.AssignText(t.english);
            EXPECT_TRUE(YStr::Equals(t.control(*preview).GetCaption(), want)) << t.english;
        }
        ClosePreview();
    }
}

// The bar counts tenths of a millimetre: 1 to 300 is 0.1 to 30.0 mm, a line step is 0.1 mm and a
// page step 1 mm. Nothing has put a mesh into the owner's fabric record here, and the preview
// opens at position 26, shown as 2.60.
TEST_F(PreviewQXETest, TheMeshBarRunsInTenthsWithItsValueTip) {
    YPreviewQXE* preview = OpenPreview();
    ASSERT_NE(preview, nullptr);
    YScrollBar& bar = preview->MeshBar();
    EXPECT_TRUE(bar.IsHorizontal());
    EXPECT_EQ(bar.RangeLow(), 1);
    EXPECT_EQ(bar.RangeHigh(), 300);
    EXPECT_EQ(bar.LineStep(), 1);
    EXPECT_EQ(bar.PageStep(), 10);
    EXPECT_TRUE(bar.WidgetState() & YWidget::kStateShowHint);
    EXPECT_EQ(bar.Position(), 26);
    EXPECT_EQ(Caption(preview->MeshValue()), "2.60");
    EXPECT_TRUE(preview->UnitCm().IsChecked());
    EXPECT_FALSE(preview->UnitInch().IsChecked());
}

// Null means that the key is left out of the settings file, while an empty string is a key that is
// present with no text. The bools are the box states expected after opening.
struct Stored {
    const char* fill;
    const char* fillBack;
    const char* mesh;
    const char* mark;
    bool fillOn, fillBackOn, meshOn, markOn;
};

// Only "0" and "1" count as answers. The last row shows that other text gives the box's default,
// as a missing key does: "2" leaves Fill Background off and "no" leaves Mesh on.
TEST_F(PreviewQXETest, TheBoxesReadTheirKeysAndAMissingKeyHasItsDefault) {
    static const Stored kCases[] = {
        {nullptr, nullptr, nullptr, nullptr, false, false, true, true},
        {"1", "1", "0", "0", true, true, false, false},
        {"0", "0", "1", "1", false, false, true, true},
        {"yes", "2", "no", "", false, false, true, true},
    };
    for (const Stored& c : kCases) {
        SCOPED_TRACE(std::string(c.fill ? c.fill : "-") + "," + (c.mesh ? c.mesh : "-"));
        // Opening the preview writes the keys back, so without this a null entry could find the
        // value written by an earlier pass.
        ForgetSettings();
        const char* keys[] = {"Fill", "FillBack", "Mesh", "Mark"};
        const char* values[] = {c.fill, c.fillBack, c.mesh, c.mark};
        for (int i = 0; i < 4; ++i)
            if (values[i]) PutSetting(keys[i], values[i]);
        // body_ belongs to the fixture and lives through all the passes. Clearing its flags makes
        // sure that the bits checked below were set by this opening and not left from the last
        // one.
        body_.flags.bits = 0;
        YPreviewQXE* preview = OpenPreview();
        ASSERT_NE(preview, nullptr);
        EXPECT_EQ(preview->FillBox().IsChecked(), c.fillOn);
        EXPECT_EQ(preview->FillBackBox().IsChecked(), c.fillBackOn);
        EXPECT_EQ(preview->MeshBox().IsChecked(), c.meshOn);
        EXPECT_EQ(preview->MarkBox().IsChecked(), c.markOn);
        // Shown: the body holds what the boxes show, and the keys are written.
        EXPECT_EQ(body_.flags.Has(YPrintFlags::kFill), c.fillOn);
        EXPECT_EQ(body_.flags.Has(YPrintFlags::kFillBackground), c.fillBackOn);
        EXPECT_EQ(body_.flags.Has(YPrintFlags::kMesh), c.meshOn);
        EXPECT_EQ(body_.flags.Has(YPrintFlags::kMark), c.markOn);
        EXPECT_EQ(Setting("Fill"), c.fillOn ? "1" : "0");
        EXPECT_EQ(Setting("FillBack"), c.fillBackOn ? "1" : "0");
        EXPECT_EQ(Setting("Mesh"), c.meshOn ? "1" : "0");
        EXPECT_EQ(Setting("Mark"), c.markOn ? "1" : "0");
        // BeadsTable has no box among these four, yet it is written with them when the preview is
        // shown.
        EXPECT_EQ(Setting("BeadsTable"), "0");
        ClosePreview();
    }
}

// The Beads Table flag is set beforehand to show that opening replaces the body's flags as a whole
// rather than adding to them. With no keys stored, the boxes take their defaults, so only Mesh and
// Mark remain. The body's mesh is half of the preview's 2.6 mm, which gives 1.3.
TEST_F(PreviewQXETest, WithFreshSettingsTheShownPreviewsBodyHoldsTheBoxes) {
    ASSERT_EQ(body_.flags.bits, YPrintFlags::kDefault);
    body_.flags.Set(YPrintFlags::kBeadsTable, true);
    YPreviewQXE* preview = OpenPreview();
    ASSERT_NE(preview, nullptr);
    const std::uint16_t shown = YPrintFlags::kMesh | YPrintFlags::kMark;
    EXPECT_EQ(body_.flags.bits, shown) << "Fill Background off, Beads Table and the rest cleared";
    EXPECT_DOUBLE_EQ(body_.mesh, 1.3);
    // Setting answers "-" for a key that is not in the file, which sets it apart from a stored
    // "0".
    EXPECT_EQ(Setting("FinishedImage"), "-") << "written only by a click";
    const int draws = body_.draws;
    // Showing the preview has already brought the body in line with the boxes, so this second call
    // finds no difference and must not cost another draw.
    preview->SaveChartSettings();
    EXPECT_EQ(body_.draws, draws) << "an unchanged body is not drawn again";
}

// What a click on one option box must do. Separate Table has no key because it is kept in the
// fabric record's printOptions, which the owner fills when the preview closes.
struct OptionRow {
    const char* name;
    std::uint16_t id;
    const char* key;    // written by the click, or null
    std::uint16_t flag; // turned over by the click
    bool relayout;      // a new layout, else a redraw
};

const OptionRow kOptionRows[] = {
    {"Fill", YPreviewQXE::kFillId, "Fill", YPrintFlags::kFill, false},
    {"FillBack", YPreviewQXE::kFillBackId, "FillBack", YPrintFlags::kFillBackground, false},
    {"Mesh", YPreviewQXE::kMeshId, "Mesh", YPrintFlags::kMesh, false},
    {"Mark", YPreviewQXE::kMarkId, "Mark", YPrintFlags::kMark, false},
    {"Separate", YPreviewQXE::kSeparateTableId, nullptr, YPrintFlags::kSeparateTable, true},
    {"Finished", YPreviewQXE::kFinishedImageId, "FinishedImage", YPrintFlags::kFinishedImage, true},
};

// Finds the button for a command id. Each id in kOptionRows has its own case; a row added there
// needs one here too, because any other id falls through to the Real Size button.
YButton& Control(YPreviewQXE& p, std::uint16_t id) {
    switch (id) {
    case YPreviewQXE::kFillId:
        return p.FillBox();
    case YPreviewQXE::kFillBackId:
        return p.FillBackBox();
    case YPreviewQXE::kMeshId:
        return p.MeshBox();
    case YPreviewQXE::kMarkId:
        return p.MarkBox();
    case YPreviewQXE::kSeparateTableId:
        return p.SeparateTableBox();
    case YPreviewQXE::kFinishedImageId:
        return p.FinishedImageBox();
    default:
        return p.RealSizeButton();
    }
}

// Each box is clicked twice, so both directions are tested and it ends as it began: Fill goes to
// "1" and back to "0", Mesh to "0" and back to "1". Layouts are counted exactly, because a redraw
// must cause none and a new layout takes two. Draws have only a lower bound.
TEST_F(PreviewQXETest, EachBoxWritesItsKeySetsItsFlagAndRedrawsOrLaysOut) {
    YPreviewQXE* preview = OpenPreview();
    ASSERT_NE(preview, nullptr);
    for (const OptionRow& row : kOptionRows) {
        SCOPED_TRACE(row.name);
        for (int turn = 0; turn < 2; ++turn) {
            YButton& box = Control(*preview, row.id);
            const int layouts = body_.layouts, draws = body_.draws;
            Click(box);
            EXPECT_EQ(body_.flags.Has(row.flag), box.IsChecked());
            if (row.key) {
                EXPECT_EQ(Setting(row.key), box.IsChecked() ? "1" : "0");
            }
            EXPECT_EQ(body_.layouts - layouts, row.relayout ? 2 : 0)
                << "a new layout counts the pages and lays out again for the zoom";
            EXPECT_GE(body_.draws - draws, 1) << "the page is drawn again";
        }
    }
}

TEST_F(PreviewQXETest, AnotherCodeOfAnOptionsIdDoesNothing) {
    YPreviewQXE* preview = OpenPreview();
    ASSERT_NE(preview, nullptr);
    for (const OptionRow& row : kOptionRows) {
        SCOPED_TRACE(row.name);
        YButton& box = Control(*preview, row.id);
        // The box is turned without reporting a click, so it now disagrees with the body's flag.
        // If the preview acted on the pressed code, it would copy the new state and the flags
        // would change. The counters are read after this step so that they measure the command
        // alone.
        box.SetCheck(!box.IsChecked(), false);
        const std::uint16_t flags = body_.flags.bits;
        const int layouts = body_.layouts, draws = body_.draws;
        YWin0_SendCommand(preview, YButton::kCodePressed, &box, row.id);
        EXPECT_EQ(body_.flags.bits, flags);
        EXPECT_EQ(body_.layouts, layouts);
        EXPECT_EQ(body_.draws, draws);
    }
}

// Every bit outside the unit field starts set, so a radio that wrote more than its field would be
// seen clearing one. The field is 0x000E: with it empty the value is 0xFFF1, inch adds 0x0002 and
// gives 0xFFF3, and cm is zero in the field and gives 0xFFF1 again.
TEST_F(PreviewQXETest, TheUnitRadiosSetOnlyTheUnitBitsAndLayNothingOut) {
    YPreviewQXE* preview = OpenPreview();
    ASSERT_NE(preview, nullptr);
    body_.flags.bits = 0xFFFF & ~YPrintFlags::kUnitMask;
    const int layouts = body_.layouts;
    Click(preview->UnitInch());
    EXPECT_EQ(body_.flags.bits, 0xFFFF & ~0x000C) << "inch is 2 in bits 1 to 3";
    Click(preview->UnitCm());
    EXPECT_EQ(body_.flags.bits, 0xFFFF & ~YPrintFlags::kUnitMask);
    EXPECT_EQ(body_.layouts, layouts);
}

// Position 45 is 4.5 mm, and the body gets half of it, 2.25. The change of mesh comes from the bar
// and the bar's position must stay 45. Exactly two layouts, one round of counting and laying out,
// show that this does not start a second round.
TEST_F(PreviewQXETest, TheMeshBarSetsHalfTheMeshInTheBodyAndLaysOut) {
    YPreviewQXE* preview = OpenPreview();
    ASSERT_NE(preview, nullptr);
    const int layouts = body_.layouts;
    preview->MeshBar().SetPos(45, true);
    EXPECT_DOUBLE_EQ(preview->Mesh(), 4.5);
    EXPECT_DOUBLE_EQ(body_.mesh, 2.25);
    EXPECT_EQ(Caption(preview->MeshValue()), "4.50");
    EXPECT_EQ(preview->MeshBar().Position(), 45);
    EXPECT_EQ(body_.layouts - layouts, 2);
}

// A mesh as the fabric record stores it, in tenths of a millimetre, and what the preview makes of
// it.
struct StoredMesh {
    int stored;
    double mesh;
    int position;
    const char* shown;
};

// The record's mesh is taken from 10 to 100, that is 1.0 to 10.0 mm, which is narrower than the
// bar's own range. A value outside is not moved to the nearest limit but replaced by 2.6 mm: 9
// gives 26, not 10, and 101 gives 26, not 100.
TEST_F(PreviewQXETest, TheFabricRecordsMeshIsTakenInItsRange) {
    // A whole mesh shows no fraction, as the formatter writes whole reals.
    static const StoredMesh kCases[] = {
        {26, 2.6, 26, "2.60"},  {0, 2.6, 26, "2.60"},   {150, 2.6, 26, "2.60"},
        {10, 1.0, 10, "1"},     {100, 10.0, 100, "10"}, {9, 2.6, 26, "2.60"},
        {101, 2.6, 26, "2.60"}, {-26, 2.6, 26, "2.60"}, {33, 3.3, 33, "3.30"},
    };
    MakeOwner();
    for (const StoredMesh& c : kCases) {
        SCOPED_TRACE(c.stored);
        // This must come before OpenPreview, which hands the record to the preview. It is needed
        // in every pass, since closing the preview stores its mesh back into the same record.
        owner_->cloth.meshSize = c.stored;
        YPreviewQXE* preview = OpenPreview();
        ASSERT_NE(preview, nullptr);
        EXPECT_NEAR(preview->Mesh(), c.mesh, 1e-12);
        EXPECT_NEAR(body_.mesh, c.mesh * 0.5, 1e-12);
        EXPECT_EQ(preview->MeshBar().Position(), c.position);
        EXPECT_EQ(Caption(preview->MeshValue()), c.shown);
        ClosePreview();
    }
}

TEST_F(PreviewQXETest, RealSizeWithoutAChartChangesNothing) {
    YPreviewQXE* preview = OpenPreview();
    ASSERT_NE(preview, nullptr);
    ASSERT_EQ(body_.view, nullptr);
    Click(preview->RealSizeButton());
    EXPECT_DOUBLE_EQ(preview->Mesh(), 2.6);
    EXPECT_EQ(preview->MeshBar().Position(), 26);
}

// Real Size measures the chart being previewed, whatever information page was
// drawn last, and keeps the mesh within the bar's 0.1 to 30.0 mm.
TEST_F(PreviewQXETest, RealSizeTakesTheMeshOfThePreviewedChartWithinTheBar) {
    // The owner is made first because the view needs it as its parent, earlier than OpenPreview
    // would make it.
    MakeOwner();
    YStitch view;
    ASSERT_TRUE(editviewtest::OpenView(&view, owner_, {0, 0, 199, 199}, 280, 40));
    body_.view = &view;
    // The expected mesh is the length of the unit in millimetres times the threads per stitch,
    // divided by the thread count, then held within 0.1 to 30.0. Two threads at 10 per cm give 10
    // * 2 / 10 = 2.0; two at 1 per inch give 50.8, held to 30; one at 200 per cm gives 0.05,
    // raised to 0.1. The order matters for the last row: the pass before it stores 0.1 mm as 1,
    // which is out of the record's range, so this preview opens at 2.6.
    const struct {
        double countX;
        bool perInch;
        int threads;
        double mesh;
        int position;
        const char* shown;
    } cases[] = {
        {14, true, 1, 25.4 / 14, 18, "1.81"}, {10, false, 2, 2.0, 20, "2"},
        {1, false, 1, 10.0, 100, "10"},       {1, true, 2, 30.0, 300, "30"},
        {200, false, 1, 0.1, 1, "0.10"},      {-5, false, 1, 2.6, 26, "2.60"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.countX) + (c.perInch ? " per inch" : " per cm"));
        view.chartInfo.cloth.countX = static_cast<float>(c.countX);
        view.chartInfo.countUnit =
            c.perInch ? YStitch_ChartInfo::kPerInch : YStitch_ChartInfo::kPerCentimetre;
        view.chartInfo.threadsPerStitch = static_cast<std::int16_t>(c.threads);
        // What the information page of another chart left behind.
        body_.widthStitches = 10;
        // Taken as the chart's size, these leftovers would give 1000 cm over 10 stitches, 1000 mm
        // each, and the mesh would end at the bar's limit of 30 mm.
        body_.finishedWidthCm = 1000;
        YPreviewQXE* preview = OpenPreview();
        ASSERT_NE(preview, nullptr);
        const int layouts = body_.layouts;
        Click(preview->RealSizeButton());
        EXPECT_NEAR(preview->Mesh(), c.mesh, 1e-12);
        EXPECT_NEAR(body_.mesh, c.mesh * 0.5, 1e-12);
        EXPECT_EQ(preview->MeshBar().Position(), c.position);
        EXPECT_EQ(Caption(preview->MeshValue()), c.shown);
        // The negative count in the last row is included: its click also lays out once, although
        // the mesh is 2.6 before and after.
        EXPECT_EQ(body_.layouts - layouts, 2);
        ClosePreview();
    }
    // The view is a local of this test, while body_ lives on into TearDown, so the pointer is
    // taken back before the view goes.
    body_.view = nullptr;
}

// NaN compares false with everything, so a test for "zero or less" would let it through; only a
// check that the mesh is greater than zero refuses all three values. Both the preview's mesh and
// the body's half must stay as they were.
TEST_F(PreviewQXETest, AMeshThatIsNotPositiveIsRefused) {
    YPreviewQXE* preview = OpenPreview();
    ASSERT_NE(preview, nullptr);
    preview->SetMeshSize(true, std::nan(""));
    preview->SetMeshSize(true, 0);
    preview->SetMeshSize(true, -1);
    EXPECT_DOUBLE_EQ(preview->Mesh(), 2.6);
    EXPECT_DOUBLE_EQ(body_.mesh, 1.3);
}

// The preview is created by hand because OpenPreview would call PrepareForChart and give it a
// body. With a body, opening alone would already have written both keys.
TEST_F(PreviewQXETest, WithoutAChartBodyTheOptionsWriteNothing) {
    MakeOwner();
    ASSERT_TRUE(owner_->form.Create(owner_, OwnerFrame::kPreviewId));
    YPreviewQXE* preview = owner_->form.Get();
    ASSERT_TRUE(preview->Open());
    Pump();
    Click(preview->FillBox());
    preview->SaveBeadsTable();
    EXPECT_EQ(Setting("Fill"), "-");
    EXPECT_EQ(Setting("BeadsTable"), "-");
}

TEST_F(PreviewQXETest, TheFabricRecordsPaperAndSeparateTableReachThePreview) {
    MakeOwner();
    // The paper number stands in the upper digits and the orientation in the lowest hexadecimal
    // digit: 9 * 16 + 1 is 145, or 0x91.
    owner_->cloth.paperCode = 9 * 16 + 1; // A4 landscape
    owner_->cloth.printOptions = YStitch_ClothInfo::kPrintTableApart;
    YPreviewQXE* preview = OpenPreview();
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->GetPaperCode(), 0x91);
    EXPECT_TRUE(preview->SeparateTableBox().IsChecked());
    EXPECT_TRUE(body_.flags.Has(YPrintFlags::kSeparateTable));
}

// Closing takes two steps. The Back button makes the preview notify the owner, which stores the
// settings in its fabric record and posts a second command to itself; only when that is handled in
// Pump is the preview destroyed. Destroying it in the first step would remove the preview while
// its own button's Notify is still running.
TEST_F(PreviewQXETest, ClosingNotifiesTheOwnerWhichDestroysThePreviewLater) {
    MakeOwner();
    owner_->cloth.paperCode = 9 * 16 + 1; // A4 landscape
    YPreviewQXE* preview = OpenPreview();
    ASSERT_NE(preview, nullptr);
    preview->MeshBar().SetPos(33, true);
    Click(preview->SeparateTableBox());
    // Opening may have left commands in the owner's list. With the list emptied, the first entry
    // after the click is the closing notification.
    owner_->commands.clear();
    preview->BackButton().Notify(YButton::kCodeClicked);
    // The notification has come, the destroy is still queued.
    ASSERT_FALSE(owner_->commands.empty());
    EXPECT_EQ(owner_->commands.front(), frametest::Cmd(209, 1));
    EXPECT_EQ(owner_->destroys, 0);
    EXPECT_NE(owner_->form.Get(), nullptr);
    Pump();
    EXPECT_EQ(owner_->destroys, 1);
    EXPECT_EQ(owner_->form.Get(), nullptr);
    EXPECT_TRUE(owner_->IsVisible());
    EXPECT_EQ(owner_->cloth.meshSize, 33);
    EXPECT_EQ(owner_->cloth.paperCode, 0x91) << "the paper as chosen, after the printer closed";
    EXPECT_EQ(owner_->cloth.printOptions, 1);
}

// The state comes back by two routes: the boxes from the settings file, which each click writes,
// and the mesh from the owner's fabric record, which closing fills. The mesh of 4.1 mm is stored
// as 41, inside the range that the record's reader accepts.
TEST_F(PreviewQXETest, ReopeningKeepsTheBoxesAndMeshButNotTheFinishedImage) {
    YPreviewQXE* preview = OpenPreview();
    ASSERT_NE(preview, nullptr);
    Click(preview->FillBox());
    Click(preview->MarkBox());
    Click(preview->FinishedImageBox());
    preview->MeshBar().SetPos(41, true);
    ASSERT_TRUE(body_.flags.Has(YPrintFlags::kFinishedImage));
    ClosePreview();
    ASSERT_EQ(owner_->form.Get(), nullptr);
    preview = OpenPreview();
    ASSERT_NE(preview, nullptr);
    EXPECT_TRUE(preview->FillBox().IsChecked());
    EXPECT_FALSE(preview->MarkBox().IsChecked());
    EXPECT_TRUE(preview->MeshBox().IsChecked());
    EXPECT_FALSE(preview->FillBackBox().IsChecked());
    EXPECT_FALSE(preview->FinishedImageBox().IsChecked());
    // The same body_ serves both previews and still had this flag set when the second one opened,
    // so opening must have cleared it.
    EXPECT_FALSE(body_.flags.Has(YPrintFlags::kFinishedImage));
    EXPECT_EQ(Setting("FinishedImage"), "1") << "kept, but never read";
    EXPECT_NEAR(preview->Mesh(), 4.1, 1e-12);
    EXPECT_EQ(preview->MeshBar().Position(), 41);
    EXPECT_TRUE(body_.flags.Has(YPrintFlags::kFill));
    EXPECT_FALSE(body_.flags.Has(YPrintFlags::kMark));
}

} // namespace

namespace {

using previewqxetest::PreviewQXETest;

// The chart preview as shown, in English and Japanese, for a person to look at:
// build/artifacts/app_chart_preview_en.png and app_chart_preview_ja.png.
TEST_F(PreviewQXETest, GalleryOfTheChartPreviewInBothLanguages) {
    for (const int language : {kUILanguageEnglish, kUILanguageJapanese}) {
        SCOPED_TRACE(language);
        YSetUILanguage(language);
        MakeOwner({20, 20, 1019, 799}); // tall enough for every option
        auto stitch = std::make_unique<YStitch>();
        YStitch* view = stitch.get();
        ASSERT_TRUE(editviewtest::OpenView(view, owner_, {0, 0, 199, 199}, 60, 40));
        YADIB* planes = view->GetEditImage();
        planes->Fill(RGB(250, 246, 232), 0, 0);
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 60; ++x) {
                // The planes are filled in blocks of 2 by 2 pixels, which form diagonal stripes of
                // three colours and one gap. At (2, 0) n is 1, the second colour; at (5, 2) it is
                // 2 + 1 = 3, and the block stays bare fabric.
                const int n = (x / 2 + y / 2) % 4;
                if (n == 3) continue;
                static const COLORREF kColours[] = {RGB(200, 30, 40), RGB(30, 90, 200),
                                                    RGB(40, 150, 70)};
                planes->D()->SetPixel(x, y, kColours[n]);
                // Zero in this plane means no stitch, so the first colour has to be written as 1
                // and not 0.
                planes->A()->SetPixel(x, y, static_cast<std::uint32_t>(n + 1));
            }
        view->chartInfo.title.AssignText("Gallery");
        view->chartInfo.cloth.countX = 14;
        body_.view = view;
        // Fill is off by default and its key is read when the preview opens, so it has to be
        // stored before OpenPreview.
        PutSetting("Fill", "1");
        YPreviewQXE* preview = OpenPreview();
        ASSERT_NE(preview, nullptr);
        Pump();
        const YRect window = preview->GetWindowRect();
        // The window's rectangle includes its right and bottom edges, hence the added 1. The same
        // width is the row length by which pixels is indexed below.
        const int width = window.right - window.left + 1, height = window.bottom - window.top + 1;
        std::vector<COLORREF> pixels;
        for (int py = 0; py < height; ++py)
            for (int px = 0; px < width; ++px)
                pixels.push_back(yplat::headless::ReadPixel(preview->Handle(), px, py, true));
        // The Fill box's caption is drawn in dark text on the panel.
        const YRect box = preview->FillBox().GetWindowRect();
        int dark = 0;
        for (int py = box.top; py <= box.bottom; ++py)
            for (int px = box.left; px <= box.right; ++px) {
                // The box's rectangle is in the same coordinates as the window's, while pixels
                // starts at the window's own corner, so the window's left and top are subtracted.
                const COLORREF c =
                    pixels[static_cast<std::size_t>((py - window.top) * width + px - window.left)];
                dark += GetRValue(c) < 80 && GetGValue(c) < 80 && GetBValue(c) < 80;
            }
        EXPECT_GT(dark, 10);
        const std::string name = language == kUILanguageJapanese ? "ja" : "en";
        EXPECT_TRUE(
            pngtest::WritePng(ytest::OutDir().string() + "/app_chart_preview_" + name + ".png",
                              width, height, pixels));
        ClosePreview();
        // The stitch view is freed at the end of this pass, and body_ is used again in the next,
        // so it must not keep the pointer.
        body_.view = nullptr;
    }
}

} // namespace
