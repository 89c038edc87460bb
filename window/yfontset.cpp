/*
 * Maps a charset number to a font face name in one of four styles. A constant table holds the
 * names by charset range; loading a set copies one column of it into an array with one string per
 * charset, so a lookup is a subtraction and a range check. The four shared sets are built together
 * by the first request and stay until the cleanup, which is registered at that moment. After a
 * cleanup the next request builds and registers them again. When the array could not be allocated,
 * lookups fall back to "Arial".
 */
#include "window/yfontset.h"

#include "window/yatexit.h"

#include <new>

namespace {

// Charsets first to last, both included, share the four names; the position in faces is the style
// column that Load picks.
struct FaceRow {
    int first;
    int last;
    const char* faces[4];
};

// Rows of the face table; charsets not listed here do not occur.
const FaceRow kRows[] = {
    {0x20, 0x22, {"Arial", "Times New Roman", "Courier New", "Segoe UI"}},
    {0x23, 0x23, {"Arial Unicode MS", "Code2000", "Code2000", "Segoe UI"}},
    {0x24, 0x24, {"Arial", "Times New Roman", "Courier New", "Segoe UI"}},
    {0x25, 0x25, {"Tahoma", "Palatino Linotype", "Palatino Linotype", "Segoe UI"}},
    {0x26, 0x26, {"Arial Unicode MS", "Code2000", "Code2000", "Segoe UI"}},
    {0x27, 0x27, {"Arial", "Times New Roman", "Courier New", "Segoe UI"}},
    {0x28, 0x28, {"Arial Unicode MS", "Code2000", "Code2000", "Segoe UI"}},
    {0x29, 0x29, {"Arial Unicode MS", "Doulos SIL", "Doulos SIL", "Segoe UI"}},
    {0x2A, 0x2C, {"Sylfaen", "Sylfaen", "Sylfaen", "Sylfaen"}},
    {0x2D, 0x2D, {"Code2000", "Code2000", "Code2000", "Code2000"}},
    {0x2E, 0x2E, {"Levenim MT ", "David", "Rod", "Levenim MT "}},
    {0x2F, 0x2F, {"Ezra SIL", "Ezra SIL", "Ezra SIL", "Ezra SIL"}},
    {0x30,
     0x31,
     {"Traditional Arabic", "Traditional Arabic", "Traditional Arabic", "Traditional Arabic"}},
    {0x32,
     0x33,
     {"Urdu Nastaliq Unicode", "Urdu Nastaliq Unicode", "Urdu Nastaliq Unicode",
      "Urdu Nastaliq Unicode"}},
    {0x34, 0x34, {"Browallia New", "Angsana New", "Angsana New", "Browallia New"}},
    {0x35, 0x37, {"MS Gothic", "MS Mincho", "MS Mincho", "Meiryo UI"}},
    {0x38, 0x38, {"Code2000", "Code2000", "Code2000", "Code2000"}},
    {0x39, 0x3A, {"GulimChe", "BatangChe", "BatangChe", "GulimChe"}},
    {0x3B, 0x3C, {"Arial Unicode MS", "MingLiu", "MingLiu", "Arial Unicode MS"}},
    {0x3D, 0x3E, {"SimHei", "SimSun", "SimSun", "SimHei"}},
    {0x3F, 0x3F, {"Code2000", "Code2000", "Code2000", "Code2000"}},
    {0x40, 0x40, {"Arial Unicode MS", "Code2000", "Code2000", "Arial Unicode MS"}},
    {0x41, 0x41, {"Code2000", "Code2000", "Code2000", "Code2000"}},
    {0x42,
     0x42,
     {"Estrangelo Edessa ", "Estrangelo Edessa ", "Estrangelo Edessa ", "Estrangelo Edessa "}},
    {0x43, 0x43, {"MV Boli", "MV Boli", "MV Boli", "MV Boli"}},
    {0x44, 0x44, {"Arial Unicode MS", "Mangal", "Mangal", "Arial Unicode MS"}},
    {0x45, 0x45, {"Arial Unicode MS", "Vrinda", "Vrinda", "Arial Unicode MS"}},
    {0x46, 0x46, {"Arial Unicode MS", "Raavi", "Raavi", "Arial Unicode MS"}},
    {0x47, 0x47, {"Arial Unicode MS", "Shruti", "Shruti", "Arial Unicode MS"}},
    {0x48, 0x48, {"Arial Unicode MS", "Code2000", "Code2000", "Arial Unicode MS"}},
    {0x49, 0x49, {"Arial Unicode MS", "Latha", "Latha", "Arial Unicode MS"}},
    {0x4A, 0x4A, {"Arial Unicode MS", "Gautami", "Gautami", "Arial Unicode MS"}},
    {0x4B, 0x4B, {"Arial Unicode MS", "Tunga", "Tunga", "Arial Unicode MS"}},
    {0x4C, 0x4C, {"Arial Unicode MS", "Kartika", "Kartika", "Arial Unicode MS"}},
    {0x4D, 0x4D, {"Code2000", "Code2000", "Code2000", "Code2000"}},
    {0x4E, 0x4E, {"Arial Unicode MS", "JG LaoTimes", "JG LaoTimes", "Arial Unicode MS"}},
    {0x4F,
     0x4F,
     {"Tibetan Machine Uni", "Tibetan Machine Uni", "Tibetan Machine Uni", "Tibetan Machine Uni"}},
    {0x50, 0x55, {"Code2000", "Code2000", "Code2000", "Code2000"}},
    {0x56, 0x56, {"Tagalog Stylized", "Tagalog Stylized", "Tagalog Stylized", "Tagalog Stylized"}},
    {0x57, 0x59, {"Code2000", "Code2000", "Code2000", "Code2000"}},
    {0x5A, 0x5A, {"Khmer OS", "Khmer OS", "Khmer OS", "Khmer OS"}},
    {0x5B, 0x5B, {"Code2000", "Code2000", "Code2000", "Code2000"}},
    {0x5C, 0x5C, {"JG Aksara Bali", "JG Aksara Bali", "JG Aksara Bali", "JG Aksara Bali"}},
    {0x5D, 0x5E, {"Code2000", "Code2000", "Code2000", "Code2000"}},
    {0x5F,
     0x5F,
     {"Lucida Sans Unicode", "Lucida Sans Unicode", "Lucida Sans Unicode", "Lucida Sans Unicode"}},
    {0x60, 0x61, {"Code2000", "Code2000", "Code2000", "Code2000"}},
    {0x62, 0x62, {"Symbol", "Symbol", "Symbol", "Symbol"}},
};

YFontSet sets[4];
// True once a build was tried, even if an allocation failed, so a failed set is not retried until
// YFontSets_FreeAll clears the flag.
bool setsReady = false;
YAtExitLink setsLink;

} // namespace

bool YFontSet::Load(int index) {
    // Drops an earlier array first, so a set can be loaded again without leaking it.
    Free();
    index_ = index;
    faces_ = new (std::nothrow) YStr[kFaceCount];
    if (!faces_) return false;
    // Indexes 0, 1 and 2 pick their own column; 3 and anything out of range pick the last.
    const int column = index >= 0 && index <= 2 ? index : 3;
    // The rows run from 0x20 to 0x62 without gap or overlap, so each of the 67 entries is set
    // once. A row beyond that range would write outside the array, as no bounds are checked here.
    for (const FaceRow& row : kRows)
        for (int c = row.first; c <= row.last; ++c)
            faces_[c - kFirstCharset].SetText(row.faces[column], false);
    return true;
}

// Can be called repeatedly: deleting null does nothing, and the null pointer makes HasFaces false
// and FaceFor answer "Arial".
void YFontSet::Free() {
    delete[] faces_;
    faces_ = nullptr;
}

void YFontSet::FaceFor(int charset, YStr& face) const {
    if (!faces_) {
        face.SetText("Arial", false);
        return;
    }
    // Charset 0x35 gives entry 21 and 0x62 the last one, 66. Charset 0x10 would give -16 and so
    // takes entry 0, the face of charset 0x20.
    int entry = charset - kFirstCharset;
    if (entry < 0 || entry >= kFaceCount) entry = 0;
    face.AssignRef(faces_[entry].GetRef());
}

void YFontSets_Init() {
    if (setsReady) return;
    for (int i = 0; i < 4; ++i)
        sets[i].Load(i);
    setsReady = true;
    // Reached once per build, because the flag returns early on later calls.
    setsLink.Register(YFontSets_Cleanup);
}

// The set objects are static, so a pointer from YFontSets_Get stays valid after this, but its
// lookups answer "Arial" until the sets are rebuilt.
void YFontSets_FreeAll() {
    for (YFontSet& set : sets)
        set.Free();
    setsReady = false;
}

bool YFontSets_Cleanup() {
    // Enter comes before the sets are freed, and Leave follows only if Enter reported a
    // registration; a call without one still frees the sets.
    const bool registered = setsLink.Enter();
    YFontSets_FreeAll();
    if (registered) setsLink.Leave();
    return true;
}

const YFontSet* YFontSets_Get(int index) {
    YFontSets_Init();
    const YFontSet& set = sets[index >= 0 && index <= 3 ? index : 3];
    // A set whose allocation failed is reported as null, which YFontSets_FaceFor turns into
    // "Arial".
    return set.HasFaces() ? &set : nullptr;
}

void YFontSets_FaceFor(int index, int charset, YStr& face) {
    const YFontSet* set = YFontSets_Get(index);
    if (!set) {
        face.SetText("Arial", false);
        return;
    }
    set->FaceFor(charset, face);
}
