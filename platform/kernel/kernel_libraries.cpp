/*
 * Collects the names and versions of the libraries in use as printable text. LinkedLibraries
 * builds the list afresh on each call, asking a library at run time where it calls a version
 * function and otherwise using the constants of the headers it was built with. The helpers bring
 * the differing version formats into plain text. CUPS and D-Bus appear only in builds that enable
 * them.
 */
#include "platform/winlibs.h"

#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <cstdio>
#include <gif_lib.h>
#include <jpeglib.h>
#include <openjpeg.h>
#include <png.h>
#include <tiffio.h>
#include <zlib.h>
#include <zstd.h>
#ifdef Y_HAVE_CUPS
#include <cups/cups.h>
#endif
#ifdef Y_HAVE_DBUS
#include <dbus/dbus.h>
#endif
// Last: its macros (Bool, Status, None) would reach the headers above.
#include <X11/Xlib.h>

namespace yplat {

namespace {

#define Y_TEXT_OF(x) #x
// The extra step expands the argument before # quotes it; Y_TEXT_OF alone would yield the macro's
// name instead of its value.
#define Y_VALUE_TEXT(x) Y_TEXT_OF(x)

std::string Dotted(int major, int minor, int patch) {
    // Three ints of at most 11 characters, two dots and the NUL need 36 bytes.
    char text[40];
    std::snprintf(text, sizeof text, "%d.%d.%d", major, minor, patch);
    return text;
}

std::string FreeTypeVersion() {
    FT_Library library = nullptr;
    // Without a working library instance, the header's version is reported.
    if (FT_Init_FreeType(&library) != 0)
        return Dotted(FREETYPE_MAJOR, FREETYPE_MINOR, FREETYPE_PATCH);
    FT_Int major = 0, minor = 0, patch = 0;
    FT_Library_Version(library, &major, &minor, &patch);
    FT_Done_FreeType(library);
    return Dotted(major, minor, patch);
}

std::string FontconfigVersion() {
    const int v = FcGetVersion();
    // The number packs two decimal digits each for minor and patch: 21402 becomes 2.14.2.
    return Dotted(v / 10000, v / 100 % 100, v % 100);
}

// "LIBTIFF, Version 4.5.0" and the notice after it: the number alone. The
// library is opened at its first use (codec/tiff.cpp): the version built against.
std::string TiffVersion() {
    std::string text = TIFFLIB_VERSION_STR;
    const std::size_t at = text.find("Version ");
    // 8 is the length of "Version "; if the marker is missing, the text is cut from its start
    // instead.
    if (at != std::string::npos) text = text.substr(at + 8);
    const std::size_t end = text.find_first_of("\r\n ");
    return end == std::string::npos ? text : text.substr(0, end);
}

} // namespace

std::vector<LibraryVersion> LinkedLibraries() {
    std::vector<LibraryVersion> list = {
        {"libX11", "X11R" + std::to_string(XlibSpecificationRelease)},
        {"cairo", cairo_version_string()},
        {"FreeType", FreeTypeVersion()},
        {"Fontconfig", FontconfigVersion()},
        {"libpng", png_get_libpng_ver(nullptr)},
        {"libjpeg-turbo", Y_VALUE_TEXT(LIBJPEG_TURBO_VERSION)},
        {"LibTIFF", TiffVersion()},
        {"GIFLIB", Dotted(GIFLIB_MAJOR, GIFLIB_MINOR, GIFLIB_RELEASE)},
        {"OpenJPEG", opj_version()},
        {"zlib", zlibVersion()},
        {"Zstandard", ZSTD_versionString()},
    };
#ifdef Y_HAVE_CUPS
    list.push_back({"CUPS", Dotted(CUPS_VERSION_MAJOR, CUPS_VERSION_MINOR, CUPS_VERSION_PATCH)});
#endif
#ifdef Y_HAVE_DBUS
    // Opened at its first use (dialogs/dlg_portal.cpp), as CUPS is (print/print_cups.cpp).
    list.push_back({"D-Bus", Dotted(DBUS_MAJOR_VERSION, DBUS_MINOR_VERSION, DBUS_MICRO_VERSION)});
#endif
    return list;
}

} // namespace yplat
