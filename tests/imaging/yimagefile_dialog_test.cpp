// The picture open and save dialogs on the scripted file dialog, with their
// remembered "[Default]" settings.
#include "foundation/yapppaths.h"
#include "foundation/yfmt.h"
#include "foundation/yinifile.h"
#include "imaging/yimagefile.h"
#include "platform/headless_services.h"
#include "tests/imaging/imaging_fixture.h"
#include "tests/window/winfixture.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace imagingtest {
namespace {

namespace headless = yplat::headless;

class ImageFileDialog : public wintest::WinTest {
protected:
    void SetUp() override {
        WinTest::SetUp();
        // The application paths must be set first because the settings path is expanded from them.
        // Removing that file gives each test a start with nothing remembered; the error code keeps
        // a missing file from throwing.
        YAppPaths_Init(YStr());
        YStr settings;
        YStr_Format(settings, YFmtArg_AppPath(kAppPathSettings));
        std::error_code error;
        std::filesystem::remove(Str(settings), error);
        headless::UseScriptedFileDialogs();
        headless::ClearFileDialogAnswers();
        owner_ = TopLevel(YWin0::kSecondary);
    }
    void TearDown() override {
        // The scripted answers are held outside the fixture, so they are cleared here as well as
        // in SetUp, or an unused one could answer a later test's dialog.
        headless::ClearFileDialogAnswers();
        WinTest::TearDown();
    }
    static void Set(const char* key, const char* value) {
        YProfile_SetString(Text("[Default]"), Text(key), Text(value));
    }
    static std::string Get(const char* key) {
        YStr value;
        // The default "(none)" lets a test tell a key that was never written from one holding an
        // empty value.
        YProfile_GetString(Text("[Default]"), Text(key), value, Text("(none)"));
        return Str(value);
    }
    static std::vector<std::string> Descriptions() {
        std::vector<std::string> out;
        for (const auto& f : headless::LastFileDialogRequest().filters)
            out.push_back(f.description);
        return out;
    }
    wintest::Probe* owner_ = nullptr;
};

TEST_F(ImageFileDialog, ExportOfA24BitPictureOffersNoGifAndStartsOnJpeg) {
    Set("DIB_LastExportFormat", "4");
    Set("DIB_LastExportDir", "/charts/");
    YImageFileParam param(owner_);
    // The answer has to be queued before the dialog runs. Filter numbers count from 1, so 3 is the
    // PNG entry of the list below.
    headless::PushFileDialogChoice("/out/picture", 3);
    ASSERT_TRUE(param.RunExportDialog(Text("")));
    const auto asked = headless::LastFileDialogRequest();
    EXPECT_TRUE(asked.save);
    EXPECT_EQ(asked.folder, "/charts/");
    // The remembered format 4 is GIF, which is not offered here, so the dialog falls back to entry
    // 2, Jpeg. With 8 bits per pixel the same setting is honoured, as the next test shows.
    EXPECT_EQ(asked.filterIndex, 2);
    EXPECT_EQ(Descriptions(),
              (std::vector<std::string>{"Bitmap (*.bmp)", "Jpeg (*.jpg)", "PNG (*.png)",
                                        "TIFF (*.tif)", "Icon (*.ico)", "TGA (*.tga)",
                                        "PCX (*.pcx)", "Jpeg-2000 (*.jp2)"}));
    // No extension typed, the PNG filter chosen: ".png" is appended.
    EXPECT_EQ(Str(param.path), "/out/picture.png");
    EXPECT_EQ(param.type, kImageTypePng);
    EXPECT_EQ(Get("DIB_LastExportFormat"), "3");
    EXPECT_EQ(Get("DIB_LastExportDir"), "/out/");
}

TEST_F(ImageFileDialog, ExportOfAPalettePictureOffersGifAndTheTypedExtensionWins) {
    Set("DIB_LastExportFormat", "4");
    YImageFileParam param(owner_);
    param.bitsPerPixel = 8;
    // Filter 1 is Bitmap, but the typed ".tga" decides the type.
    headless::PushFileDialogChoice("/out/a.tga", 1);
    ASSERT_TRUE(param.RunExportDialog(Text("")));
    EXPECT_EQ(headless::LastFileDialogRequest().filters.size(), 9u);
    EXPECT_EQ(headless::LastFileDialogRequest().filterIndex, 4);
    EXPECT_EQ(param.type, kImageTypeTga);
    // An extension outside the table gives type 0, and the save then fails.
    headless::PushFileDialogChoice("/out/a.xyz", 1);
    ASSERT_TRUE(param.RunExportDialog(Text("")));
    // The dialog still returns true for an unknown extension, and the 0 is remembered as the last
    // format.
    EXPECT_EQ(param.type, 0);
    EXPECT_EQ(Get("DIB_LastExportFormat"), "0");
}

TEST_F(ImageFileDialog, ExportStartsInTheGivenFolderOnTheGivenType) {
    int type = kImageTypePcx;
    YStr path = Text("");
    YImageFileParam param(owner_);
    headless::PushFileDialogChoice("/out/b");
    // The type goes in as the starting choice and comes back as the result; the path is filled in
    // as well.
    ASSERT_TRUE(YImageFile_ExportDialog(type, owner_, param, Text("/given/"), path));
    EXPECT_EQ(headless::LastFileDialogRequest().folder, "/given/");
    // PCX is entry 7 because this list has no GIF; with GIF offered it would be entry 8. The
    // answer names no filter, so the starting one supplies ".pcx".
    EXPECT_EQ(headless::LastFileDialogRequest().filterIndex, 7);
    EXPECT_EQ(type, kImageTypePcx);
    EXPECT_EQ(Str(path), "/out/b.pcx");
}

TEST_F(ImageFileDialog, ImportRemembersFormatFilterAndFolder) {
    Set("DIB_LastImportDir", "/pictures/");
    Set("DIB_LastImportFilterIndex", "5");
    YImageFileParam param(owner_);
    // The capital extension must be recognised too. It gives format 3, while the chosen filter 4
    // is remembered under a key of its own, so the two numbers may differ.
    headless::PushFileDialogChoice("/photos/holiday.PNG", 4);
    ASSERT_TRUE(param.RunImportDialog(Text("")));
    const auto asked = headless::LastFileDialogRequest();
    EXPECT_FALSE(asked.save);
    EXPECT_EQ(asked.folder, "/pictures/");
    EXPECT_EQ(asked.filterIndex, 5);
    const auto filters = Descriptions();
    // Eleven entries are the nine formats, the combined image entry in front and the catch-all at
    // the end.
    ASSERT_EQ(filters.size(), 11u);
    EXPECT_EQ(filters.front(),
              "Image Files(*.bmp;*.jpg;*.png;*.gif;*.tif;*.ico;*.tga;*.pcx;*.jp2)");
    EXPECT_EQ(filters.back(), "All file(*.*)");
    EXPECT_EQ(Str(param.path), "/photos/holiday.PNG");
    EXPECT_EQ(param.type, kImageTypePng);
    EXPECT_EQ(Get("DIB_LastImportFormat"), "3");
    EXPECT_EQ(Get("DIB_LastImportFilterIndex"), "4");
    EXPECT_EQ(Get("DIB_LastImportDir"), "/photos/");
}

TEST_F(ImageFileDialog, CancelChangesNothing) {
    YImageFileParam param(owner_);
    headless::PushFileDialogCancel();
    EXPECT_FALSE(param.RunImportDialog(Text("/x/y.png")));
    headless::PushFileDialogCancel();
    EXPECT_FALSE(param.RunExportDialog(Text("/x/y.png")));
    // Both keys still read "(none)", so a cancelled dialog has written neither of them.
    EXPECT_EQ(Get("DIB_LastImportDir"), "(none)");
    EXPECT_EQ(Get("DIB_LastExportFormat"), "(none)");
    // This is the export request, the last one made. With no remembered format it starts on entry
    // 2, even though the given path ends in ".png".
    EXPECT_EQ(headless::LastFileDialogRequest().filterIndex, 2);
}

} // namespace
} // namespace imagingtest
