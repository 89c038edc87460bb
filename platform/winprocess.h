// Threads, mutexes, pipes, file mappings, processes and the system version.
#pragma once

#include "platform/winerror.h"
#include "platform/winfile.h"
#include "platform/winobject.h"
#include "platform/wintypes.h"

#define CREATE_SUSPENDED 0x00000004UL
#define STILL_ACTIVE 259UL

#define PAGE_READONLY 0x02UL
#define PAGE_READWRITE 0x04UL
#define FILE_MAP_COPY 0x0001UL
#define FILE_MAP_WRITE 0x0002UL
#define FILE_MAP_READ 0x0004UL
#define FILE_MAP_ALL_ACCESS 0x000F001FUL

#define STARTF_USESTDHANDLES 0x00000100UL

#define VER_PLATFORM_WIN32s 0UL
#define VER_PLATFORM_WIN32_WINDOWS 1UL
#define VER_PLATFORM_WIN32_NT 2UL
#define VER_NT_WORKSTATION 0x01

using LPTHREAD_START_ROUTINE = DWORD (*)(LPVOID lpThreadParameter);

// Threads. Suspension stops the target in a signal handler until it is resumed;
// the layer's own locks defer it, so a suspended thread never holds them.
HANDLE CreateThread(LPSECURITY_ATTRIBUTES lpThreadAttributes, SIZE_T dwStackSize,
                    LPTHREAD_START_ROUTINE lpStartAddress, LPVOID lpParameter,
                    DWORD dwCreationFlags, LPDWORD lpThreadId);
DWORD SuspendThread(HANDLE hThread);
DWORD ResumeThread(HANDLE hThread);
BOOL GetExitCodeThread(HANDLE hThread, LPDWORD lpExitCode);
// Pseudo-handles; DuplicateHandle turns them into real handles.
HANDLE GetCurrentThread();
HANDLE GetCurrentProcess();
DWORD GetCurrentThreadId();
DWORD GetCurrentProcessId();

// Named mutexes: the name is system-wide for the user (a lock file in the
// runtime folder); ownership and waiting work within the process.
HANDLE CreateMutexW(LPSECURITY_ATTRIBUTES lpMutexAttributes, BOOL bInitialOwner, LPCWSTR lpName);
BOOL ReleaseMutex(HANDLE hMutex);

// Anonymous pipes; a read of a pipe whose writers are all closed fails with
// ERROR_BROKEN_PIPE.
BOOL CreatePipe(PHANDLE hReadPipe, PHANDLE hWritePipe, LPSECURITY_ATTRIBUTES lpPipeAttributes,
                DWORD nSize);
BOOL PeekNamedPipe(HANDLE hNamedPipe, LPVOID lpBuffer, DWORD nBufferSize, LPDWORD lpBytesRead,
                   LPDWORD lpTotalBytesAvail, LPDWORD lpBytesLeftThisMessage);

// File mappings over shared memory (hFile INVALID_HANDLE_VALUE) or a file.
// A name lives while its creating process holds a handle to it.
HANDLE CreateFileMappingW(HANDLE hFile, LPSECURITY_ATTRIBUTES lpFileMappingAttributes,
                          DWORD flProtect, DWORD dwMaximumSizeHigh, DWORD dwMaximumSizeLow,
                          LPCWSTR lpName);
HANDLE OpenFileMappingW(DWORD dwDesiredAccess, BOOL bInheritHandle, LPCWSTR lpName);
LPVOID MapViewOfFile(HANDLE hFileMappingObject, DWORD dwDesiredAccess, DWORD dwFileOffsetHigh,
                     DWORD dwFileOffsetLow, SIZE_T dwNumberOfBytesToMap);
BOOL UnmapViewOfFile(LPCVOID lpBaseAddress);

// Processes. Inheritable handles keep their values in the child.
struct STARTUPINFOW {
    DWORD cb;
    LPWSTR lpReserved;
    LPWSTR lpDesktop;
    LPWSTR lpTitle;
    DWORD dwX;
    DWORD dwY;
    DWORD dwXSize;
    DWORD dwYSize;
    DWORD dwXCountChars;
    DWORD dwYCountChars;
    DWORD dwFillAttribute;
    DWORD dwFlags;
    WORD wShowWindow;
    WORD cbReserved2;
    LPBYTE lpReserved2;
    HANDLE hStdInput;
    HANDLE hStdOutput;
    HANDLE hStdError;
};
using LPSTARTUPINFOW = STARTUPINFOW*;

struct PROCESS_INFORMATION {
    HANDLE hProcess;
    HANDLE hThread;
    DWORD dwProcessId;
    DWORD dwThreadId;
};
using LPPROCESS_INFORMATION = PROCESS_INFORMATION*;

// lpCommandLine is split by the Windows quoting rules; the program is
// lpApplicationName, or the first word looked up in PATH. lpEnvironment
// must be null.
BOOL CreateProcessW(LPCWSTR lpApplicationName, LPWSTR lpCommandLine,
                    LPSECURITY_ATTRIBUTES lpProcessAttributes,
                    LPSECURITY_ATTRIBUTES lpThreadAttributes, BOOL bInheritHandles,
                    DWORD dwCreationFlags, LPVOID lpEnvironment, LPCWSTR lpCurrentDirectory,
                    LPSTARTUPINFOW lpStartupInfo, LPPROCESS_INFORMATION lpProcessInformation);
BOOL GetExitCodeProcess(HANDLE hProcess, LPDWORD lpExitCode);
// Whether a process of the id runs on this machine, whoever owns it.
BOOL IsProcessRunning(DWORD processId);
// The machine's network name; *nSize is its length without the NUL, or on
// ERROR_BUFFER_OVERFLOW the size the buffer needs.
BOOL GetComputerNameA(LPSTR lpBuffer, LPDWORD nSize);
BOOL TerminateProcess(HANDLE hProcess, UINT uExitCode);
// Ends at once: no other thread runs on, nothing is flushed.
[[noreturn]] void ExitProcess(UINT uExitCode);

// Memory of the current process only (other handles fail with
// ERROR_INVALID_HANDLE): resident bytes now and at their peak, and the
// virtual size now and at its peak in the page-file fields.
struct PROCESS_MEMORY_COUNTERS {
    DWORD cb;
    DWORD PageFaultCount;
    SIZE_T PeakWorkingSetSize;
    SIZE_T WorkingSetSize;
    SIZE_T QuotaPeakPagedPoolUsage;
    SIZE_T QuotaPagedPoolUsage;
    SIZE_T QuotaPeakNonPagedPoolUsage;
    SIZE_T QuotaNonPagedPoolUsage;
    SIZE_T PagefileUsage;
    SIZE_T PeakPagefileUsage;
};
using PPROCESS_MEMORY_COUNTERS = PROCESS_MEMORY_COUNTERS*;
BOOL GetProcessMemoryInfo(HANDLE Process, PPROCESS_MEMORY_COUNTERS ppsmemCounters, DWORD cb);

// The process's arguments, quoted so that the Windows rules split them back.
LPWSTR GetCommandLineW();
// The same in the ANSI code page.
LPSTR GetCommandLineA();

// Answers as Windows 7 SP1 does (NT 6.1, build 7601).
struct OSVERSIONINFOW {
    DWORD dwOSVersionInfoSize;
    DWORD dwMajorVersion;
    DWORD dwMinorVersion;
    DWORD dwBuildNumber;
    DWORD dwPlatformId;
    WCHAR szCSDVersion[128];
};
struct OSVERSIONINFOEXW {
    DWORD dwOSVersionInfoSize;
    DWORD dwMajorVersion;
    DWORD dwMinorVersion;
    DWORD dwBuildNumber;
    DWORD dwPlatformId;
    WCHAR szCSDVersion[128];
    WORD wServicePackMajor;
    WORD wServicePackMinor;
    WORD wSuiteMask;
    BYTE wProductType;
    BYTE wReserved;
};
using LPOSVERSIONINFOW = OSVERSIONINFOW*;
BOOL GetVersionExW(LPOSVERSIONINFOW lpVersionInformation);
