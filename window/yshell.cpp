/*
 * Starts OLE on the first call and keeps the shell objects and the clipboard format in one static
 * state. Only a start made here is marked as initialised and registered for release at exit;
 * otherwise a later call tries OLE again but keeps the folder and format it already has.
 */
#include "window/yshell.h"

#include "platform/winclip.h"
#include "platform/winole.h"
#include "window/yatexit.h"

namespace {

struct ShellState {
    bool initialised = false;
    IMalloc* malloc = nullptr;
    IShellFolder* desktop = nullptr;
    std::uint16_t textFormat = 0;
    YAtExitLink link;
};
ShellState shell;

bool YShell_Free() {
    if (!shell.link.Enter()) return true;
    // The COM objects must be released while OLE is still up, hence before OleUninitialize.
    if (shell.malloc) shell.malloc->Release();
    shell.malloc = nullptr;
    if (shell.desktop) shell.desktop->Release();
    shell.desktop = nullptr;
    OleUninitialize();
    shell.initialised = false;
    shell.link.Leave();
    return true;
}

} // namespace

bool YShell_Init() {
    if (shell.initialised) return true;
    bool startedHere = false;
    const HRESULT ole = OleInitialize(nullptr);
    // S_OK means this call did the start; S_FALSE still raises OLE's count, so it has to be
    // balanced.
    if (ole == S_OK) {
        if (CoGetMalloc(1, &shell.malloc) != S_OK) shell.malloc = nullptr;
        startedHere = true;
    } else if (ole == S_FALSE) {
        OleUninitialize(); // started by someone else: their count stays as it was
    }
    if (!shell.desktop && SHGetDesktopFolder(&shell.desktop) != S_OK) shell.desktop = nullptr;
    if (!shell.textFormat)
        shell.textFormat = static_cast<std::uint16_t>(RegisterClipboardFormatA("VIRUV_CF_YSTR"));
    if (startedHere) {
        shell.initialised = true;
        shell.link.Register(YShell_Free);
    }
    return !FAILED(ole);
}

std::uint16_t YShell_TextFormat() {
    return shell.textFormat;
}

bool YShell_IsInitialised() {
    return shell.initialised;
}
