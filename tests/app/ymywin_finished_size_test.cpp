// The finished size of a chart wherever the window states it: the new-chart
// and import dialogs, the information dialog and box, the print information
// block and the preview's Real Size; on Aida and linen, per centimetre and per
// inch, with and without a vertical count, for a chart made by New, by Import,
// and read back from a stored chart that holds two threads per stitch.
#include "ymywin_command_fixture.h"

#include "app/ydlg_newimage.h"
#include "ytest_printer.h"

#include <gtest/gtest.h>

#include <optional>

namespace commandtest {
namespace {

using D = YDlg_NewImage;
using Steps = std::vector<DeskScript::Step>;

enum class Made { kNew, kImport, kStored };

struct SizeCase {
    const char* name;
    Made made;
    bool aida;
    bool perInch;
    const char* countH;
    const char* countV;   // nullptr: no vertical count of its own
    int width, height;    // stitches
    const char* finished; // "w cm x h cm"
    const char* printed;  // the information block's size line
    double mesh;          // Real Size: millimetres a stitch
    const char* count;    // the information box's count line
};

void PrintTo(const SizeCase& c, std::ostream* out) {
    *out << c.name;
}

std::string Utf8(const std::u16string& s) {
    return std::filesystem::path(s).string();
}

std::string Text(const YStr& s) {
    return s.CStr() ? s.CStr() : "";
}

class FinishedSizeTest : public WithPrinting<CommandTest>,
                         public testing::WithParamInterface<SizeCase> {
protected:
    // The dialog filled as the case says, two threads per stitch typed in
    // whatever the cloth; the centimetres it shows are kept.
    DeskScript::Step Fill(const SizeCase& c) {
        return OnDialog<D>([this, c](D& d) {
            YFormLayout& f = d.Form();
            f.SetGroupSelection(D::kIdCloth, c.aida ? D::kIdAida : D::kIdLinen);
            f.SetGroupSelection(D::kIdUnit, c.perInch ? D::kIdPerInch : D::kIdPerCm);
            f.SetWidgetText(D::kIdThreads, Str("2"));
            f.SetWidgetText(D::kIdCountH, Str(c.countH));
            f.SetCheck107(c.countV != nullptr);
            if (c.countV) f.SetWidgetText(D::kIdCountV, Str(c.countV));
            f.SetWidgetText(D::kIdWidth, Str(std::to_string(c.width).c_str()));
            f.SetWidgetText(D::kIdHeight, Str(std::to_string(c.height).c_str()));
            d.UpdateSizeTexts(D::kIdWidth);
            dialogShown_ = Text(f.GetWidgetText(D::kIdWidthCm)) + " cm x " +
                           Text(f.GetWidgetText(D::kIdHeightCm)) + " cm";
        });
    }
    void MakeByNew(const SizeCase& c) { Run(101, Steps{Fill(c)}); }
    void MakeByImport(const SizeCase& c) {
        yplat::headless::PushFileDialogChoice(ImportPicture());
        Run(105, Steps{Fill(c)});
    }
    // Made by New, saved, closed and opened again.
    void MakeStored(const SizeCase& c) {
        MakeByNew(c);
        yplat::headless::PushFileDialogChoice(Path("stored.qxe").string());
        Run(104);
        ASSERT_EQ(Stored().threadsPerStitch, 2);
        Run(107);
        ASSERT_FALSE(Win().hasChart);
        ASSERT_TRUE(Win().LoadChart(PathStr("stored.qxe")));
    }
    YStitch_ChartInfo Stored() {
        YChartDocData data;
        YStr errors;
        int code = 0;
        EXPECT_EQ(YChartDoc_Read(PathStr("stored.qxe"), data, errors, code), YChartDocRead::kRead);
        return data.info;
    }
    // The finished size at the end of the information dialog's size text.
    std::string InformationDialogSize() {
        std::string size;
        Run(601, Steps{OnDialog<D>(
                     [&size](D& d) {
                         const std::string text = Text(d.Form().GetWidgetText(D::kIdSizeText));
                         size = text.substr(text.rfind("  :  ") + 5);
                     },
                     YDlgBase::kIdCancel)});
        return size;
    }
    std::u16string InformationBox() {
        Win().SetDocumentState(YMyWin::kStateReadOnly, false);
        const std::vector<Seen> seen = Run(601);
        Win().SetDocumentState(YMyWin::kStateEditable, false);
        return seen.size() == 1 ? seen[0].text : u"";
    }

    std::string dialogShown_;
};

TEST_P(FinishedSizeTest, IsTheSameWhereverTheChartStatesIt) {
    const SizeCase& c = GetParam();
    switch (c.made) {
    case Made::kNew:
        MakeByNew(c);
        EXPECT_EQ(dialogShown_, c.finished) << "the new-chart dialog";
        break;
    case Made::kImport:
        MakeByImport(c);
        EXPECT_EQ(dialogShown_, c.finished) << "the import dialog";
        break;
    case Made::kStored:
        MakeStored(c);
        break;
    }
    ASSERT_TRUE(Win().hasChart);
    const YSize picture = Win().stitch.GetImageSize();
    ASSERT_EQ(picture.width, c.width * 2);
    ASSERT_EQ(picture.height, c.height * 2);
    EXPECT_EQ(Win().stitch.chartInfo.threadsPerStitch, 2) << "kept as typed and read";

    EXPECT_EQ(InformationDialogSize(), c.finished);
    const std::u16string box = InformationBox();
    const std::string cloth = c.aida ? "Cloth:  Aida" : "Cloth:  Linen";
    EXPECT_NE(box.find(desktest::WideOf(Str(cloth.c_str()))), std::u16string::npos) << Utf8(box);
    EXPECT_NE(box.find(desktest::WideOf(Str(c.count))), std::u16string::npos) << Utf8(box);

    // One page at 1 mm a stitch: the information block is drawn on the first.
    Win().stitch.chartInfo.cloth.meshSize = 10;
    Run(109);
    YPreviewQXE* preview = Win().previewHolder.Get();
    ASSERT_NE(preview, nullptr);
    YPrintQXE& body = Win().printBody;
    EXPECT_EQ(body.widthStitches, c.width);
    EXPECT_EQ(Text(body.InfoLine(2)), c.printed);
    preview->RealSizeButton().Notify(YButton::kCodeClicked);
    Pump();
    EXPECT_NEAR(preview->Mesh(), c.mesh, 1e-9) << "Real Size";
    preview->BackButton().Notify(YButton::kCodeClicked);
    Pump();

    if (c.made == Made::kStored) {
        Run(103);
        EXPECT_EQ(Stored().threadsPerStitch, 2) << "saved again as it was read";
    }
}

// "%3.2f" cuts to two decimals, "%2.2f" pads a shorter fraction with blanks.
constexpr SizeCase kFabrics[] = {
    {"AidaPerInchWithVertical", Made::kNew, true, true, "14", "16", 100, 62, "18.14 cm x 9.84 cm",
     "Finished Size: 18.14 cm x 9.84 cm (W: 14 H: 16 ct./inch)", 25.4 / 14,
     "Count:  14, 16 (ct/inch)"},
    {"AidaPerCm", Made::kNew, true, false, "5.5", nullptr, 60, 25, "10.90 cm x 4.54 cm",
     "Finished Size: 10.90 cm x 4.54 cm (5.5   linen thread/cm)", 10 / 5.5,
     "Count:  5.5 , 5.5  (ME/cm)"},
    {"LinenPerInch", Made::kNew, false, true, "28", nullptr, 100, 62, "18.14 cm x 11.24 cm",
     "Finished Size: 18.14 cm x 11.24 cm (28  ct./inch)", 25.4 / 14, "Count:  28, 28 (ct/inch)"},
    {"LinenPerCmWithVertical", Made::kNew, false, false, "12", "11", 50, 37, "8.33 cm x 6.72 cm",
     "Finished Size: 8.33 cm x 6.72 cm (W: 12 H: 11 linen thread/cm)", 10 / 6.0,
     "Count:  12, 11 (ME/cm)"},
};

std::vector<SizeCase> AllCases() {
    std::vector<SizeCase> cases;
    for (Made made : {Made::kNew, Made::kImport, Made::kStored})
        for (SizeCase c : kFabrics) {
            c.made = made;
            cases.push_back(c);
        }
    return cases;
}

std::string SizeCaseName(const testing::TestParamInfo<SizeCase>& i) {
    const char* made[] = {"New", "Import", "Stored"};
    return std::string(made[static_cast<int>(i.param.made)]) + i.param.name;
}

INSTANTIATE_TEST_SUITE_P(Charts, FinishedSizeTest, testing::ValuesIn(AllCases()), SizeCaseName);

} // namespace
} // namespace commandtest
