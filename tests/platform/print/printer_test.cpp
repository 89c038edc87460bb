/*
 * Checks the winspool calls and the print job functions behind them, mainly against scripted
 * printers, so that no real queue is needed. The fixture sets the locale, the file dialogs and the
 * printer list before each of its tests; these are state of the whole process, so a test that
 * changes them relies on the next SetUp. Settings tests open a printer, load its DEVMODE into a
 * byte block, change fields, pass the block back through DocumentPropertiesW and then compare it
 * or the page geometry made from it. Job tests submit small files and look at what is left on
 * disk. The last tests turn job settings into CUPS options without printing anything.
 */
#include "platform/headless_services.h"
#include "platform/winspool.h"
#include "ytest_paths.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

namespace headless = yplat::headless;
using yplat::PaperInfo;

// The name is a copy, because the pointers in the spooler's records lead into a buffer that ends
// with Enumerate.
struct Listed {
    std::u16string name;
    DWORD attributes;
};

// Lists the printers and checks the buffer protocol on the way: no buffer, one byte too few, then
// enough. Level 4 is read as PRINTER_INFO_4W and any other level as PRINTER_INFO_5W, so callers
// should pass 4 or 5.
std::vector<Listed> Enumerate(DWORD level) {
    DWORD needed = 0;
    DWORD count = 0;
    EXPECT_FALSE(EnumPrintersW(PRINTER_ENUM_LOCAL | PRINTER_ENUM_CONNECTIONS, nullptr, level,
                               nullptr, 0, &needed, &count));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    // Twice the size asked for, as the calls below are told different sizes for the same memory:
    // needed - 1, which must be refused, and then the full length.
    std::vector<BYTE> buffer(2 * needed);
    EXPECT_FALSE(EnumPrintersW(PRINTER_ENUM_LOCAL, nullptr, level, buffer.data(), needed - 1,
                               &needed, &count));
    EXPECT_TRUE(EnumPrintersW(PRINTER_ENUM_LOCAL | PRINTER_ENUM_CONNECTIONS, nullptr, level,
                              buffer.data(), static_cast<DWORD>(buffer.size()), &needed, &count));
    std::vector<Listed> printers;
    for (DWORD i = 0; i < count; ++i) {
        if (level == 4) {
            PRINTER_INFO_4W info;
            // The records are copied out of the byte buffer, which avoids reading a struct through
            // a pointer to bytes. They stand one after another at the start of the buffer.
            std::memcpy(&info, buffer.data() + i * sizeof(info), sizeof(info));
            printers.push_back({info.pPrinterName, info.Attributes});
        } else {
            PRINTER_INFO_5W info;
            std::memcpy(&info, buffer.data() + i * sizeof(info), sizeof(info));
            printers.push_back({info.pPrinterName, info.Attributes});
        }
    }
    return printers;
}

// Reads the default printer as old programs do, from the windows section of the profile. The value
// has the form "name,winspool,port".
std::u16string DefaultDevice() {
    WCHAR value[272] = {};
    GetProfileStringW(u"windows", u"device", u"", value, 272);
    return value;
}

// Builds a paper with the same margin on all four sides. Measures are hundredths of a millimetre,
// so 21000 is 210 mm.
PaperInfo Paper(WORD id, const char16_t* name, int width, int length, int margin) {
    PaperInfo paper;
    paper.id = id;
    paper.name = name;
    paper.width = width;
    paper.length = length;
    paper.left = paper.top = paper.right = paper.bottom = margin;
    return paper;
}

class PrinterTest : public ::testing::Test {
protected:
    // LC_ALL would override LC_CTYPE, so it has to go before the C locale can take effect. That
    // locale makes Letter the default paper in these tests. The empty printer list is set after
    // the locale, the order JapaneseCodePageDefaultsToA4 also follows.
    void SetUp() override {
        unsetenv("LC_ALL");
        setenv("LC_CTYPE", "C", 1);
        headless::UseScriptedFileDialogs();
        headless::ClearFileDialogAnswers();
        headless::SetSystemPrinters({});
    }
    void TearDown() override { headless::SetSystemPrinters({}); }

    // Two scripted queues: Office, the default, monochrome, with A4 first in its list; and
    // Plotter, which gives no papers of its own. The margin of 423 is 4.23 mm.
    static void Office() {
        headless::FakePrinter office;
        office.name = "Office";
        office.isDefault = true;
        office.color = false;
        office.papers = {Paper(DMPAPER_A4, u"A4", 21000, 29700, 423),
                         Paper(DMPAPER_LETTER, u"US Letter", 21590, 27940, 423)};
        headless::SetSystemPrinters({office, headless::FakePrinter{"Plotter", false, true, {}}});
    }
};

TEST_F(PrinterTest, SaveAsPdfIsAlwaysListedAndDefaultWithoutCups) {
    // Both levels must give the same list, and Enumerate repeats its buffer checks for each.
    for (DWORD level : {4u, 5u}) {
        const std::vector<Listed> printers = Enumerate(level);
        ASSERT_EQ(printers.size(), 1u);
        EXPECT_EQ(printers[0].name, u"Save as PDF");
        EXPECT_TRUE(printers[0].attributes & PRINTER_ATTRIBUTE_LOCAL);
    }
    EXPECT_EQ(DefaultDevice(), u"Save as PDF,winspool,PDF:");
}

TEST_F(PrinterTest, CupsDestinationsComeFirstAndTheirDefaultWins) {
    Office();
    const std::vector<Listed> printers = Enumerate(4);
    ASSERT_EQ(printers.size(), 3u);
    EXPECT_EQ(printers[0].name, u"Office");
    EXPECT_EQ(printers[1].name, u"Plotter");
    EXPECT_EQ(printers[2].name, u"Save as PDF");
    EXPECT_EQ(DefaultDevice(), u"Office,winspool,CUPS:");
    // Room for three characters and the terminating zero: the value is cut to "Off" and the result
    // counts 3, without the zero.
    WCHAR cut[4];
    EXPECT_EQ(GetProfileStringW(u"windows", u"device", u"", cut, 4), 3u);
    EXPECT_EQ(std::u16string(cut), u"Off");
    WCHAR other[8];
    // A key that is not there gives the caller's default text, and its length as the result.
    EXPECT_EQ(GetProfileStringW(u"windows", u"nothing", u"dflt", other, 8), 4u);
    EXPECT_EQ(std::u16string(other), u"dflt");
}

TEST_F(PrinterTest, UnknownLevelAndPrinterAreRefused) {
    DWORD needed = 0, count = 0;
    // Level 2 exists in the Windows API but is refused here, and the error must name the level and
    // not the buffer size.
    EXPECT_FALSE(EnumPrintersW(PRINTER_ENUM_LOCAL, nullptr, 2, nullptr, 0, &needed, &count));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_LEVEL));
    HANDLE printer = nullptr;
    WCHAR name[] = u"No Such Printer";
    EXPECT_FALSE(OpenPrinterW(name, &printer, nullptr));
    EXPECT_EQ(printer, nullptr);
    EXPECT_EQ(DeviceCapabilitiesW(name, nullptr, DC_PAPERS, nullptr, nullptr), -1);
    // The address of a local variable stands in for a handle that OpenPrinterW did not give out.
    // ClosePrinter must refuse it.
    EXPECT_FALSE(ClosePrinter(reinterpret_cast<HANDLE>(&needed)));
}

// Asks for the size first and then fills a block with the printer's defaults. The handle may be
// null, as the Japanese test shows, where the name alone finds the printer.
std::vector<BYTE> LoadDevMode(HANDLE printer, WCHAR* name) {
    const LONG size = DocumentPropertiesW(nullptr, printer, name, nullptr, nullptr, 0);
    EXPECT_GE(size, static_cast<LONG>(sizeof(DEVMODEW)));
    // The 200 spare zero bytes lie beyond the reported size. A test that compares the whole block
    // would therefore also notice a write past the end.
    std::vector<BYTE> block(size + 200, 0);
    EXPECT_EQ(DocumentPropertiesW(nullptr, printer, name, reinterpret_cast<DEVMODEW*>(block.data()),
                                  nullptr, DM_OUT_BUFFER),
              IDOK);
    return block;
}

// The pointer leads into the vector's memory, so the block must outlive it and must not be resized
// while it is in use.
DEVMODEW* AsDevMode(std::vector<BYTE>& block) {
    return reinterpret_cast<DEVMODEW*>(block.data());
}

// The width and length stay those of the upright sheet even in the landscape rows; the test swaps
// them where the geometry needs it.
struct PaperCase {
    short paper;
    short orientation;
    short width, length; // tenths of a millimetre, portrait
};

// Joins the PrinterTest setup with a PaperCase parameter, so each row starts from a fresh printer
// list and locale.
class DevModeRoundTrip : public PrinterTest, public ::testing::WithParamInterface<PaperCase> {};

TEST_P(DevModeRoundTrip, MergedSettingsComeBackAndGeometryAgrees) {
    const PaperCase& c = GetParam();
    WCHAR name[] = u"Save as PDF";
    HANDLE printer = nullptr;
    ASSERT_TRUE(OpenPrinterW(name, &printer, nullptr));
    std::vector<BYTE> block = LoadDevMode(printer, name);
    DEVMODEW* dm = AsDevMode(block);
    EXPECT_EQ(std::u16string(dm->dmDeviceName), u"Save as PDF");
    EXPECT_EQ(dm->dmPaperSize, DMPAPER_LETTER) << "Letter outside code page 932";
    // The flags are added to those the printer filled in, not put in their place, so that its
    // other settings still count in the merge.
    dm->dmFields |= DM_ORIENTATION | DM_PAPERSIZE | DM_COLOR;
    dm->dmPaperSize = c.paper;
    dm->dmOrientation = c.orientation;
    dm->dmColor = DMCOLOR_MONOCHROME;
    // The same block is input and output, which is allowed and common in callers, so the merge
    // must not lose input while it writes.
    ASSERT_EQ(DocumentPropertiesW(nullptr, printer, name, dm, dm, DM_IN_BUFFER | DM_OUT_BUFFER),
              IDOK);
    EXPECT_EQ(dm->dmPaperSize, c.paper);
    EXPECT_EQ(dm->dmOrientation, c.orientation);
    EXPECT_EQ(dm->dmColor, DMCOLOR_MONOCHROME);
    // The measures were not set by the test: they must follow from the paper code. Landscape
    // leaves them upright, as the orientation is a field of its own.
    EXPECT_EQ(dm->dmPaperWidth, c.width);
    EXPECT_EQ(dm->dmPaperLength, c.length);

    // A DEVMODE is dmSize bytes followed by dmDriverExtra bytes. Copying both lets the check below
    // cover the driver's part as well.
    std::vector<BYTE> before(block.begin(), block.begin() + dm->dmSize + dm->dmDriverExtra);
    EXPECT_EQ(DocumentPropertiesW(nullptr, printer, name, dm, dm,
                                  DM_IN_PROMPT | DM_IN_BUFFER | DM_OUT_BUFFER),
              IDCANCEL)
        << "no dialog to show";
    EXPECT_EQ(std::vector<BYTE>(block.begin(), block.begin() + before.size()), before);

    yplat::PageGeometry g;
    ASSERT_TRUE(yplat::PrinterPageGeometry(name, *dm, g));
    // The geometry, unlike the DEVMODE, describes the page as turned. A4 in landscape gives 2970 ×
    // 2100 tenths of a millimetre.
    const bool landscape = c.orientation == DMORIENT_LANDSCAPE;
    EXPECT_EQ(g.paperWidthTenthMm, landscape ? c.length : c.width);
    EXPECT_EQ(g.paperHeightTenthMm, landscape ? c.width : c.length);
    // At 600 dots per inch and 254 tenths of a millimetre to the inch, 2100 becomes 4960.6 dots.
    // The tolerance of one dot allows for the rounding.
    EXPECT_NEAR(g.physicalWidth, g.paperWidthTenthMm * 600 / 254.0, 1.0);
    EXPECT_NEAR(g.physicalHeight, g.paperHeightTenthMm * 600 / 254.0, 1.0);
    EXPECT_EQ(g.offsetX, 0) << "a PDF page has no unprintable margin";
    EXPECT_EQ(g.printableWidth, g.physicalWidth);
    ClosePrinter(printer);
}

INSTANTIATE_TEST_SUITE_P(Papers, DevModeRoundTrip,
                         ::testing::Values(PaperCase{DMPAPER_A4, DMORIENT_PORTRAIT, 2100, 2970},
                                           PaperCase{DMPAPER_A4, DMORIENT_LANDSCAPE, 2100, 2970},
                                           PaperCase{DMPAPER_LETTER, DMORIENT_PORTRAIT, 2159, 2794},
                                           PaperCase{DMPAPER_LETTER, DMORIENT_LANDSCAPE, 2159,
                                                     2794}));

// A prompt that turns the page and asks for three copies, or one that cancels.
LONG TurnAndCopy(HWND, LPCWSTR name, DEVMODEW& dm) {
    // The hook must get the name of the printer whose settings are asked for.
    EXPECT_EQ(std::u16string(name), u"Save as PDF");
    dm.dmOrientation =
        dm.dmOrientation == DMORIENT_PORTRAIT ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
    dm.dmCopies = 3;
    return IDOK;
}

// Changes the settings before it cancels, so that a prompt working directly on the caller's block
// would be noticed.
LONG CancelAfterChange(HWND, LPCWSTR, DEVMODEW& dm) {
    dm.dmCopies = 7;
    return IDCANCEL;
}

TEST_F(PrinterTest, ThePromptHookChoosesAndACancelChangesNothing) {
    WCHAR name[] = u"Save as PDF";
    HANDLE printer = nullptr;
    ASSERT_TRUE(OpenPrinterW(name, &printer, nullptr));
    std::vector<BYTE> block = LoadDevMode(printer, name);
    DEVMODEW* dm = AsDevMode(block);
    const short orientation = dm->dmOrientation;
    // A copy of the whole block, spare bytes included, so the comparison after the cancel covers
    // more than the field the hook touched.
    const std::vector<BYTE> before = block;
    // The hook is shared by the process. The old one is kept here and put back at the end, so that
    // later tests do not meet this test's prompt.
    const yplat::PrinterPromptHook old = yplat::SetPrinterPromptHook(CancelAfterChange);
    EXPECT_EQ(DocumentPropertiesW(nullptr, printer, name, dm, dm,
                                  DM_IN_PROMPT | DM_IN_BUFFER | DM_OUT_BUFFER),
              IDCANCEL);
    EXPECT_EQ(block, before);
    yplat::SetPrinterPromptHook(TurnAndCopy);
    EXPECT_EQ(DocumentPropertiesW(nullptr, printer, name, dm, dm,
                                  DM_IN_PROMPT | DM_IN_BUFFER | DM_OUT_BUFFER),
              IDOK);
    // The prompt's changes must arrive in the output block when it answers IDOK.
    EXPECT_NE(dm->dmOrientation, orientation);
    EXPECT_EQ(dm->dmCopies, 3);
    // Setting a hook returns the one before it, so restoring the old hook also proves that
    // TurnAndCopy was the one in place.
    EXPECT_EQ(yplat::SetPrinterPromptHook(old), TurnAndCopy);
    ClosePrinter(printer);
}

TEST_F(PrinterTest, InvalidFieldsKeepTheDriverValues) {
    Office();
    WCHAR name[] = u"Office";
    HANDLE printer = nullptr;
    ASSERT_TRUE(OpenPrinterW(name, &printer, nullptr));
    std::vector<BYTE> block = LoadDevMode(printer, name);
    DEVMODEW* dm = AsDevMode(block);
    EXPECT_EQ(dm->dmPaperSize, DMPAPER_A4) << "the first paper of the list";
    EXPECT_EQ(dm->dmColor, DMCOLOR_MONOCHROME);
    // Three values the printer cannot honour: a paper it does not list, an orientation that is
    // neither portrait nor landscape, and colour on a monochrome printer. The merge must put the
    // printer's own value in place of each and not fail as a whole.
    dm->dmPaperSize = DMPAPER_A3;
    dm->dmOrientation = 7;
    dm->dmColor = DMCOLOR_COLOR;
    DocumentPropertiesW(nullptr, printer, name, dm, dm, DM_IN_BUFFER | DM_OUT_BUFFER);
    EXPECT_EQ(dm->dmPaperSize, DMPAPER_A4) << "A3 is not offered";
    EXPECT_EQ(dm->dmOrientation, DMORIENT_PORTRAIT);
    EXPECT_EQ(dm->dmColor, DMCOLOR_MONOCHROME) << "a monochrome printer stays monochrome";

    // A dmSize of 8 bytes does not even cover the device name at the start of the struct. Such
    // input must be refused with a negative result, not read as a full DEVMODEW.
    DEVMODEW tiny{};
    tiny.dmSize = 8;
    EXPECT_LT(DocumentPropertiesW(nullptr, printer, name, dm, &tiny, DM_IN_BUFFER | DM_OUT_BUFFER),
              0);
    ClosePrinter(printer);
}

TEST_F(PrinterTest, UserPaperWritesWidthAndLength) {
    WCHAR name[] = u"Save as PDF";
    HANDLE printer = nullptr;
    ASSERT_TRUE(OpenPrinterW(name, &printer, nullptr));
    std::vector<BYTE> block = LoadDevMode(printer, name);
    DEVMODEW* dm = AsDevMode(block);
    // For DMPAPER_USER the width and length are the paper itself, so their flags must be set along
    // with the paper's. The values are tenths of a millimetre: 150 × 250 mm.
    dm->dmFields |= DM_PAPERSIZE | DM_PAPERWIDTH | DM_PAPERLENGTH;
    dm->dmPaperSize = DMPAPER_USER;
    dm->dmPaperWidth = 1500;
    dm->dmPaperLength = 2500;
    DocumentPropertiesW(nullptr, printer, name, dm, dm, DM_IN_BUFFER | DM_OUT_BUFFER);
    EXPECT_EQ(dm->dmPaperSize, DMPAPER_USER);
    EXPECT_EQ(dm->dmPaperWidth, 1500);
    EXPECT_EQ(dm->dmPaperLength, 2500);
    yplat::PageGeometry g;
    ASSERT_TRUE(yplat::PrinterPageGeometry(name, *dm, g));
    // 1500 × 600 / 254 is 3543.3 and 2500 × 600 / 254 is 5905.5, so the results are rounded to the
    // nearest dot and not cut off.
    EXPECT_EQ(g.physicalWidth, 3543);
    EXPECT_EQ(g.physicalHeight, 5906);
    // Half a millimetre. The paper code stays DMPAPER_USER on input, so the fallback must replace
    // the code and the measures together, or the block would contradict itself.
    dm->dmPaperWidth = 5;
    DocumentPropertiesW(nullptr, printer, name, dm, dm, DM_IN_BUFFER | DM_OUT_BUFFER);
    EXPECT_EQ(dm->dmPaperSize, DMPAPER_LETTER) << "an impossible size gives the printer's paper";
    EXPECT_EQ(dm->dmPaperWidth, 2159);
    ClosePrinter(printer);
}

TEST_F(PrinterTest, PaperListsAgreeWithTheirCounts) {
    Office();
    // Plotter is among them because it was set up without papers: it must still offer at least
    // one.
    for (const char16_t* printer : {u"Office", u"Save as PDF", u"Plotter"}) {
        const int count = DeviceCapabilitiesW(printer, nullptr, DC_PAPERS, nullptr, nullptr);
        // Must hold before the vectors are made, since a failed query gives -1, which would become
        // a huge size.
        ASSERT_GT(count, 0);
        EXPECT_EQ(DeviceCapabilitiesW(printer, nullptr, DC_PAPERNAMES, nullptr, nullptr), count);
        EXPECT_EQ(DeviceCapabilitiesW(printer, nullptr, DC_PAPERSIZE, nullptr, nullptr), count);
        std::vector<WORD> ids(count);
        // The three lists run in parallel: entry i of the numbers, the sizes and the 64-character
        // name slots is the same paper.
        std::vector<WCHAR> names(64 * count);
        std::vector<POINT> sizes(count);
        EXPECT_EQ(DeviceCapabilitiesW(printer, nullptr, DC_PAPERS,
                                      reinterpret_cast<LPWSTR>(ids.data()), nullptr),
                  count);
        EXPECT_EQ(DeviceCapabilitiesW(printer, nullptr, DC_PAPERNAMES, names.data(), nullptr),
                  count);
        EXPECT_EQ(DeviceCapabilitiesW(printer, nullptr, DC_PAPERSIZE,
                                      reinterpret_cast<LPWSTR>(sizes.data()), nullptr),
                  count);
        for (int i = 0; i < count; ++i) {
            EXPECT_NE(names[i * 64], 0) << i;
            // The last character of a slot must be zero, so a name has at most 63 characters and
            // can be read as a terminated string.
            EXPECT_EQ(names[i * 64 + 63], 0) << i;
            EXPECT_GT(sizes[i].x, 0);
            EXPECT_GT(sizes[i].y, 0);
            if (ids[i] == DMPAPER_A4) {
                // DC_PAPERSIZE gives tenths of a millimetre, while the scripted paper was given in
                // hundredths: 21000 becomes 2100.
                EXPECT_EQ(sizes[i].x, 2100);
                EXPECT_EQ(sizes[i].y, 2970);
            }
        }
    }
    std::vector<WCHAR> names(64 * 2);
    DeviceCapabilitiesW(u"Office", nullptr, DC_PAPERNAMES, names.data(), nullptr);
    // The second slot holds the name the queue gave, "US Letter", not the catalogue's own name
    // "Letter".
    EXPECT_EQ(std::u16string(names.data() + 64), u"US Letter");
    EXPECT_EQ(DeviceCapabilitiesW(u"Office", nullptr, DC_COLORDEVICE, nullptr, nullptr), 0);
}

TEST_F(PrinterTest, GeometryWithMarginsIsSelfConsistent) {
    Office();
    WCHAR name[] = u"Office";
    HANDLE printer = nullptr;
    ASSERT_TRUE(OpenPrinterW(name, &printer, nullptr));
    std::vector<BYTE> block = LoadDevMode(printer, name);
    DEVMODEW* dm = AsDevMode(block);
    // The margins are equal on all sides, so the offsets must stay the same when the page turns
    // while the physical width changes.
    for (short orientation : {DMORIENT_PORTRAIT, DMORIENT_LANDSCAPE}) {
        dm->dmOrientation = orientation;
        yplat::PageGeometry g;
        ASSERT_TRUE(yplat::PrinterPageGeometry(name, *dm, g));
        EXPECT_EQ(g.dpiX, 600);
        EXPECT_EQ(g.dpiY, 600);
        EXPECT_EQ(g.offsetX, 100) << "4.23 mm at 600 dpi";
        EXPECT_EQ(g.offsetY, 100);
        // Offset, printable width and the far margin must add up to the sheet exactly, with no dot
        // lost to rounding. For upright A4 that is 100 + 4761 + 100 = 4961.
        EXPECT_EQ(g.offsetX + g.printableWidth + 100, g.physicalWidth);
        EXPECT_EQ(g.offsetY + g.printableHeight + 100, g.physicalHeight);
        // 210 mm is 4960.6 dots and 297 mm is 7015.7, rounded up to 4961 and 7016.
        EXPECT_EQ(g.physicalWidth, orientation == DMORIENT_PORTRAIT ? 4961 : 7016);
    }
    ClosePrinter(printer);
}

TEST_F(PrinterTest, JapaneseCodePageDefaultsToA4) {
    // Works because SetUp has removed LC_ALL. The locale is not put back here; the next SetUp of
    // this fixture does that.
    setenv("LC_CTYPE", "ja_JP.UTF-8", 1);
    // Set again after the locale change, so that the printer list is not one made under the C
    // locale.
    headless::SetSystemPrinters({});
    WCHAR name[] = u"Save as PDF";
    std::vector<BYTE> block = LoadDevMode(nullptr, name);
    EXPECT_EQ(AsDevMode(block)->dmPaperSize, DMPAPER_A4);
}

// Writes a file with no more than a PDF's first and last lines, enough for tests that look at
// where the file goes and not at its pages. The stream is a temporary, so the file is closed
// before the path is returned.
std::string MakePdf(const std::string& name) {
    const std::string path = ytest::OutDir().string() + "/" + name;
    std::ofstream(path) << "%PDF-1.4\n%%EOF\n";
    return path;
}

bool OutputExists(const std::string& path) {
    return access(path.c_str(), F_OK) == 0;
}

TEST_F(PrinterTest, SaveAsPdfMovesTheFileToTheOutputName) {
    const std::string pdf = MakePdf("job1.tmp");
    const std::string target = ytest::OutDir().string() + "/chart-out.pdf";
    // Removes what an earlier run may have left, or the check that the target exists would prove
    // nothing.
    std::remove(target.c_str());
    const std::u16string wideTarget(target.begin(), target.end());
    EXPECT_GT(yplat::SubmitPrintJob(pdf, u"Save as PDF", u"YRT_PRINT", wideTarget.c_str()), 0);
    // The job takes over the file it is given: after success it is found under the target name and
    // no longer under its own.
    EXPECT_FALSE(OutputExists(pdf));
    EXPECT_TRUE(OutputExists(target));
}

TEST_F(PrinterTest, SaveAsPdfAsksForANameAndHonoursCancel) {
    const std::string asked = ytest::OutDir().string() + "/asked";
    std::remove((asked + ".pdf").c_str());
    // The answer must be queued before the job is submitted, because the dialog is answered during
    // that call. With no output name given, the job has to ask.
    headless::PushFileDialogChoice(asked);
    EXPECT_GT(yplat::SubmitPrintJob(MakePdf("job2.tmp"), u"Save as PDF", u"Rose/Chart", nullptr),
              0);
    EXPECT_TRUE(OutputExists(asked + ".pdf")) << "the extension is added";
    // The suggested name comes from the job's title. Its slash would separate folders in a path,
    // so it is turned into an underscore.
    EXPECT_EQ(headless::LastFileDialogRequest().fileName, "Rose_Chart.pdf");

    const std::string pdf = MakePdf("job3.tmp");
    headless::PushFileDialogCancel();
    EXPECT_EQ(yplat::SubmitPrintJob(pdf, u"Save as PDF", u"x", nullptr), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CANCELLED));
    // A cancelled job still uses up its file: the temporary PDF is removed, so the caller has
    // nothing to clean up.
    EXPECT_FALSE(OutputExists(pdf));
}

TEST_F(PrinterTest, UnknownPrinterJobFails) {
    const std::string pdf = MakePdf("job4.tmp");
    // An output name is given, yet it must not rescue the job: the printer's name is checked all
    // the same and the error names it.
    EXPECT_EQ(yplat::SubmitPrintJob(pdf, u"Nowhere", u"x", u"/tmp/x.pdf"), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PRINTER_NAME));
}

TEST(PrinterSystem, RealListingNeverHangsAndHasSaveAsPdf) {
    // This test is outside the fixture and asks the machine's real printers. What they are is not
    // known, so it checks no more than the built-in entry at the end of the list.
    headless::UseRealPrinters();
    const std::vector<Listed> printers = Enumerate(4);
    // Back to a scripted list before the asserts, since a failed assert leaves the test at once
    // and would leave the real printers in use.
    headless::SetSystemPrinters({});
    ASSERT_FALSE(printers.empty());
    EXPECT_EQ(printers.back().name, u"Save as PDF");
}

} // namespace

namespace {

TEST(CupsJobOptions, CopiesAndMonochromeBecomeCupsOptions) {
    using Options = std::vector<std::pair<std::string, std::string>>;
    // One copy in colour on no paper is the plain case and gives no options, so the queue's own
    // defaults apply. The expected lists are compared in order: copies first, then the colour
    // mode.
    EXPECT_EQ(yplat::CupsOptionsOf({1, false, {}}), Options{});
    EXPECT_EQ(yplat::CupsOptionsOf({3, false, {}}), (Options{{"copies", "3"}}));
    EXPECT_EQ(yplat::CupsOptionsOf({1, true, {}}), (Options{{"print-color-mode", "monochrome"}}));
    EXPECT_EQ(yplat::CupsOptionsOf({2, true, {}}),
              (Options{{"copies", "2"}, {"print-color-mode", "monochrome"}}));
}

// The paper by the queue's name for it; its borderless form by its size with no
// margins, which that name does not tell; no paper of a queue: none asked for.
TEST(CupsJobOptions, ThePaperIsAskedForByTheQueuesName) {
    using Options = std::vector<std::pair<std::string, std::string>>;
    yplat::PaperInfo a5;
    a5.width = 14800;
    a5.length = 21000;
    a5.media = "iso_a5_148x210mm";
    EXPECT_EQ(yplat::CupsOptionsOf({1, false, a5}), (Options{{"media", "iso_a5_148x210mm"}}));
    // Copied while the media name is still set. The borderless case thus shows that media-col is
    // used although a name is at hand.
    yplat::PaperInfo borderless = a5;
    borderless.borderless = true;
    EXPECT_EQ(yplat::CupsOptionsOf({2, false, borderless}),
              (Options{{"copies", "2"},
                       {"media-col", "{media-size={x-dimension=14800 y-dimension=21000} "
                                     "media-bottom-margin=0 media-left-margin=0 "
                                     "media-right-margin=0 media-top-margin=0}"}}));
    // The measures remain, but without the queue's name for the paper nothing is asked for: the
    // name decides, not the size.
    a5.media.clear();
    EXPECT_EQ(yplat::CupsOptionsOf({1, false, a5}), Options{});
}

} // namespace
