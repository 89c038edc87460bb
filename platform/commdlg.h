// The open and save file dialogs. On a desktop the dialog comes from the XDG
// desktop portal, else from zenity or kdialog; headless (Y_HEADLESS set, or no
// DISPLAY and no WAYLAND_DISPLAY) and in tests it answers from a scripted queue
// (headless_services.h). Paths are the system's own, with '/' separators;
// backslashes in the initial folder and name are taken as separators.
#pragma once

#include "platform/wintypes.h"

using LPOFNHOOKPROC = UINT_PTR(CALLBACK*)(HWND, UINT, WPARAM, LPARAM);

struct OPENFILENAMEW {
    DWORD lStructSize;
    HWND hwndOwner;
    HINSTANCE hInstance;
    LPCWSTR lpstrFilter; // description and pattern pairs, each ended by a zero, then a zero
    LPWSTR lpstrCustomFilter;
    DWORD nMaxCustFilter;
    DWORD nFilterIndex; // 1-based, in and out
    LPWSTR lpstrFile;   // in: proposed name; out: the chosen path
    DWORD nMaxFile;     // size of lpstrFile in characters
    LPWSTR lpstrFileTitle;
    DWORD nMaxFileTitle;
    LPCWSTR lpstrInitialDir;
    LPCWSTR lpstrTitle;
    DWORD Flags;
    WORD nFileOffset;
    WORD nFileExtension;
    LPCWSTR lpstrDefExt;
    LPARAM lCustData;
    LPOFNHOOKPROC lpfnHook;
    LPCWSTR lpTemplateName;
    void* pvReserved;
    DWORD dwReserved;
    DWORD FlagsEx;
};
using LPOPENFILENAMEW = OPENFILENAMEW*;

// The size callers of the 32-bit era pass; accepted as well as sizeof(OPENFILENAMEW).
#define OPENFILENAME_SIZE_VERSION_400W 76

#define OFN_READONLY 0x00000001
#define OFN_OVERWRITEPROMPT 0x00000002
#define OFN_HIDEREADONLY 0x00000004
#define OFN_NOCHANGEDIR 0x00000008
#define OFN_ALLOWMULTISELECT 0x00000200
#define OFN_PATHMUSTEXIST 0x00000800
#define OFN_FILEMUSTEXIST 0x00001000
#define OFN_EXPLORER 0x00080000

#define CDERR_STRUCTSIZE 0x0001
#define CDERR_INITIALIZATION 0x0002
#define CDERR_DIALOGFAILURE 0xFFFF
#define FNERR_INVALIDFILENAME 0x3002
#define FNERR_BUFFERTOOSMALL 0x3003

// FALSE on cancel (CommDlgExtendedError 0) and on failure (its code). A multiple
// selection of more than one file gives the folder, a zero, each name and a zero,
// and a final zero. When lpstrFile is too small the first unit holds the size needed.
BOOL GetOpenFileNameW(LPOPENFILENAMEW lpofn);
// lpstrDefExt (without the dot) is appended to a chosen name without extension,
// or the selected filter's extension when that is a plain "*.ext".
BOOL GetSaveFileNameW(LPOPENFILENAMEW lpofn);
DWORD CommDlgExtendedError();

namespace yplat {

// Called over and over while a desktop dialog runs, so that the program's
// windows keep painting; the window manager sets it. Returns the hook before.
using ModalPumpHook = void (*)();
ModalPumpHook SetModalPumpHook(ModalPumpHook hook);

} // namespace yplat
