// Import's file dialog through a stand-in that filters as zenity does (glob
// patterns, letter case counting): a camera's upper-case names are listed under
// the first filter, and the picture chosen there is imported.
#include "e2e_program.h"

#include "tests/window/pngwrite.h"
#include "ytest_env.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

using namespace e2e;

constexpr int kFilterWait = 30000; // start-up and dialogs under the sanitizers
constexpr COLORREF kPhotoRed = RGB(0xC7, 0x2B, 0x3B);

// Pixels of the picture's colour in the chart view.
bool ChartShowsThePicture(const Shot& shot) {
    int n = 0;
    for (int y = 0; y < shot.at.height; ++y)
        for (int x = 0; x < shot.at.width - kRightColumn; ++x)
            n += shot.At(x, y) == 0xC72B3B;
    return n > 500;
}

TEST(E2eImportFilter, UpperCaseNamesAreListedUnderTheFirstFilterAndImported) {
    Y_REQUIRE_E2E_DISPLAY();
    const fs::path root = ytest::PrivateRoot() / "e2e-import-filter";
    fs::create_directories(root);
    Program program(CopyProgram(root / "program", true), root);
    // Import starts in the current folder, the run's.
    const fs::path here = program.Folder();
    ASSERT_TRUE(pngtest::WritePng((here / "PHOTO.PNG").string(), 40, 30,
                                  std::vector<COLORREF>(40 * 30, kPhotoRed)));
    for (const char* name : {"notes.txt", "scan.jpeg", "page.TIFF"})
        std::ofstream(here / name) << "not listed under the first filter";
    program.Start({"-Leng"});
    const Presented main = program.WaitForWindow("Tandrel", kFilterWait);
    ASSERT_FALSE(main.window.empty()) << "no main window presented";

    // File > Import by keyboard; the stand-in picks the first name it lists.
    program.Answer({"?"});
    const size_t seen = program.PresentedWindows().size();
    PressKeys(main.window, "alt f i");
    const Presented dialog = program.WaitForWindow("Tandrel", kFilterWait, seen);
    ASSERT_FALSE(dialog.window.empty()) << "no import dialog: " << program.Asked();
    EXPECT_EQ(ReadText(program.Folder() / "listed.txt"), "PHOTO.PNG\n") << program.Asked();
    const Shot form = PhotographSettled(dialog.window);
    // OK, the first of the bar's buttons at the dialog's bottom right.
    ClickAt(dialog.window, form.at.width - 171, form.at.height - 25);
    ASSERT_TRUE(WaitForWindowGone(dialog.window, kFilterWait)) << "the import dialog stayed";
    const Shot imported = PhotographSettled(main.window, ChartShowsThePicture, kFilterWait);
    SaveShot(imported, "e2e_import_filter");
    EXPECT_TRUE(ChartShowsThePicture(imported)) << "PHOTO.PNG was not imported";
    program.Kill();
}

} // namespace
