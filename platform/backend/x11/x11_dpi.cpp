// The desktop's scale: Xft.dpi from the resource database the desktop keeps on
// the root window, or the Y_SCALE factor when it is set.
#include "platform/backend/x11/x11_desktop.h"

#include <X11/Xresource.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

namespace yplat {

namespace {

constexpr int kBaseDpi = 96;

// A plain decimal number, nothing after it but blanks; NaN otherwise.
double NumberOf(const char* text) {
    if (!text) return std::nan("");
    char* end = nullptr;
    const double value = std::strtod(text, &end);
    if (end == text) return std::nan("");
    while (*end == ' ' || *end == '\t')
        ++end;
    return *end ? std::nan("") : value;
}

} // namespace

int XftDpiOf(const char* resources) {
    if (!resources || !*resources) return 0;
    XrmInitialize();
    XrmDatabase db = XrmGetStringDatabase(resources);
    if (!db) return 0;
    char* type = nullptr;
    XrmValue value{};
    int dpi = 0;
    if (XrmGetResource(db, "Xft.dpi", "Xft.Dpi", &type, &value) && value.addr && value.size > 0) {
        const std::string text(value.addr, strnlen(value.addr, value.size));
        const double number = NumberOf(text.c_str());
        if (number >= 48 && number <= 480) dpi = static_cast<int>(std::lround(number));
    }
    XrmDestroyDatabase(db);
    return dpi;
}

int LogicalDpiOf(const char* resources, const char* scale) {
    const double factor = NumberOf(scale);
    if (factor >= 0.5 && factor <= 5) return static_cast<int>(std::lround(kBaseDpi * factor));
    const int dpi = XftDpiOf(resources);
    return dpi ? dpi : kBaseDpi;
}

} // namespace yplat
