// Message boxes are answered by the back end: the headless one from a scripted
// reply queue, a display back end by showing one.
#include "platform/wm/wm_internal.h"

using namespace yplat;
using namespace yplat::wm;

int MessageBoxW(HWND, LPCWSTR text, LPCWSTR caption, UINT type) {
    return B().MessageBox(text ? text : u"", caption ? caption : u"Error", type);
}

int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
    const std::u16string t = WidenAnsi(text);
    const std::u16string c = caption ? WidenAnsi(caption) : u"Error";
    return MessageBoxW(owner, t.c_str(), c.c_str(), type);
}
