// Shell services: special folders and opening documents.
#pragma once

#include "platform/winerror.h"
#include "platform/wintypes.h"

#include <string>

// Spelled as in winole.h, so that both headers can be included.
#define S_OK ((HRESULT)0L)
#define E_FAIL ((HRESULT)0x80004005L)
#define E_INVALIDARG ((HRESULT)0x80070057L)

#define CSIDL_PERSONAL 0x0005
#define CSIDL_APPDATA 0x001A
#define CSIDL_LOCAL_APPDATA 0x001C
#define CSIDL_FLAG_CREATE 0x8000
#define SHGFP_TYPE_CURRENT 0

#define SW_HIDE 0
#define SW_SHOWNORMAL 1
#define SE_ERR_FNF 2
#define SE_ERR_NOASSOC 31

// Application data: $XDG_CONFIG_HOME, else ~/.config. Local application
// data: $XDG_DATA_HOME, else ~/.local/share. Documents: $XDG_DOCUMENTS_DIR,
// else ~/Documents when it exists, else the home folder. No trailing '/'.
HRESULT SHGetFolderPathW(HWND hwnd, int csidl, HANDLE hToken, DWORD dwFlags, LPWSTR pszPath);

// "open" (or no verb) hands the file to xdg-open as its one argument, never
// through a shell; a relative name is taken against lpDirectory or the
// current folder. Answers a value above 32 on success, SE_ERR_FNF for a
// missing file, SE_ERR_NOASSOC when nothing can open it.
HINSTANCE ShellExecuteW(HWND hwnd, LPCWSTR lpOperation, LPCWSTR lpFile, LPCWSTR lpParameters,
                        LPCWSTR lpDirectory, INT nShowCmd);

// Files dropped on a window with WS_EX_ACCEPTFILES arrive as a posted
// WM_DROPFILES whose wParam is a CF_HDROP block; the receiver frees it with
// DragFinish.
#ifndef WM_DROPFILES
#define WM_DROPFILES 0x0233
#endif
void DragAcceptFiles(HWND hWnd, BOOL fAccept);
// iFile 0xFFFFFFFF gives the number of names; a null buffer the length of one.
// Otherwise copies at most cch - 1 characters and a zero; returns those copied.
UINT DragQueryFileW(HDROP hDrop, UINT iFile, LPWSTR lpszFile, UINT cch);
// The drop point in the client coordinates of the window; TRUE for the client area.
BOOL DragQueryPoint(HDROP hDrop, POINT* ppt);
void DragFinish(HDROP hDrop);

namespace yplat {

// Registers a document type with the user's desktop, below $XDG_DATA_HOME
// (else ~/.local/share) and $XDG_CONFIG_HOME (else ~/.config) only: the MIME
// type "application/x-<extension>" (lower case) for "*.<extension>" and, when
// magic is given, for files that begin with those bytes; the desktop entry
// "<extension>File.desktop" that opens such a file in the program; the
// program's icons 20001 (program) and 20002 (document) in the hicolor theme;
// and the entry as the type's default (xdg-mime). Writing the same type again
// replaces the files. False for an extension other than 1 to 32 letters,
// digits, '_', '-', '+', a program path that is not absolute or holds control
// characters, no absolute home, or when a file could not be written or
// xdg-mime could not make the entry the default; the steps after a failed
// one still run. The failure (when asked for) names the first step that
// failed: "extension <text>", "program <path>", the variable without an
// absolute folder, the folder that could not be written, or the xdg-mime
// command; it is empty on success. On failure the last error is the system's
// code of the file or folder that could not be written, 0 for another step.
// SHChangeNotify(SHCNE_ASSOCCHANGED) then refreshes the desktop's databases.
bool RegisterFileType(LPCWSTR extension, LPCWSTR description, LPCWSTR programPath,
                      const BYTE* magic, DWORD magicSize, std::u16string* failure = nullptr);

// What an install puts below a shared data folder (an absolute path such as
// <prefix>/share) for the program, from the templates of RegisterFileType:
// the same MIME package and document icons, and the program's menu entry
// "applications/<name>.desktop" (file name and icon lower case; shown in
// menus under Graphics, with the display back end's window class) opening
// files in the program at programPath, its icons "<name>" in the hicolor
// theme. The name is 1 to 32 letters, digits, '_', '-', '+'. No default
// application is set and no database is refreshed. The failure names the
// first step that failed, as for RegisterFileType ("folder <path>" and
// "name <text>" for those arguments).
bool InstallFileType(LPCWSTR extension, LPCWSTR description, LPCWSTR programPath,
                     const BYTE* magic, DWORD magicSize, LPCWSTR dataFolder, LPCWSTR name,
                     std::u16string* failure = nullptr);

} // namespace yplat
