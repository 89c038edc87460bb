/*
 * Implements the receiving side of file drops: the window style that accepts them and the queries
 * on a CF_HDROP block. An HDROP is the global block itself, and each query parses it again through
 * ReadDrop, so nothing is cached between calls. DragFinish frees the block, after which the handle
 * must not be used.
 */
#include "platform/winglobal.h"
#include "platform/winole.h"
#include "platform/winshell.h"
#include "platform/winuser.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

HGLOBAL BlockOf(HDROP drop) {
    return reinterpret_cast<HGLOBAL>(drop);
}

// The header and names of a CF_HDROP block, every read bounded by its size.
bool ReadDrop(HDROP drop, DROPFILES& header, std::vector<std::u16string>& names) {
    HGLOBAL block = BlockOf(drop);
    const SIZE_T size = GlobalSize(block);
    const auto* bytes = static_cast<const BYTE*>(GlobalLock(block));
    if (!bytes) return false;
    const bool valid = size >= sizeof header;
    if (valid) std::memcpy(&header, bytes, sizeof header);
    std::u16string name;
    // Reading starts at the offset the header gives; an offset past the end yields no names,
    // though the header still counts as valid.
    size_t at = valid ? header.pFiles : size;
    const size_t unit = header.fWide ? 2 : 1;
    while (valid && at + unit <= size) {
        char16_t c = 0;
        if (unit == 2)
            std::memcpy(&c, bytes + at, 2);
        else
            c = bytes[at];
        at += unit;
        if (c != 0) {
            name.push_back(c);
            continue;
        }
        // An empty name is the second of two nulls, which ends the list.
        if (name.empty()) break;
        names.push_back(std::move(name));
        name.clear();
    }
    // A last name cut off by the end of the block is kept.
    if (!name.empty()) names.push_back(std::move(name));
    GlobalUnlock(block);
    return valid;
}

} // namespace

void DragAcceptFiles(HWND hWnd, BOOL fAccept) {
    // Only the one style bit changes; the window's other extended styles are carried over.
    const LONG style = GetWindowLongW(hWnd, GWL_EXSTYLE);
    SetWindowLongW(hWnd, GWL_EXSTYLE,
                   fAccept ? (style | WS_EX_ACCEPTFILES) : (style & ~WS_EX_ACCEPTFILES));
}

UINT DragQueryFileW(HDROP hDrop, UINT iFile, LPWSTR lpszFile, UINT cch) {
    DROPFILES header{};
    std::vector<std::u16string> names;
    if (!ReadDrop(hDrop, header, names)) return 0;
    if (iFile == 0xFFFFFFFF) return static_cast<UINT>(names.size());
    if (iFile >= names.size()) return 0;
    const std::u16string& name = names[iFile];
    // Without a buffer, the answer is the length without the terminator.
    if (!lpszFile) return static_cast<UINT>(name.size());
    if (cch == 0) return 0;
    // One unit is reserved for the terminator: a 5-unit name with cch = 4 copies 3 units and
    // returns 3.
    const size_t count = std::min<size_t>(name.size(), cch - 1);
    name.copy(lpszFile, count);
    lpszFile[count] = 0;
    return static_cast<UINT>(count);
}

BOOL DragQueryPoint(HDROP hDrop, POINT* ppt) {
    DROPFILES header{};
    std::vector<std::u16string> names;
    if (!ppt || !ReadDrop(hDrop, header, names)) return FALSE;
    *ppt = header.pt;
    // The point is filled in either way; FALSE here says that it lies outside the client area.
    return header.fNC ? FALSE : TRUE;
}

void DragFinish(HDROP hDrop) {
    GlobalFree(BlockOf(hDrop));
}
