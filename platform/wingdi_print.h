// Printer device contexts and print jobs. Each page is a raster of the printable
// area; EndDoc delivers the document as a PDF through the spooler.
#pragma once

#include "platform/wingdi.h"
#include "platform/winspool.h"

#define SP_ERROR (-1)

struct DOCINFOW {
    int cbSize;
    LPCWSTR lpszDocName;
    LPCWSTR lpszOutput; // "Save as PDF": the file to write; null asks for one
    LPCWSTR lpszDatatype;
    DWORD fwType;
};
using LPDOCINFOW = DOCINFOW*;

// `driver` null or "WINSPOOL", `device` a printer name; `devMode` null takes the
// printer's defaults. Null for an unknown printer.
HDC CreateDCW(LPCWSTR driver, LPCWSTR device, LPCWSTR port, const DEVMODEW* devMode);
// New paper or orientation for the pages that follow; null during a page.
HDC ResetDCW(HDC dc, const DEVMODEW* devMode);
// The job number (>= 1), or SP_ERROR.
int StartDocW(HDC dc, const DOCINFOW* docInfo);
int StartPage(HDC dc);
int EndPage(HDC dc);
int EndDoc(HDC dc);
int AbortDoc(HDC dc);
