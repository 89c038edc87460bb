/*
 * Implements the open and save dialog calls on top of interchangeable providers. RunDialog checks
 * the caller's structure, has BuildRequest translate it, disables the owner while RunFileDialog
 * runs, and writes the answer back into the caller's buffers. RunFileDialog picks the scripted
 * queue, the portal or a command-line tool. The error code is kept per thread, while the pump
 * hook, which providers call through PumpWhileModal, is shared by the process.
 */
#include "platform/codepage/textconv.h"
#include "platform/commdlg.h"
#include "platform/dialogs/dlg_providers.h"
#include "platform/kernel/utf.h"
#include "platform/windisplay.h"
#include "platform/winuser.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <string>
#include <unistd.h>

namespace {

// RunDialog clears this at the start and Fail sets it, so after a FALSE result 0 means the user
// cancelled.
thread_local DWORD t_dialogError = 0;

std::string NativePath(LPCWSTR text) {
    std::string path = yplat::Utf16ToUtf8(yplat::WideOrEmpty(text));
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

std::string CurrentFolder() {
    char buffer[4096];
    return getcwd(buffer, sizeof(buffer)) ? std::string(buffer) : std::string();
}

// An empty folder is the current one.
std::string Absolute(const std::string& folder) {
    if (!folder.empty() && folder.front() == '/') return folder;
    const std::string base = CurrentFolder();
    // When the current folder cannot be read, the given folder is returned as it is, possibly
    // relative or empty.
    if (folder.empty() || base.empty()) return base.empty() ? folder : base;
    return base + "/" + folder;
}

yplat::FileDialogRequest BuildRequest(const OPENFILENAMEW& ofn, bool save) {
    yplat::FileDialogRequest request;
    request.save = save;
    request.multiple = !save && (ofn.Flags & OFN_ALLOWMULTISELECT);
    request.title = yplat::Utf16ToUtf8(yplat::WideOrEmpty(ofn.lpstrTitle));
    request.filters = yplat::ParseFilterList(ofn.lpstrFilter);
    request.filterIndex = static_cast<int>(ofn.nFilterIndex);
    // Settles on 1 even when there are no filters, so code that indexes the list must first check
    // that it is not empty.
    if (request.filterIndex < 1 || request.filterIndex > static_cast<int>(request.filters.size()))
        request.filterIndex = 1;
    request.folder = NativePath(ofn.lpstrInitialDir);
    std::string proposed = NativePath(ofn.lpstrFile);
    const size_t slash = proposed.rfind('/');
    if (slash != std::string::npos) {
        // A slash at position 0 is kept as the folder: "/a.txt" splits into "/" and "a.txt". The
        // folder is thus not empty when front() is called on it.
        const std::string folder = proposed.substr(0, slash ? slash : 1);
        // An absolute folder in the proposed name replaces the initial folder; a relative one is
        // added to it. "docs/a.txt" with "/home/u" starts in "/home/u/docs".
        if (folder.front() == '/' || request.folder.empty())
            request.folder = folder;
        else
            request.folder += "/" + folder;
        proposed.erase(0, slash + 1);
    }
    // Done after the folder parts are joined, so that a relative initial folder is resolved
    // together with them.
    request.folder = Absolute(request.folder);
    // A remembered folder the system cannot open is no place to start in.
    if (request.folder.size() >= PATH_MAX) request.folder.clear();
    request.fileName = proposed;
    if (IsWindow(ofn.hwndOwner)) request.parentWindow = yplat::ExternalWindowHandle(ofn.hwndOwner);
    return request;
}

std::string ExtensionToAdd(const OPENFILENAMEW& ofn, const yplat::FileDialogRequest& request,
                           int filterIndex) {
    // Without lpstrDefExt nothing is appended, even when the filter names an extension.
    if (!ofn.lpstrDefExt) return {};
    if (filterIndex >= 1 && filterIndex <= static_cast<int>(request.filters.size())) {
        const auto& patterns = request.filters[filterIndex - 1].patterns;
        // Looks at the filter's first pattern alone. "*.txt" gives "txt" and "*.tar.gz" gives
        // "tar.gz", while "*.*" has a wildcard after the dot and falls back to lpstrDefExt.
        if (!patterns.empty() && patterns.front().size() > 2 &&
            patterns.front().compare(0, 2, "*.") == 0 &&
            patterns.front().find_first_of("*?", 2) == std::string::npos)
            return patterns.front().substr(2);
    }
    return yplat::Utf16ToUtf8(ofn.lpstrDefExt);
}

bool HasExtension(const std::string& path) {
    const size_t slash = path.rfind('/');
    const size_t dot = path.rfind('.');
    // A dot in a folder name or at the start of the file name does not count: "/a.b/file" and
    // "/d/.profile" have no extension, "/d/a.txt" has one.
    return dot != std::string::npos && (slash == std::string::npos || dot > slash + 1);
}

// The text written into lpstrFile, with its terminating zeros; the file-name offset.
std::u16string ResultText(const std::vector<std::string>& paths, WORD& nameOffset) {
    // The paths must not be empty; RunDialog has refused that case before.
    if (paths.size() == 1) {
        const std::u16string path = yplat::Utf8ToUtf16(paths.front());
        const size_t slash = path.rfind(u'/');
        nameOffset = static_cast<WORD>(slash == std::u16string::npos ? 0 : slash + 1);
        return path + u'\0';
    }
    const std::string& first = paths.front();
    // The folder comes from the first path, with at least one character kept so that "/" survives.
    // For "/d/a.txt" and "/d/b.txt" the text is "/d", "a.txt" and "b.txt", each ended by a zero,
    // then a final zero, and the name offset is 3.
    const std::string folder = first.substr(0, std::max<size_t>(first.rfind('/'), 1));
    std::u16string text = yplat::Utf8ToUtf16(folder) + u'\0';
    nameOffset = static_cast<WORD>(text.size());
    for (const std::string& path : paths) {
        // A path that is not directly in that folder is written in full, so that it is not taken
        // for a file of the first folder.
        const bool inFolder =
            path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 &&
            path[folder.size()] == '/' && path.find('/', folder.size() + 1) == std::string::npos;
        text += yplat::Utf8ToUtf16(inFolder ? path.substr(folder.size() + 1) : path) + u'\0';
    }
    return text + u'\0';
}

void CopyFileTitle(OPENFILENAMEW& ofn, const std::u16string& path) {
    if (!ofn.lpstrFileTitle || ofn.nMaxFileTitle == 0) return;
    const size_t slash = path.rfind(u'/');
    const std::u16string title = slash == std::u16string::npos ? path : path.substr(slash + 1);
    // A title that is too long is cut to leave room for the zero: a size of 5 turns "notes.txt"
    // into "note".
    const size_t count = std::min<size_t>(title.size(), ofn.nMaxFileTitle - 1);
    title.copy(ofn.lpstrFileTitle, count);
    ofn.lpstrFileTitle[count] = 0;
}

// Told once per process: without a portal, zenity or kdialog no file dialog can open.
void SayNoProvider(HWND owner) {
    static std::atomic<bool> told{false};
    // The exchange lets a single caller through even when several threads get here at once.
    if (told.exchange(true)) return;
    MessageBoxW(owner,
                u"No file dialog is available. Install the desktop portal "
                u"(xdg-desktop-portal), zenity or kdialog to open and save files.",
                u"File dialog", MB_OK | MB_ICONWARNING);
}

BOOL Fail(DWORD code) {
    t_dialogError = code;
    return FALSE;
}

BOOL RunDialog(LPOPENFILENAMEW ofn, bool save) {
    t_dialogError = 0;
    if (!ofn) return Fail(CDERR_INITIALIZATION);
    if (ofn->lStructSize != sizeof(OPENFILENAMEW) &&
        ofn->lStructSize != OPENFILENAME_SIZE_VERSION_400W)
        return Fail(CDERR_STRUCTSIZE);
    if (!ofn->lpstrFile || ofn->nMaxFile == 0) return Fail(CDERR_INITIALIZATION);
    const yplat::FileDialogRequest request = BuildRequest(*ofn, save);
    // The owner takes no input while the dialog runs, as under a modal dialog.
    const HWND owner = IsWindow(ofn->hwndOwner) ? ofn->hwndOwner : nullptr;
    const HWND focus = GetFocus();
    // EnableWindow returns nonzero when the window was already disabled. Such an owner is left
    // disabled afterwards, since someone else did that.
    const bool ownerWasDisabled = owner && EnableWindow(owner, FALSE);
    yplat::FileDialogAnswer answer = yplat::RunFileDialog(request);
    // The pump hook can run program code during the dialog, so the owner and the focus window are
    // checked again before use. Focus is given back just when no window holds it.
    if (owner && !ownerWasDisabled && IsWindow(owner)) {
        EnableWindow(owner, TRUE);
        if (focus && IsWindow(focus) && !GetFocus()) SetFocus(focus);
    }
    if (answer.outcome == yplat::FileDialogAnswer::Outcome::Unavailable) SayNoProvider(owner);
    if (answer.outcome == yplat::FileDialogAnswer::Outcome::Cancelled) return FALSE;
    if (answer.outcome != yplat::FileDialogAnswer::Outcome::Chosen || answer.paths.empty())
        return Fail(CDERR_DIALOGFAILURE);
    // ResultText writes several names in the zero-separated OFN_EXPLORER form; callers that did
    // not ask for it get the first file.
    if (answer.paths.size() > 1 && !(request.multiple && (ofn->Flags & OFN_EXPLORER)))
        answer.paths.resize(1);
    int filterIndex = answer.filterIndex;
    if (filterIndex < 1 || filterIndex > static_cast<int>(request.filters.size()))
        filterIndex = request.filters.empty() ? 0 : request.filterIndex;
    // The extension is added before the text is built, so that the size check below and the
    // offsets include it.
    if (save && !HasExtension(answer.paths.front())) {
        const std::string extension = ExtensionToAdd(*ofn, request, filterIndex);
        if (!extension.empty()) answer.paths.front() += "." + extension;
    }
    WORD nameOffset = 0;
    const std::u16string text = ResultText(answer.paths, nameOffset);
    // The text already contains its terminating zeros, so a size equal to nMaxFile still fits. The
    // size reported on failure counts them too, capped at what one unit can hold.
    if (text.size() > ofn->nMaxFile) {
        ofn->lpstrFile[0] = static_cast<WCHAR>(std::min<size_t>(text.size(), 0xFFFF));
        return Fail(FNERR_BUFFERTOOSMALL);
    }
    std::copy(text.begin(), text.end(), ofn->lpstrFile);
    // If there is room, a single path gets a second zero, so a caller walking it as a list of
    // names also finds the end.
    if (text.size() < ofn->nMaxFile) ofn->lpstrFile[text.size()] = 0;
    ofn->nFileOffset = nameOffset;
    if (answer.paths.size() == 1) {
        const std::u16string path = text.substr(0, text.size() - 1);
        const size_t dot = path.rfind(u'.');
        // For "/d/a.txt" the name starts at 3 and the dot is at 4, so the extension offset is 5.
        // Without an extension the offset points at the terminating zero.
        ofn->nFileExtension = static_cast<WORD>(
            dot != std::u16string::npos && dot > nameOffset ? dot + 1 : path.size());
        CopyFileTitle(*ofn, path);
    } else {
        ofn->nFileExtension = 0;
    }
    if (filterIndex > 0) ofn->nFilterIndex = static_cast<DWORD>(filterIndex);
    return TRUE;
}

std::atomic<yplat::ModalPumpHook> g_pumpHook{nullptr};

} // namespace

BOOL GetOpenFileNameW(LPOPENFILENAMEW lpofn) {
    return RunDialog(lpofn, false);
}
BOOL GetSaveFileNameW(LPOPENFILENAMEW lpofn) {
    return RunDialog(lpofn, true);
}
DWORD CommDlgExtendedError() {
    return t_dialogError;
}

namespace yplat {

ModalPumpHook SetModalPumpHook(ModalPumpHook hook) {
    return g_pumpHook.exchange(hook);
}

void PumpWhileModal() {
    if (ModalPumpHook hook = g_pumpHook.load()) hook();
}

FileDialogAnswer RunFileDialog(const FileDialogRequest& request) {
    if (ScriptedFileDialogsSelected()) return RunScriptedFileDialog(request);
    FileDialogAnswer answer = RunPortalFileDialog(request);
    // Just an unavailable portal leads to the tools. A cancelled portal dialog is a final answer,
    // or the user would be shown a second dialog.
    if (answer.outcome == FileDialogAnswer::Outcome::Unavailable)
        answer = RunToolFileDialog(request);
    return answer;
}

} // namespace yplat
