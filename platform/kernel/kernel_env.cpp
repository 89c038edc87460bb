/*
 * Gives access to environment variables, the working directory and the process arguments as
 * UTF-16. Values are converted on each call, and the two functions that fill a buffer share one
 * length rule. The arguments are different: they are read from /proc once and then kept, so
 * pointers to them stay valid.
 */
#include "platform/kernel/kernel_internal.h"
#include "platform/winenv.h"

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>
#include <unistd.h>
#include <vector>

using namespace ykernel;

namespace {

std::vector<std::u16string> gArguments;
std::once_flag gArgumentsOnce;

void ReadArguments() {
    std::ifstream file("/proc/self/cmdline", std::ios::binary);
    std::string all((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    size_t start = 0;
    while (start < all.size()) {
        size_t end = all.find('\0', start);
        if (end == std::string::npos) end = all.size();
        gArguments.push_back(NameToUtf16(all.substr(start, end - start)));
        start = end + 1;
    }
}

} // namespace

DWORD GetEnvironmentVariableW(LPCWSTR lpName, LPWSTR lpBuffer, DWORD nSize) {
    if (!lpName) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const char* value = std::getenv(PathToUtf8(lpName).c_str());
    if (!value) {
        SetLastError(ERROR_ENVVAR_NOT_FOUND);
        return 0;
    }
    const std::u16string wide = NameToUtf16(value);
    // Returns the needed size with the terminator when the buffer is too small, else the length
    // without it. For a value of three characters, a size of 3 returns 4 and copies nothing, while
    // a size of 4 copies and returns 3.
    if (!lpBuffer || wide.size() >= nSize) return static_cast<DWORD>(wide.size() + 1);
    CopyWide(wide, lpBuffer, nSize);
    return static_cast<DWORD>(wide.size());
}

DWORD GetCurrentDirectoryW(DWORD nBufferLength, LPWSTR lpBuffer) {
    std::vector<char> folder(4096);
    while (!getcwd(folder.data(), folder.size())) {
        if (errno != ERANGE) {
            FailErrno(errno);
            return 0;
        }
        // ERANGE means the path did not fit, so the buffer doubles and the call is repeated; other
        // errors end the loop.
        folder.resize(folder.size() * 2);
    }
    const std::u16string wide = NameToUtf16(folder.data());
    if (!lpBuffer || wide.size() >= nBufferLength) return static_cast<DWORD>(wide.size() + 1);
    CopyWide(wide, lpBuffer, nBufferLength);
    return static_cast<DWORD>(wide.size());
}

BOOL SetEnvironmentVariableW(LPCWSTR lpName, LPCWSTR lpValue) {
    const std::string name = lpName ? PathToUtf8(lpName) : std::string();
    // An equals sign separates name and value in the environment, so it cannot be part of a name.
    if (name.empty() || name.find('=') != std::string::npos) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // A null value removes the variable, while an empty string sets it to empty.
    const int result =
        lpValue ? setenv(name.c_str(), PathToUtf8(lpValue).c_str(), 1) : unsetenv(name.c_str());
    if (result != 0) {
        FailErrno(errno);
        return FALSE;
    }
    return TRUE;
}

DWORD GetProcessArgumentCount() {
    std::call_once(gArgumentsOnce, ReadArguments);
    return static_cast<DWORD>(gArguments.size());
}

LPCWSTR GetProcessArgumentW(DWORD index) {
    std::call_once(gArgumentsOnce, ReadArguments);
    // An index past the end gives null, so callers can also walk the arguments until null.
    return index < gArguments.size() ? gArguments[index].c_str() : nullptr;
}
