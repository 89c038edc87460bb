// The connection to one printer: its DEVMODE for paper, orientation and colour,
// the driver's properties dialog and paper list, the printer device context,
// documents and pages, and the page geometry in millimetres. Pages draw in
// device pixels through GDI, or through the page's GDI+ graphics in hundredths
// of a millimetre measured from the paper's top-left corner.
#pragma once

#include "foundation/ygeom.h"
#include "foundation/ylist.h"
#include "foundation/ystr.h"
#include "platform/winspool.h"
#include "window/ydc.h"

#include <cstdint>
#include <string>

class YGraphics;
class YWin0;

// One paper the driver offers; width and length in tenths of a millimetre.
struct YPrinterPaperInfo {
    YStr name;
    int paperId = 0;
    int width = 0;
    int length = 0;
};

// One installed printer as enumerated.
struct YPrinterEntry {
    YStr name;
    bool isDefault = false;
    std::uint32_t attributes = 0;
};

// Page geometry: rectangles and margins in millimetres (left, top, right,
// bottom), then device pixels.
struct YPrinterMetrics {
    double paper[4] = {};
    double printable[4] = {};
    double margins[4] = {};
    int physicalWidth = 0;
    int physicalHeight = 0;
    int printableWidth = 0;
    int printableHeight = 0;
    int offsetX = 0;
    int offsetY = 0;

    double PaperWidthMm() const { return paper[2]; }
    double PaperHeightMm() const { return paper[3]; }
};

// The name before the first comma of the profile's "device" value; false when empty.
bool YPrinter_GetDefaultName(YStr& name);
// The number of printers (0 on failure). Index -1 only counts; 0 fills the entry
// of the default printer, 1 and up the printer at that position.
int YPrinter_Enumerate(int index, YPrinterEntry* entry, bool skipAttributes);

class YPrinter {
public:
    // State bits.
    static constexpr unsigned kStateDocument = 0x1;
    static constexpr unsigned kStateDC = 0x2;
    static constexpr unsigned kStatePage = 0x4;

    YPrinter();
    ~YPrinter();
    YPrinter(const YPrinter&) = delete;
    YPrinter& operator=(const YPrinter&) = delete;

    bool OpenDefault();
    // Opens the printer, loads its DEVMODE, creates its DC and writes the stored
    // paper, orientation and colour into the DEVMODE.
    bool Open(YWin0* owner, const YStr& name);
    void Close();

    bool LoadDevMode();
    // Paper 256 (user size) also writes width and length in tenths of a millimetre.
    bool SetPaper(int paper, int orientation, int width, int length);
    // Orientation by the text's first letter: H or L landscape, X the current one,
    // anything else portrait; a text other than "X" is kept as the orientation text.
    bool SelectPaper(const YStr& orientationText, int paper);
    bool SelectPaper(const char* orientationText, int paper);
    bool SetColorMode(int value);
    // "C" colour, anything else monochrome.
    bool SetColorModeText(const char* text);
    // 'C' for colour, 'M' for monochrome.
    char GetColorModeText() const;
    // The driver merges and checks the DEVMODE; the DC and the metrics follow it.
    bool ApplyDevMode();
    void ReadDevMode();
    // The driver's dialog; false on cancel.
    bool ShowProperties();
    // The driver's papers in its order; returns their number.
    int GetPaperList(YList<YPrinterPaperInfo>& list);
    bool CreateDC();

    bool StartDoc(const YStr& name);
    bool StartDoc(const char* name);
    bool EndDoc();
    bool StartPage();
    bool EndPage();

    bool ReadMetrics();
    // Hundredths of a millimetre from the paper's corner to device pixels from the
    // printable area's origin; (0, 0) before the metrics exist.
    YPoint MmToDevice(double x, double y) const;
    // Hundredths of a point to horizontal device pixels; 0 before the metrics exist.
    int PointsToDevice(int length) const;

    bool IsOpen() const { return printer_ != nullptr; }
    unsigned State() const { return state_; }
    YDC* DC() { return &dc_; }
    YGraphics* Graphics() const { return graphics_; }
    const DEVMODEW* DevMode() const { return devMode_; }
    const YPrinterMetrics& Metrics() const { return metrics_; }
    int DpiX() const { return dpiX_; }
    int DpiY() const { return dpiY_; }
    int JobId() const { return jobId_; }
    const YStr& PrinterName() const { return printerName_; }
    const YStr& DocumentName() const { return documentName_; }
    const YStr& OrientationText() const { return orientationText_; }
    int PaperSize() const { return paperSize_; }
    // The driver's own paper, as its default DEVMODE names it; 0 before one was loaded.
    int DefaultPaper() const { return defaultPaper_; }
    int Orientation() const { return orientation_; }
    int PaperWidth() const { return paperWidth_; }
    int PaperLength() const { return paperLength_; }
    int ColorMode() const { return colorMode_; }

private:
    void FreeDevMode();
    void DropDC();
    bool ResetDC();
    void BindPageGraphics();
    void DeleteGraphics();
    LPWSTR WideName() { return wideName_.data(); }
    static std::u16string Wide(const YStr& s);

    HANDLE printer_ = nullptr;
    YDC dc_;
    YWin0* owner_ = nullptr;
    HWND ownerHandle_ = nullptr;
    YGraphics* graphics_ = nullptr;
    YStr documentName_;
    YStr printerName_;
    int paperSize_ = DMPAPER_LETTER;
    int defaultPaper_ = 0;
    int orientation_ = DMORIENT_PORTRAIT;
    YStr orientationText_;
    int paperWidth_ = 0;
    int paperLength_ = 0;
    int colorMode_ = DMCOLOR_COLOR;
    unsigned state_ = 0;
    YPrinterMetrics metrics_;
    int dpiX_ = 0;
    int dpiY_ = 0;
    HGLOBAL devModeBlock_ = nullptr;
    DEVMODEW* devMode_ = nullptr;
    int jobId_ = 0;
    std::u16string wideName_;
};
