// Helpers for printer tests: the fake printers and scripted dialogs, a fixture,
// DEVMODEs, the "Save as PDF" printer's files and poppler's tools.
#pragma once

#include "platform/headless_services.h"
#include "platform/wingdi_print.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace printtest {

struct Paper {
    const char* name;
    short code;
    short orientation;
    double widthMm; // of the page as printed
    double heightMm;
};

inline constexpr Paper kPapers[] = {
    {"A4 portrait", DMPAPER_A4, DMORIENT_PORTRAIT, 210, 297},
    {"A4 landscape", DMPAPER_A4, DMORIENT_LANDSCAPE, 297, 210},
    {"Letter portrait", DMPAPER_LETTER, DMORIENT_PORTRAIT, 215.9, 279.4},
    {"Letter landscape", DMPAPER_LETTER, DMORIENT_LANDSCAPE, 279.4, 215.9},
};

// "Office": one A4 paper with margins of 5, 10, 7 and 12 mm (left, top, right, bottom).
yplat::headless::FakePrinter OfficeA4(bool isDefault);

// For its lifetime: file dialogs scripted without answers and no system printer
// but "Save as PDF"; afterwards no answer is left and no printer added.
class FakePrinting {
public:
    FakePrinting();
    ~FakePrinting();
    FakePrinting(const FakePrinting&) = delete;
    FakePrinting& operator=(const FakePrinting&) = delete;
};

// Printing with GDI+ started, no system printers and scripted file dialogs without answers.
class PrinterDcFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    std::optional<FakePrinting> printing_;
    ULONG_PTR token_ = 0;
};

DEVMODEW DevMode(short paper, short orientation);
// A file under the tests' artifact folder.
std::string OutPath(const std::string& name);
std::string ReadAll(const std::string& path);
// True when pdftoppm, pdftotext, pdffonts, pdfimages and pdfinfo are there.
bool HaveTools();
// What a command prints on its standard output.
std::string Output(const std::string& command);
std::vector<std::string> Lines(const std::string& text);
std::vector<std::string> Words(const std::string& line);
// One word of pdftotext's bounding-box output, its text unescaped, in millimetres.
struct PdfWord {
    std::string text;
    double x0, y0, x1, y1;
};
// The words of one page (from 1) of a PDF.
std::vector<PdfWord> PdfWords(const std::string& pdf, int page);
// How many drawings the PDF keeps as forms to be referenced (its form XObjects).
int FormCount(const std::string& pdf);
// Keys written more than once in one resource dictionary of the PDF (its XObject, Font,
// ExtGState, Pattern, Shading, ColorSpace and Properties dictionaries), counted once per
// repeat; the file's objects are read as written, outside compressed streams.
int RepeatedResourceKeys(const std::string& pdf);
// The drawing of each glyph of the PDF's Type 3 fonts (its CharProcs streams, as written).
std::vector<std::string> Type3Glyphs(const std::string& pdf);
// The page count pdfinfo gives for a file; -1 when it gives none.
int PageCount(const std::string& pdf);
// Expects pages 1 to `count` of the PDF, and no more among them, each the size
// of the paper in millimetres.
void ExpectPageSizes(const std::string& pdf, int count, double widthMm, double heightMm);

// Device point of a paper position in millimetres (MM_TEXT: the printable area's origin).
POINT Dev(HDC dc, double xMm, double yMm);
RECT DevRect(HDC dc, double left, double top, double right, double bottom);

// One page of a PDF rendered by pdftoppm at `dpi`, optionally only the pixel rectangle `crop`
// (right and bottom exclusive); pixels are addressed in whole-page coordinates.
class PageImage {
public:
    PageImage(const std::string& pdf, int page, int dpi, const RECT* crop = nullptr,
              bool antialias = true);

    bool Loaded() const { return !pixels_.empty(); }
    int Dpi() const { return dpi_; }
    COLORREF Pixel(int x, int y) const;
    COLORREF At(double xMm, double yMm) const;
    // The bounding box in millimetres of the pixels that match; false when none does.
    bool Box(const std::function<bool(int, int, int)>& match, double box[4]) const;
    // Pixels of `area` (right and bottom exclusive) with no pixel of their colour within
    // `reach` pixels in `other`, or the other way round: differences beyond edges that round
    // to a pixel nearby.
    int Unmatched(const PageImage& other, const RECT& area, int reach = 1) const;
    // Pixels of `area` that are not white.
    int Ink(const RECT& area) const;

private:
    int dpi_;
    POINT origin_{0, 0};
    int width_ = 0;
    int height_ = 0;
    std::string pixels_;
};

} // namespace printtest
