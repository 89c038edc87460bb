// The process's environment variables, its argument words, its working folder
// and its login name.
#pragma once

#include "platform/winerror.h"
#include "platform/wintypes.h"

#ifndef ERROR_ENVVAR_NOT_FOUND
#define ERROR_ENVVAR_NOT_FOUND 203L
#endif
#ifndef ERROR_NOT_FOUND
#define ERROR_NOT_FOUND 1168L
#endif

// Copies the variable's value (UTF-8 decoded) with its NUL and answers its
// length; a buffer too small answers the size needed, NUL included; a missing
// variable answers 0 with ERROR_ENVVAR_NOT_FOUND.
DWORD GetEnvironmentVariableW(LPCWSTR lpName, LPWSTR lpBuffer, DWORD nSize);
// Sets the variable (UTF-8 encoded); a null value removes it.
BOOL SetEnvironmentVariableW(LPCWSTR lpName, LPCWSTR lpValue);

// The words of argv (the program first), each decoded from UTF-8; bytes that
// are not UTF-8 travel as the lone surrogates U+DC80..U+DCFF.
DWORD GetProcessArgumentCount();
// Word i (0 the program), or null past the last one.
LPCWSTR GetProcessArgumentW(DWORD index);

// The working folder, absolute, with its NUL; its length, or with a buffer too
// small the size needed, NUL included; 0 when it cannot be read.
DWORD GetCurrentDirectoryW(DWORD nBufferLength, LPWSTR lpBuffer);

// The login name of the effective user (its password entry, else $USER) with
// its NUL; *lpnSize is the buffer's size in characters and becomes the
// characters written, NUL included. A buffer too small answers FALSE with
// ERROR_INSUFFICIENT_BUFFER and the size needed; no name answers FALSE with
// ERROR_NOT_FOUND.
BOOL GetUserNameW(LPWSTR lpBuffer, LPDWORD lpnSize);
