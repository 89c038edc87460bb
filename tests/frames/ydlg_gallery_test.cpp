// A gallery of message boxes of every bar kind and look and of a form dialog,
// for a person to look at: build/artifacts/frames_dialog_gallery.png.
#include "dlgfixture.h"

#include "frames/ydialogbox.h"
#include "tests/window/pngwrite.h"
#include "ytest_paths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>

namespace dlgtest {
namespace {

namespace hl = yplat::headless;

// The start value of Height is 3000 although its limits are 1 and 2000, so the picture includes a
// field with invalid input. Statements end with a semicolon and their fields are split by
// backticks.
class GalleryForm : public YDialogBox {
public:
    void BuildForm() override {
        Form().Parse(Text("@TITLE`Chart size;@TYPE`OKCANCEL;@FIRST`101;"
                          "TAB;LABEL`Width:;EDIT`S,I,120,1,2000`101`60;TEXT`stitches`110;@BR;"
                          "TAB;LABEL`Height:;EDIT`S,I,3000,1,2000`102`60;TEXT`stitches`111;@BR;"
                          "HEADER`Fabric`162;@BR;{`900;RADIOBUTTON`Aida`103`40;"
                          "RADIOBUTTON`Linen`104`40;}`103;@BR;CHECKBOX`Centre mark`107`90;"
                          "SCBAR`0,10,4`106`100"));
        // The size follows from the parsed controls, so this has to come after Parse.
        ResizeToForm();
    }
};

TEST_F(DlgTest, WritesTheDialogGallery) {
    std::vector<YWin0*> shown = {
        Box(1, "Save the changes to the chart?\n-\nThe chart has not been saved.", "Save"),
        Box(2, "Replace the file?"),
        Box(3, "The chart was changed.\nSave it before closing?", "Close"),
        Box(0x200, "The picture has more than 214 colours.\n -\nOnly the first are kept."),
        Box(0x400, "The file cannot be written. RC=5 LE=d"),
    };
    YForm<GalleryForm> form;
    ASSERT_TRUE(form.Create(owner_, 300));
    form.Get()->Show();
    Pump();
    // The OK button takes its state from the form only when a command arrives, so setting the text
    // is not enough: the command of edit 102 is sent by hand.
    form.Get()->Form().SetWidgetText(102, Text("3000"));
    YWin0_SendCommand(form.Get(), 2, form.Get()->Form().FindWidget(102), 102);
    Pump();
    EXPECT_FALSE(form.Get()->BarButton(1)->IsEnabled()) << "3000 is out of range";
    shown.push_back(form.Get());

    constexpr int kGap = 8;
    constexpr int kColumns = 2;
    int width = 0;
    int height = 0;
    std::vector<YPoint> at;
    int rowHeight = 0;
    int x = kGap;
    int y = kGap;
    for (size_t i = 0; i < shown.size(); ++i) {
        const YSize s = shown[i]->GetWindowSize();
        if (i % kColumns == 0 && i > 0) {
            // The third window opens a new row: x goes back to 8 and y moves down by the tallest
            // window of the finished row plus the gap.
            x = kGap;
            y += rowHeight + kGap;
            rowHeight = 0;
        }
        at.push_back({x, y});
        // x now includes the gap after the window, so its maximum is the picture width with the
        // right margin: a window 340 wide at 8 gives 356.
        x += s.width + kGap;
        rowHeight = std::max(rowHeight, s.height);
        width = std::max(width, x);
        height = std::max(height, y + s.height + kGap);
    }
    // The white start value stays visible in the gaps and beside windows shorter than their row.
    std::vector<COLORREF> pixels(static_cast<size_t>(width * height), 0xFFFFFF);
    std::set<COLORREF> colours;
    for (size_t i = 0; i < shown.size(); ++i) {
        const YSize s = shown[i]->GetWindowSize();
        for (int py = 0; py < s.height; ++py)
            for (int px = 0; px < s.width; ++px) {
                const COLORREF c = hl::ReadPixel(shown[i]->Handle(), px, py, true);
                pixels[static_cast<size_t>((at[i].y + py) * width + at[i].x + px)] = c;
                colours.insert(c);
            }
    }
    EXPECT_TRUE(colours.count(0x800000) && colours.count(0x008080) && colours.count(0x000080))
        << "navy, olive and dark red frames";
    // Each window's frame beside its first rows, in the colour of its kind.
    const COLORREF frames[] = {0x800000, 0x800000, 0x800000, 0x008080, 0x000080, 0x800000};
    // The expected colours stand in the order of shown, with the form last. COLORREF keeps red in
    // the low byte, so 0x800000 is navy.
    for (size_t i = 0; i < shown.size(); ++i)
        EXPECT_EQ(hl::ReadPixel(shown[i]->Handle(), 5, 92, true), frames[i]) << "window " << i;
    // The point is fixed in picture coordinates, so a change of window sizes, gap or column count
    // can move the edit away from it.
    EXPECT_EQ(pixels[static_cast<size_t>(514 * width + 530)], RGB(255, 180, 180))
        << "the out-of-range edit, in the picture";
    std::filesystem::create_directories(ytest::OutDir());
    EXPECT_TRUE(pngtest::WritePng(ytest::OutDir().string() + "/frames_dialog_gallery.png", width,
                                  height, pixels));
}

} // namespace
} // namespace dlgtest
