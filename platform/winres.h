// Resources: icons, cursors, bitmaps and other images built into the program (PNG files
// under resources/<kind>/, embedded at build time), the standard IDC_*/IDI_*
// handles, and the module calls for resource libraries. The one library is the
// built-in cursor library "YRT0900.DLL"; LoadLibrary of any other name fails
// with ERROR_MOD_NOT_FOUND.
#pragma once

#include "platform/winglobal.h"
#include "platform/winuser_defs.h"

#include <cstdint>
#include <memory>
#include <vector>

#define IMAGE_BITMAP 0
#define IMAGE_ICON 1
#define IMAGE_CURSOR 2

#define LR_DEFAULTCOLOR 0x0000
#define LR_LOADFROMFILE 0x0010
#define LR_DEFAULTSIZE 0x0040
#define LR_SHARED 0x8000

// Standard icons (resource ids).
#define IDI_APPLICATION MAKEINTRESOURCEW(32512)
#define IDI_HAND MAKEINTRESOURCEW(32513)
#define IDI_QUESTION MAKEINTRESOURCEW(32514)
#define IDI_EXCLAMATION MAKEINTRESOURCEW(32515)
#define IDI_ASTERISK MAKEINTRESOURCEW(32516)
#define IDI_WINLOGO MAKEINTRESOURCEW(32517)
#define IDI_SHIELD MAKEINTRESOURCEW(32518)
#define IDI_WARNING IDI_EXCLAMATION
#define IDI_ERROR IDI_HAND
#define IDI_INFORMATION IDI_ASTERISK

// hInstance null: the standard icons and cursors (IDI_*, IDC_*). The module of a
// loaded library: that library's resources. Otherwise the program's embedded
// resources, by name or by MAKEINTRESOURCE number ("#123" is the number 123).
// Icons and cursors of LoadIcon/LoadCursor are shared.
HICON LoadIconW(HINSTANCE hInstance, LPCWSTR lpIconName);
HICON LoadIconA(HINSTANCE hInstance, LPCSTR lpIconName);
HCURSOR LoadCursorW(HINSTANCE hInstance, LPCWSTR lpCursorName);
HCURSOR LoadCursorA(HINSTANCE hInstance, LPCSTR lpCursorName);
// IMAGE_ICON and IMAGE_CURSOR; cx, cy 0 keep the image's size (LR_DEFAULTSIZE: 32).
// Of several images of an icon the one of width cx is taken, else the smallest
// wider one, else the widest; with cx 0 the widest (LR_DEFAULTSIZE: as for 32).
// IMAGE_BITMAP is not supported here (null, ERROR_NOT_SUPPORTED).
HANDLE LoadImageW(HINSTANCE hInst, LPCWSTR name, UINT type, int cx, int cy, UINT fuLoad);
HANDLE LoadImageA(HINSTANCE hInst, LPCSTR name, UINT type, int cx, int cy, UINT fuLoad);
// A new screen-compatible (32-bit) bitmap from the program's embedded bitmap
// resources, by name or number; pixels with alpha are shown over black. Null
// with ERROR_RESOURCE_NAME_NOT_FOUND when absent (also for hInstance null: the
// system's OBM_* bitmaps are not provided). Free it with DeleteObject.
HBITMAP LoadBitmapW(HINSTANCE hInstance, LPCWSTR lpBitmapName);
HBITMAP LoadBitmapA(HINSTANCE hInstance, LPCSTR lpBitmapName);
// Shared icons and cursors stay; TRUE for them as well.
BOOL DestroyIcon(HICON hIcon);
BOOL DestroyCursor(HCURSOR hCursor);

// The name may carry a folder and leave out ".DLL"; letter case is ignored. Each
// load counts; the module stays until as many FreeLibrary calls. The library
// has resources only: GetProcAddress finds nothing (ERROR_PROC_NOT_FOUND).
HMODULE LoadLibraryW(LPCWSTR lpLibFileName);
HMODULE LoadLibraryA(LPCSTR lpLibFileName);
BOOL FreeLibrary(HMODULE hLibModule);
FARPROC GetProcAddress(HMODULE hModule, LPCSTR lpProcName);

namespace yplat {

// An icon or cursor as the window manager shows it. Pixels are premultiplied
// 32-bit values, B G R A in memory order, rows top-down. A standard cursor or
// icon has no pixels but its IDC_*/IDI_* number.
struct IconImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
    POINT hotspot{0, 0};
    bool cursor = false;
    WORD systemId = 0;
    bool shared = false;
};

std::shared_ptr<const IconImage> IconImageOf(HICON icon);

enum class ResourceKind { Icon, Cursor, Bitmap, Data };

// One embedded file: its kind (from its folder), its name or number (from its
// file name "NAME.png", "20001.png", "NAME@x,y.png" for a cursor's hot spot,
// "NAME-16.png" for one of several sizes of an icon).
struct EmbeddedResource {
    ResourceKind kind;
    const char* name; // upper case; null for a numbered resource
    int id;           // -1 for a named resource
    const unsigned char* bytes;
    std::size_t size;
    int hotspotX;
    int hotspotY;
    int width; // of the PNG; 0 for a file that is no PNG
    int height;
};

// Adds a table (kept by pointer) ahead of those there: a name it holds hides
// the same name in earlier tables. The program's own table is there from the start.
void RegisterEmbeddedResources(const EmbeddedResource* table, std::size_t count);
// Takes a registered table away again; the program's own table stays.
void UnregisterEmbeddedResources(const EmbeddedResource* table);
// Of the program, by name (letter case ignored) or MAKEINTRESOURCE number; the
// first of several in the latest table holding it; null when absent.
const EmbeddedResource* FindEmbeddedResource(ResourceKind kind, LPCWSTR name);
// Of a module as the Load* calls read it (hInstance non-null): a loaded
// library's own, else the program's. Of several images the one the width
// picks (as LoadImage's cx above; 0 the widest).
const EmbeddedResource* FindModuleResource(HMODULE module, ResourceKind kind, LPCWSTR name,
                                           int width);

struct DecodedImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels; // premultiplied B G R A, top-down
};
// PNG through libpng; false for anything else, or larger than 4096 x 4096.
bool DecodePng(const unsigned char* bytes, std::size_t size, DecodedImage& image);

} // namespace yplat
