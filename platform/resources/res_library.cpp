#include "platform/winres.h"

// No resource or code libraries exist on this system: every load fails, so the
// callers' fallbacks run.
HMODULE LoadLibraryW(LPCWSTR) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
}

HMODULE LoadLibraryA(LPCSTR) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
}

BOOL FreeLibrary(HMODULE) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
}

FARPROC GetProcAddress(HMODULE, LPCSTR) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
}
