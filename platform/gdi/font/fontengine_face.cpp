/*
 * Opens font files with FreeType and keeps one shared FontFace per path and face index until the
 * process ends. LoadFace looks in the store first; on a miss it opens the file, selects the
 * Unicode charmap and lets ReadTables fill in the metrics in font units, later tables overriding
 * earlier values. The store has no lock of its own, so calls to LoadFace must not overlap.
 */
#include "platform/gdi/font/fontface.h"

#include FT_TRUETYPE_TABLES_H

#include <map>
#include <utility>

namespace yplat {

namespace {

struct FaceStore {
    FT_Library library = nullptr;
    std::map<std::pair<std::string, int>, std::shared_ptr<FontFace>> faces;
};

// Lives for the process: faces are shared by every realized font.
FaceStore& Store() {
    static FaceStore* store = [] {
        auto* s = new FaceStore;
        // When FreeType fails to start, the null library makes LoadFace return null for every
        // file.
        if (FT_Init_FreeType(&s->library) != 0) s->library = nullptr;
        return s;
    }();
    return *store;
}

void ReadTables(FontFace& f) {
    FT_Face face = f.face;
    f.unitsPerEm = face->units_per_EM ? face->units_per_EM : 2048;
    f.hheaAscent = face->ascender;
    f.hheaDescent = -face->descender;
    // FreeType's descender is negative below the baseline: height 2355, ascender 1854 and
    // descender -434 leave a gap of 2355 - 2288 = 67.
    f.lineGap = face->height - (face->ascender - face->descender);
    f.xMin = static_cast<int>(face->bbox.xMin);
    f.xMax = static_cast<int>(face->bbox.xMax);
    f.underlinePosition = face->underline_position;
    f.underlineThickness = face->underline_thickness;
    f.italic = (face->style_flags & FT_STYLE_FLAG_ITALIC) != 0;
    f.weightClass = (face->style_flags & FT_STYLE_FLAG_BOLD) ? 700 : 400;
    f.fixedPitch = FT_IS_FIXED_WIDTH(face);
    if (auto* hhea = static_cast<TT_HoriHeader*>(FT_Get_Sfnt_Table(face, FT_SFNT_HHEA))) {
        f.hheaAscent = hhea->Ascender;
        f.hheaDescent = -hhea->Descender;
        f.lineGap = hhea->Line_Gap;
    }
    f.winAscent = f.hheaAscent;
    f.winDescent = f.hheaDescent;
    f.strikeoutPosition = f.unitsPerEm * 26 / 100;
    f.strikeoutSize = f.underlineThickness;
    auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    // FreeType marks an absent OS/2 table with version 0xFFFF; the values set above then stand.
    if (os2 && os2->version != 0xFFFF) {
        if (os2->usWinAscent + os2->usWinDescent > 0) {
            f.winAscent = os2->usWinAscent;
            f.winDescent = os2->usWinDescent;
        }
        f.avgCharWidth = os2->xAvgCharWidth;
        if (os2->usWeightClass) f.weightClass = os2->usWeightClass;
        if (os2->yStrikeoutSize > 0) {
            f.strikeoutPosition = os2->yStrikeoutPosition;
            f.strikeoutSize = os2->yStrikeoutSize;
        }
    }
    // These repairs run last and in this order: with 2048 units per em a missing underline
    // thickness becomes 102, which a missing strikeout size then takes over.
    if (f.underlineThickness <= 0) f.underlineThickness = f.unitsPerEm / 20;
    if (f.strikeoutSize <= 0) f.strikeoutSize = f.underlineThickness;
    if (f.avgCharWidth <= 0) f.avgCharWidth = f.unitsPerEm / 2;
}

} // namespace

FontFace::~FontFace() {
    if (face) FT_Done_Face(face);
}

std::recursive_mutex& EngineMutex() {
    static std::recursive_mutex* mutex = new std::recursive_mutex;
    return *mutex;
}

FT_Library FreeTypeLibrary() {
    return Store().library;
}

std::shared_ptr<FontFace> LoadFace(const FaceFile& file) {
    FaceStore& store = Store();
    if (!store.library) return nullptr;
    const auto key = std::make_pair(file.path, file.index);
    auto it = store.faces.find(key);
    if (it != store.faces.end()) return it->second;
    auto loaded = std::make_shared<FontFace>();
    if (FT_New_Face(store.library, file.path.c_str(), file.index, &loaded->face) != 0) {
        loaded->face = nullptr;
        loaded.reset();
    } else {
        loaded->family = file.family.empty() && loaded->face->family_name
                             ? loaded->face->family_name
                             : file.family;
        loaded->path = file.path;
        loaded->index = file.index;
        FT_Select_Charmap(loaded->face, FT_ENCODING_UNICODE);
        ReadTables(*loaded);
    }
    // A failed open is stored as null too, so the same file is not tried again.
    store.faces.emplace(key, loaded);
    return loaded;
}

} // namespace yplat
