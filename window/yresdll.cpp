/*
 * Loads an optional cursor library once and serves cursors from it, with the system arrow as the
 * fallback. The module handle, the cursors and the at-exit link share one state object; a
 * successful load registers the unload, which resets the state so that a later load can start
 * again.
 */
#include "window/yresdll.h"

#include "window/yatexit.h"

namespace {

constexpr const char* kLibraryName = "YRT0900.DLL";

struct ResDllState {
    HMODULE module = nullptr;
    YAtExitLink link;
    YResDllCursors cursors;
};

ResDllState& State() {
    // Built on first use, so it is ready even for a caller that runs during static initialisation.
    static ResDllState state;
    return state;
}

HCURSOR LibraryCursor(HMODULE module, const char* name) {
    // LR_SHARED leaves the cursor to the system, so nobody destroys it.
    HANDLE image = LoadImageA(module, name, IMAGE_CURSOR, 0, 0, LR_SHARED | LR_DEFAULTSIZE);
    return image ? static_cast<HCURSOR>(image) : LoadCursorW(nullptr, IDC_ARROW);
}

} // namespace

bool YResDll_Load() {
    ResDllState& state = State();
    if (state.module) return true;
    HMODULE module = LoadLibraryA(kLibraryName);
    if (!module) return false;
    state.module = module;
    state.link.Register(YResDll_Unload);
    YResDll_LoadCursors(module);
    return true;
}

void YResDll_LoadCursors(HMODULE module) {
    YResDllCursors& cursors = State().cursors;
    cursors.handOpen = LibraryCursor(module, "IDC_HAND_OPEN");
    cursors.handGrasp = LibraryCursor(module, "IDC_HAND_GRASP");
    cursors.handPoint = LibraryCursor(module, "IDC_HAND_POINT");
}

HCURSOR YResDll_Cursor(const char* name) {
    HMODULE module = State().module;
    return module ? LibraryCursor(module, name) : LoadCursorW(nullptr, IDC_ARROW);
}

bool YResDll_Unload() {
    ResDllState& state = State();
    if (!state.link.Enter()) return false;
    if (state.module) FreeLibrary(state.module);
    state.module = nullptr;
    state.cursors = YResDllCursors{};
    state.link.Leave();
    return true;
}

const YResDllCursors& YResDll_Cursors() {
    return State().cursors;
}

HMODULE YResDll_Module() {
    return State().module;
}
