// Kernel handles common to every object kind.
#pragma once

#include "platform/winerror.h"
#include "platform/wintypes.h"

using PHANDLE = HANDLE*;
using LPHANDLE = HANDLE*;

#define INFINITE 0xFFFFFFFFUL
#define WAIT_OBJECT_0 0x00000000UL
#define WAIT_ABANDONED 0x00000080UL
#define WAIT_TIMEOUT 0x00000102UL
#define WAIT_FAILED 0xFFFFFFFFUL

#define DUPLICATE_CLOSE_SOURCE 0x00000001UL
#define DUPLICATE_SAME_ACCESS 0x00000002UL

#define HANDLE_FLAG_INHERIT 0x00000001UL

// Handles are ids in the layer's object table: a closed, stale or foreign
// value is answered with ERROR_INVALID_HANDLE, never dereferenced.
BOOL CloseHandle(HANDLE hObject);
BOOL DuplicateHandle(HANDLE hSourceProcessHandle, HANDLE hSourceHandle, HANDLE hTargetProcessHandle,
                     LPHANDLE lpTargetHandle, DWORD dwDesiredAccess, BOOL bInheritHandle,
                     DWORD dwOptions);
BOOL GetHandleInformation(HANDLE hObject, LPDWORD lpdwFlags);
BOOL SetHandleInformation(HANDLE hObject, DWORD dwMask, DWORD dwFlags);
// Threads, mutexes and processes.
DWORD WaitForSingleObject(HANDLE hHandle, DWORD dwMilliseconds);
