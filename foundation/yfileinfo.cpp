/*
 * Looks up one file by path or pattern and describes it, and takes stamps for comparing file
 * versions. The search runs inside the YFileFind constructor: First splits off the folder,
 * FindFirstFileW fills data_, and FillInfo turns that record into info and path as far as the
 * detail level asks. The stamp does not use the search; it opens the file itself and reads its
 * size, write time and identity.
 */
#include "foundation/yfileinfo.h"

#include "foundation/ymem.h"
#include "foundation/ypath.h"

#include "platform/winkernel.h"
#include "platform/winlocale.h"
#include "platform/winole.h"

namespace {

int CodePageKind() {
    switch (GetACP()) {
    case 932:
        return kCodePage932;
    case 949:
        return kCodePage949;
    case 936:
        return kCodePage936;
    case 950:
        return kCodePage950;
    default:
        return kCodePageAnsiKeepLF;
    }
}

int ExeTypeOf(const YStr& path) {
    YMem wide;
    wide.SetWide(path);
    SHFILEINFOW sfi{};
    const auto result = static_cast<std::uint32_t>(
        SHGetFileInfoW(wide.WideCStr(), 0, &sfi, sizeof sfi, SHGFI_EXETYPE));
    // The low word is the executable's signature and the high word a Windows version, which is
    // zero for a console program: 0x00004550 gives kExeConsole and 0x04004550 gives kExeGui.
    const std::uint32_t magic = result & 0xFFFF;
    if (magic == 0x5A4D) return YFileInfo::kExeDos;
    if (magic == 0x454E) return YFileInfo::kExeWin16;
    if (magic == 0x4550) return (result >> 16) ? YFileInfo::kExeGui : YFileInfo::kExeConsole;
    return YFileInfo::kExeNone;
}

} // namespace

bool YDateTime::FromFileTime(const FILETIME& fileTime) {
    *this = YDateTime();
    FILETIME local{};
    SYSTEMTIME st{};
    if (!FileTimeToLocalFileTime(&fileTime, &local) || !FileTimeToSystemTime(&local, &st))
        return false;
    // A zero file time falls on 1 January 1601, so an unset time is refused here and the record
    // keeps its default value.
    if (st.wYear <= 1601) return false;
    FromSystemTime(st);
    return true;
}

void YFileInfo::Clear() {
    created = accessed = written = YDateTime();
    name.Clear();
    shortName.Clear();
    extension.Clear();
    size = 0;
    fullSize = 0;
    exeType = kExeNone;
    attributeLetters.Clear();
    attributes = 0;
    folder = false;
}

// Copying is spelled out because the copy operations are deleted; a new field has to be added here
// and in Clear.
void YFileInfo::Assign(const YFileInfo& other) {
    if (&other == this) return;
    created = other.created;
    accessed = other.accessed;
    written = other.written;
    other.name.CopyTo(name);
    other.shortName.CopyTo(shortName);
    other.extension.CopyTo(extension);
    size = other.size;
    fullSize = other.fullSize;
    exeType = other.exeType;
    other.attributeLetters.CopyTo(attributeLetters);
    attributes = other.attributes;
    folder = other.folder;
}

YFileFind::YFileFind(const YStr& pattern, int detailLevel)
    : codePageKind(CodePageKind()), detail(detailLevel), data_(new WIN32_FIND_DATAW{}) {
    First(pattern);
}

YFileFind::~YFileFind() {
    Close();
}

// Leaves found, info and path as they are, so a match can still be read after closing.
void YFileFind::Close() {
    if (handle_) FindClose(handle_);
    handle_ = nullptr;
    active = false;
}

bool YFileFind::First(const YStr& pattern) {
    Close();
    found = false;
    info.Clear();
    pattern.CopyTo(folder);
    YPath_ToBackslashes(folder);
    YStr whole(folder);
    YStr part;
    YPath_Parts(part, whole, kPathDrive | kPathFolder);
    part.CopyTo(folder);
    YMem wide;
    wide.SetWide(whole);
    HANDLE handle = FindFirstFileW(wide.WideCStr(), data_.get());
    if (handle == INVALID_HANDLE_VALUE) return false;
    handle_ = handle;
    active = true;
    found = true;
    FillInfo();
    return true;
}

void YFileFind::FillInfo() {
    info.Clear();
    const WIN32_FIND_DATAW& data = *data_;
    info.name.SetWideACP(data.cFileName);
    info.folder = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    folder.CopyTo(path);
    path.AppendStr(info.name);
    if (detail <= kDetailName) return;
    if (data.cAlternateFileName[0])
        info.shortName.SetWideACP(data.cAlternateFileName);
    else
        info.name.CopyTo(info.shortName);
    if (!info.folder) {
        YPath_Parts(info.extension, info.name, kPathExt);
        info.extension.MakeLower();
    }
    // The high half is widened before the shift, which would otherwise overflow 32 bits. With high
    // 1 and low 5, fullSize is 4294967301 and size is 5.
    info.fullSize = (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    info.size = data.nFileSizeLow;
    info.created.FromFileTime(data.ftCreationTime);
    info.accessed.FromFileTime(data.ftLastAccessTime);
    info.written.FromFileTime(data.ftLastWriteTime);
    static constexpr struct {
        DWORD attribute;
        std::uint32_t flag;
        char letter;
    } kAttributes[] = {{FILE_ATTRIBUTE_READONLY, YFileInfo::kReadOnly, 'R'},
                       {FILE_ATTRIBUTE_HIDDEN, YFileInfo::kHidden, 'H'},
                       {FILE_ATTRIBUTE_SYSTEM, YFileInfo::kSystem, 'S'},
                       {FILE_ATTRIBUTE_ARCHIVE, YFileInfo::kArchive, 'A'}};
    // Letters follow the table order, so a hidden read-only file gets "RH".
    for (const auto& a : kAttributes) {
        if (!(data.dwFileAttributes & a.attribute)) continue;
        info.attributes |= a.flag;
        info.attributeLetters.AppendChar(static_cast<std::uint8_t>(a.letter), kCharsetBasic, true);
    }
    if (detail >= kDetailExeType) info.exeType = static_cast<std::uint16_t>(ExeTypeOf(path));
}

bool YFile_IsReadOnly(const YStr& path) {
    // The full detail level is needed because kDetailName stops before attributes are filled in. A
    // pattern with wildcards is judged by its first match.
    YFileFind find(path, YFileFind::kDetailFull);
    return find.found && (find.info.attributes & YFileInfo::kReadOnly) != 0;
}

bool YFile_GetStamp(const YStr& path, YFileStamp& stamp) {
    YMem wide;
    wide.SetWide(path);
    // Zero access asks only for metadata, and sharing everything lets other programs go on
    // reading, writing or deleting the file. FILE_FLAG_BACKUP_SEMANTICS is what allows a folder to
    // be opened.
    HANDLE file =
        CreateFileW(wide.WideCStr(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    BY_HANDLE_FILE_INFORMATION info{};
    const bool read = GetFileInformationByHandle(file, &info) != 0;
    CloseHandle(file);
    if (!read) return false;
    const auto wide64 = [](DWORD high, DWORD low) {
        return (static_cast<std::uint64_t>(high) << 32) | low;
    };
    stamp.size = wide64(info.nFileSizeHigh, info.nFileSizeLow);
    stamp.written = wide64(info.ftLastWriteTime.dwHighDateTime, info.ftLastWriteTime.dwLowDateTime);
    stamp.volume = info.dwVolumeSerialNumber;
    stamp.index = wide64(info.nFileIndexHigh, info.nFileIndexLow);
    return true;
}
