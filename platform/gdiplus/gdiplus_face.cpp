/*
 * Finds a Cairo font face for a family and style by way of GDI's font matching, and caches it. On
 * a cache miss MatchCairoFace gets a font file from MatchFace, opens it through fontconfig and
 * FreeType, and has Cairo imitate bold or italic where the file lacks them.
 */
#include "platform/gdiplus/gdiplus_face.h"

#include "platform/gdi/font/fontface.h"

#include <cairo-ft.h>
#include <fontconfig/fontconfig.h>

#include <map>
#include <mutex>
#include <tuple>

namespace yplat::gdip {

namespace {

// The plain face used when no file matches; bold and italic are not carried over.
cairo_font_face_t* FallbackFace() {
    return cairo_toy_font_face_create("sans-serif", CAIRO_FONT_SLANT_NORMAL,
                                      CAIRO_FONT_WEIGHT_NORMAL);
}

// The face GDI would use for the name (the same substitutes), styled as GDI styles it.
cairo_font_face_t* MatchCairoFace(const std::string& family, bool bold, bool italic) {
    FontQuery query;
    query.name = family;
    query.weight = bold ? 700 : 400;
    query.italic = italic;
    const std::optional<FaceFile> file = MatchFace(query);
    if (!file) return FallbackFace();
    bool syntheticBold = false, syntheticItalic = false;
    {
        std::lock_guard lock(EngineMutex());
        if (const std::shared_ptr<FontFace> face = LoadFace(*file)) {
            // A regular face of weight 400 is thickened when bold is asked for; one of 600 or more
            // is used as it is.
            syntheticBold = bold && face->weightClass < 600;
            syntheticItalic = italic && !face->italic;
        }
    }
    FcPattern* pattern = FcPatternCreate();
    if (!pattern) return FallbackFace();
    FcPatternAddString(pattern, FC_FILE, reinterpret_cast<const FcChar8*>(file->path.c_str()));
    FcPatternAddInteger(pattern, FC_INDEX, file->index);
    cairo_font_face_t* face = cairo_ft_font_face_create_for_pattern(pattern);
    FcPatternDestroy(pattern);
    unsigned synthesize = 0;
    if (syntheticBold) synthesize |= CAIRO_FT_SYNTHESIZE_BOLD;
    if (syntheticItalic) synthesize |= CAIRO_FT_SYNTHESIZE_OBLIQUE;
    if (synthesize) cairo_ft_font_face_set_synthesize(face, synthesize);
    return face;
}

} // namespace

cairo_font_face_t* ResolveFace(const std::string& family, bool bold, bool italic) {
    static std::mutex mutex;
    static auto* cache = new std::map<std::tuple<std::string, bool, bool>, cairo_font_face_t*>;
    // Held during matching too, so two threads cannot create the same face twice.
    std::lock_guard lock(mutex);
    auto key = std::make_tuple(family, bold, italic);
    auto it = cache->find(key);
    if (it != cache->end()) return it->second;
    cairo_font_face_t* face = MatchCairoFace(family, bold, italic);
    (*cache)[key] = face;
    return face;
}

} // namespace yplat::gdip
