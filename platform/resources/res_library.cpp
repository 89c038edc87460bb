/*
 * Serves the LoadLibrary family from a resource table built into the program, so loading a module
 * opens no file. One static Library record stands for the single known module: its address is the
 * HMODULE, and its load count decides whether LibraryTableOf hands out the table. LoadLibraryA
 * converts the name and goes through LoadLibraryW, and FreeLibrary takes back one load. The count
 * is read and changed only under LibraryMutex.
 */
#include "platform/resources/res_library.h"

#include "platform/codepage/textconv.h"
#include "platform/winlocale.h"

#include <mutex>
#include <string>

namespace yplat {

// Generated from resources/cursor/ at build time.
const EmbeddedResource* CursorLibraryResources(std::size_t& count);

namespace {

struct Library {
    const char16_t* name;
    const EmbeddedResource* (*table)(std::size_t&);
    int loads = 0;
};

std::mutex& LibraryMutex() {
    static std::mutex mutex;
    return mutex;
}

Library& CursorLibrary() {
    static Library library{u"YRT0900.DLL", CursorLibraryResources};
    return library;
}

HMODULE HandleOf(Library& library) {
    return reinterpret_cast<HMODULE>(&library);
}

// The file name without its folder, upper case, ".DLL" added when it has no extension.
std::u16string ModuleName(const std::u16string& path) {
    // For example, "c:\lib\yrt0900" becomes "YRT0900.DLL". Only ASCII letters are raised, and a
    // name that already holds a dot gets no extension.
    const std::size_t slash = path.find_last_of(u"/\\");
    std::u16string name = slash == std::u16string::npos ? path : path.substr(slash + 1);
    for (char16_t& c : name)
        if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - 32);
    if (!name.empty() && name.find(u'.') == std::u16string::npos) name += u".DLL";
    return name;
}

} // namespace

bool LibraryTableOf(HMODULE module, const EmbeddedResource*& table, std::size_t& count) {
    Library& library = CursorLibrary();
    // A foreign handle leaves both outputs as the caller set them.
    if (module != HandleOf(library)) return false;
    // The table function runs under this lock, which is not recursive, so it must not call back
    // into LoadLibrary or FreeLibrary.
    std::lock_guard lock(LibraryMutex());
    count = 0;
    table = library.loads > 0 ? library.table(count) : nullptr;
    if (!table) count = 0;
    return true;
}

} // namespace yplat

HMODULE LoadLibraryW(LPCWSTR lpLibFileName) {
    yplat::Library& library = yplat::CursorLibrary();
    if (!lpLibFileName || yplat::ModuleName(lpLibFileName) != library.name) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    std::lock_guard lock(yplat::LibraryMutex());
    ++library.loads;
    return yplat::HandleOf(library);
}

HMODULE LoadLibraryA(LPCSTR lpLibFileName) {
    if (!lpLibFileName) return LoadLibraryW(nullptr);
    const std::u16string wide = yplat::CodePageToUtf16(lpLibFileName, GetACP());
    return LoadLibraryW(wide.c_str());
}

BOOL FreeLibrary(HMODULE hLibModule) {
    yplat::Library& library = yplat::CursorLibrary();
    std::lock_guard lock(yplat::LibraryMutex());
    // Refusing at zero keeps surplus calls from driving the count negative, which would make a
    // later load look unloaded.
    if (hLibModule != yplat::HandleOf(library) || library.loads == 0) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    --library.loads;
    return TRUE;
}

FARPROC GetProcAddress(HMODULE hModule, LPCSTR) {
    const yplat::EmbeddedResource* table = nullptr;
    std::size_t count = 0;
    // No procedure is ever found; the error only tells a loaded module from an unknown or unloaded
    // one.
    SetLastError(yplat::LibraryTableOf(hModule, table, count) && table ? ERROR_PROC_NOT_FOUND
                                                                       : ERROR_INVALID_HANDLE);
    return nullptr;
}
