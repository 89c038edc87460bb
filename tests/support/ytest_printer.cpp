/*
 * Sets up fake printing for tests and checks the PDFs that printing produces, in three ways. Text
 * and page sizes come from the output of poppler's command-line tools, pictures come from pdftoppm
 * renderings loaded into a PageImage, and the PDF's structure is searched directly in the file's
 * bytes. Positions are mostly in millimetres from the paper's top-left corner and are converted to
 * points, pixels or device units where needed. The structure checks decompress nothing, so they
 * see just what the PDF stores as plain text.
 */
#include "ytest_printer.h"

#include "platform/wingdiplus.h"
#include "ytest_paths.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <sstream>
#include <unistd.h>

namespace printtest {

yplat::headless::FakePrinter OfficeA4(bool isDefault) {
    yplat::headless::FakePrinter office;
    office.name = "Office";
    office.isDefault = isDefault;
    yplat::PaperInfo a4;
    a4.id = DMPAPER_A4;
    a4.name = u"A4";
    // A4 is 210 x 297 mm. The four margins all differ, so code that mixes up two sides gives a
    // different result.
    a4.width = 21000;
    a4.length = 29700;
    a4.left = 500; // hundredths of a millimetre
    a4.top = 1000;
    a4.right = 700;
    a4.bottom = 1200;
    office.papers = {a4};
    return office;
}

// Starts from no printers and no queued dialog answers, whatever ran earlier in the process; the
// destructor clears both again, so that a test's printers and unused answers do not reach the next
// one.
FakePrinting::FakePrinting() {
    yplat::headless::UseScriptedFileDialogs();
    yplat::headless::ClearFileDialogAnswers();
    yplat::headless::SetSystemPrinters({});
}

FakePrinting::~FakePrinting() {
    yplat::headless::ClearFileDialogAnswers();
    yplat::headless::SetSystemPrinters({});
}

void PrinterDcFixture::SetUp() {
    printing_.emplace();
    Gdiplus::GdiplusStartupInput input;
    ASSERT_EQ(Gdiplus::GdiplusStartup(&token_, &input, nullptr), Gdiplus::Ok);
}

// Undoes SetUp in reverse order: GDI+ was started after the fake printing was in place, so it
// stops first.
void PrinterDcFixture::TearDown() {
    Gdiplus::GdiplusShutdown(token_);
    printing_.reset();
}

DEVMODEW DevMode(short paper, short orientation) {
    DEVMODEW dm{};
    dm.dmSize = sizeof dm;
    dm.dmSpecVersion = DM_SPECVERSION;
    // Only the members flagged in dmFields count; the others stay zero and are to be ignored by
    // whoever reads the structure.
    dm.dmFields = DM_PAPERSIZE | DM_ORIENTATION;
    dm.dmPaperSize = paper;
    dm.dmOrientation = orientation;
    return dm;
}

std::string OutPath(const std::string& name) {
    return ytest::OutDir().string() + "/" + name;
}

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

bool HaveTools() {
    return std::system("command -v pdftoppm >/dev/null && command -v pdftotext >/dev/null && "
                       "command -v pdffonts >/dev/null && command -v pdfimages >/dev/null && "
                       "command -v pdfinfo >/dev/null") == 0;
}

// Runs the command through the shell and returns its standard output. Error text is dropped and
// the exit status is not looked at, so a command that fails to run shows up as an empty result.
std::string Output(const std::string& command) {
    std::string out;
    FILE* p = popen((command + " 2>/dev/null").c_str(), "r");
    if (!p) return out;
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, p)) > 0;)
        out.append(buffer, n);
    pclose(p);
    return out;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

namespace {

std::string Unescaped(std::string s) {
    // The ampersand comes last: "&amp;lt;" stands for the text "&lt;", and replacing "&amp;" first
    // would turn it into "<".
    static const std::pair<const char*, const char*> kEntities[] = {
        {"&apos;", "'"}, {"&quot;", "\""}, {"&lt;", "<"}, {"&gt;", ">"}, {"&amp;", "&"}};
    for (const auto& [entity, text] : kEntities)
        for (std::size_t at; (at = s.find(entity)) != std::string::npos;)
            s.replace(at, std::strlen(entity), text);
    return s;
}

} // namespace

// Reads the word boxes that pdftotext writes as HTML. They are in points from the page's top-left
// corner and come back in millimetres: an xMin of 72 becomes 25.4. Pages count from 1, and the
// result is empty when the page has no words or the tool fails.
std::vector<PdfWord> PdfWords(const std::string& pdf, int page) {
    const std::string html = Output("pdftotext -bbox -f " + std::to_string(page) + " -l " +
                                    std::to_string(page) + " '" + pdf + "' -");
    static const std::regex word(
        "<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)"
        "</word>");
    std::vector<PdfWord> out;
    constexpr double mm = 25.4 / 72;
    for (auto it = std::sregex_iterator(html.begin(), html.end(), word);
         it != std::sregex_iterator(); ++it)
        out.push_back({Unescaped((*it)[5].str()), std::stod((*it)[1]) * mm,
                       std::stod((*it)[2]) * mm, std::stod((*it)[3]) * mm,
                       std::stod((*it)[4]) * mm});
    return out;
}

std::vector<std::string> Words(const std::string& line) {
    std::istringstream in(line);
    return {std::istream_iterator<std::string>(in), {}};
}

// Stays at -1 when pdfinfo prints no page count, as for a file it cannot open.
int PageCount(const std::string& pdf) {
    int pages = -1;
    for (const std::string& line : Lines(Output("pdfinfo '" + pdf + "'")))
        if (std::sscanf(line.c_str(), "Pages: %d", &pages) == 1) break;
    return pages;
}

// Given a page range, pdfinfo prints one size line for each page, in points; 210 mm is expected as
// 595.28. The tolerance of half a point is about 0.18 mm. Only pages 1 to count are asked for, so
// the document's total is for PageCount to check.
void ExpectPageSizes(const std::string& pdf, int count, double widthMm, double heightMm) {
    int pages = 0;
    const std::string range = " -f 1 -l " + std::to_string(count);
    for (const std::string& line : Lines(Output("pdfinfo" + range + " '" + pdf + "'"))) {
        int page = 0;
        double w = 0, h = 0;
        if (std::sscanf(line.c_str(), "Page %d size: %lf x %lf", &page, &w, &h) != 3) continue;
        ++pages;
        EXPECT_NEAR(w, widthMm * 72 / 25.4, 0.5) << "page " << page;
        EXPECT_NEAR(h, heightMm * 72 / 25.4, 0.5) << "page " << page;
    }
    EXPECT_EQ(pages, count);
}

// Turns a place on the paper into device coordinates, whose origin is the corner of the printable
// area and not of the sheet. At 600 dpi with a left margin of 5 mm (an offset of 118), x = 25.4 mm
// gives 600 - 118 = 482.
POINT Dev(HDC dc, double xMm, double yMm) {
    return POINT{static_cast<LONG>(std::lround(xMm * GetDeviceCaps(dc, LOGPIXELSX) / 25.4)) -
                     GetDeviceCaps(dc, PHYSICALOFFSETX),
                 static_cast<LONG>(std::lround(yMm * GetDeviceCaps(dc, LOGPIXELSY) / 25.4)) -
                     GetDeviceCaps(dc, PHYSICALOFFSETY)};
}

RECT DevRect(HDC dc, double left, double top, double right, double bottom) {
    const POINT a = Dev(dc, left, top), c = Dev(dc, right, bottom);
    return RECT{a.x, a.y, c.x, c.y};
}

// Renders one page, or a part of it, and keeps its raw RGB bytes. No error is reported: a
// rendering that fails leaves pixels_ empty. The crop rectangle is in pixels of the whole page at
// the given dpi.
PageImage::PageImage(const std::string& pdf, int page, int dpi, const RECT* crop, bool antialias)
    : dpi_(dpi) {
    // Tests run in parallel processes: each rendering gets its own file.
    static int renderings = 0;
    // The process id tells parallel processes apart, the counter the renderings within one
    // process.
    const std::string base =
        OutPath("printtest-page-" + std::to_string(getpid()) + "-" + std::to_string(++renderings));
    std::remove((base + ".ppm").c_str());
    std::string command = "pdftoppm -f " + std::to_string(page) + " -l " + std::to_string(page) +
                          " -r " + std::to_string(dpi);
    if (crop) {
        // Kept so that Pixel and Box go on working in whole-page coordinates when only a part was
        // rendered.
        origin_ = POINT{crop->left, crop->top};
        command += " -x " + std::to_string(crop->left) + " -y " + std::to_string(crop->top) +
                   " -W " + std::to_string(crop->right - crop->left) + " -H " +
                   std::to_string(crop->bottom - crop->top);
    }
    if (!antialias) command += " -aa no -aaVector no";
    // With -singlefile the tool writes exactly base.ppm; otherwise it would add the page number to
    // the name.
    command += " -singlefile '" + pdf + "' '" + base + "' >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0) return;
    const std::string ppm = ReadAll(base + ".ppm");
    std::istringstream in(ppm);
    std::string magic;
    int max = 0;
    in >> magic >> width_ >> height_ >> max;
    // Exactly one whitespace byte separates the header from the pixels. Skipping more would
    // swallow pixel bytes that happen to have a blank's value.
    in.get();
    if (magic != "P6" || width_ <= 0 || height_ <= 0) return;
    pixels_ = ppm.substr(static_cast<size_t>(in.tellg()));
    std::remove((base + ".ppm").c_str());
    if (pixels_.size() < static_cast<size_t>(width_) * height_ * 3) pixels_.clear();
}

// Takes whole-page pixel coordinates. Outside the rendered part it returns CLR_INVALID, which no
// RGB value equals because its top byte is set.
COLORREF PageImage::Pixel(int x, int y) const {
    x -= origin_.x;
    y -= origin_.y;
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return CLR_INVALID;
    const size_t at = (static_cast<size_t>(y) * width_ + x) * 3;
    return RGB(static_cast<unsigned char>(pixels_[at]), static_cast<unsigned char>(pixels_[at + 1]),
               static_cast<unsigned char>(pixels_[at + 2]));
}

COLORREF PageImage::At(double xMm, double yMm) const {
    // Truncation picks the pixel that contains the point: at 150 dpi, 10 mm is 59.06, so pixel 59.
    return Pixel(static_cast<int>(xMm * dpi_ / 25.4), static_cast<int>(yMm * dpi_ / 25.4));
}

// Finds the smallest box, in millimetres on the page, around the pixels whose red, green and blue
// satisfy match. When none does, it returns false and the numbers in box mean nothing.
bool PageImage::Box(const std::function<bool(int, int, int)>& match, double box[4]) const {
    int x0 = width_, y0 = height_, x1 = -1, y1 = -1;
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) {
            const size_t at = (static_cast<size_t>(y) * width_ + x) * 3;
            if (!match(static_cast<unsigned char>(pixels_[at]),
                       static_cast<unsigned char>(pixels_[at + 1]),
                       static_cast<unsigned char>(pixels_[at + 2])))
                continue;
            x0 = std::min(x0, x), y0 = std::min(y0, y);
            x1 = std::max(x1, x), y1 = std::max(y1, y);
        }
    const double mm = 25.4 / dpi_;
    box[0] = (x0 + origin_.x) * mm, box[1] = (y0 + origin_.y) * mm;
    // The added 1 gives the outer edge of the last pixel. At 254 dpi a pixel is 0.1 mm, so columns
    // 10 to 19 span 1.0 to 2.0 mm.
    box[2] = (x1 + 1 + origin_.x) * mm, box[3] = (y1 + 1 + origin_.y) * mm;
    return x1 >= 0;
}

namespace {

bool IsDelimiter(char c) {
    // strchr also finds the string's terminating zero, so a zero byte counts as a delimiter, as it
    // does in PDF.
    return std::isspace(static_cast<unsigned char>(c)) || std::strchr("()<>[]{}/%", c);
}

// The end of the value that starts at `at`: a dictionary, an array, a string, a name or a
// number with an optional "G R" of a reference after it.
std::size_t SkipValue(const std::string& d, std::size_t at) {
    const auto skipBlank = [&](std::size_t i) {
        while (i < d.size() && std::isspace(static_cast<unsigned char>(d[i])))
            ++i;
        return i;
    };
    // Dictionaries and arrays share one depth count. A "<<" or ">>" takes two characters, hence
    // the extra step of i; for "<</A[1 2]>>" the depth goes 1, 2, 1, 0 and the result is 11.
    if (d.compare(at, 2, "<<") == 0 || d[at] == '[') {
        int depth = 0;
        for (std::size_t i = at; i < d.size(); ++i) {
            if (d.compare(i, 2, "<<") == 0 || d[i] == '[') {
                depth += 1;
                i += d[i] == '[' ? 0 : 1;
            } else if (d.compare(i, 2, ">>") == 0 || d[i] == ']') {
                depth -= 1;
                i += d[i] == ']' ? 0 : 1;
                if (depth == 0) return i + 1;
            }
        }
        // An unclosed value reaches to the end of the data, which also ends the caller's scan.
        return d.size();
    }
    if (d[at] == '(') return d.find(')', at) + 1;
    // A name's own slash is a delimiter, so it is stepped over before the search for the name's
    // end.
    std::size_t i = at + (d[at] == '/' ? 1 : 0);
    while (i < d.size() && !IsDelimiter(d[i]))
        ++i;
    // "N G R": a reference.
    const std::size_t g = skipBlank(i);
    std::size_t e = g;
    while (e < d.size() && std::isdigit(static_cast<unsigned char>(d[e])))
        ++e;
    // Digits after the first number belong to the value only if an R follows: "12 0 R" is skipped
    // whole, while for "12 /B" the end is right after 12.
    if (e > g) {
        const std::size_t r = skipBlank(e);
        if (r < d.size() && d[r] == 'R') return r + 1;
    }
    return i;
}

} // namespace

// Counts keys that occur again within one resource dictionary: "/Font <</A 1 0 R /A 2 0 R>>" adds
// 1. The same key in two dictionaries is no repeat, as each match starts a new set. Only
// dictionaries written in place are examined, not those given by reference.
int RepeatedResourceKeys(const std::string& pdf) {
    const std::string d = ReadAll(pdf);
    static const std::regex kind("/(XObject|Font|ExtGState|Pattern|Shading|ColorSpace|Properties)"
                                 "\\s*<<");
    int repeats = 0;
    for (auto it = std::sregex_iterator(d.begin(), d.end(), kind); it != std::sregex_iterator();
         ++it) {
        std::size_t i = static_cast<std::size_t>(it->position() + it->length());
        std::set<std::string> keys;
        for (;;) {
            while (i < d.size() && std::isspace(static_cast<unsigned char>(d[i])))
                ++i;
            // The closing ">>" ends the dictionary here, since a key has to start with a slash.
            if (i >= d.size() || d[i] != '/') break;
            std::size_t end = i + 1;
            while (end < d.size() && !IsDelimiter(d[end]))
                ++end;
            if (!keys.insert(d.substr(i, end - i)).second) ++repeats;
            while (end < d.size() && std::isspace(static_cast<unsigned char>(d[end])))
                ++end;
            // Skipping the whole value keeps names inside it, such as those of a nested
            // dictionary, from being taken for keys of this one.
            i = SkipValue(d, end);
        }
    }
    return repeats;
}

namespace {

// Object `number`'s text after "N 0 obj", to its "endobj"; empty when there is none.
std::string ObjectText(const std::string& d, const std::string& number) {
    const std::string head = number + " 0 obj";
    for (std::size_t at = d.find(head); at != std::string::npos; at = d.find(head, at + 1)) {
        // The number must begin here: a search for "2 0 obj" also hits the tail of "12 0 obj",
        // where a digit comes before it.
        if (at > 0 && !std::isspace(static_cast<unsigned char>(d[at - 1]))) continue;
        const std::size_t begin = at + head.size(), end = d.find("endobj", begin);
        return d.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
    }
    return {};
}

// The stream of an object's text.
std::string StreamOf(const std::string& object) {
    std::size_t begin = object.find("stream");
    const std::size_t end = object.rfind("endstream");
    // "stream" is also the tail of "endstream"; if that is the only hit, begin lies after end and
    // the result is empty.
    if (begin == std::string::npos || end == std::string::npos || end < begin) return {};
    begin = object.find('\n', begin) + 1;
    return object.substr(begin, end - begin);
}

} // namespace

// Returns the drawing streams of Type 3 fonts' glyphs, as stored, in the order the file names
// them. A glyph procedure that two fonts share is listed for both.
std::vector<std::string> Type3Glyphs(const std::string& pdf) {
    const std::string d = ReadAll(pdf);
    static const std::regex procs("/CharProcs\\s*(<<|(\\d+)\\s+\\d+\\s+R)");
    static const std::regex glyph("/[^\\s/<>\\[\\]()]+\\s+(\\d+)\\s+\\d+\\s+R");
    std::vector<std::string> glyphs;
    for (auto it = std::sregex_iterator(d.begin(), d.end(), procs); it != std::sregex_iterator();
         ++it) {
        const auto at = static_cast<std::size_t>(it->position(1));
        // The glyph dictionary is either an object of its own, found by its number, or written in
        // place and cut out by SkipValue.
        const std::string dict =
            (*it)[2].matched ? ObjectText(d, (*it)[2].str()) : d.substr(at, SkipValue(d, at) - at);
        // Entries are plain references, so the first ">>" closes the dictionary; min covers the
        // case that there is none.
        const auto end = static_cast<long>(std::min(dict.find(">>"), dict.size()));
        for (auto g = std::sregex_iterator(dict.begin(), dict.begin() + end, glyph);
             g != std::sregex_iterator(); ++g)
            glyphs.push_back(StreamOf(ObjectText(d, (*g)[1].str())));
    }
    return glyphs;
}

int FormCount(const std::string& pdf) {
    const std::string data = ReadAll(pdf);
    int forms = 0;
    for (std::size_t at = data.find("/Subtype /Form"); at != std::string::npos;
         at = data.find("/Subtype /Form", at + 1))
        ++forms;
    return forms;
}

namespace {

// Whether b has exactly the colour of a's pixel (x, y) somewhere in the square around that place;
// a reach of 1 searches 9 pixels.
bool Near(const PageImage& a, const PageImage& b, int x, int y, int reach) {
    for (int dy = -reach; dy <= reach; ++dy)
        for (int dx = -reach; dx <= reach; ++dx)
            if (b.Pixel(x + dx, y + dy) == a.Pixel(x, y)) return true;
    return false;
}

} // namespace

// Counts the pixels of the area, right and bottom edges excluded, that lack a counterpart within
// reach. Both directions are needed: where only the other picture has a thin black line on white,
// this one's white still finds white beside the line, and only the reverse search misses the
// black. A shift of up to reach pixels is tolerated.
int PageImage::Unmatched(const PageImage& other, const RECT& area, int reach) const {
    int n = 0;
    for (LONG y = area.top; y < area.bottom; ++y)
        for (LONG x = area.left; x < area.right; ++x)
            n += !Near(*this, other, x, y, reach) || !Near(other, *this, x, y, reach);
    return n;
}

// Counts everything that is not pure white, including the greys of antialiased edges. Places
// outside the rendering count as well, because CLR_INVALID is not white, so the area should lie
// within the picture.
int PageImage::Ink(const RECT& area) const {
    int n = 0;
    for (LONG y = area.top; y < area.bottom; ++y)
        for (LONG x = area.left; x < area.right; ++x)
            n += Pixel(x, y) != RGB(255, 255, 255);
    return n;
}

} // namespace printtest
