/*
 * Finds a cairo font face for a family name, weight and slant through fontconfig and keeps it for
 * the life of the process. ResolveFace looks in a mutex-guarded map first; on a miss it runs
 * MatchFace under the same lock and stores the outcome, fallback faces included.
 */
#include "platform/gdiplus_face.h"

#include <cairo-ft.h>
#include <fontconfig/fontconfig.h>

#include <map>
#include <mutex>
#include <tuple>

namespace yplat::gdip {

namespace {

cairo_font_face_t* MatchFace(const std::string& family, bool bold, bool italic) {
    FcPattern* pattern = FcPatternCreate();
    if (!pattern)
        return cairo_toy_font_face_create("sans-serif", CAIRO_FONT_SLANT_NORMAL,
                                          CAIRO_FONT_WEIGHT_NORMAL);
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match)
        return cairo_toy_font_face_create("sans-serif", CAIRO_FONT_SLANT_NORMAL,
                                          CAIRO_FONT_WEIGHT_NORMAL);
    cairo_font_face_t* face = cairo_ft_font_face_create_for_pattern(match);
    // cairo holds on to what it needs of the pattern, so this reference can go before the face is
    // used.
    FcPatternDestroy(match);
    return face;
}

} // namespace

cairo_font_face_t* ResolveFace(const std::string& family, bool bold, bool italic) {
    static std::mutex mutex;
    // Never freed, so the faces outlive static destruction. The map keeps the reference; callers
    // get the bare pointer without one of their own to release.
    static auto* cache = new std::map<std::tuple<std::string, bool, bool>, cairo_font_face_t*>;
    std::lock_guard lock(mutex);
    auto key = std::make_tuple(family, bold, italic);
    auto it = cache->find(key);
    if (it != cache->end()) return it->second;
    cairo_font_face_t* face = MatchFace(family, bold, italic);
    (*cache)[key] = face;
    return face;
}

} // namespace yplat::gdip
