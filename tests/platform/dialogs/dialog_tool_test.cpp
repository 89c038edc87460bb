/*
 * Runs the external-tool file dialog against shell scripts named zenity, placed at the front of
 * PATH. One script records the arguments it was given and picks its exit code from the title; the
 * other applies the first filter it is offered to a real folder. Both leave their findings beside
 * themselves, and a test reads them after the dialog has returned. The fixtures save PATH before
 * changing it and put it back in TearDown.
 */
#include "platform/commdlg.h"
#include "platform/dialogs/dlg_providers.h"
#include "ytest_env.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>

namespace {

int g_pumps = 0;
// Installed as the pump hook; with no parameters it reports through the file-level counter, which
// SetUp sets back to 0.
void CountPump() {
    ++g_pumps;
}

// A stand-in for zenity on PATH that records its arguments, one per line.
class FakeZenityTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = ytest::PrivateRoot().string() + "/fake-tools-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name();
        mkdir(folder_.c_str(), 0755);
        const std::string tool = folder_ + "/zenity";
        // The arguments go to zenity.args beside the script before the title is looked at, so they
        // are recorded for failing runs too. Title Cancel exits with 1, Broken with 5, and other
        // titles print a path that has a space and an upper-case extension.
        std::ofstream(tool)
            << "#!/bin/sh\n"
               "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$0.args\"\n"
               "case \"$*\" in *--title=Cancel*) exit 1;; *--title=Broken*) exit 5;; esac\n"
               "printf '/tmp/chosen file.PNG\\n'\n";
        chmod(tool.c_str(), 0755);
        const char* path = std::getenv("PATH");
        savedPath_ = path ? path : "";
        setenv("PATH", (folder_ + ":" + savedPath_).c_str(), 1);
        g_pumps = 0;
        // The earlier hook is kept so that TearDown can reinstall it and later tests do not run
        // with the counter.
        savedHook_ = yplat::SetModalPumpHook(CountPump);
    }
    void TearDown() override {
        setenv("PATH", savedPath_.c_str(), 1);
        yplat::SetModalPumpHook(savedHook_);
    }
    std::string RecordedArguments() const {
        std::ifstream in(folder_ + "/zenity.args");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    static yplat::FileDialogRequest Request(const char* title) {
        yplat::FileDialogRequest request;
        request.title = title;
        request.filters = {{"Charts", {"*.qxe"}}, {"Pictures", {"*.png"}}};
        request.folder = "/tmp";
        // Shell syntax in the name shows whether it reaches the tool as plain text: the recorded
        // argument must match it character for character.
        request.fileName = "$(touch pwned); rose";
        return request;
    }

    std::string folder_;
    std::string savedPath_;
    yplat::ModalPumpHook savedHook_ = nullptr;
};

TEST_F(FakeZenityTest, ChoiceIsReadFromTheToolWhileThePumpRuns) {
    const yplat::FileDialogAnswer answer = yplat::RunToolFileDialog(Request("Open"));
    ASSERT_EQ(answer.outcome, yplat::FileDialogAnswer::Outcome::Chosen);
    EXPECT_EQ(answer.paths, (std::vector<std::string>{"/tmp/chosen file.PNG"}));
    // Filter numbers start at 1; .PNG fits the second filter, *.png, without regard to case.
    EXPECT_EQ(answer.filterIndex, 2);
    EXPECT_GE(g_pumps, 1);
    EXPECT_EQ(RecordedArguments(),
              "--file-selection\n--title=Open\n--filename=/tmp/$(touch pwned); rose\n"
              "--file-filter=Charts | *.[qQ][xX][eE]\n--file-filter=Pictures | *.[pP][nN][gG]\n");
}

TEST_F(FakeZenityTest, TheToolIsAttachedToTheOwner) {
    yplat::FileDialogRequest request = Request("Open");
    request.parentWindow = "x11:2a0000b";
    ASSERT_EQ(yplat::RunToolFileDialog(request).outcome, yplat::FileDialogAnswer::Outcome::Chosen);
    // rfind with position 0 tests for a prefix. Hex 2a0000b is 44040203, the decimal form that
    // --attach takes.
    EXPECT_EQ(RecordedArguments().rfind("--file-selection\n--attach=44040203\n--title=Open\n", 0),
              0u);
}

TEST_F(FakeZenityTest, WithoutAnyToolTheDialogIsUnavailable) {
    // PATH is replaced here, not extended, so a tool installed on the machine cannot be found
    // through it either.
    setenv("PATH", (folder_ + "/nothing-here").c_str(), 1);
    EXPECT_EQ(yplat::RunToolFileDialog(Request("Open")).outcome,
              yplat::FileDialogAnswer::Outcome::Unavailable);
}

TEST_F(FakeZenityTest, ExitCodeOneCancelsOthersFail) {
    EXPECT_EQ(yplat::RunToolFileDialog(Request("Cancel")).outcome,
              yplat::FileDialogAnswer::Outcome::Cancelled);
    EXPECT_EQ(yplat::RunToolFileDialog(Request("Broken")).outcome,
              yplat::FileDialogAnswer::Outcome::Failed);
}

// A stand-in for zenity that lists the start folder as zenity's filter does:
// the names matching a glob pattern of the filter offered first, letter case
// counting. It writes them to zenity.listed and answers the first.
class FilteringZenityTest : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = ytest::PrivateRoot().string() + "/filtering-zenity-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name();
        tools_ = root_ + "/bin";
        files_ = root_ + "/pictures";
        // The root comes first because mkdir does not create missing parents.
        for (const std::string& folder : {root_, tools_, files_})
            mkdir(folder.c_str(), 0755);
        for (const char* name :
             {"IMG_0001.JPG", "PHOTO.PNG", "rose.bmp", "Scan.Tif", "logo.jpeg", "page.TIFF",
              "icon.Ico", "notes.txt", "chart.QXE", "Print.PDF", "wave.GIF", "old.jp2"})
            std::ofstream(files_ + "/" + name) << "x";
        const std::string tool = tools_ + "/zenity";
        // set -f keeps the shell from expanding the patterns into file names when $filter is split
        // at spaces. The first --file-filter is kept and its description cut off at the bar. C
        // sorting puts upper-case names before lower-case ones, which fixes the order of the
        // listing. Without a match the script exits with 1, like a cancel.
        std::ofstream(tool)
            << "#!/bin/sh\n"
               "set -f\n"
               "folder= filter= first=\n"
               "for a in \"$@\"; do\n"
               "  case \"$a\" in\n"
               "    --filename=*) folder=${a#--filename=}; folder=${folder%/*} ;;\n"
               "    --file-filter=*) [ -n \"$filter\" ] || filter=${a#*|} ;;\n"
               "  esac\n"
               "done\n"
               ": > \"$0.listed\"\n"
               "for name in $(LC_ALL=C ls \"$folder\"); do\n"
               "  for pattern in $filter; do\n"
               "    case \"$name\" in $pattern)\n"
               "      echo \"$name\" >> \"$0.listed\"; first=${first:-$name}; break ;;\n"
               "    esac\n"
               "  done\n"
               "done\n"
               "[ -n \"$first\" ] || exit 1\n"
               "printf '%s/%s\\n' \"$folder\" \"$first\"\n";
        chmod(tool.c_str(), 0755);
        const char* path = std::getenv("PATH");
        savedPath_ = path ? path : "";
        setenv("PATH", (tools_ + ":" + savedPath_).c_str(), 1);
    }
    void TearDown() override { setenv("PATH", savedPath_.c_str(), 1); }
    std::string Listed() const {
        std::ifstream in(tools_ + "/zenity.listed");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    std::string root_, tools_, files_, savedPath_;
};

// The filter lists of Import, Export, Open and Save As, and Save as PDF.
constexpr char16_t kImportFilters[] =
    u"Image Files(*.bmp;*.jpg;*.png;*.gif;*.tif;*.ico;*.tga;*.pcx;*.jp2)\0"
    u"*.bmp;*.jpg;*.png;*.gif;*.tif;*.ico;*.tga;*.pcx;*.jp2\0"
    u"Bitmap (*.bmp)\0*.bmp\0Jpeg (*.jpg)\0*.jpg;*.jpeg\0PNG (*.png)\0*.png\0"
    u"GIF (*.gif)\0*.gif\0TIFF (*.tif)\0*.tif;*.tiff\0Icon (*.ico)\0*.ico\0"
    u"TGA (*.tga)\0*.tga\0PCX (*.pcx)\0*.pcx\0Jpeg-2000 (*.jp2)\0*.jp2\0All file(*.*)\0*.*\0";
// Strings come in pairs of description and patterns, each ended by NUL; the literal's own
// terminator adds the empty string that ends the list.
constexpr char16_t kExportFilters[] =
    u"Bitmap (*.bmp)\0*.bmp\0Jpeg (*.jpg)\0*.jpg;*.jpeg\0PNG (*.png)\0*.png\0"
    u"TIFF (*.tif)\0*.tif;*.tiff\0Icon (*.ico)\0*.ico\0";
constexpr char16_t kChartFilters[] = u"Tandrel(*.qxe)\0*.qxe\0";
constexpr char16_t kPdfFilters[] = u"PDF (*.pdf)\0*.pdf\0";

// filterIndex counts from 1, so 3 in kImportFilters is the Jpeg entry.
struct ListingCase {
    const char16_t* filters;
    int filterIndex;
    bool save;
    const char* listed; // the names shown, one a line
};

const ListingCase kListings[] = {
    {kImportFilters, 1, false,
     "IMG_0001.JPG\nPHOTO.PNG\nScan.Tif\nicon.Ico\nold.jp2\nrose.bmp\nwave.GIF\n"},
    {kImportFilters, 3, false, "IMG_0001.JPG\nlogo.jpeg\n"},
    {kImportFilters, 4, false, "PHOTO.PNG\n"},
    {kImportFilters, 6, false, "Scan.Tif\npage.TIFF\n"},
    {kExportFilters, 2, true, "IMG_0001.JPG\nlogo.jpeg\n"},
    {kExportFilters, 5, true, "icon.Ico\n"},
    {kChartFilters, 1, false, "chart.QXE\n"},
    {kChartFilters, 1, true, "chart.QXE\n"},
    {kPdfFilters, 1, true, "Print.PDF\n"},
};

// Each dialog's filter lists the names its patterns give in any letter case,
// and only those: ".jpeg" and ".tiff" under their own filters alone.
TEST_F(FilteringZenityTest, EveryFilterListsItsNamesInAnyLetterCase) {
    for (const ListingCase& c : kListings) {
        yplat::FileDialogRequest request;
        request.save = c.save;
        request.filters = yplat::ParseFilterList(c.filters);
        // The script looks at the first filter it is offered, so the expected names appear only if
        // the filter chosen here is passed first.
        request.filterIndex = c.filterIndex;
        request.folder = files_;
        const yplat::FileDialogAnswer answer = yplat::RunToolFileDialog(request);
        const std::string& name = request.filters[c.filterIndex - 1].description;
        // The script empties its listing at the start of a run, so names from the case before
        // cannot carry over.
        EXPECT_EQ(Listed(), c.listed) << name;
        EXPECT_EQ(answer.outcome, yplat::FileDialogAnswer::Outcome::Chosen) << name;
        if (answer.outcome == yplat::FileDialogAnswer::Outcome::Chosen) {
            // In the second case the answer IMG_0001.JPG fits both filter 1 and filter 3; the
            // expected 3 shows that the requested filter is preferred to an earlier one that also
            // fits.
            EXPECT_EQ(answer.filterIndex, c.filterIndex) << name;
        }
    }
}

} // namespace
