// The clipboard: one process-wide store of blocks keyed by format, opened and
// closed around each use. Blocks and bitmaps handed over with SetClipboardData
// belong to the clipboard at once. CF_TEXT and CF_UNICODETEXT are made from each
// other, and CF_DIB, CF_DIBV5 and CF_BITMAP from one another, when asked for.
// Another program's clipboard arrives through a ClipboardProvider (the X11
// back end); headless, the clipboard lives in the process.
#pragma once

#include "platform/winglobal.h"

#include <memory>
#include <vector>

#define CF_TEXT 1
#define CF_BITMAP 2
#define CF_OEMTEXT 7
#define CF_DIB 8
#define CF_UNICODETEXT 13
#define CF_HDROP 15
#define CF_LOCALE 16
#define CF_DIBV5 17
#define CF_PRIVATEFIRST 0x0200
#define CF_PRIVATELAST 0x02FF
#define CF_GDIOBJFIRST 0x0300
#define CF_GDIOBJLAST 0x03FF

#ifndef ERROR_INVALID_DATA
#define ERROR_INVALID_DATA 13L
#endif
#ifndef ERROR_CLIPBOARD_NOT_OPEN
#define ERROR_CLIPBOARD_NOT_OPEN 1418L
#endif

// Fails with ERROR_ACCESS_DENIED while another window has the clipboard open.
BOOL OpenClipboard(HWND hWndNewOwner);
BOOL CloseClipboard();
// Frees every block and makes the opener the owner.
BOOL EmptyClipboard();
// Needs the clipboard open and owned (EmptyClipboard since another program's
// content). The block must be a live global block not yet on the clipboard (for
// CF_BITMAP a bitmap, deleted by the clipboard); a CF_DIB or CF_DIBV5 block must
// be a packed DIB that fits it (see clip_dib.h). Returns the handle.
HANDLE SetClipboardData(UINT uFormat, HANDLE hMem);
// The clipboard's block (valid until the clipboard changes); its bytes are the
// writer's: size them with GlobalSize. A synthesized format is made here, and
// is null when its source does not convert (ERROR_INVALID_DATA); another
// program's CF_DIB or CF_DIBV5 that fails the packed DIB checks is null as well.
// Null with ERROR_TIMEOUT when another program's clipboard did not answer in time.
HANDLE GetClipboardData(UINT uFormat);
// FALSE with ERROR_TIMEOUT when another program's clipboard did not answer in time.
BOOL IsClipboardFormatAvailable(UINT format);
UINT EnumClipboardFormats(UINT format);
int CountClipboardFormats();
HWND GetClipboardOwner();
HWND GetOpenClipboardWindow();
DWORD GetClipboardSequenceNumber();
// The same name (letter case ignored) gives the same id; ids from 0xC000.
// Empty names and names over 255 characters give 0.
UINT RegisterClipboardFormatW(LPCWSTR lpszFormat);
UINT RegisterClipboardFormatA(LPCSTR lpszFormat);
// Names of registered formats only; standard formats give 0.
int GetClipboardFormatNameW(UINT format, LPWSTR lpszFormatName, int cchMaxCount);
int GetClipboardFormatNameA(UINT format, LPSTR lpszFormatName, int cchMaxCount);

namespace yplat {

struct ClipboardItem {
    UINT format = 0;
    std::vector<BYTE> bytes;
};

// How the clipboard meets the desktop. The provider keeps its own copy of what
// it is given and serves it until another program takes the selection. Its
// operations run under the clipboard's lock: they must not call the clipboard.
class ClipboardProvider {
public:
    virtual ~ClipboardProvider() = default;
    // The program's clipboard changed: offer these formats (names of registered
    // formats through GetClipboardFormatNameW). Called at CloseClipboard.
    virtual void Publish(const std::vector<ClipboardItem>& items) = 0;
    // Formats another program offers now, preferred first; empty when nobody does
    // (and ERROR_TIMEOUT set when its owner did not answer in time).
    virtual std::vector<UINT> ForeignFormats() = 0;
    // The bytes of one foreign format; false when it is no longer offered (and
    // ERROR_TIMEOUT set when its owner did not answer in time).
    virtual bool ReadForeign(UINT format, std::vector<BYTE>& bytes) = 0;
};

// Null restores the in-process clipboard.
void SetClipboardProvider(std::shared_ptr<ClipboardProvider> provider);
// The provider reports that another program took the clipboard: the program's
// blocks are freed and the next OpenClipboard reads the provider's formats.
void ClipboardOwnershipLost();

} // namespace yplat
