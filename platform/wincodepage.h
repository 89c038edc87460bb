// Code-page conversions between bytes and UTF-16.
// Supported: the ANSI/OEM aliases, 437, 850, 874, 932, 936, 949, 950, 1250-1258,
// 20127 (ASCII), 28591 (Latin-1) and 65001 (UTF-8). 932 is Windows-31J.
#pragma once

#include "platform/winerror.h"
#include "platform/winlocale.h"
#include "platform/wintypes.h"

#define CP_ACP 0
#define CP_OEMCP 1
#define CP_MACCP 2
#define CP_THREAD_ACP 3
#define CP_UTF8 65001

#define MB_PRECOMPOSED 0x00000001UL
#define MB_ERR_INVALID_CHARS 0x00000008UL
#define WC_NO_BEST_FIT_CHARS 0x00000400UL
#define WC_ERR_INVALID_CHARS 0x00000080UL

#define MAX_DEFAULTCHAR 2
#define MAX_LEADBYTES 12

// Undefined bytes give the code page's Unicode default (U+30FB for the
// double-byte pages, '?' otherwise; U+FFFD for UTF-8), or fail with
// ERROR_NO_UNICODE_TRANSLATION under MB_ERR_INVALID_CHARS.
int MultiByteToWideChar(UINT CodePage, DWORD dwFlags, LPCSTR lpMultiByteStr, int cbMultiByte,
                        LPWSTR lpWideCharStr, int cchWideChar);
// A character counts as converted only when its bytes convert back to it; any
// other gets the default character (lpDefaultChar or '?') and sets
// *lpUsedDefaultChar. No best-fit mappings are made.
int WideCharToMultiByte(UINT CodePage, DWORD dwFlags, LPCWSTR lpWideCharStr, int cchWideChar,
                        LPSTR lpMultiByteStr, int cbMultiByte, LPCSTR lpDefaultChar,
                        LPBOOL lpUsedDefaultChar);

struct CPINFO {
    UINT MaxCharSize;
    BYTE DefaultChar[MAX_DEFAULTCHAR];
    BYTE LeadByte[MAX_LEADBYTES];
};
using LPCPINFO = CPINFO*;
BOOL GetCPInfo(UINT CodePage, LPCPINFO lpCPInfo);
BOOL IsDBCSLeadByteEx(UINT CodePage, BYTE TestChar);
BOOL IsValidCodePage(UINT CodePage);
