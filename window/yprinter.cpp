// Printer list, opening and the DEVMODE.
#include "window/yprinter.h"

#include "foundation/yapp.h"
#include "foundation/ycharset.h"
#include "foundation/yservices.h"
#include "platform/wingdi_print.h"
#include "window/ywin0.h"

#include <cstring>
#include <new>
#include <vector>

namespace {

constexpr std::uint32_t kNTFamilyBit = 0x200000;
// Every DC_PAPERNAMES entry takes this fixed number of UTF-16 units, so name i starts at i * 64:
// the third name begins at unit 128.
constexpr int kPaperNameChars = 64;
constexpr int kDevModeSpare = 200;

bool NTFamily() {
    const std::uint32_t code = YApp_WindowsVersion() ? YApp_WindowsVersion() : YGetWindowsVersion();
    return (code & kNTFamilyBit) != 0;
}

// The first `limit` units of a zero-padded name, converted.
void SetNameFrom(YStr& target, const char16_t* units, int limit) {
    std::u16string name;
    // A paper name that fills its whole slot has no terminating zero, so the limit stops the copy
    // before it runs into the next name.
    for (int i = 0; i < limit && units[i]; ++i)
        name.push_back(units[i]);
    target.SetWide(name.c_str(), YCharset_FromACP());
}

bool SameName(const YStr& a, const char16_t* b) {
    YStr other;
    other.SetWide(b, YCharset_FromACP());
    return YStr::Equals(a, other);
}

} // namespace

bool YPrinter_GetDefaultName(YStr& name) {
    char16_t value[272] = {};
    GetProfileStringW(u"windows", u"device", u"", value, 272);
    char16_t* comma = value;
    // Cuts the value at its first comma: "Office,winspool,Ne01:" becomes "Office". With no device
    // entry the value is empty, so name is set to empty text and the result is false.
    while (*comma && *comma != u',')
        ++comma;
    *comma = 0;
    name.SetWide(value, YCharset_FromACP());
    return value[0] != 0;
}

int YPrinter_Enumerate(int index, YPrinterEntry* entry, bool skipAttributes) {
    const DWORD flags = PRINTER_ENUM_LOCAL | PRINTER_ENUM_CONNECTIONS;
    const bool nt = NTFamily();
    // Level 4 records exist on the NT family only; other systems are asked for level 5. The loop
    // below must cast the buffer to the same level, because the two record layouts differ.
    const DWORD level = nt ? 4 : 5;
    DWORD needed = 0, count = 0;
    EnumPrintersW(flags, nullptr, level, nullptr, 0, &needed, &count);
    if (needed == 0) return 0;
    // Room for twice the reported size, rounded up in steps of 32, lets the second call succeed
    // even if the printer list has grown since the first.
    std::vector<BYTE> buffer(((2 * static_cast<size_t>(needed) + 2) / 32 + 1) * 32 + 2, 0);
    if (!EnumPrintersW(flags, nullptr, level, buffer.data(), 2 * needed, &needed, &count)) return 0;
    if (index < 0 || !entry) return static_cast<int>(count);
    YStr defaultName;
    const bool haveDefault = YPrinter_GetDefaultName(defaultName);
    for (DWORD i = 0; i < count; ++i) {
        LPWSTR name = nullptr;
        DWORD attributes = 0;
        if (nt) {
            const auto* info = reinterpret_cast<const PRINTER_INFO_4W*>(buffer.data()) + i;
            name = info->pPrinterName, attributes = info->Attributes;
        } else {
            const auto* info = reinterpret_cast<const PRINTER_INFO_5W*>(buffer.data()) + i;
            name = info->pPrinterName, attributes = info->Attributes;
        }
        if (!name) continue;
        const bool isDefault = haveDefault && SameName(defaultName, name);
        // Positions count from 1 in the enumerated order, nameless records included: index 3 takes
        // the record with i = 2. With no match the entry is left as it was, while the total count
        // is still returned.
        if (index == 0 ? !isDefault : static_cast<DWORD>(index) != i + 1) continue;
        entry->name.SetWide(name, YCharset_FromACP());
        entry->isDefault = isDefault;
        if (!skipAttributes) entry->attributes = attributes;
        break;
    }
    return static_cast<int>(count);
}

std::u16string YPrinter::Wide(const YStr& s) {
    YMem wide;
    const int units = wide.SetWide(s);
    std::u16string out(static_cast<size_t>(units > 0 ? units : 0), u'\0');
    if (units > 0) std::memcpy(out.data(), wide.Data(), out.size() * 2);
    return out;
}

YPrinter::YPrinter() {
    if (YGetUILanguage() == kUILanguageJapanese) paperSize_ = DMPAPER_A4;
    orientationText_.AssignText("P");
}

YPrinter::~YPrinter() {
    Close();
}

bool YPrinter::OpenDefault() {
    YStr name;
    if (!YPrinter_GetDefaultName(name)) return false;
    return Open(nullptr, name);
}

bool YPrinter::Open(YWin0* owner, const YStr& name) {
    owner_ = owner;
    ownerHandle_ = owner ? owner->Handle() : nullptr;
    // The previous printer must be closed before its name is replaced and printer_ is overwritten,
    // or its handle, device context and DEVMODE would leak.
    Close();
    name.CopyTo(printerName_);
    wideName_ = Wide(printerName_);
    if (!OpenPrinterW(WideName(), &printer_, nullptr)) {
        printer_ = nullptr;
        return false;
    }
    if (!LoadDevMode() || !CreateDC()) return false;
    // LoadDevMode has just fetched the driver's defaults, so the stored choices are written over
    // them here. Their results are not checked: Open still succeeds when the driver turns down a
    // paper or colour.
    SetPaper(paperSize_, orientation_, paperWidth_, paperLength_);
    SetColorMode(colorMode_);
    return true;
}

// Works from the inside out: the document ends while its device context exists, the context goes
// before the printer handle, and the DEVMODE goes last. Each step checks its own state, so closing
// a closed printer does nothing.
void YPrinter::Close() {
    EndDoc();
    DropDC();
    if (printer_) ClosePrinter(printer_);
    printer_ = nullptr;
    FreeDevMode();
}

void YPrinter::DropDC() {
    // The graphics object was built on dc_, so it has to go before the handle is released.
    DeleteGraphics();
    if (state_ & kStateDC) dc_.ReleaseHandle();
    state_ &= ~(kStateDC | kStatePage);
}

void YPrinter::FreeDevMode() {
    if (devModeBlock_) {
        GlobalUnlock(devModeBlock_);
        GlobalFree(devModeBlock_);
    }
    devModeBlock_ = nullptr;
    devMode_ = nullptr;
}

// Asks the driver for the DEVMODE size first, since drivers append private data of their own
// length, then has it fill the block with the printer's defaults. On failure no block is kept and
// devMode_ stays null.
bool YPrinter::LoadDevMode() {
    if (!printer_) return false;
    FreeDevMode();
    const LONG size = DocumentPropertiesW(ownerHandle_, printer_, WideName(), nullptr, nullptr, 0);
    if (size <= 0) return false;
    devModeBlock_ =
        GlobalAlloc(GMEM_FIXED | GMEM_ZEROINIT, static_cast<SIZE_T>(size) + kDevModeSpare);
    devMode_ = devModeBlock_ ? static_cast<DEVMODEW*>(GlobalLock(devModeBlock_)) : nullptr;
    if (!devMode_ || DocumentPropertiesW(ownerHandle_, printer_, WideName(), devMode_, nullptr,
                                         DM_OUT_BUFFER) != IDOK) {
        FreeDevMode();
        return false;
    }
    // Taken before SetPaper overwrites dmPaperSize; later the driver's own choice could no longer
    // be told from the requested one.
    defaultPaper_ = devMode_->dmPaperSize;
    return true;
}

bool YPrinter::SetPaper(int paper, int orientation, int width, int length) {
    // The request is stored even with no DEVMODE loaded. A paper chosen before Open therefore
    // returns false here but is applied when Open passes the stored values back in.
    paperSize_ = paper, orientation_ = orientation;
    paperWidth_ = width, paperLength_ = length;
    if (!devMode_) return false;
    devMode_->dmFields |= DM_ORIENTATION | DM_PAPERSIZE;
    devMode_->dmPaperSize = static_cast<short>(paper);
    devMode_->dmOrientation = static_cast<short>(orientation);
    if (paper == DMPAPER_USER) {
        devMode_->dmFields |= DM_PAPERLENGTH | DM_PAPERWIDTH;
        devMode_->dmPaperWidth = static_cast<short>(width);
        devMode_->dmPaperLength = static_cast<short>(length);
    }
    return ApplyDevMode();
}

bool YPrinter::SelectPaper(const YStr& text, int paper) {
    // A plain "X" means keep the orientation, so it must not replace the stored text. For
    // "landscape" the first letter l is raised to L and gives DMORIENT_LANDSCAPE; an empty text
    // falls through to portrait.
    if (!text.EqualsAnsi("X")) text.CopyTo(orientationText_);
    const YChar first = text.CharAt(1);
    std::uint32_t letter = first.charset == kCharsetBasic ? first.code : 0;
    if (letter >= 'a' && letter <= 'z') letter -= 'a' - 'A';
    int orientation = DMORIENT_PORTRAIT;
    if (letter == 'H' || letter == 'L') orientation = DMORIENT_LANDSCAPE;
    if (letter == 'X') orientation = orientation_;
    return SetPaper(paper, orientation, paperWidth_, paperLength_);
}

bool YPrinter::SelectPaper(const char* text, int paper) {
    YStr s;
    s.AssignText(text ? text : "");
    return SelectPaper(s, paper);
}

bool YPrinter::SetColorMode(int value) {
    colorMode_ = value;
    if (!devMode_) return false;
    devMode_->dmFields |= DM_COLOR;
    devMode_->dmColor = static_cast<short>(value);
    return ApplyDevMode();
}

bool YPrinter::SetColorModeText(const char* text) {
    // The comparison is exact, so a lower-case "c" or a null text selects monochrome.
    return SetColorMode(text && std::strcmp(text, "C") == 0 ? DMCOLOR_COLOR : DMCOLOR_MONOCHROME);
}

char YPrinter::GetColorModeText() const {
    // A loaded DEVMODE wins over colorMode_, because the driver may have changed the requested
    // value when it merged the settings.
    return (devMode_ ? devMode_->dmColor : colorMode_) == DMCOLOR_COLOR ? 'C' : 'M';
}

// The device takes new settings between pages only; a reset that fails
// during a page would take the device context and its document with it.
bool YPrinter::ResetDC() {
    if (!(state_ & kStateDC)) return true;
    if (state_ & kStatePage) return false;
    if (dc_.Reset(devMode_)) return true;
    // The device context is gone with a failed reset.
    DeleteGraphics();
    // Clearing the bits keeps later calls away from the lost context: ReadMetrics, StartDoc and
    // StartPage all return false until CreateDC sets kStateDC again.
    state_ &= ~(kStateDC | kStatePage);
    return false;
}

bool YPrinter::ApplyDevMode() {
    if (!printer_ || !devMode_) return false;
    // The same block is input and output, so the driver corrects conflicting fields in place. This
    // happens before ResetDC: a call made during a page returns false with the DEVMODE already
    // merged, while the device context and metrics keep the page's settings.
    if (DocumentPropertiesW(ownerHandle_, printer_, WideName(), devMode_, devMode_,
                            DM_IN_BUFFER | DM_OUT_BUFFER) != IDOK)
        return false;
    if (!ResetDC()) return false;
    ReadMetrics();
    return true;
}

void YPrinter::ReadDevMode() {
    if (devMode_) {
        orientation_ = devMode_->dmOrientation;
        paperSize_ = devMode_->dmPaperSize;
        paperWidth_ = devMode_->dmPaperWidth;
        paperLength_ = devMode_->dmPaperLength;
        colorMode_ = devMode_->dmColor;
    }
    // Reduces the text to "L" or "P" to match the orientation in force, so an earlier "H" reads
    // "L" after the dialog.
    orientationText_.AssignText(orientation_ == DMORIENT_LANDSCAPE ? "L" : "P");
}

bool YPrinter::ShowProperties() {
    if (!printer_ || !devMode_) return false;
    if (DocumentPropertiesW(ownerHandle_, printer_, WideName(), devMode_, devMode_,
                            DM_IN_PROMPT | DM_IN_BUFFER | DM_OUT_BUFFER) != IDOK)
        return false;
    ResetDC();
    ReadDevMode();
    ReadMetrics();
    return true;
}

int YPrinter::GetPaperList(YList<YPrinterPaperInfo>& list) {
    list.RemoveAll();
    const LPCWSTR name = WideName();
    const int n = DeviceCapabilitiesW(name, nullptr, DC_PAPERNAMES, nullptr, devMode_);
    if (n <= 0) return 0;
    std::vector<char16_t> names(static_cast<size_t>(n) * kPaperNameChars, 0);
    std::vector<WORD> ids(static_cast<size_t>(n), 0);
    std::vector<POINT> sizes(static_cast<size_t>(n), POINT{0, 0});
    // The three arrays are matched by index, so each query must report the same n; a differing
    // count would pair names with the wrong ids or sizes, and the list is left empty instead.
    if (DeviceCapabilitiesW(name, nullptr, DC_PAPERNAMES, names.data(), devMode_) != n ||
        DeviceCapabilitiesW(name, nullptr, DC_PAPERS, reinterpret_cast<LPWSTR>(ids.data()),
                            devMode_) != n ||
        DeviceCapabilitiesW(name, nullptr, DC_PAPERSIZE, reinterpret_cast<LPWSTR>(sizes.data()),
                            devMode_) != n)
        return 0;
    for (int i = 0; i < n; ++i) {
        auto* info = new (std::nothrow) YPrinterPaperInfo;
        if (!info) break;
        SetNameFrom(info->name, names.data() + static_cast<size_t>(i) * kPaperNameChars,
                    kPaperNameChars);
        info->paperId = ids[static_cast<size_t>(i)];
        info->width = sizes[static_cast<size_t>(i)].x;
        info->length = sizes[static_cast<size_t>(i)].y;
        // An inserted entry belongs to the list; one that it refuses is still owned here and must
        // be deleted.
        if (!list.InsertOrdered(info)) delete info;
    }
    return n;
}

bool YPrinter::CreateDC() {
    if (!printer_) return false;
    HDC dc = CreateDCW(NTFamily() ? u"WINSPOOL" : nullptr, WideName(), nullptr, devMode_);
    if (!dc) return false;
    // Graphics bound to the former device context must not outlive it, and a new context has
    // neither document nor page, so both bits are cleared below.
    DeleteGraphics();
    dc_.AttachCreated(dc);
    state_ = (state_ | kStateDC) & ~(kStateDocument | kStatePage);
    return true;
}
