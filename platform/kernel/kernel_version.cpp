/*
 * Reports one fixed system, version 6.1 build 7601 with Service Pack 1 as a workstation, whatever
 * the host is.
 */
#include "platform/winprocess.h"

#include <cstring>

BOOL GetVersionExW(LPOSVERSIONINFOW lpVersionInformation) {
    if (!lpVersionInformation) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    DWORD size = lpVersionInformation->dwOSVersionInfoSize;
    if (size != sizeof(OSVERSIONINFOW) && size != sizeof(OSVERSIONINFOEXW)) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    OSVERSIONINFOEXW info = {};
    info.dwOSVersionInfoSize = size;
    info.dwMajorVersion = 6;
    info.dwMinorVersion = 1;
    info.dwBuildNumber = 7601;
    info.dwPlatformId = VER_PLATFORM_WIN32_NT;
    const char16_t pack[] = u"Service Pack 1";
    std::memcpy(info.szCSDVersion, pack, sizeof pack);
    info.wServicePackMajor = 1;
    info.wProductType = VER_NT_WORKSTATION;
    // The smaller structure is a prefix of the larger, so copying only the declared size drops the
    // service pack and product fields for callers of the short form.
    std::memcpy(lpVersionInformation, &info, size);
    return TRUE;
}
