// The optional resource library "YRT0900.DLL" and the three hand cursors it
// supplies. Without the library the handles stay null and controls keep
// their ordinary cursors.
#pragma once

#include "platform/winres.h"

struct YResDllCursors {
    HCURSOR handOpen = nullptr;
    HCURSOR handGrasp = nullptr;
    HCURSOR handPoint = nullptr;
};

// Loads the library once and takes its cursors; false when it cannot be
// loaded (a later call tries again).
bool YResDll_Load();
// Fills the three cursors from a loaded module; a cursor the module lacks is
// the system arrow.
void YResDll_LoadCursors(HMODULE module);
// At-exit release: the cleanups registered earlier, then the library; the
// cursors are forgotten.
bool YResDll_Unload();

const YResDllCursors& YResDll_Cursors();
// A cursor of the library by name; the system arrow without the library or the cursor.
HCURSOR YResDll_Cursor(const char* name);
// Null while the library is not loaded.
HMODULE YResDll_Module();
