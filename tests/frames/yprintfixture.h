// Print tests: a headless desktop with scripted file dialogs, only the "Save as
// PDF" printer, and a body that records what the job asks of it.
#pragma once

#include "tests/window/ywinprobe.h"

#include "frames/yprintbody.h"
#include "frames/yprintcanvas.h"
#include "frames/yprintjob.h"
#include "platform/headless_services.h"
#include "platform/wingdiplus.h"
#include "window/ygraphics.h"
#include "window/yprinter.h"
#include "ytest_env.h"
#include "ytest_printer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace printjobtest {

namespace hl = yplat::headless;

inline YStr Text(const char* text) {
    YStr s;
    s.AssignText(text);
    return s;
}

// Records the pages drawn; the pages in `failing` return false from Draw.
class RecordingBody : public YPrintBody {
public:
    // The page count is written only when `pages` is above zero. With zero the job is left without
    // a count from the body, which lets a test see DoPage work one out from rows times columns.
    bool Layout(YGraphics*, YPrinter*, YPrintJob* job) override {
        job->columns = columns;
        job->rows = rows;
        if (pages > 0) job->pageCount = pages;
        return true;
    }
    // Returns false on purpose as well as recording: the range tests still expect the page to be
    // drawn, so this result must not act as a veto.
    bool PageStart(YGraphics*, YDC*, YPrinter*, YPrintJob* job) override {
        started.push_back(job->currentPage);
        return false;
    }
    // Everything is recorded before the verdict is given, so a page listed in `failing` still
    // appears in `drawn` as the last one attempted.
    bool Draw(YGraphics*, YDC* dc, YPrinter*, YPrintJob* job) override {
        phases.push_back(job->phase);
        drawnOn.push_back(dc);
        drawn.push_back(job->currentPage);
        return failing.count(job->currentPage) == 0;
    }

    int columns = 1;
    int rows = 1;
    int pages = 5;
    std::set<int> failing;
    std::vector<int> started;
    std::vector<int> drawn;
    std::vector<int> phases;
    std::vector<YDC*> drawnOn;
};

// Draws the drawable frame, a filled square and a text line at fixed millimetres.
class SampleBody : public YPrintBody {
public:
    // Left, top, right and bottom, so the square spans 40 to 60 mm across and 50 to 70 mm down.
    static constexpr double kSquare[4] = {40, 50, 60, 70};
    static constexpr double kTextX = 30;
    static constexpr double kTextY = 100;
    static constexpr Gdiplus::ARGB kFrameColour = 0xFF00A000;
    static constexpr Gdiplus::ARGB kSquareColour = 0xFFE00000;
    static constexpr float kFrameWidth = 20; // 0.2 mm

    bool Layout(YGraphics*, YPrinter*, YPrintJob* job) override {
        // Only the rows are set; with the job's default single column, three rows make three
        // pages.
        job->rows = pages;
        return true;
    }
    bool Draw(YGraphics* graphics, YDC* dc, YPrinter* printer, YPrintJob* job) override {
        YPrintCanvas canvas(graphics, dc, printer, job);
        GpPen* pen = nullptr;
        GpSolidFill* brush = nullptr;
        GdipCreatePen1(kFrameColour, kFrameWidth, Gdiplus::UnitWorld, &pen);
        GdipCreateSolidFill(kSquareColour, &brush);
        graphics->SetPen(pen);
        graphics->SetBrush(brush);
        const YDRect r = canvas.GetPrintableRect();
        canvas.FrameRect(r.x1, r.y1, r.x2, r.y2);
        canvas.FillRect(kSquare[0], kSquare[1], kSquare[2], kSquare[3]);
        // The pen and brush are taken off the graphics before they are deleted, since the graphics
        // outlives this call and must not be left with freed objects.
        graphics->SetPen(nullptr);
        graphics->SetBrush(nullptr);
        GdipDeletePen(pen);
        GdipDeleteBrush(brush);
        canvas.SetFontSizePt(14);
        YStr text;
        text.AssignText(("TEXT PAGE " + std::to_string(job->currentPage)).c_str());
        canvas.DrawText(kTextX, kTextY, text);
        return true;
    }

    int pages = 3;
};

class PrintTest : public ywintest::YWinTest {
protected:
    // The base fixture comes up first and goes down last, so the fake printing exists only while
    // the desktop under it does.
    void SetUp() override {
        YWinTest::SetUp();
        printing_.emplace();
        folder_ = ytest::PrivateRoot() / ("print-" + std::to_string(++counter_));
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override {
        printing_.reset();
        YWinTest::TearDown();
    }
    std::string PdfPath(const std::string& name) const { return (folder_ / name).string(); }

    std::optional<printtest::FakePrinting> printing_;
    std::filesystem::path folder_;
    // Shared by all tests of the process and raised before use, giving folders print-1, print-2
    // and so on, so PDFs of different tests cannot collide.
    static inline int counter_ = 0;
};

} // namespace printjobtest
