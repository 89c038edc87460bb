/*
 * Saves and restores a window's position and size in the application's ini file, under keys that
 * start with a caller's name. Saving takes the normal rectangle from the window placement, so a
 * maximised window stores its restored place. Loading reads the keys that exist, limits the values
 * to the work area and then moves or resizes the window. Position and size are separate calls, and
 * each load keeps the window inside the work area by its size at that moment.
 */
#include "frames/ywindowpos.h"

#include "foundation/yfmt.h"
#include "foundation/yinifile.h"
#include "foundation/yparse.h"
#include "platform/winuser.h"
#include "window/ywin0.h"
#include "window/ywinapp.h"

#include <algorithm>

namespace {

constexpr char kSection[] = "[WindowPos]";

YStr Section() {
    YStr section;
    section.AssignText(kSection);
    return section;
}

YStr KeyOf(const YStr& name, const char* suffix) {
    YStr key(name);
    key.SetText(suffix, true);
    return key;
}

YStr Decimal(int value) {
    YStr text;
    YStr_Format(text, YFmtArg_Decimal(value));
    return text;
}

// Writes the value only when it differs, so that an unchanged file is not rewritten.
void Put(YIniFile& ini, const YStr& name, const char* suffix, int value) {
    const YStr key = KeyOf(name, suffix);
    const YStr text = Decimal(value);
    YStr old;
    if (ini.GetValue(Section(), key, old) && YStr::Equals(old, text)) return;
    ini.SetValue(Section(), key, text);
}

// Replaces *value with the key's number when the key exists.
bool Read(const YIniFile& ini, const YStr& name, const char* suffix, int* value) {
    YStr text;
    if (!ini.GetValue(Section(), KeyOf(name, suffix), text)) return false;
    *value = YStr_ParseInt(text, 10);
    return true;
}

// An empty name is refused because its keys would be the bare suffixes, shared by every unnamed
// window.
bool Usable(const YWin0* window, const YStr& name) {
    return window && window->Handle() && name.Count() > 0;
}

RECT WorkArea() {
    YWorkArea area;
    YScreen_GetWorkArea(&area);
    return area.work;
}

// The start of a span of `size` inside [low, high): the low end wins when it does not fit.
int Clamp(int start, int size, int low, int high) {
    // In 0 to 1920 a span of 400 starting at 1800 moves to 1520. A span of 2000 would give -80 and
    // is set to 0.
    return std::max(std::min(start, high - size), low);
}

} // namespace

bool YWindowPos_GetPlacement(YWin0* window, RECT* rect) {
    *rect = RECT{};
    if (!window || !window->Handle()) return false;
    WINDOWPLACEMENT placement{};
    // GetWindowPlacement requires the length to be set before the call.
    placement.length = sizeof placement;
    if (!GetWindowPlacement(window->Handle(), &placement)) return false;
    *rect = placement.rcNormalPosition;
    return true;
}

bool YWindowPos_SavePosition(YWin0* window, const YStr& name) {
    RECT r;
    if (!Usable(window, name) || !YWindowPos_GetPlacement(window, &r)) return false;
    YIniFile ini;
    ini.OpenAppIni();
    Put(ini, name, "_x", r.left);
    Put(ini, name, "_y", r.top);
    return ini.SaveIfDirty();
}

bool YWindowPos_SaveSize(YWin0* window, const YStr& name) {
    RECT r;
    if (!Usable(window, name) || !YWindowPos_GetPlacement(window, &r)) return false;
    YIniFile ini;
    ini.OpenAppIni();
    Put(ini, name, "_w", r.right - r.left);
    Put(ini, name, "_h", r.bottom - r.top);
    // Stored separately because the normal rectangle does not tell whether the window is
    // maximised.
    Put(ini, name, "_s", window->IsMaximized() ? 1 : 0);
    return ini.SaveIfDirty();
}

bool YWindowPos_LoadPosition(const YStr& name, YWin0* window) {
    if (!Usable(window, name)) return false;
    YIniFile ini;
    ini.OpenAppIni();
    int x = 0, y = 0;
    Read(ini, name, "_x", &x);
    Read(ini, name, "_y", &y);
    // The keys are relative to the work area, as the placement record gives them.
    const RECT work = WorkArea();
    const YSize size = window->GetWindowSize();
    // With a work area starting at x 60, a saved 100 becomes 160 on the screen.
    window->Move(Clamp(work.left + x, size.width, work.left, work.right),
                 Clamp(work.top + y, size.height, work.top, work.bottom));
    return true;
}

bool YWindowPos_LoadSize(YWin0* window, const YStr& name) {
    if (!Usable(window, name)) return false;
    YIniFile ini;
    ini.OpenAppIni();
    int w = 0, h = 0, maximised = 0;
    Read(ini, name, "_w", &w);
    Read(ini, name, "_h", &h);
    const RECT work = WorkArea();
    const YSize current = window->GetWindowSize();
    // With a current width of 400 and a work area 1920 wide, a saved 300 gives 400 and a saved
    // 3000 gives 1920. A missing key counts as 0 and so keeps the current size, if that fits.
    w = std::min<int>(std::max(w, current.width), work.right - work.left);
    h = std::min<int>(std::max(h, current.height), work.bottom - work.top);
    if (w > 0 && h > 0) {
        window->Resize(w, h);
        // Read after the resize, so the check uses where the window now is; it moves only if it
        // sticks out.
        const YRect r = window->GetWindowRect();
        const int x = Clamp(r.left, w, work.left, work.right);
        const int y = Clamp(r.top, h, work.top, work.bottom);
        if (x != r.left || y != r.top) window->Move(x, y);
    }
    // The result is true even when no keys were found.
    if (Read(ini, name, "_s", &maximised) && maximised == 1)
        window->SetShowCommand(SW_SHOWMAXIMIZED);
    return true;
}
