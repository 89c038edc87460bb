// The spooler side of printing: the printer list (the CUPS destinations of this
// machine plus the built-in "Save as PDF"), printer handles, DEVMODEW defaults
// and merging, paper capabilities, the default printer in the profile, and the
// helpers the printer device context uses: page geometry and job delivery.
#pragma once

#include "platform/winglobal.h"

#include <string>
#include <vector>

#define CCHDEVICENAME 32
#define CCHFORMNAME 32

struct DEVMODEW {
    WCHAR dmDeviceName[CCHDEVICENAME];
    WORD dmSpecVersion;
    WORD dmDriverVersion;
    WORD dmSize;        // bytes of the public part
    WORD dmDriverExtra; // private bytes after it
    DWORD dmFields;
    short dmOrientation;
    short dmPaperSize;
    short dmPaperLength; // tenths of a millimetre
    short dmPaperWidth;
    short dmScale;
    short dmCopies;
    short dmDefaultSource;
    short dmPrintQuality;
    short dmColor;
    short dmDuplex;
    short dmYResolution;
    short dmTTOption;
    short dmCollate;
    WCHAR dmFormName[CCHFORMNAME];
    WORD dmLogPixels;
    DWORD dmBitsPerPel;
    DWORD dmPelsWidth;
    DWORD dmPelsHeight;
    DWORD dmNup;
    DWORD dmDisplayFrequency;
    DWORD dmICMMethod;
    DWORD dmICMIntent;
    DWORD dmMediaType;
    DWORD dmDitherType;
    DWORD dmReserved1;
    DWORD dmReserved2;
    DWORD dmPanningWidth;
    DWORD dmPanningHeight;
};
using PDEVMODEW = DEVMODEW*;
using LPDEVMODEW = DEVMODEW*;

#define DM_SPECVERSION 0x0401
#define DM_ORIENTATION 0x00000001
#define DM_PAPERSIZE 0x00000002
#define DM_PAPERLENGTH 0x00000004
#define DM_PAPERWIDTH 0x00000008
#define DM_SCALE 0x00000010
#define DM_COPIES 0x00000100
#define DM_DEFAULTSOURCE 0x00000200
#define DM_PRINTQUALITY 0x00000400
#define DM_COLOR 0x00000800
#define DM_DUPLEX 0x00001000
#define DM_YRESOLUTION 0x00002000
#define DM_COLLATE 0x00008000
#define DM_FORMNAME 0x00010000

#define DMORIENT_PORTRAIT 1
#define DMORIENT_LANDSCAPE 2
#define DMCOLOR_MONOCHROME 1
#define DMCOLOR_COLOR 2

#define DMPAPER_LETTER 1
#define DMPAPER_TABLOID 3
#define DMPAPER_LEDGER 4
#define DMPAPER_LEGAL 5
#define DMPAPER_STATEMENT 6
#define DMPAPER_EXECUTIVE 7
#define DMPAPER_A3 8
#define DMPAPER_A4 9
#define DMPAPER_A5 11
#define DMPAPER_B4 12 // JIS B4
#define DMPAPER_B5 13 // JIS B5
#define DMPAPER_ENV_9 19
#define DMPAPER_ENV_10 20
#define DMPAPER_ENV_11 21
#define DMPAPER_ENV_12 22
#define DMPAPER_ENV_14 23
#define DMPAPER_ENV_DL 27
#define DMPAPER_ENV_C5 28
#define DMPAPER_ENV_C3 29
#define DMPAPER_ENV_C4 30
#define DMPAPER_ENV_C6 31
#define DMPAPER_ENV_C65 32
#define DMPAPER_ENV_B5 34
#define DMPAPER_ENV_B6 35
#define DMPAPER_ENV_ITALY 36
#define DMPAPER_ENV_MONARCH 37
#define DMPAPER_ENV_PERSONAL 38
#define DMPAPER_ISO_B4 42
#define DMPAPER_JAPANESE_POSTCARD 43
#define DMPAPER_A2 66
#define DMPAPER_DBL_JAPANESE_POSTCARD 69
#define DMPAPER_A6 70
#define DMPAPER_JENV_KAKU2 71
#define DMPAPER_JENV_KAKU3 72
#define DMPAPER_JENV_CHOU3 73
#define DMPAPER_JENV_CHOU4 74
#define DMPAPER_B6_JIS 88
#define DMPAPER_JENV_YOU4 91
#define DMPAPER_USER 256

#define DM_UPDATE 1
#define DM_COPY 2
#define DM_PROMPT 4
#define DM_MODIFY 8
#define DM_OUT_DEFAULT DM_UPDATE
#define DM_OUT_BUFFER DM_COPY
#define DM_IN_PROMPT DM_PROMPT
#define DM_IN_BUFFER DM_MODIFY

#ifndef IDOK
#define IDOK 1
#endif
#ifndef IDCANCEL
#define IDCANCEL 2
#endif

#define PRINTER_ENUM_DEFAULT 0x00000001
#define PRINTER_ENUM_LOCAL 0x00000002
#define PRINTER_ENUM_CONNECTIONS 0x00000004
#define PRINTER_ENUM_NAME 0x00000008
#define PRINTER_ENUM_REMOTE 0x00000010
#define PRINTER_ENUM_NETWORK 0x00000040

#define PRINTER_ATTRIBUTE_QUEUED 0x00000001
#define PRINTER_ATTRIBUTE_DEFAULT 0x00000004
#define PRINTER_ATTRIBUTE_NETWORK 0x00000010
#define PRINTER_ATTRIBUTE_LOCAL 0x00000040

#define DC_FIELDS 1
#define DC_PAPERS 2
#define DC_PAPERSIZE 3
#define DC_MINEXTENT 4
#define DC_MAXEXTENT 5
#define DC_SIZE 8
#define DC_EXTRA 9
#define DC_VERSION 10
#define DC_ENUMRESOLUTIONS 13
#define DC_PAPERNAMES 16
#define DC_ORIENTATION 17
#define DC_COPIES 18
#define DC_COLORDEVICE 32

#ifndef ERROR_FILE_NOT_FOUND
#define ERROR_FILE_NOT_FOUND 2L
#endif
#ifndef ERROR_INSUFFICIENT_BUFFER
#define ERROR_INSUFFICIENT_BUFFER 122L
#endif
#ifndef ERROR_INVALID_LEVEL
#define ERROR_INVALID_LEVEL 124L
#endif
#ifndef ERROR_CANCELLED
#define ERROR_CANCELLED 1223L
#endif
#ifndef ERROR_INVALID_PRINTER_NAME
#define ERROR_INVALID_PRINTER_NAME 1801L
#endif

struct PRINTER_INFO_4W {
    LPWSTR pPrinterName;
    LPWSTR pServerName;
    DWORD Attributes;
};

struct PRINTER_INFO_5W {
    LPWSTR pPrinterName;
    LPWSTR pPortName;
    DWORD Attributes;
    DWORD DeviceNotSelectedTimeout;
    DWORD TransmissionRetryTimeout;
};

struct PRINTER_DEFAULTSW {
    LPWSTR pDatatype;
    LPDEVMODEW pDevMode;
    DWORD DesiredAccess;
};
using LPPRINTER_DEFAULTSW = PRINTER_DEFAULTSW*;

// Levels 4 and 5. The entries and their strings fill pPrinterEnum; with too
// small a buffer: FALSE, ERROR_INSUFFICIENT_BUFFER and the size in pcbNeeded.
// A call without buffer re-reads the printer list.
BOOL EnumPrintersW(DWORD Flags, LPWSTR Name, DWORD Level, LPBYTE pPrinterEnum, DWORD cbBuf,
                   LPDWORD pcbNeeded, LPDWORD pcReturned);
BOOL OpenPrinterW(LPWSTR pPrinterName, HANDLE* phPrinter, LPPRINTER_DEFAULTSW pDefault);
BOOL ClosePrinter(HANDLE hPrinter);
// fMode 0: the size of the printer's DEVMODEW (dmSize + dmDriverExtra).
// DM_OUT_BUFFER: writes the defaults, or with DM_IN_BUFFER the defaults merged
// with the valid fields of pDevModeInput. DM_IN_PROMPT shows the settings in the
// prompt hook's dialog (see SetPrinterPromptHook) and, when it answers IDOK,
// merges what it chose; any other answer (IDCANCEL without a hook) is returned
// and the output is left as it was. Negative on failure.
LONG DocumentPropertiesW(HWND hWnd, HANDLE hPrinter, LPWSTR pDeviceName, PDEVMODEW pDevModeOutput,
                         PDEVMODEW pDevModeInput, DWORD fMode);
// DC_PAPERNAMES: 64-character names; DC_PAPERS: WORD codes; DC_PAPERSIZE: POINT
// {width, length} in tenths of a millimetre, portrait. -1 for an unknown printer.
int DeviceCapabilitiesW(LPCWSTR pDevice, LPCWSTR pPort, WORD fwCapability, LPWSTR pOutput,
                        const DEVMODEW* pDevMode);
// Section "windows", key "device": "name,winspool,port" of the default printer.
// Other keys give the default. Returns the characters copied.
DWORD GetProfileStringW(LPCWSTR lpAppName, LPCWSTR lpKeyName, LPCWSTR lpDefault,
                        LPWSTR lpReturnedString, DWORD nSize);
BOOL GetDefaultPrinterW(LPWSTR pszBuffer, LPDWORD pcchBuffer);

namespace yplat {

// The printer-properties dialog behind DM_IN_PROMPT: it edits the settings
// (the printer's defaults merged with the input) in place and answers IDOK or
// IDCANCEL. The window layers above install it; the answer is IDCANCEL while
// none is installed.
using PrinterPromptHook = LONG (*)(HWND owner, LPCWSTR printerName, DEVMODEW& devMode);
// Installs the hook (null removes it); returns the one installed before.
PrinterPromptHook SetPrinterPromptHook(PrinterPromptHook hook);

constexpr char16_t kPdfPrinterName[] = u"Save as PDF";
// Resolution of every printer device context.
constexpr int kPrinterDpi = 600;

// Geometry of one page in device pixels; the printable area lies inside the
// paper: offsetX + printableWidth <= physicalWidth, likewise vertically.
struct PageGeometry {
    int dpiX = kPrinterDpi;    // LOGPIXELSX
    int dpiY = kPrinterDpi;    // LOGPIXELSY
    int physicalWidth = 0;     // PHYSICALWIDTH
    int physicalHeight = 0;    // PHYSICALHEIGHT
    int printableWidth = 0;    // HORZRES
    int printableHeight = 0;   // VERTRES
    int offsetX = 0;           // PHYSICALOFFSETX
    int offsetY = 0;           // PHYSICALOFFSETY
    int paperWidthTenthMm = 0; // of the page as printed (landscape swapped)
    int paperHeightTenthMm = 0;
    WORD paper = 0; // the printer's paper of that size (DMPAPER code); 0: a size of the user's own
};

// The page of a DEVMODEW (paper, user size, orientation) on the named printer.
bool PrinterPageGeometry(LPCWSTR printerName, const DEVMODEW& devMode, PageGeometry& geometry);

// What a job asks of its printer besides its pages: CUPS prints `copies` copies
// (a saved PDF is one file whatever the count), a monochrome job asks for
// print-color-mode=monochrome, and the paper is asked for by the queue's own
// name for it, so that the queue prints the pages on it as they are.
struct PrintRequest {
    int copies = 1;
    bool monochrome = false;
    WORD paper = 0; // DMPAPER code of the pages' paper; 0: the queue's default
};

// The job a document of a printer becomes, made when the document starts: for a
// CUPS queue the CUPS job (its number is the job id), for "Save as PDF" a number
// of this process. 0 when the printer is unknown or CUPS refuses the job.
int OpenPrintJob(LPCWSTR printerName, LPCWSTR documentName, const PrintRequest& request = {});
// Cancels a job that OpenPrintJob made and that was not submitted.
void CancelPrintJob(LPCWSTR printerName, int job);

// What became of this thread's last job on its printer, as the spooler tells:
// the job was refused because the server is not there, the queue does not take
// jobs, or for another reason; or it waits in the queue of a stopped printer.
enum class PrintTrouble { kNone, kNoServer, kNotAccepting, kRefused, kStopped };
struct PrintFailure {
    PrintTrouble trouble = PrintTrouble::kNone;
    std::u16string reason; // the spooler's own text (state message, reasons or status)
};
// Set by OpenPrintJob and SubmitPrintJob; kNone after a job "Save as PDF" made.
PrintFailure LastPrintFailure();

// Delivers a finished PDF and takes it over (the file is gone afterwards): sent
// to the CUPS queue, or for "Save as PDF" moved to outputFile (asked for with
// the save dialog when empty). Gives the job number, 0 on failure (last error
// ERROR_CANCELLED when the user cancelled the save dialog).
// `job` is the number from OpenPrintJob (0: a CUPS job is made now, as `request` asks).
int SubmitPrintJob(const std::string& pdfPath, LPCWSTR printerName, LPCWSTR documentName,
                   LPCWSTR outputFile, const PrintRequest& request = {}, int job = 0);

} // namespace yplat
