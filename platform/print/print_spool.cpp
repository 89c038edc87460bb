/*
 * Answers the Windows calls that list, open and close printers and ask for the default one, all
 * from the catalogue's printer list. Listing takes a copy of the list, measures it, and then
 * either reports the bytes needed or fills the caller's buffer with records and their strings.
 * Opening stores the printer's entry in a handle table, where PrinterOfHandle finds it until
 * ClosePrinter removes it. The older way to ask for the default, the "device" key of the "windows"
 * section, is answered from the same list.
 */
#include "platform/codepage/textconv.h"
#include "platform/kernel/handles.h"
#include "platform/print/print_catalog.h"
#include "platform/winspool.h"

#include <cstring>
#include <memory>

namespace {

// Holds the entry by value, so an open handle does not point into a printer list that may since
// have been replaced.
struct OpenedPrinter {
    yplat::PrinterEntry printer;
};

// Built on first use, and the language makes that first use safe between threads.
yplat::HandleTable<OpenedPrinter>& Printers() {
    static yplat::HandleTable<OpenedPrinter> table(yplat::HandleKind::Misc);
    return table;
}

// DeviceValue and the level 5 records both take the port from here, so a program comparing the two
// sees the same text.
std::u16string PortOf(const yplat::PrinterEntry& printer) {
    return printer.pdf ? u"PDF:" : u"CUPS:";
}

DWORD AttributesOf(const yplat::PrinterEntry& printer) {
    return PRINTER_ATTRIBUTE_LOCAL | PRINTER_ATTRIBUTE_QUEUED |
           (printer.isDefault ? PRINTER_ATTRIBUTE_DEFAULT : 0);
}

// Builds the "name,driver,port" form of the device entry, for example "Office,winspool,CUPS:". It
// is empty when there is no default printer, and GetProfileStringW then uses the caller's default.
std::u16string DeviceValue() {
    const std::vector<yplat::PrinterEntry> printers = yplat::PrinterList();
    const yplat::PrinterEntry* printer = yplat::DefaultPrinter(printers);
    if (!printer) return {};
    return printer->name + u",winspool," + PortOf(*printer);
}

// Copies at most size - 1 characters and a terminating zero.
DWORD CopyOut(const std::u16string& text, LPWSTR buffer, DWORD size) {
    // A size of 0 must leave here, as size - 1 below would wrap to a huge number.
    if (!buffer || size == 0) return 0;
    // With a size of 3, "PDF:" is cut to "PD" and the result is 2; the terminating zero is not
    // counted.
    const size_t count = text.size() < size - 1 ? text.size() : size - 1;
    text.copy(buffer, count);
    buffer[count] = 0;
    return static_cast<DWORD>(count);
}

// Folds A to Z only, which is enough for the two ASCII words it is compared with. The length test
// first keeps the index valid in both strings.
bool EqualsIgnoringCase(const std::u16string& a, const char16_t* b) {
    const std::u16string other(b);
    if (a.size() != other.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        auto fold = [](char16_t c) {
            return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 32) : c;
        };
        if (fold(a[i]) != fold(other[i])) return false;
    }
    return true;
}

// Writes the entries of one level: the fixed records first, then the strings.
class EnumWriter {
public:
    // The strings start behind the last record, at a multiple of 8.
    EnumWriter(LPBYTE buffer, size_t recordSize, size_t count)
        : buffer_(buffer), stringOffset_(Align(recordSize * count)) {}

    // Rounds up to a multiple of 8: 20 becomes 24, while 24 stays 24.
    static size_t Align(size_t n) { return (n + 7) & ~size_t{7}; }

    // The returned pointer leads into the caller's buffer and goes into a record, so records and
    // strings live and die together. The buffer must already have been checked against
    // NeededBytes.
    LPWSTR PutString(const std::u16string& text) {
        auto* where = reinterpret_cast<LPWSTR>(buffer_ + stringOffset_);
        std::memcpy(where, text.c_str(), (text.size() + 1) * sizeof(WCHAR));
        stringOffset_ += (text.size() + 1) * sizeof(WCHAR);
        return where;
    }

    // Copies bytes instead of assigning, since the caller's byte buffer need not be aligned for
    // the record type.
    template <typename Record> void PutRecord(size_t index, const Record& record) {
        std::memcpy(buffer_ + index * sizeof(Record), &record, sizeof(Record));
    }

private:
    LPBYTE buffer_;
    size_t stringOffset_;
};

// Must count exactly what WriteEntries writes; a string added there needs its bytes added here.
// With 8-byte pointers, one printer "Ab" at level 4 takes 24 for the record, 6 for the name and 2
// for the empty server name, 32 in all.
size_t NeededBytes(const std::vector<yplat::PrinterEntry>& printers, DWORD level) {
    const size_t record = level == 4 ? sizeof(PRINTER_INFO_4W) : sizeof(PRINTER_INFO_5W);
    size_t bytes = EnumWriter::Align(record * printers.size());
    for (const yplat::PrinterEntry& printer : printers) {
        bytes += (printer.name.size() + 1) * sizeof(WCHAR);
        // The terminating zero of the empty server name.
        if (level == 4) bytes += sizeof(WCHAR);
        if (level == 5) bytes += (PortOf(printer).size() + 1) * sizeof(WCHAR);
    }
    return bytes;
}

// Treats every level but 4 as 5, so the level must have been checked before, as EnumPrintersW
// does.
void WriteEntries(const std::vector<yplat::PrinterEntry>& printers, DWORD level, LPBYTE buffer) {
    const size_t record = level == 4 ? sizeof(PRINTER_INFO_4W) : sizeof(PRINTER_INFO_5W);
    EnumWriter writer(buffer, record, printers.size());
    for (size_t i = 0; i < printers.size(); ++i) {
        const yplat::PrinterEntry& printer = printers[i];
        if (level == 4) {
            PRINTER_INFO_4W info{};
            info.pPrinterName = writer.PutString(printer.name);
            info.pServerName = writer.PutString(u"");
            info.Attributes = AttributesOf(printer);
            writer.PutRecord(i, info);
        } else {
            PRINTER_INFO_5W info{};
            info.pPrinterName = writer.PutString(printer.name);
            info.pPortName = writer.PutString(PortOf(printer));
            info.Attributes = AttributesOf(printer);
            info.DeviceNotSelectedTimeout = 15000;
            info.TransmissionRetryTimeout = 45000;
            writer.PutRecord(i, info);
        }
    }
}

} // namespace

// Meant to be called twice: once without a buffer to learn the size, then with one of that size.
// The name argument is ignored.
BOOL EnumPrintersW(DWORD Flags, LPWSTR, DWORD Level, LPBYTE pPrinterEnum, DWORD cbBuf,
                   LPDWORD pcbNeeded, LPDWORD pcReturned) {
    // Cleared before the checks, so each failure with a valid pointer reports no entries.
    if (pcReturned) *pcReturned = 0;
    if (!pcbNeeded || !pcReturned) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    *pcbNeeded = 0;
    if (Level != 4 && Level != 5) {
        SetLastError(ERROR_INVALID_LEVEL);
        return FALSE;
    }
    // Only the size query refreshes the list. The filling call then works on the list as it
    // stands, so that it does not outgrow the size just reported.
    if (!pPrinterEnum || cbBuf == 0) yplat::RefreshPrinters();
    std::vector<yplat::PrinterEntry> printers;
    // These flags all give the whole list; the default flag counts only when none of them is set.
    if (Flags & (PRINTER_ENUM_LOCAL | PRINTER_ENUM_CONNECTIONS | PRINTER_ENUM_NAME)) {
        printers = yplat::PrinterList();
    } else if (Flags & PRINTER_ENUM_DEFAULT) {
        const std::vector<yplat::PrinterEntry> all = yplat::PrinterList();
        // The pointer leads into the local list, so the entry is copied before that list goes
        // away.
        if (const yplat::PrinterEntry* printer = yplat::DefaultPrinter(all))
            printers.push_back(*printer);
    }
    const size_t needed = NeededBytes(printers, Level);
    *pcbNeeded = static_cast<DWORD>(needed);
    if (!pPrinterEnum || cbBuf < needed) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    WriteEntries(printers, Level, pPrinterEnum);
    *pcReturned = static_cast<DWORD>(printers.size());
    return TRUE;
}

BOOL OpenPrinterW(LPWSTR pPrinterName, HANDLE* phPrinter, LPPRINTER_DEFAULTSW) {
    if (!phPrinter) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    *phPrinter = nullptr;
    // Made before the lookup, because FindPrinter writes the entry straight into it; on failure it
    // is simply dropped.
    auto opened = std::make_shared<OpenedPrinter>();
    if (!pPrinterName || !yplat::FindPrinter(pPrinterName, opened->printer)) {
        SetLastError(ERROR_INVALID_PRINTER_NAME);
        return FALSE;
    }
    *phPrinter = Printers().Add(std::move(opened));
    return *phPrinter ? TRUE : FALSE;
}

BOOL ClosePrinter(HANDLE hPrinter) {
    if (!Printers().Remove(hPrinter)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return TRUE;
}

// Knows one entry, "device" under "windows"; any other section or key gives the caller's default.
// The result counts characters without the terminating zero, unlike the count of
// GetDefaultPrinterW.
DWORD GetProfileStringW(LPCWSTR lpAppName, LPCWSTR lpKeyName, LPCWSTR lpDefault,
                        LPWSTR lpReturnedString, DWORD nSize) {
    const std::u16string section = yplat::WideOrEmpty(lpAppName);
    const std::u16string key = yplat::WideOrEmpty(lpKeyName);
    if (EqualsIgnoringCase(section, u"windows") && EqualsIgnoringCase(key, u"device")) {
        const std::u16string value = DeviceValue();
        if (!value.empty()) return CopyOut(value, lpReturnedString, nSize);
    }
    return CopyOut(yplat::WideOrEmpty(lpDefault), lpReturnedString, nSize);
}

// The count includes the terminating zero both ways: "Office" needs 7. A null or short buffer
// fails but still stores the needed count for the next call.
BOOL GetDefaultPrinterW(LPWSTR pszBuffer, LPDWORD pcchBuffer) {
    if (!pcchBuffer) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // Kept in a local because the printer pointer below leads into it.
    const std::vector<yplat::PrinterEntry> printers = yplat::PrinterList();
    const yplat::PrinterEntry* printer = yplat::DefaultPrinter(printers);
    if (!printer) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return FALSE;
    }
    const DWORD needed = static_cast<DWORD>(printer->name.size() + 1);
    if (!pszBuffer || *pcchBuffer < needed) {
        *pcchBuffer = needed;
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    CopyOut(printer->name, pszBuffer, needed);
    *pcchBuffer = needed;
    return TRUE;
}

namespace yplat {

// Leaves the caller's entry untouched when the handle is unknown.
bool PrinterOfHandle(HANDLE handle, PrinterEntry& printer) {
    auto opened = Printers().Get(handle);
    if (!opened) return false;
    printer = opened->printer;
    return true;
}

} // namespace yplat
