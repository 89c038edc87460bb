/*
 * Builds and checks printer settings in DEVMODEW form and answers questions about a printer's
 * abilities, from the entry the printer catalogue holds. Settings start from Defaults, take in the
 * caller's input through Merge, then the prompt's answer through Merge again, and are written out
 * last. Merge ignores values the printer cannot honour, so the result stays within its limits. The
 * one piece of shared state is the prompt hook, an atomic that may be exchanged while another
 * thread reads it.
 */
#include "platform/codepage/textconv.h"
#include "platform/print/print_catalog.h"
#include "platform/winspool.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstring>

namespace {

// The private bytes after the public part of our DEVMODEW.
struct DriverExtra {
    // The size of this struct goes into dmDriverExtra, the buffer size given for mode 0, and
    // DC_EXTRA. It is written by WriteOutput but not read back, as ReadInput stops at the public
    // part.
    char magic[4] = {'Y', 'D', 'M', '1'};
    DWORD reserved = 0;
};

constexpr int kMinUserTenthMm = 100;   // 1 cm
constexpr int kMaxUserTenthMm = 32000; // 3.2 m, the largest a short holds comfortably
constexpr short kMaxCopies = 999;
// Input must reach at least up to dmColor; fields from there on may be missing and then read as
// zero.
constexpr size_t kMinInputSize = offsetof(DEVMODEW, dmColor);

std::atomic<yplat::PrinterPromptHook> g_promptHook{nullptr};

// Rounds half up to the tenths of a millimetre DEVMODEW uses: 10478 becomes 1048. Meant for sizes
// of 0 or more.
short TenthMm(int hundredths) {
    return static_cast<short>((hundredths + 5) / 10);
}

// Number, dimensions and form name change together so that they describe the same paper.
void SetPaper(DEVMODEW& dm, const yplat::PaperInfo& paper) {
    dm.dmPaperSize = static_cast<short>(paper.id);
    dm.dmPaperWidth = TenthMm(paper.width);
    dm.dmPaperLength = TenthMm(paper.length);
    // Clearing first and copying at most CCHFORMNAME - 1 characters keeps a terminator after a
    // long name and no remains of an earlier one.
    std::memset(dm.dmFormName, 0, sizeof(dm.dmFormName));
    const size_t count = std::min<size_t>(paper.name.size(), CCHFORMNAME - 1);
    paper.name.copy(dm.dmFormName, count);
}

DEVMODEW Defaults(const yplat::PrinterEntry& printer) {
    DEVMODEW dm{};
    const size_t count = std::min<size_t>(printer.name.size(), CCHDEVICENAME - 1);
    printer.name.copy(dm.dmDeviceName, count);
    dm.dmSpecVersion = DM_SPECVERSION;
    dm.dmDriverVersion = 0x0100;
    dm.dmSize = sizeof(DEVMODEW);
    dm.dmDriverExtra = sizeof(DriverExtra);
    // Names the fields this code fills in; DC_FIELDS returns the same mask, so the two agree.
    dm.dmFields = DM_ORIENTATION | DM_PAPERSIZE | DM_PAPERLENGTH | DM_PAPERWIDTH | DM_SCALE |
                  DM_COPIES | DM_PRINTQUALITY | DM_COLOR | DM_YRESOLUTION | DM_COLLATE |
                  DM_FORMNAME;
    dm.dmOrientation = DMORIENT_PORTRAIT;
    if (const yplat::PaperInfo* paper = yplat::FindPaper(printer, printer.defaultPaper))
        SetPaper(dm, *paper);
    dm.dmScale = 100;
    dm.dmCopies = 1;
    dm.dmPrintQuality = yplat::kPrinterDpi;
    dm.dmYResolution = yplat::kPrinterDpi;
    dm.dmColor = printer.color ? DMCOLOR_COLOR : DMCOLOR_MONOCHROME;
    dm.dmCollate = 0;
    return dm;
}

bool ValidUserSize(int width, int length) {
    return width >= kMinUserTenthMm && width <= kMaxUserTenthMm && length >= kMinUserTenthMm &&
           length <= kMaxUserTenthMm;
}

// Takes the fields of the input that the printer can honour; the others keep
// the printer's values, as a driver validating the settings would.
void Merge(DEVMODEW& dm, const DEVMODEW& in, const yplat::PrinterEntry& printer) {
    // A field is taken when its bit is set in dmFields and its value is valid; otherwise the value
    // already in dm stays.
    if ((in.dmFields & DM_ORIENTATION) &&
        (in.dmOrientation == DMORIENT_PORTRAIT || in.dmOrientation == DMORIENT_LANDSCAPE))
        dm.dmOrientation = in.dmOrientation;
    if (in.dmFields & DM_PAPERSIZE) {
        if (in.dmPaperSize == DMPAPER_USER) {
            // A user size needs both dimensions: 1000 by 1500 is 10 by 15 cm, while a width alone
            // leaves the paper as it was.
            const bool sized = (in.dmFields & DM_PAPERWIDTH) && (in.dmFields & DM_PAPERLENGTH);
            if (sized && ValidUserSize(in.dmPaperWidth, in.dmPaperLength)) {
                dm.dmPaperSize = DMPAPER_USER;
                dm.dmPaperWidth = in.dmPaperWidth;
                dm.dmPaperLength = in.dmPaperLength;
                // A user size matches no named form, so the old name must not remain.
                std::memset(dm.dmFormName, 0, sizeof(dm.dmFormName));
            }
        } else if (const yplat::PaperInfo* paper =
                       yplat::FindPaper(printer, static_cast<WORD>(in.dmPaperSize))) {
            // For a listed paper the dimensions come from the printer's entry, and any in the
            // input are ignored.
            SetPaper(dm, *paper);
        }
    }
    if ((in.dmFields & DM_COLOR) &&
        (in.dmColor == DMCOLOR_COLOR || in.dmColor == DMCOLOR_MONOCHROME))
        dm.dmColor = printer.color ? in.dmColor : DMCOLOR_MONOCHROME;
    if ((in.dmFields & DM_COPIES) && in.dmCopies >= 1 && in.dmCopies <= kMaxCopies)
        dm.dmCopies = in.dmCopies;
    if ((in.dmFields & DM_COLLATE) && (in.dmCollate == 0 || in.dmCollate == 1))
        dm.dmCollate = in.dmCollate;
}

// A copy of the caller's DEVMODEW limited to the bytes it declares (the rest
// stays zero, which no field accepts); false when it is too short to be one.
bool ReadInput(const DEVMODEW* in, DEVMODEW& copy) {
    if (!in || in->dmSize < kMinInputSize) return false;
    copy = DEVMODEW{};
    // dmSize is the caller's own idea of the structure: a shorter one is copied in part, and a
    // longer one is cut at the fields known here.
    std::memcpy(&copy, in, std::min<size_t>(in->dmSize, sizeof(DEVMODEW)));
    return true;
}

// out must have room for both parts, the size DocumentPropertiesW returns for mode 0.
void WriteOutput(PDEVMODEW out, const DEVMODEW& dm) {
    std::memcpy(out, &dm, sizeof(DEVMODEW));
    const DriverExtra extra;
    std::memcpy(reinterpret_cast<BYTE*>(out) + sizeof(DEVMODEW), &extra, sizeof(extra));
}

bool ResolvePrinter(HANDLE hPrinter, LPCWSTR name, yplat::PrinterEntry& printer) {
    // A handle takes precedence, and the name is then not looked at, even if the handle proves
    // unknown.
    if (hPrinter) return yplat::PrinterOfHandle(hPrinter, printer);
    return name && yplat::FindPrinter(name, printer);
}

// A null output asks for the count alone. The buffer's size is not known here, so callers ask for
// the count first and provide that many elements of T.
template <typename T> int Fill(LPWSTR output, const std::vector<T>& items) {
    if (output) std::memcpy(output, items.data(), items.size() * sizeof(T));
    return static_cast<int>(items.size());
}

int PaperNames(const yplat::PrinterEntry& printer, LPWSTR output) {
    if (output) {
        for (size_t i = 0; i < printer.papers.size(); ++i) {
            // Names sit in fixed slots of 64 characters, at most 63 of them text, so the third
            // name starts at output + 128.
            WCHAR* slot = output + i * 64;
            std::memset(slot, 0, 64 * sizeof(WCHAR));
            printer.papers[i].name.copy(slot, std::min<size_t>(printer.papers[i].name.size(), 63));
        }
    }
    return static_cast<int>(printer.papers.size());
}

} // namespace

// Returns the hook that was set before, so a caller can put it back. With a null hook, prompting
// answers IDCANCEL.
yplat::PrinterPromptHook yplat::SetPrinterPromptHook(PrinterPromptHook hook) {
    return g_promptHook.exchange(hook);
}

LONG DocumentPropertiesW(HWND hWnd, HANDLE hPrinter, LPWSTR pDeviceName, PDEVMODEW pDevModeOutput,
                         PDEVMODEW pDevModeInput, DWORD fMode) {
    yplat::PrinterEntry printer;
    if (!ResolvePrinter(hPrinter, pDeviceName, printer)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return -1;
    }
    // Mode 0 asks for the buffer size, which includes the private bytes.
    if (fMode == 0) return static_cast<LONG>(sizeof(DEVMODEW) + sizeof(DriverExtra));
    DEVMODEW dm = Defaults(printer);
    if (fMode & DM_IN_BUFFER) {
        DEVMODEW input;
        if (!ReadInput(pDevModeInput, input)) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return -1;
        }
        Merge(dm, input, printer);
    }
    if (fMode & DM_IN_PROMPT) {
        const yplat::PrinterPromptHook hook = g_promptHook.load();
        if (!hook) return IDCANCEL;
        // The hook edits a copy, so a cancelled prompt changes nothing, and an accepted one still
        // passes through Merge's checks.
        DEVMODEW chosen = dm;
        const LONG answer = hook(hWnd, printer.name.c_str(), chosen);
        if (answer != IDOK) return answer;
        Merge(dm, chosen, printer);
    }
    // Output comes last, so a failure or a cancel above leaves the caller's buffer untouched.
    if (fMode & DM_OUT_BUFFER) {
        if (!pDevModeOutput) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return -1;
        }
        WriteOutput(pDevModeOutput, dm);
    }
    return IDOK;
}

int DeviceCapabilitiesW(LPCWSTR pDevice, LPCWSTR, WORD fwCapability, LPWSTR pOutput,
                        const DEVMODEW*) {
    yplat::PrinterEntry printer;
    if (!pDevice || !yplat::FindPrinter(pDevice, printer)) {
        SetLastError(ERROR_INVALID_PRINTER_NAME);
        return -1;
    }
    switch (fwCapability) {
    // Names, numbers and sizes are all produced in the order of printer.papers, so one index means
    // the same paper in the three lists.
    case DC_PAPERNAMES:
        return PaperNames(printer, pOutput);
    case DC_PAPERS: {
        std::vector<WORD> ids;
        for (const yplat::PaperInfo& paper : printer.papers)
            ids.push_back(paper.id);
        return Fill(pOutput, ids);
    }
    case DC_PAPERSIZE: {
        std::vector<POINT> sizes;
        for (const yplat::PaperInfo& paper : printer.papers)
            sizes.push_back({TenthMm(paper.width), TenthMm(paper.length)});
        return Fill(pOutput, sizes);
    }
    case DC_MINEXTENT:
        // The low word is the width and the high word the length, both in tenths of a millimetre.
        return MAKELONG(kMinUserTenthMm, kMinUserTenthMm);
    case DC_MAXEXTENT:
        return MAKELONG(kMaxUserTenthMm, kMaxUserTenthMm);
    case DC_ENUMRESOLUTIONS:
        // A resolution is a pair of LONGs, horizontal and vertical: Fill counts 2 values, and
        // halving gives the 1 resolution.
        return Fill(pOutput, std::vector<LONG>{yplat::kPrinterDpi, yplat::kPrinterDpi}) / 2;
    case DC_FIELDS:
        return static_cast<int>(Defaults(printer).dmFields);
    case DC_SIZE:
        return sizeof(DEVMODEW);
    case DC_EXTRA:
        return sizeof(DriverExtra);
    case DC_VERSION:
        return DM_SPECVERSION;
    case DC_ORIENTATION:
        // Degrees counter-clockwise from portrait to landscape, the same turn the page geometry
        // code applies.
        return 90;
    case DC_COPIES:
        return kMaxCopies;
    case DC_COLORDEVICE:
        return printer.color ? 1 : 0;
    default:
        return 0;
    }
}
