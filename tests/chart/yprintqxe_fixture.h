// Chart printing tests: a chart view on the headless desktop, its printable
// body and a print job on the "Save as PDF" printer (A4 portrait, margins 15,
// 15, 15 and 20 mm), with scripted file dialogs.
#pragma once

#include "chart/yprintqxe.h"
#include "chart/ystitch.h"
#include "controls/ysedit.h"
#include "frames/yprintjob.h"
#include "platform/headless_services.h"
#include "platform/wingdi_print.h"
#include "tests/imaging/editview_fixture.h"
#include "window/yprinter.h"
#include "ytest_env.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace printqxetest {

namespace hl = yplat::headless;

constexpr COLORREF kFabric = RGB(250, 246, 232);
// The chart area on A4 with the fixture's margins: 154 x 233.9 mm.
constexpr double kAreaLeft = 15 + 13.0;
constexpr double kAreaTop = 15 + 6.0 + 6.0 + 6.1 + 3.0;
constexpr double kAreaWidth = 210 - 30 - 26.0;
constexpr double kAreaHeight = 297 - 15 - 20 - 21.1 - 7.0;

inline YStr Text(const char* text) {
    YStr s;
    s.AssignText(text);
    return s;
}

class PrintChartTest : public editviewtest::EditViewTest {
protected:
    void SetUp() override {
        EditViewTest::SetUp();
        hl::UseScriptedFileDialogs();
        hl::ClearFileDialogAnswers();
        hl::SetSystemPrinters({});
        ASSERT_TRUE(printer_.Open(nullptr, Text("Save as PDF")));
        ASSERT_TRUE(printer_.SelectPaper("P", DMPAPER_A4));
        job_.printer = &printer_;
        job_.body = &body_;
        ASSERT_TRUE(job_.SetMargins(15, 15, 15, 20));
        body_.mesh = 1.3;
        folder_ = ytest::PrivateRoot() / ("printqxe-" + std::to_string(++counter_));
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override {
        hl::ClearFileDialogAnswers();
        hl::SetSystemPrinters({});
        EditViewTest::TearDown();
    }
    // A chart view of cols x rows stitches on fabric, bound to the body.
    YStitch* MakeChart(int cols, int rows) {
        auto* v = Keep(new YStitch);
        EXPECT_TRUE(editviewtest::OpenView(v, dlg_, {0, 0, 199, 199}, 2 * cols, 2 * rows));
        v->background[0] = kFabric;
        v->GetEditImage()->Fill(kFabric, 0, 0);
        body_.view = v;
        return v;
    }
    // A comment of the given line count in a multi-line editor of the view.
    void AddComment(YStitch* v, int lines) {
        auto* edit = Keep(new YSEdit);
        edit->SetMode(YSEdit::kModeMultiLine);
        ASSERT_TRUE(edit->YWin0::Create({0, 0, 299, 119}, dlg_, 101));
        std::string text;
        for (int i = 1; i <= lines; ++i)
            text += "comment line " + std::to_string(i) + (i < lines ? "\r\n" : "");
        edit->SetText(Text(text.c_str()), true);
        v->commentEditor = edit;
        v->commentLines = lines;
    }
    // Colour-table rows: one header and n colours.
    static void AddTableRows(YStitch* v, int n) {
        for (int i = 0; i <= n; ++i) {
            YStitch_ColTable_Item* item = v->colTable.AddNew();
            ASSERT_NE(item, nullptr);
            if (i == 0) {
                item->color = 0;
                item->count = -1;
            }
        }
    }
    void Paginate() {
        job_.phase = YPrintJob::kPhaseLayout;
        job_.pageCount = 0;
        ASSERT_TRUE(body_.DoPage(&job_));
    }
    std::string PdfPath(const std::string& name) const { return (folder_ / name).string(); }

    YPrinter printer_;
    YPrintQXE body_;
    YPrintJob job_;
    std::filesystem::path folder_;
    static inline int counter_ = 0;
};

} // namespace printqxetest
