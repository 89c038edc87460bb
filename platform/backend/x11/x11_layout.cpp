// Keyboard layout switches: XKB group changes become LayoutChanged events with
// the language of the group's layout, named by the root window's _XKB_RULES_NAMES.
#include "platform/backend/x11/x11_layout.h"
#include "platform/backend/x11/backend_x11.h"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>

#include <cstring>
#include <string_view>

namespace yplat {

namespace {

// Reports the language of the active XKB group whenever the group changes. WatchKeyboardLayout has
// to run first: it stores the extension's event code in xkbEvent_ and selects group changes.
// TranslateXkb then claims those events, reads the layout list from the root window afresh, and
// uses the group as an index into that list to find the language.
struct LayoutLanguage {
    const char* layout;
    LANGID language;
};

// XKB layout codes and the language ids of their keyboards.
constexpr LayoutLanguage kLanguages[] = {
    {"us", 0x0409},  {"gb", 0x0809},    {"jp", 0x0411}, {"kr", 0x0412}, {"cn", 0x0804},
    {"tw", 0x0404},  {"ru", 0x0419},    {"ua", 0x0422}, {"by", 0x0423}, {"bg", 0x0402},
    {"de", 0x0407},  {"ch", 0x0807},    {"at", 0x0c07}, {"fr", 0x040c}, {"be", 0x080c},
    {"es", 0x0c0a},  {"latam", 0x080a}, {"it", 0x0410}, {"pt", 0x0816}, {"br", 0x0416},
    {"nl", 0x0413},  {"se", 0x041d},    {"no", 0x0414}, {"dk", 0x0406}, {"fi", 0x040b},
    {"pl", 0x0415},  {"cz", 0x0405},    {"sk", 0x041b}, {"hu", 0x040e}, {"ro", 0x0418},
    {"hr", 0x041a},  {"si", 0x0424},    {"gr", 0x0408}, {"tr", 0x041f}, {"il", 0x040d},
    {"ara", 0x0401}, {"th", 0x041e},    {"vn", 0x042a}, {"lt", 0x0427}, {"lv", 0x0426},
    {"ee", 0x0425},
};

} // namespace

// With "us,de,ru" and group 1 the loop drops "us,", and "de" gives 0x0407. A group past the end of
// the list leaves an empty code, which matches no row and gives 0x0409, as an unlisted layout
// does.
LANGID LanguageOfXkbLayout(std::string_view layouts, int group) {
    for (int i = 0; i < group && !layouts.empty(); ++i) {
        const std::size_t comma = layouts.find(',');
        layouts = comma == std::string_view::npos ? std::string_view() : layouts.substr(comma + 1);
    }
    const std::string_view code = layouts.substr(0, layouts.find(','));
    for (const LayoutLanguage& l : kLanguages)
        if (code == l.layout) return l.language;
    return 0x0409;
}

void X11Backend::WatchKeyboardLayout() {
    int opcode = 0, error = 0, major = XkbMajorVersion, minor = XkbMinorVersion;
    if (!XkbQueryExtension(display_, &opcode, &xkbEvent_, &error, &major, &minor)) {
        // Marks the extension as absent; TranslateXkb then leaves every event to the other
        // handlers.
        xkbEvent_ = -1;
        return;
    }
    XkbSelectEventDetails(display_, XkbUseCoreKbd, XkbStateNotify, XkbGroupStateMask,
                          XkbGroupStateMask);
}

std::string X11Backend::XkbLayouts() {
    const Atom names = XInternAtom(display_, "_XKB_RULES_NAMES", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::string layouts;
    // The length counts 32-bit units, so at most 4096 bytes are read. A missing property also
    // returns Success, but with format 0, and so yields an empty list.
    if (XGetWindowProperty(display_, RootWindow(display_, screen_), names, 0, 1024, False,
                           XA_STRING, &type, &format, &count, &after, &data) == Success &&
        data && format == 8) {
        // rules, model, layout, variant, options: each ends in a zero byte
        std::string_view all(reinterpret_cast<const char*>(data), count);
        // Skips rules and model: of "evdev", "pc105", "us,de" the view then starts at "us,de".
        for (int field = 0; field < 2 && !all.empty(); ++field) {
            const std::size_t end = all.find('\0');
            all = end == std::string_view::npos ? std::string_view() : all.substr(end + 1);
        }
        // Copied, because the view points into data, which is freed below.
        layouts = std::string(all.substr(0, all.find('\0')));
    }
    if (data) XFree(data);
    return layouts;
}

bool X11Backend::TranslateXkb(const XEvent& ev) {
    if (xkbEvent_ < 0 || ev.type != xkbEvent_) return false;
    const auto& xkb = reinterpret_cast<const XkbEvent&>(ev);
    // All XKB events share one event code; xkb_type tells them apart.
    if (xkb.any.xkb_type == XkbStateNotify && (xkb.state.changed & XkbGroupStateMask)) {
        BackendEvent e;
        e.type = BackendEvent::Type::LayoutChanged;
        e.language = LanguageOfXkbLayout(XkbLayouts(), xkb.state.group);
        Queue(e);
    }
    // Other XKB events are consumed too, so Pump does not pass them on to Translate.
    return true;
}

} // namespace yplat
