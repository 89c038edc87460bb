/*
 * Builds the plain text of the about box in one string: the program's fixed lines, then the linked
 * libraries with their versions, then the colour-table credits. The string grows as a std::string
 * and becomes a YStr only at the end.
 */
#include "app/ymywin.h"

#include "platform/winlibs.h"

namespace {

constexpr int kLibrariesPerLine = 3;

// The thread colour tables of the data file and their licences (CREDITS.txt).
constexpr const char* kPaletteCredits =
    "Thread colours:\n"
    "  Color data: craft-color-codes by MakeBead (https://makebead.com), CC BY 4.0\n"
    "  hanya/CrossStitchTools (Anchor, COSMO, Olympas), MIT licence\n"
    "  adamaszczos/beadloo-assets (TOHO, derived), MIT licence\n"
    "  The notices are in CREDITS.txt beside the program.";

} // namespace

YStr YMyWin::BuildAboutText() {
    std::string text = "Tandrel for Cross Stitch\n"
                       "Program ID: TANDREL5004\n"
                       "Version 5.0.4 (built " __DATE__ ")\n"
                       "Copyright (c) the Tandrel developers.\n"
                       "All rights reserved.\n"
                       "-\n"
                       "Libraries:";
    int n = 0;
    for (const yplat::LibraryVersion& library : yplat::LinkedLibraries()) {
        // The counter picks the separator before each library: 0 and 3 start a new indented line,
        // while 1 and 2 put a comma after the previous name.
        text += n++ % kLibrariesPerLine == 0 ? "\n  " : ", ";
        text += library.name + " " + library.version;
    }
    text += "\n";
    text += kPaletteCredits;
    YStr about;
    about.AssignText(text.c_str());
    return about;
}
