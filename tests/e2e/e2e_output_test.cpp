// A chart's way out of the program, run as its own process on the X display:
// a picture imported by keyboard, the chart printed to "Save as PDF" from the
// preview and the file read back with poppler, and the exit without saving.
#include "e2e_program.h"

#include "tests/window/pngwrite.h"
#include "ytest_env.h"
#include "ytest_paths.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace e2e;

// Threads of palette 1 (DMC): the import maps each colour to itself.
struct Thread {
    const char* number;
    std::uint32_t rgb;
};
constexpr Thread kThreads[] = {
    {"321", 0xC72B3B}, {"797", 0x13477D}, {"702", 0x47A72F}, {"307", 0xFDED54}};
// The picture: a block of each thread colour, 30 x 20 pixels each; one
// stitch a pixel.
constexpr int kStitchesAcross = 60, kStitchesDown = 40;
constexpr char kBlocksTitle[] = "Four Blocks";
constexpr int kLongWait = 30000; // start-up and dialogs under the sanitizers

void WriteBlocks(const fs::path& path) {
    std::vector<COLORREF> pixels;
    for (int y = 0; y < kStitchesDown; ++y)
        for (int x = 0; x < kStitchesAcross; ++x) {
            const std::uint32_t c = kThreads[(x >= 30) + 2 * (y >= 20)].rgb;
            pixels.push_back(RGB((c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF));
        }
    ASSERT_TRUE(pngtest::WritePng(path.string(), kStitchesAcross, kStitchesDown, pixels));
}

// Pixels of the colour in the columns x0 to x1 (exclusive) from row y0 down.
int Count(const Shot& shot, std::uint32_t rgb, int x0, int x1, int y0 = 0) {
    int n = 0;
    for (int y = y0; y < shot.at.height; ++y)
        for (int x = x0; x < x1 && x < shot.at.width; ++x)
            n += shot.At(x, y) == rgb;
    return n;
}

// Every thread's colour in the chart view (left of the right column) and in the
// colour list (a swatch of 19 x 13 pixels a row, below the column's tabs).
constexpr int kSwatch = 19 * 13;
bool ChartViewShowsEveryThread(const Shot& shot) {
    for (const Thread& t : kThreads)
        if (Count(shot, t.rgb, 0, shot.at.width - kRightColumn) < 500) return false;
    return true;
}
bool ColorListShowsEveryThread(const Shot& shot) {
    for (const Thread& t : kThreads)
        if (Count(shot, t.rgb, shot.at.width - kRightColumn, shot.at.width, 180) < kSwatch)
            return false;
    return true;
}

// The pagination of the chart with a fresh start's print settings in English:
// Letter (215.9 x 279.4 mm), the default paper of "Save as PDF" there, whose
// list holds neither paper of a new chart's code, margins of 1 inch taken as 25 mm, a mesh of
// 2.6 mm (1.3 mm a picture pixel, two pixels a stitch), a ruler band of 13 mm
// on each side, 6 + 6 + 6.1 + 3 mm of title and header above the chart and
// 4 + 3 mm of footer below; an even count of pixels a page.
struct Pagination {
    int stitchesAcross = 0; // of a full page
    int stitchesDown = 0;
    int columns = 0;
    int rows = 0;
    int pages = 0;
};

Pagination ExpectedPagination(int colours) {
    constexpr double kPixel = 1.3;
    const double width = 215.9 - 2 * (25 + 13);
    const double height = 279.4 - 25 - (6 + 6 + 6.1 + 3) - (25 + 4 + 3);
    const auto stitchesOf = [&](double mm) {
        const int pixels = static_cast<int>(mm / kPixel);
        return (pixels - pixels % 2) / 2;
    };
    Pagination p;
    p.stitchesAcross = stitchesOf(width);
    p.stitchesDown = stitchesOf(height);
    p.columns = (kStitchesAcross + p.stitchesAcross - 1) / p.stitchesAcross;
    p.rows = (kStitchesDown + p.stitchesDown - 1) / p.stitchesDown;
    // The information block and colour table (5 mm a row with its header row,
    // 15 mm gap, 5 lines of 4 mm) below the last page's chart, else beside it
    // when 87 mm are free there, else on a page of their own.
    const int lastAcross = kStitchesAcross - (p.columns - 1) * p.stitchesAcross;
    const int lastDown = kStitchesDown - (p.rows - 1) * p.stitchesDown;
    const double restX = width - (2 * lastAcross - 1) * kPixel;
    const double restY = height - (2 * lastDown - 1) * kPixel;
    const double table = 5.0 * (colours + 2) + 15 + 5 * 4.0;
    p.pages = p.columns * p.rows + (table < restY || restX > 87 ? 0 : 1);
    return p;
}

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

int PdfPages(const fs::path& pdf) {
    const std::string info = RunShell("pdfinfo " + Quoted(pdf.string()) + " 2>/dev/null").output;
    const size_t at = info.find("Pages:");
    return at == std::string::npos ? -1 : std::atoi(info.c_str() + at + 6);
}

// The grid of a rendered page: the lines of the longest dark runs down and
// across (neighbouring pixel columns or rows as one line) and their mean gap.
struct Grid {
    std::vector<double> across; // x of the vertical lines, pixels
    std::vector<double> down;   // y of the horizontal lines
};

constexpr int kDpi = 100;

std::vector<double> Lines(const std::vector<int>& runs) {
    int longest = 0;
    for (int r : runs)
        longest = std::max(longest, r);
    std::vector<double> lines;
    for (size_t i = 0; i < runs.size();) {
        if (runs[i] < longest * 9 / 10) {
            ++i;
            continue;
        }
        size_t end = i;
        while (end + 1 < runs.size() && runs[end + 1] >= longest * 9 / 10)
            ++end;
        lines.push_back((i + end) / 2.0);
        i = end + 1;
    }
    return lines;
}

Grid PdfGrid(const fs::path& pdf, int page, const fs::path& folder) {
    const fs::path base = folder / ("page" + std::to_string(page));
    const std::string n = std::to_string(page);
    RunShell("pdftoppm -gray -singlefile -r " + std::to_string(kDpi) + " -f " + n + " -l " + n +
             " " + Quoted(pdf.string()) + " " + Quoted(base.string()));
    // P5, width, height, 255, then the bytes.
    const std::string pgm = ReadFile(base.string() + ".pgm");
    std::istringstream head(pgm);
    std::string magic;
    int width = 0, height = 0, maximum = 0;
    head >> magic >> width >> height >> maximum;
    const size_t start = static_cast<size_t>(head.tellg()) + 1;
    if (magic != "P5" || width <= 0 || height <= 0 ||
        pgm.size() < start + static_cast<size_t>(width) * height)
        return {};
    const auto dark = [&](int x, int y) {
        return static_cast<unsigned char>(pgm[start + static_cast<size_t>(y) * width + x]) < 200;
    };
    // Down first: the chart's lines are the page's longest; then across
    // within the frame those lines span (the table may be wider).
    std::vector<int> down(width), bottom(width), run(width);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            run[x] = dark(x, y) ? run[x] + 1 : 0;
            if (run[x] > down[x]) down[x] = run[x], bottom[x] = y;
        }
    Grid grid;
    grid.across = Lines(down);
    if (grid.across.empty()) return grid;
    const int x0 = static_cast<int>(grid.across.front()), x1 = static_cast<int>(grid.across.back());
    const int y1 = bottom[x0], y0 = y1 - down[x0] + 1;
    std::vector<int> across(y1 - y0 + 1);
    for (int y = y0; y <= y1; ++y)
        for (int x = x0, n = 0; x <= x1; ++x) {
            n = dark(x, y) ? n + 1 : 0;
            across[y - y0] = std::max(across[y - y0], n);
        }
    grid.down = Lines(across);
    return grid;
}

// Gaps between neighbouring lines all within a pixel and a half of the mesh.
void ExpectEvenGaps(const std::vector<double>& lines, double mesh, const char* what) {
    for (size_t i = 1; i < lines.size(); ++i)
        EXPECT_NEAR(lines[i] - lines[i - 1], mesh, 1.5) << what << " line " << i;
}

class E2eOutput : public ::testing::Test {
protected:
    void SetUp() override {
        Y_REQUIRE_E2E_DISPLAY();
        Y_REQUIRE(RunShell("{ pdfinfo -v && pdftotext -v && pdftoppm -v; } 2>&1").status == 0,
                  "no poppler-utils");
        root_ = ytest::PrivateRoot() / "e2e";
        fs::create_directories(root_);
    }

    // 7. File > Import by keyboard (a lone Alt, then the menus' letters), the
    // picture's path from the stand-in, a title typed in the import dialog.
    void Import(Program& program, const Presented& main, const fs::path& picture) {
        program.Answer({picture.string()});
        const size_t seen = program.PresentedWindows().size();
        PressKeys(main.window, "alt f i");
        const Presented dialog = program.WaitForWindow("Tandrel", kLongWait, seen);
        ASSERT_FALSE(dialog.window.empty()) << "no import dialog";
        EXPECT_NE(program.Asked().find("--title=File Open"), std::string::npos);
        TypeText(dialog.window, kBlocksTitle);
        const Shot form = PhotographSettled(dialog.window);
        SaveShot(form, "e2e_07_import_dialog");
        // OK, the first of the bar's buttons at the dialog's bottom right.
        ClickAt(dialog.window, form.at.width - 171, form.at.height - 25);
        ASSERT_TRUE(WaitForWindowGone(dialog.window, kLongWait)) << "the import dialog stayed";
    }

    // 6a. From the tab bar, Tab to the page bar and Right to page 2; "Curent
    // page" and Print by keys print that page alone into "page2.pdf" beside
    // the file; then "All" again.
    void PrintSecondPageByKeys(Program& program, const Presented& preview, const fs::path& pdf) {
        const fs::path page = pdf.parent_path() / "page2.pdf";
        program.Answer({page.string()});
        std::string keys;
        for (int i = 0; i < 14; ++i)
            keys += "Tab ";
        PressKeys(preview.window, keys + "Right");
        SaveShot(PhotographSettled(preview.window), "e2e_06_page2");
        PressKeys(preview.window, "shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab space "
                                  "shift+Tab shift+Tab shift+Tab Return");
        for (int i = 0; i < kLongWait / 50 && PdfPages(page) < 0; ++i)
            Pause(50);
        ASSERT_EQ(PdfPages(page), 1) << "the current page alone";
        const Pagination expected = ExpectedPagination(4);
        ASSERT_GE(expected.columns, 2);
        const int across =
            std::min(expected.stitchesAcross, kStitchesAcross - expected.stitchesAcross);
        EXPECT_EQ(PdfGrid(page, 1, program.Folder()).across.size(), static_cast<size_t>(across + 1))
            << "the second column of the chart";
        PressKeys(preview.window, "Tab Tab space");
    }

    // 6. Ctrl+P, then Print on the preview's first panel; the stand-in gives
    // "Save as PDF" the file. Back closes the preview.
    void PrintToPdf(Program& program, const Presented& main, const fs::path& pdf) {
        const size_t seen = program.PresentedWindows().size();
        PressKeys(main.window, "ctrl+p");
        const Presented preview = program.WaitForWindow("Tandrel: Print Preview", kLongWait, seen);
        ASSERT_FALSE(preview.window.empty()) << "no preview";
        SaveShot(PhotographSettled(preview.window), "e2e_06_preview");
        ASSERT_NO_FATAL_FAILURE(PrintSecondPageByKeys(program, preview, pdf));
        program.Answer({pdf.string()});
        ClickAt(preview.window, 60, 183);
        // The file is written aside and moved into place whole.
        for (int i = 0; i < kLongWait / 50 && PdfPages(pdf) < 0; ++i)
            Pause(50);
        EXPECT_NE(program.Asked().find("--title=Save as PDF --save"), std::string::npos);
        SaveShot(PhotographSettled(preview.window), "e2e_06_printed");
        ClickAt(preview.window, 160, 183);
        ASSERT_TRUE(WaitForWindowGone(preview.window, kLongWait)) << "the preview stayed";
    }

    fs::path root_;
};

TEST_F(E2eOutput, ImportPrintToPdfAndExitAnsweringNo) {
    Program program(CopyProgram(root_ / "output", true), root_);
    const fs::path docs = program.Folder() / "docs";
    ASSERT_NO_FATAL_FAILURE(WriteBlocks(docs / "blocks.png"));
    program.Start({"-Leng"});
    const Presented main = program.WaitForWindow("Tandrel", kLongWait);
    ASSERT_FALSE(main.window.empty()) << "no main window presented";

    ASSERT_NO_FATAL_FAILURE(Import(program, main, docs / "blocks.png"));
    const Shot imported = PhotographSettled(main.window, ChartViewShowsEveryThread, kLongWait);
    // The colour list is on the right column's "Selected" tab.
    ClickAt(main.window, imported.at.width - 86, 165);
    const Shot listed = PhotographSettled(main.window, ColorListShowsEveryThread, kLongWait);
    SaveShot(listed, "e2e_07_imported");
    EXPECT_TRUE(ChartViewShowsEveryThread(listed)) << "the chart view lacks a colour";
    EXPECT_TRUE(ColorListShowsEveryThread(listed)) << "the colour list lacks a colour";

    const fs::path pdf = docs / "chart.pdf";
    ASSERT_NO_FATAL_FAILURE(PrintToPdf(program, main, pdf));
    const Pagination expected = ExpectedPagination(4);
    EXPECT_EQ(PdfPages(pdf), expected.pages);
    const std::string text = RunShell("pdftotext " + Quoted(pdf.string()) + " -").output;
    EXPECT_NE(text.find(kBlocksTitle), std::string::npos) << text;
    for (const Thread& t : kThreads)
        EXPECT_NE(text.find(t.number), std::string::npos) << t.number;
    RunShell("pdftoppm -png -singlefile -r 60 -f 1 -l 1 " + Quoted(pdf.string()) + " " +
             Quoted(ytest::OutDir().string() + "/e2e_06_pdf_page1"));
    // The grid of each chart page: a line at every stitch's edge, one mesh apart.
    const double mesh = 2.6 * kDpi / 25.4;
    for (int column = 0; column < expected.columns; ++column) {
        SCOPED_TRACE("page " + std::to_string(column + 1));
        const Grid grid = PdfGrid(pdf, column + 1, program.Folder());
        const int across =
            std::min(expected.stitchesAcross, kStitchesAcross - column * expected.stitchesAcross);
        EXPECT_EQ(grid.across.size(), static_cast<size_t>(across + 1));
        EXPECT_EQ(grid.down.size(), static_cast<size_t>(kStitchesDown + 1));
        ExpectEvenGaps(grid.across, mesh, "vertical");
        ExpectEvenGaps(grid.down, mesh, "horizontal");
    }

    // 8. A stitch drawn with the pencil (the tool after an import) in another
    // thread's block, then Alt+F4 and No to the save question.
    const Shot before = PhotographSettled(main.window);
    ClickAt(main.window, 150, 200);
    const Shot drawn = PhotographSettled(main.window);
    SaveShot(drawn, "e2e_08_changed");
    int changed = 0;
    for (int y = 190; y < 210; ++y)
        for (int x = 140; x < 160; ++x)
            changed += before.At(x, y) != drawn.At(x, y);
    EXPECT_GT(changed, 0) << "the pencil drew nothing";
    const size_t seen = program.PresentedWindows().size();
    PressKeys(main.window, "alt+F4");
    const Presented question = program.WaitForWindow("Tandrel", kLongWait, seen);
    ASSERT_FALSE(question.window.empty()) << "no save question";
    SaveShot(PhotographSettled(question.window), "e2e_08_save_question");
    // Yes has the focus; Right moves it to No.
    PressKeys(question.window, "Right Return");
    EXPECT_EQ(program.WaitForExit(kLongWait), 0);
    EXPECT_EQ(program.ErrorLog(), "");
    // The main window, the import dialog, the preview and the question: no message box.
    EXPECT_EQ(program.PresentedWindows().size(), 4u);
    for (const auto& entry : fs::recursive_directory_iterator(program.Folder()))
        EXPECT_NE(entry.path().extension(), ".qxe") << entry.path() << " saved";
}

} // namespace
