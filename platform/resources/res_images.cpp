/*
 * Loads icons and cursors into one handle table, either as system images known by number or from
 * embedded PNG files scaled to the wanted size. The public load functions all lead to LoadAny,
 * which sends calls without a module to LoadSystem and the others to LoadEmbedded. Shared images
 * are remembered by key, so loading one again gives the same handle, and destroying it succeeds
 * without removing it. IconImageOf gives other code the image behind a handle.
 */
#include "platform/codepage/textconv.h"
#include "platform/kernel/handles.h"
#include "platform/winlocale.h"
#include "platform/winres.h"

#include <map>
#include <mutex>
#include <tuple>

namespace {

constexpr int kDefaultSize = 32;

struct Images {
    // Held over both the search and the insertion in AddShared, so two threads loading the same
    // image get one handle.
    std::mutex mutex;
    yplat::HandleTable<yplat::IconImage> table{yplat::HandleKind::Icon};
    // Shared handles by (system id or resource, cursor flag, width, height).
    std::map<std::tuple<const void*, WORD, bool, int, int>, HICON> shared;
};

Images& TheImages() {
    static Images images;
    return images;
}

// Icons and cursors use overlapping numbers, 32512 for one, so the flag must go with the id here
// and in the shared key. The second cursor range has a gap at 32647.
bool IsSystemId(WORD id, bool cursor) {
    if (cursor) return (id >= 32512 && id <= 32516) || (id >= 32640 && id <= 32651 && id != 32647);
    return id >= 32512 && id <= 32518;
}

// Nearest-neighbour scaling of a decoded image.
yplat::DecodedImage Scaled(const yplat::DecodedImage& image, int width, int height) {
    // Returns a plain copy when the size already fits, which is the usual case for images loaded
    // at their own size.
    if (width == image.width && height == image.height) return image;
    yplat::DecodedImage result;
    result.width = width;
    result.height = height;
    result.pixels.resize(static_cast<size_t>(width) * height);
    // Multiplying before dividing keeps the source index in range: from 16 to 32 columns, x = 31
    // reads 31 * 16 / 32 = 15, the last one.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            result.pixels[static_cast<size_t>(y) * width + x] =
                image.pixels[static_cast<size_t>(y * image.height / height) * image.width +
                             x * image.width / width];
    return result;
}

HICON AddShared(Images& images, const std::tuple<const void*, WORD, bool, int, int>& key,
                std::shared_ptr<yplat::IconImage> image) {
    std::lock_guard lock(images.mutex);
    auto found = images.shared.find(key);
    // The handle must still be in the table; otherwise a new one takes its place under the same
    // key. When the old one is returned, the image passed in is dropped.
    if (found != images.shared.end() && images.table.Contains(found->second)) return found->second;
    // Set before the image gets a handle, so Destroy cannot meet it unmarked.
    image->shared = true;
    HICON handle = images.table.Add<HICON>(std::move(image));
    images.shared[key] = handle;
    return handle;
}

// Stores the id and a size but no pixels, so users of the image must look at systemId.
HICON LoadSystem(WORD id, bool cursor) {
    if (!IsSystemId(id, cursor)) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    auto image = std::make_shared<yplat::IconImage>();
    image->cursor = cursor;
    image->systemId = id;
    image->width = image->height = kDefaultSize;
    // The size in the key is 0 by 0, because each system image exists in one size only.
    return AddShared(TheImages(), {nullptr, id, cursor, 0, 0}, std::move(image));
}

HICON LoadEmbedded(HINSTANCE module, LPCWSTR name, bool cursor, int cx, int cy, UINT fuLoad) {
    // This width only chooses among the stored images; 0 takes the widest.
    const int wanted = cx > 0 ? cx : (fuLoad & LR_DEFAULTSIZE) ? kDefaultSize : 0;
    const yplat::EmbeddedResource* resource = yplat::FindModuleResource(
        module, cursor ? yplat::ResourceKind::Cursor : yplat::ResourceKind::Icon, name, wanted);
    yplat::DecodedImage decoded;
    if (!resource || !yplat::DecodePng(resource->bytes, resource->size, decoded)) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    // The final size, each side on its own: the given measure, else 32 with LR_DEFAULTSIZE, else
    // that of the decoded image.
    const int width = cx > 0 ? cx : (fuLoad & LR_DEFAULTSIZE) ? kDefaultSize : decoded.width;
    const int height = cy > 0 ? cy : (fuLoad & LR_DEFAULTSIZE) ? kDefaultSize : decoded.height;
    // Limits the pixel buffer to 4096 by 4096, about 16.8 million pixels, before it is allocated.
    if (width > 4096 || height > 4096) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto image = std::make_shared<yplat::IconImage>();
    // Must come before the scaling, which replaces the decoded width and height. A hotspot at 16
    // of 32 columns moves to 24 when the image grows to 48.
    if (cursor)
        image->hotspot = {resource->hotspotX * width / decoded.width,
                          resource->hotspotY * height / decoded.height};
    decoded = Scaled(decoded, width, height);
    image->width = width;
    image->height = height;
    image->pixels = std::move(decoded.pixels);
    image->cursor = cursor;
    if (!(fuLoad & LR_SHARED)) return TheImages().table.Add<HICON>(std::move(image));
    // The key holds the final size, so asking for 32 by 32 outright or through LR_DEFAULTSIZE
    // gives the same handle.
    return AddShared(TheImages(), {resource, 0, cursor, width, height}, std::move(image));
}

// Bitmaps and files are refused before the type is checked, so a file load of any type gives
// ERROR_NOT_SUPPORTED.
HANDLE LoadAny(HINSTANCE hInst, LPCWSTR name, UINT type, int cx, int cy, UINT fuLoad) {
    if (type == IMAGE_BITMAP || (fuLoad & LR_LOADFROMFILE)) {
        SetLastError(ERROR_NOT_SUPPORTED);
        return nullptr;
    }
    if (type != IMAGE_ICON && type != IMAGE_CURSOR) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    const bool cursor = type == IMAGE_CURSOR;
    if (!hInst) {
        // Without a module only numbers have a meaning. A null name passes as number 0, which
        // LoadSystem refuses.
        if (!IS_INTRESOURCE(name)) {
            SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
            return nullptr;
        }
        return LoadSystem(static_cast<WORD>(reinterpret_cast<ULONG_PTR>(name)), cursor);
    }
    return LoadEmbedded(hInst, name, cursor, cx, cy, fuLoad);
}

// The wide form of an ANSI name, keeping MAKEINTRESOURCE values as they are.
template <typename F> auto WithWideName(LPCSTR name, F&& f) {
    if (!name || IS_INTRESOURCE(name)) return f(reinterpret_cast<LPCWSTR>(name));
    // Lives until f returns, so f must not keep the pointer.
    const std::u16string wide = yplat::CodePageToUtf16(name, GetACP());
    return f(wide.c_str());
}

BOOL Destroy(HICON handle) {
    Images& images = TheImages();
    auto image = images.table.Get(handle);
    if (!image) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // A shared handle may be in use elsewhere under the same key, so it stays and the call still
    // reports success.
    if (!image->shared) images.table.Remove(handle);
    return TRUE;
}

} // namespace

// Asks for the default size, so an embedded icon comes out as 32 by 32 whatever its stored size.
HICON LoadIconW(HINSTANCE hInstance, LPCWSTR lpIconName) {
    return static_cast<HICON>(
        LoadAny(hInstance, lpIconName, IMAGE_ICON, 0, 0, LR_SHARED | LR_DEFAULTSIZE));
}

HICON LoadIconA(HINSTANCE hInstance, LPCSTR lpIconName) {
    return WithWideName(lpIconName, [&](LPCWSTR name) { return LoadIconW(hInstance, name); });
}

// Without LR_DEFAULTSIZE an embedded cursor keeps the size of its widest stored image.
HCURSOR LoadCursorW(HINSTANCE hInstance, LPCWSTR lpCursorName) {
    return static_cast<HCURSOR>(LoadAny(hInstance, lpCursorName, IMAGE_CURSOR, 0, 0, LR_SHARED));
}

HCURSOR LoadCursorA(HINSTANCE hInstance, LPCSTR lpCursorName) {
    return WithWideName(lpCursorName, [&](LPCWSTR name) { return LoadCursorW(hInstance, name); });
}

HANDLE LoadImageW(HINSTANCE hInst, LPCWSTR name, UINT type, int cx, int cy, UINT fuLoad) {
    return LoadAny(hInst, name, type, cx, cy, fuLoad);
}

HANDLE LoadImageA(HINSTANCE hInst, LPCSTR name, UINT type, int cx, int cy, UINT fuLoad) {
    return WithWideName(
        name, [&](LPCWSTR wide) { return LoadImageW(hInst, wide, type, cx, cy, fuLoad); });
}

BOOL DestroyIcon(HICON hIcon) {
    return Destroy(hIcon);
}
// Icons and cursors share one table, so this and DestroyIcon accept handles of either kind.
BOOL DestroyCursor(HCURSOR hCursor) {
    return Destroy(hCursor);
}

namespace yplat {

// The caller shares ownership, so the image stays valid for it even if the handle is destroyed
// meanwhile.
std::shared_ptr<const IconImage> IconImageOf(HICON icon) {
    return TheImages().table.Get(icon);
}

} // namespace yplat
