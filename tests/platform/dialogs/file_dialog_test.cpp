/*
 * Checks the common file dialog functions against scripted answers, then the helpers that prepare
 * requests for outside dialog providers and read their results. A dialog test fills the
 * OPENFILENAMEW, queues an answer, makes the call and reads the outcome from the structure and its
 * buffer; what the dialog was asked is read back through LastFileDialogRequest. The answer has to
 * be queued before the call, since an empty queue counts as a cancel. The helper tests need no
 * fixture and compare returned values with expected ones.
 */
#include "platform/commdlg.h"
#include "platform/dialogs/dlg_providers.h"
#include "platform/headless_services.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fnmatch.h>
#include <string>
#include <unistd.h>

namespace {

using yplat::FileDialogRequest;
namespace headless = yplat::headless;

// The second filter has two patterns in different letter case, and the parsed request is expected
// to keep them as written.
constexpr char16_t kFilter[] = u"Charts (*.qxe)\0*.qxe\0Pictures\0*.png;*.BMP\0\0";

class FileDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        headless::UseScriptedFileDialogs();
        headless::ClearFileDialogAnswers();
        buffer_.assign(273, u'\0');
        ofn_ = {};
        ofn_.lStructSize = sizeof(OPENFILENAMEW);
        ofn_.lpstrFilter = kFilter;
        ofn_.nFilterIndex = 2;
        // The structure points into buffer_, so a test that assigns a new buffer has to set this
        // pointer again.
        ofn_.lpstrFile = buffer_.data();
        ofn_.nMaxFile = static_cast<DWORD>(buffer_.size());
        ofn_.lpstrInitialDir = u"/home/user\\charts";
        ofn_.lpstrTitle = u"File Open";
        ofn_.Flags = OFN_EXPLORER | OFN_HIDEREADONLY;
    }
    std::u16string buffer_;
    OPENFILENAMEW ofn_{};
};

TEST_F(FileDialogTest, ScriptedChoiceGivesPathAndFilterIndex) {
    headless::PushFileDialogChoice("/home/user/charts/rose \xe3\x81\x82.qxe", 1);
    ASSERT_TRUE(GetOpenFileNameW(&ofn_));
    EXPECT_EQ(std::u16string(ofn_.lpstrFile), u"/home/user/charts/rose \u3042.qxe");
    EXPECT_EQ(ofn_.nFilterIndex, 1u);
    // Offsets count UTF-16 units: the folder with its last slash takes 18, and rose, the space,
    // one unit for U+3042 and the dot bring the extension to 25.
    EXPECT_EQ(ofn_.nFileOffset, 18);
    EXPECT_EQ(ofn_.nFileExtension, 25);

    const FileDialogRequest request = headless::LastFileDialogRequest();
    EXPECT_FALSE(request.save);
    EXPECT_EQ(request.title, "File Open");
    EXPECT_EQ(request.folder, "/home/user/charts");
    // The request carries the caller's index 2, while the answer's 1 is what ends up in the
    // structure.
    EXPECT_EQ(request.filterIndex, 2);
    ASSERT_EQ(request.filters.size(), 2u);
    EXPECT_EQ(request.filters[0].description, "Charts (*.qxe)");
    EXPECT_EQ(request.filters[1].patterns, (std::vector<std::string>{"*.png", "*.BMP"}));
}

TEST_F(FileDialogTest, IndexIsKeptWhenTheAnswerDoesNotTell) {
    headless::PushFileDialogChoice("/tmp/a.png");
    ASSERT_TRUE(GetOpenFileNameW(&ofn_));
    EXPECT_EQ(ofn_.nFilterIndex, 2u);
}

TEST_F(FileDialogTest, CancelGivesFalseWithoutErrorAndLeavesTheName) {
    std::u16string proposed = u"old.qxe";
    // copy writes no terminator; the zeroed buffer supplies it.
    proposed.copy(buffer_.data(), proposed.size());
    headless::PushFileDialogCancel();
    EXPECT_FALSE(GetSaveFileNameW(&ofn_));
    EXPECT_EQ(CommDlgExtendedError(), 0u);
    EXPECT_EQ(std::u16string(ofn_.lpstrFile), u"old.qxe");
    EXPECT_EQ(ofn_.nFilterIndex, 2u);
    EXPECT_EQ(headless::LastFileDialogRequest().fileName, "old.qxe");
}

TEST_F(FileDialogTest, ProposedPathAndMissingFolderChooseTheStartFolder) {
    char here[4096];
    ASSERT_NE(getcwd(here, sizeof(here)), nullptr);
    std::u16string relative = u"sub\\rose.qxe";
    relative.copy(buffer_.data(), relative.size());
    // No answer is queued, so the calls in this test end as cancels and just the request is
    // examined.
    GetOpenFileNameW(&ofn_);
    EXPECT_EQ(headless::LastFileDialogRequest().folder, "/home/user/charts/sub");
    EXPECT_EQ(headless::LastFileDialogRequest().fileName, "rose.qxe");

    // An absolute name overrides the initial folder, where the relative one was joined to it.
    std::u16string absolute = u"/srv/charts/rose.qxe";
    std::fill(buffer_.begin(), buffer_.end(), u'\0');
    absolute.copy(buffer_.data(), absolute.size());
    GetOpenFileNameW(&ofn_);
    EXPECT_EQ(headless::LastFileDialogRequest().folder, "/srv/charts");

    std::fill(buffer_.begin(), buffer_.end(), u'\0');
    // With neither a name nor an initial folder, the current directory is used.
    ofn_.lpstrInitialDir = nullptr;
    GetOpenFileNameW(&ofn_);
    EXPECT_EQ(headless::LastFileDialogRequest().folder, here);
}

TEST_F(FileDialogTest, EmptyQueueCancels) {
    EXPECT_FALSE(GetOpenFileNameW(&ofn_));
    EXPECT_EQ(CommDlgExtendedError(), 0u);
}

TEST_F(FileDialogTest, TooSmallBufferFailsWithTheSizeNeeded) {
    headless::PushFileDialogChoice("/tmp/abcdefgh.qxe");
    ofn_.nMaxFile = 16;
    EXPECT_FALSE(GetOpenFileNameW(&ofn_));
    EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(FNERR_BUFFERTOOSMALL));
    // 17 characters and the terminator make 18. The first unit of the buffer holds that size, and
    // the retry with exactly 18 succeeds.
    EXPECT_EQ(buffer_[0], 18);
    ofn_.nMaxFile = 18;
    headless::PushFileDialogChoice("/tmp/abcdefgh.qxe");
    EXPECT_TRUE(GetOpenFileNameW(&ofn_));
    EXPECT_EQ(std::u16string(ofn_.lpstrFile), u"/tmp/abcdefgh.qxe");
}

TEST_F(FileDialogTest, LongPathsArriveWholeAndAFolderTooLongToOpenIsNoStartFolder) {
    for (const size_t length : {4095u, 4096u, 4097u, 10000u}) {
        SCOPED_TRACE(length);
        // The slash counts towards the length, so 4095 is the one case below the 4096 limit. That
        // folder is passed on; from 4096 upwards the request has an empty one, while the chosen
        // path still comes back whole.
        const std::string path = "/" + std::string(length - 1, 'd');
        const std::u16string wide(path.begin(), path.end());
        ofn_.lpstrInitialDir = reinterpret_cast<LPCWSTR>(wide.c_str());
        headless::PushFileDialogChoice(path + "/x.qxe");
        buffer_.assign(32768, u'\0');
        // assign may move the storage, hence the pointer is set anew.
        ofn_.lpstrFile = buffer_.data();
        ofn_.nMaxFile = static_cast<DWORD>(buffer_.size() - 1);
        ASSERT_TRUE(GetSaveFileNameW(&ofn_));
        EXPECT_EQ(std::u16string(ofn_.lpstrFile), wide + u"/x.qxe");
        EXPECT_EQ(headless::LastFileDialogRequest().folder, length < 4096 ? path : "");
    }
}

TEST_F(FileDialogTest, WrongStructureSizeFails) {
    ofn_.lStructSize = 12;
    EXPECT_FALSE(GetOpenFileNameW(&ofn_));
    EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(CDERR_STRUCTSIZE));
    // The smaller structure of older Windows versions is accepted as well as the full size.
    ofn_.lStructSize = OPENFILENAME_SIZE_VERSION_400W;
    headless::PushFileDialogChoice("/tmp/x.qxe");
    EXPECT_TRUE(GetOpenFileNameW(&ofn_));
}

struct ExtensionCase {
    const char* chosen;
    DWORD filterIndex;
    const char16_t* defaultExtension;
    const char16_t* expected;
};

// FileDialogTest already derives from testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would add a second Test base.
class SaveExtensionTest : public FileDialogTest,
                          public ::testing::WithParamInterface<ExtensionCase> {};

TEST_P(SaveExtensionTest, ExtensionIsAddedOnlyWhenMissing) {
    const ExtensionCase& c = GetParam();
    ofn_.nFilterIndex = c.filterIndex;
    ofn_.lpstrDefExt = c.defaultExtension;
    headless::PushFileDialogChoice(c.chosen);
    ASSERT_TRUE(GetSaveFileNameW(&ofn_));
    EXPECT_EQ(std::u16string(ofn_.lpstrFile), c.expected);
}

// Filter 2 gives .png, from the first of its patterns, in preference to the default extension qxe.
// With a null default extension nothing is added, and the dot in the folder /d.x does not count as
// an extension of the name.
INSTANTIATE_TEST_SUITE_P(Cases, SaveExtensionTest,
                         ::testing::Values(ExtensionCase{"/d/rose", 1, u"qxe", u"/d/rose.qxe"},
                                           ExtensionCase{"/d/rose", 2, u"qxe", u"/d/rose.png"},
                                           ExtensionCase{"/d/rose.txt", 1, u"qxe", u"/d/rose.txt"},
                                           ExtensionCase{"/d/rose", 1, nullptr, u"/d/rose"},
                                           ExtensionCase{"/d.x/rose", 1, u"qxe",
                                                         u"/d.x/rose.qxe"}));

TEST_F(FileDialogTest, MultipleSelectionGivesFolderThenNames) {
    ofn_.Flags |= OFN_ALLOWMULTISELECT;
    headless::PushFileDialogAnswer({false, {"/p/a.png", "/p/b.png"}, 2});
    ASSERT_TRUE(GetOpenFileNameW(&ofn_));
    // The explicit length keeps the embedded NULs: 3 units for the folder, 6 for each name and one
    // closing NUL make 16. The first name therefore starts at offset 3.
    const std::u16string expected(u"/p\0a.png\0b.png\0\0", 16);
    EXPECT_EQ(std::u16string(buffer_.data(), 16), expected);
    EXPECT_EQ(ofn_.nFileOffset, 3);
    EXPECT_TRUE(headless::LastFileDialogRequest().multiple);
}

TEST(FileDialogHelpers, FileUrisDecode) {
    struct Case {
        const char* uri;
        bool ok;
        const char* path;
    };
    // Escapes are decoded as bytes, so E3 81 82 yields the UTF-8 form of U+3042. A cut-off or
    // non-hex escape, an encoded NUL, another scheme and a host other than localhost are refused.
    const Case cases[] = {
        {"file:///home/u/a%20b.qxe", true, "/home/u/a b.qxe"},
        {"file://localhost/tmp/%E3%81%82", true, "/tmp/\xe3\x81\x82"},
        {"file:///tmp/100%25", true, "/tmp/100%"},
        {"file:///tmp/bad%2", false, ""},
        {"file:///tmp/bad%zz", false, ""},
        {"file:///tmp/nul%00x", false, ""},
        {"https://example.invalid/a", false, ""},
        {"file://otherhost/a", false, ""},
    };
    for (const Case& c : cases) {
        std::string path;
        EXPECT_EQ(yplat::DecodeFileUri(c.uri, path), c.ok) << c.uri;
        if (c.ok) {
            EXPECT_EQ(path, c.path) << c.uri;
        }
    }
}

TEST(FileDialogHelpers, PortalRequestPathFollowsTheSender) {
    // The sender loses its colon and its dot becomes an underscore, which gives 1_42.
    EXPECT_EQ(yplat::PortalRequestPath(":1.42", "y7_1"),
              "/org/freedesktop/portal/desktop/request/1_42/y7_1");
}

// Holds values that are awkward on a command line: a bar in a description, where the tools use it
// as a separator, and a file name that begins like an option. Filter 2 is the chosen one.
FileDialogRequest SampleRequest() {
    FileDialogRequest request;
    request.title = "Save as";
    request.filters = {{"Charts | old", {"*.qxe"}}, {"Pictures", {"*.png", "*.bmp"}}};
    request.filterIndex = 2;
    request.folder = "/home/u/My Charts";
    request.fileName = "--version";
    return request;
}

TEST(FileDialogHelpers, ZenityArgumentsAreSeparateAndSafe) {
    FileDialogRequest request = SampleRequest();
    request.save = true;
    // The chosen filter moves to the front. The bar in the description turns into a space, so
    // three spaces stand there, and the name is joined to its folder so that it does not begin
    // with dashes.
    const std::vector<std::string> expected = {
        "zenity",
        "--file-selection",
        "--title=Save as",
        "--save",
        "--filename=/home/u/My Charts/--version",
        "--file-filter=Pictures | *.[pP][nN][gG] *.[bB][mM][pP]",
        "--file-filter=Charts   old | *.[qQ][xX][eE]",
    };
    EXPECT_EQ(yplat::ZenityArguments(request), expected);
}

TEST(FileDialogHelpers, KdialogArgumentsAreSeparateAndSafe) {
    FileDialogRequest request = SampleRequest();
    request.multiple = true;
    // kdialog takes the patterns before the bar, and the filters as one argument with a line for
    // each. --separate-output makes it print one path per line, the form that SplitToolOutput
    // takes apart.
    const std::vector<std::string> expected = {
        "kdialog",
        "--title",
        "Save as",
        "--getopenfilename",
        "/home/u/My Charts/--version",
        "*.[pP][nN][gG] *.[bB][mM][pP]|Pictures\n*.[qQ][xX][eE]|Charts   old",
        "--multiple",
        "--separate-output",
    };
    EXPECT_EQ(yplat::KdialogArguments(request), expected);
}

// The owner's X window goes to the tool in decimal; other owner names are left out.
TEST(FileDialogHelpers, ToolsAttachToTheOwnersXWindow) {
    struct Case {
        const char* parent;
        const char* id; // empty: no attach argument
    };
    // 1c00007 in hex is 29360135. Refused are an id of zero, a non-hex digit, nothing after the
    // prefix, another prefix, and nine digits, more than a 32-bit window id can hold.
    const Case cases[] = {{"x11:1c00007", "29360135"},
                          {"x11:ABCDEF", "11259375"},
                          {"", ""},
                          {"wayland:abc", ""},
                          {"x11:", ""},
                          {"x11:12g4", ""},
                          {"x11:0", ""},
                          {"x11:123456789", ""}};
    for (const Case& c : cases) {
        FileDialogRequest request = SampleRequest();
        request.parentWindow = c.parent;
        const std::vector<std::string> zenity = yplat::ZenityArguments(request);
        const std::vector<std::string> kdialog = yplat::KdialogArguments(request);
        if (*c.id) {
            EXPECT_EQ(zenity[2], std::string("--attach=") + c.id) << c.parent;
            EXPECT_EQ(kdialog[1], "--attach") << c.parent;
            EXPECT_EQ(kdialog[2], c.id) << c.parent;
        } else {
            // An equal argument count shows that no attach option was added.
            EXPECT_EQ(zenity.size(), yplat::ZenityArguments(SampleRequest()).size()) << c.parent;
            EXPECT_EQ(kdialog.size(), yplat::KdialogArguments(SampleRequest()).size()) << c.parent;
        }
    }
}

// Globs that match as the letter-case-blind platform filter does, for
// providers whose globs match case.
TEST(FileDialogHelpers, FoldedGlobsMatchLettersOfEitherCase) {
    // Bracket sets are copied unchanged, and a ] directly after the opening bracket belongs to the
    // set. An opening bracket without its end is a literal, written [[], and the letters after it
    // are folded. Bytes outside ASCII stay as they are, so a UTF-8 sequence is not broken up.
    const struct {
        const char* pattern;
        const char* folded;
    } cases[] = {
        {"*.jpg", "*.[jJ][pP][gG]"},
        {"*.JP2", "*.[jJ][pP]2"},
        {"*.*", "*.*"},
        {"rose?.Qxe", "[rR][oO][sS][eE]?.[qQ][xX][eE]"},
        {"*.[ch]", "*.[ch]"},
        {"a[!b]c", "[aA][!b][cC]"},
        {"[]x]y", "[]x][yY]"},
        {"\\*x", "\\*[xX]"},
        {"[abc", "[[][aA][bB][cC]"},
        {"\xc3\xa9.png", "\xc3\xa9.[pP][nN][gG]"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(yplat::CaseFoldedGlob(c.pattern), c.folded) << c.pattern;
}

// The portal's list keeps every filter and its description, its globs folded;
// each glob, matched with letter case counting as the portal matches it, takes
// the names the pattern takes regardless of case.
TEST(FileDialogHelpers, PortalFiltersListNamesOfEitherCase) {
    FileDialogRequest request;
    request.filters = yplat::ParseFilterList(
        u"Image Files(*.bmp;*.jpg;*.png)\0*.bmp;*.jpg;*.png\0Jpeg (*.jpg)\0*.jpg;*.jpeg\0"
        u"PDF (*.pdf)\0*.pdf\0All file(*.*)\0*.*\0");
    const std::vector<yplat::FileFilter> filters = yplat::PortalFilters(request);
    ASSERT_EQ(filters.size(), request.filters.size());
    const char* names[] = {"IMG_0001.JPG", "PHOTO.PNG", "rose.bmp", "logo.Jpeg",
                           "page.tiff",    "Print.PDF", "notes",    "a.jpg.txt"};
    for (size_t i = 0; i < filters.size(); ++i) {
        EXPECT_EQ(filters[i].description, request.filters[i].description);
        ASSERT_EQ(filters[i].patterns.size(), request.filters[i].patterns.size());
        // Two separate matches must agree: the folded glob with case counting, and the given
        // pattern under FNM_CASEFOLD.
        for (size_t p = 0; p < filters[i].patterns.size(); ++p)
            for (const char* name : names)
                EXPECT_EQ(fnmatch(filters[i].patterns[p].c_str(), name, 0) == 0,
                          fnmatch(request.filters[i].patterns[p].c_str(), name, FNM_CASEFOLD) == 0)
                    << filters[i].patterns[p] << " " << name;
    }
    EXPECT_EQ(filters[0].patterns[1], "*.[jJ][pP][gG]");
    EXPECT_EQ(fnmatch(filters[0].patterns[1].c_str(), "IMG_0001.JPG", 0), 0);
    EXPECT_NE(fnmatch(filters[0].patterns[1].c_str(), "logo.Jpeg", 0), 0)
        << ".jpeg is listed under its own filter only";
    EXPECT_EQ(fnmatch(filters[1].patterns[1].c_str(), "logo.Jpeg", 0), 0);
}

TEST(FileDialogHelpers, ToolOutputAndFilterMatching) {
    // The carriage return is dropped with the line end and empty lines are skipped, but the space
    // inside a path stays.
    EXPECT_EQ(yplat::SplitToolOutput("/a b/c.png\n/d.png\r\n\n"),
              (std::vector<std::string>{"/a b/c.png", "/d.png"}));
    const FileDialogRequest request = SampleRequest();
    // Filter 1 is found although the request has 2 selected; 0 means that no filter fits.
    EXPECT_EQ(yplat::FilterIndexForPath(request, "/x/ROSE.QXE"), 1);
    EXPECT_EQ(yplat::FilterIndexForPath(request, "/x/rose.bmp"), 2);
    EXPECT_EQ(yplat::FilterIndexForPath(request, "/x/rose.txt"), 0);
}

} // namespace
