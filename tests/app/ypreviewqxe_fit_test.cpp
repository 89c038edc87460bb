// Margins that leave the chart no room: the chart preview's status bar names
// what does not fit in the interface's language, and Print sends no job until
// margins with room for it are set.
#include "ypreviewqxe_fixture.h"

#include "chart/ystitch.h"
#include "foundation/yosfile.h"
#include "platform/headless_services.h"
#include "tests/imaging/editview_fixture.h"
#include "ytest_env.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

using previewqxetest::PreviewQXETest;
using previewqxetest::Text;
namespace hl = yplat::headless;

std::string StatusOf(YPreviewQXE* preview) {
    return std::filesystem::path(YOsPath_FromStr(preview->StatusBar().Message())).string();
}

void SetMarginsMm(YPreviewQXE* preview, const char* mm) {
    preview->UnitMm().SetCheck(true, false);
    preview->UnitInch().SetCheck(false, false);
    for (int side = 0; side < 4; ++side)
        preview->MarginEdit(side).SetCaption(Text(mm));
    preview->ApplyMargins(true);
}

struct FitText {
    int language;
    const char* unfit;  // the status after the layout
    const char* refuse; // the status after Print
};

TEST_F(PreviewQXETest, MarginsWithoutRoomForAStitchAreSaidAndPrintSendsNoJob) {
    MakeOwner();
    YStitch view;
    ASSERT_TRUE(editviewtest::OpenView(&view, owner_, {0, 0, 199, 199}, 60, 60));
    body_.view = &view;
    const std::filesystem::path folder = ytest::PrivateRoot() / "fit";
    std::filesystem::create_directories(folder);
    const FitText texts[] = {
        {kUILanguageEnglish,
         "One stitch at Mesh Size 2.60 mm with its row and column numbers, the title and the page "
         "number does not fit on the paper: it needs 28.6 x 30.7 mm, the margins leave 0 x 59.4 "
         "mm.",
         "Not printed: One stitch at Mesh Size 2.60 mm"},
        {kUILanguageJapanese,
         "升目の大きさ 2.60 mm の1目と行・列の番号、タイトル、ページ番号が用紙に入りません: "
         "28.6 x 30.7 mm 必要ですが、余白の内側は 0 x 59.4 mm です。",
         "印刷しません: 升目の大きさ 2.60 mm"},
    };
    for (const FitText& t : texts) {
        SCOPED_TRACE(t.language == kUILanguageEnglish ? "English" : "Japanese");
        YSetUILanguage(t.language);
        YPreviewQXE* preview = OpenPreview();
        ASSERT_NE(preview, nullptr);
        // Letter, the preview's first paper here, with 110 mm on every side: no width.
        SetMarginsMm(preview, "110");
        EXPECT_EQ(body_.Unfitting(), YPrintQXE::kUnfitChart);
        EXPECT_EQ(preview->job.pageCount, 1);
        EXPECT_EQ(StatusOf(preview), t.unfit);

        const std::string pdf = (folder / ("none-" + std::to_string(t.language) + ".pdf")).string();
        hl::PushFileDialogChoice(pdf);
        const int runs = hl::FileDialogRuns();
        preview->job.resultCode = -1;
        Click(preview->PrintButton());
        Pump();
        hl::ClearFileDialogAnswers();
        EXPECT_EQ(preview->job.resultCode, -1) << "no job was started";
        EXPECT_EQ(hl::FileDialogRuns(), runs);
        EXPECT_FALSE(std::filesystem::exists(pdf));
        EXPECT_EQ(StatusOf(preview).rfind(t.refuse, 0), 0u) << StatusOf(preview);

        // Margins with room: the text goes and the chart prints.
        SetMarginsMm(preview, "15");
        EXPECT_EQ(body_.Unfitting(), YPrintQXE::kFits);
        EXPECT_EQ(preview->StatusBar().ShownGroup(), 1);
        const std::string printed =
            (folder / ("chart-" + std::to_string(t.language) + ".pdf")).string();
        hl::PushFileDialogChoice(printed);
        Click(preview->PrintButton());
        Pump();
        EXPECT_EQ(preview->job.resultCode, YPrintJob::kResultPrinted);
        EXPECT_TRUE(std::filesystem::exists(printed));
        ClosePreview();
    }
    body_.view = nullptr;
}

} // namespace
