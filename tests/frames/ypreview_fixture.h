// The print preview on the headless desktop: a main frame as its owner, a body
// of a few pages that fills a red square on each, the "Save as PDF" printer or
// fake ones, English texts and scripted file dialogs.
#pragma once

#include "mainframe.h"

#include "foundation/yservices.h"
#include "frames/ypreview.h"
#include "frames/yprintbody.h"
#include "frames/yprinterprops.h"
#include "platform/headless_services.h"
#include "platform/wingdiplus.h"
#include "window/yform.h"
#include "window/ygraphics.h"
#include "ytest_env.h"
#include "ytest_printer.h"

#include <filesystem>
#include <optional>
#include <string>

namespace previewtest {

using frametest::Text;
namespace hl = yplat::headless;

// The red square of every page, in millimetres from the paper's corner.
constexpr double kSquare[4] = {30, 40, 70, 80};

class SquareBody : public YPrintBody {
public:
    bool Layout(YGraphics*, YPrinter*, YPrintJob* job) override {
        ++layouts;
        job->pageCount = columnMm > 0 ? PagesAcross(*job) : pages;
        return true;
    }
    // A page for each `columnMm` of the drawable width.
    int PagesAcross(const YPrintJob& job) const {
        const YDRect r = job.DrawableRect();
        return static_cast<int>(r.Width() / columnMm);
    }
    bool Draw(YGraphics* graphics, YDC*, YPrinter*, YPrintJob* job) override {
        drawn.push_back(job->currentPage);
        if (!graphics) return false;
        GpSolidFill* red = nullptr;
        GdipCreateSolidFill(0xFFFF0000, &red);
        graphics->Record(GdipFillRectangle(graphics->Native(), red,
                                           static_cast<float>(kSquare[0] * 100),
                                           static_cast<float>(kSquare[1] * 100),
                                           static_cast<float>((kSquare[2] - kSquare[0]) * 100),
                                           static_cast<float>((kSquare[3] - kSquare[1]) * 100)));
        GdipDeleteBrush(red);
        return true;
    }

    int pages = 3;
    double columnMm = 0; // above 0: the page count follows the drawable width
    int layouts = 0;
    std::vector<int> drawn;
};

inline yplat::PaperInfo Paper(WORD id, const char16_t* name, int width, int length) {
    yplat::PaperInfo paper;
    paper.id = id;
    paper.name = name;
    paper.width = width;
    paper.length = length;
    return paper;
}

// A printer with A4, Letter and a custom medium (number 257), A4 first.
inline hl::FakePrinter OfficePrinter(bool isDefault = true) {
    hl::FakePrinter office;
    office.name = "Office";
    office.isDefault = isDefault;
    office.papers = {Paper(DMPAPER_A4, u"A4", 21000, 29700),
                     Paper(DMPAPER_LETTER, u"Letter", 21590, 27940),
                     Paper(257, u"Custom 100x150mm", 10000, 15000)};
    return office;
}

class PreviewTest : public frametest::MainFrameTest {
protected:
    void SetUp() override {
        MainFrameTest::SetUp();
        printing_.emplace();
        YSetUILanguage(kUILanguageEnglish);
        folder_ = ytest::PrivateRoot() / ("preview-" + std::to_string(++counter_));
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override {
        form_.Destroy();
        printing_.reset();
        YSetUILanguage(0);
        MainFrameTest::TearDown();
    }

    // A preview (control 500) created over a shown frame, its job on the body;
    // not opened.
    // A shown frame at the screen rectangle.
    frametest::TestFrame* FrameAt(YRect r) {
        frametest::TestFrame* frame = MakeFrame(r);
        frame->SetRect(false, r.left, r.top, r.right, r.bottom);
        Pump();
        return frame;
    }
    YPreview* MakePreview(frametest::TestFrame* frame) {
        EXPECT_TRUE(form_.Create(frame, 500));
        YPreview* preview = form_.Get();
        if (preview) preview->job.body = &body_;
        return preview;
    }
    // A frame, a preview over it, opened.
    YPreview* OpenPreview(YRect frameRect = {100, 100, 899, 699}) {
        frame_ = FrameAt(frameRect);
        YPreview* preview = MakePreview(frame_);
        if (!preview) return nullptr;
        EXPECT_TRUE(preview->Open());
        Pump();
        return preview;
    }
    void CloseForm() { form_.Destroy(); }
    std::string PdfPath(const std::string& name) const { return (folder_ / name).string(); }

    static std::string Setting(const char* key) {
        YIniFile ini;
        ini.OpenAppIni();
        YStr value;
        if (!ini.GetValue("[Print]", key, value)) return "-";
        return value.CStr();
    }
    static void PutSetting(const char* key, const char* value) {
        YIniFile ini;
        ini.OpenAppIni();
        ini.SetValue("[Print]", key, Text(value));
        ini.Save();
    }
    static std::string Caption(YWidget& w) { return w.GetCaption().CStr(); }
    // The rows of the printer detail text, each ended by a line feed.
    static std::string Detail(YPreview* preview) {
        std::string text;
        const YSEditLineList& rows = preview->DetailText().lines;
        for (int i = 1; rows.RowAt(i); ++i)
            text += std::string(static_cast<const YStr&>(*rows.RowAt(i)).CStr()) + "\n";
        return text;
    }
    static int Selected(YComboBox& combo) {
        int index = 0;
        return combo.GetCurSel(&index) ? index : 0;
    }

    SquareBody body_;
    frametest::TestFrame* frame_ = nullptr;
    YForm<YPreview> form_;
    std::optional<printtest::FakePrinting> printing_;
    std::filesystem::path folder_;
    static inline int counter_ = 0;
};

} // namespace previewtest
