/*
 * Chooses font files for a face name, charset, style and pitch by asking fontconfig. MatchFace
 * finds the main face: the name itself, then our substitutes, then families for the charset or
 * pitch, then whatever fontconfig offers. FallbackFaces lists further faces to try for characters
 * the main face lacks, and FaceCovering searches the installed faces by their character sets.
 * These three share one process-wide cache and hold its mutex during the fontconfig calls, so a
 * slow first lookup makes other threads wait.
 */
#include "platform/gdi/font/fontmatch.h"
#include "platform/kernel/utf.h"

#include "platform/gdi/font/fontengine.h"

#include "platform/wingdi_font.h"
#include "platform/winlocale.h"

#include <fontconfig/fontconfig.h>

#include <map>
#include <mutex>
#include <string_view>
#include <tuple>

namespace yplat {

namespace {

// Families we try for each kind of face, best first.
const std::vector<std::string> kSans = {"Liberation Sans", "Arimo", "DejaVu Sans"};
// The same fonts as kSans can supply, but with DejaVu Sans first, whose letters are wider and so
// nearer to Verdana's.
const std::vector<std::string> kWideSans = {"DejaVu Sans", "Liberation Sans"};
const std::vector<std::string> kSerif = {"Liberation Serif", "Tinos", "DejaVu Serif"};
const std::vector<std::string> kMono = {"Liberation Mono", "Cousine", "DejaVu Sans Mono"};
// These are Unicode faces, so Symbol codes have to be mapped to Unicode characters before a glyph
// is looked up in them.
const std::vector<std::string> kSymbol = {"Liberation Serif", "DejaVu Serif", "DejaVu Sans"};
// Fixed-pitch faces come first, since MS Gothic is fixed-pitch; the proportional IPAPGothic is the
// last choice. kJaPGothic reverses that preference.
const std::vector<std::string> kJaGothic = {"IPAGothic", "Noto Sans Mono CJK JP",
                                            "Noto Sans CJK JP", "IPAPGothic"};
const std::vector<std::string> kJaPGothic = {"IPAPGothic", "Noto Sans CJK JP", "IPAGothic"};
// The list ends with gothic faces: Japanese text in the wrong style is still readable, while a
// Latin serif would lack the characters.
const std::vector<std::string> kJaMincho = {"IPAMincho", "Noto Serif CJK JP", "IPAGothic",
                                            "Noto Sans CJK JP"};
const std::vector<std::string> kJaPMincho = {"IPAPMincho", "Noto Serif CJK JP", "IPAPGothic",
                                             "Noto Sans CJK JP"};
const std::vector<std::string> kKoSans = {"Noto Sans CJK KR", "NanumGothic", "UnDotum",
                                          "IPAPGothic", "IPAGothic"};
const std::vector<std::string> kKoSerif = {"Noto Serif CJK KR", "NanumMyeongjo", "UnBatang",
                                           "Noto Sans CJK KR",  "IPAMincho",     "IPAGothic"};
const std::vector<std::string> kTcSerif = {"Noto Serif CJK TC", "Noto Sans CJK TC",
                                           "AR PL UMing TW", "IPAMincho", "IPAGothic"};
const std::vector<std::string> kTcSans = {"Noto Sans CJK TC", "AR PL UKai TW", "IPAPGothic",
                                          "IPAGothic"};
const std::vector<std::string> kScSerif = {"Noto Serif CJK SC", "Noto Sans CJK SC",
                                           "AR PL UMing CN", "IPAMincho", "IPAGothic"};
const std::vector<std::string> kScSans = {"Noto Sans CJK SC", "WenQuanYi Zen Hei",
                                          "WenQuanYi Micro Hei", "IPAPGothic", "IPAGothic"};
// SubstituteFamilies returns a reference, so the answer for an unknown name needs a list that
// outlives the call.
const std::vector<std::string> kNone;

struct Substitute {
    // Must be spelled as NormalizeFaceName returns it, with ASCII in half-width lower case and no
    // outer spaces; an entry with a capital letter would never match.
    const char* name; // normalized
    const std::vector<std::string>* families;
};

// Searched from the top for an exact match. Localized names need entries of their own beside the
// English ones, because normalization folds only ASCII letters, their full-width forms and the
// ideographic space.
const Substitute kSubstitutes[] = {
    {"arial", &kSans},
    {"arial unicode ms", &kSans},
    {"helvetica", &kSans},
    {"ms sans serif", &kSans},
    {"microsoft sans serif", &kSans},
    {"ms shell dlg", &kSans},
    {"ms shell dlg 2", &kSans},
    {"system", &kSans},
    {"segoe ui", &kSans},
    {"tahoma", &kSans},
    {"lucida sans unicode", &kSans},
    {"verdana", &kWideSans},
    {"times new roman", &kSerif},
    {"times", &kSerif},
    {"ms serif", &kSerif},
    {"palatino linotype", &kSerif},
    {"book antiqua", &kSerif},
    {"georgia", &kSerif},
    {"courier new", &kMono},
    {"courier", &kMono},
    {"lucida console", &kMono},
    {"consolas", &kMono},
    {"fixedsys", &kMono},
    {"terminal", &kMono},
    {"symbol", &kSymbol},
    {"ms gothic", &kJaGothic},
    {"ms ゴシック", &kJaGothic},
    {"ms pgothic", &kJaPGothic},
    {"ms pゴシック", &kJaPGothic},
    {"ms ui gothic", &kJaPGothic},
    {"meiryo", &kJaPGothic},
    {"meiryo ui", &kJaPGothic},
    {"メイリオ", &kJaPGothic},
    {"yu gothic", &kJaPGothic},
    {"yu gothic ui", &kJaPGothic},
    {"游ゴシック", &kJaPGothic},
    {"ms mincho", &kJaMincho},
    {"ms 明朝", &kJaMincho},
    {"ms pmincho", &kJaPMincho},
    {"ms p明朝", &kJaPMincho},
    {"yu mincho", &kJaPMincho},
    {"游明朝", &kJaPMincho},
    {"gulim", &kKoSans},
    {"gulimche", &kKoSans},
    {"굴림", &kKoSans},
    {"굴림체", &kKoSans},
    {"dotum", &kKoSans},
    {"dotumche", &kKoSans},
    {"돋움", &kKoSans},
    {"malgun gothic", &kKoSans},
    {"맑은 고딕", &kKoSans},
    {"batang", &kKoSerif},
    {"batangche", &kKoSerif},
    {"바탕", &kKoSerif},
    {"바탕체", &kKoSerif},
    {"gungsuh", &kKoSerif},
    {"mingliu", &kTcSerif},
    {"pmingliu", &kTcSerif},
    {"mingliu_hkscs", &kTcSerif},
    {"細明體", &kTcSerif},
    {"新細明體", &kTcSerif},
    {"microsoft jhenghei", &kTcSans},
    {"微軟正黑體", &kTcSans},
    {"simsun", &kScSerif},
    {"nsimsun", &kScSerif},
    {"宋体", &kScSerif},
    {"新宋体", &kScSerif},
    {"simhei", &kScSans},
    {"黑体", &kScSans},
    {"microsoft yahei", &kScSans},
    {"微软雅黑", &kScSans},
};

// Removes every space, inner ones too, and lowers ASCII letters, so "Liberation Sans" equals
// "liberationsans". NormalizeFaceName differs: it keeps inner spaces.
std::string Squeezed(std::string_view family) {
    std::string out;
    for (char c : family)
        if (c != ' ') out.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
    return out;
}

// The font's families (fontconfig lists localized names too) include `family`.
bool HasFamily(FcPattern* font, const std::string& family) {
    const std::string wanted = Squeezed(family);
    FcChar8* value = nullptr;
    // Asking for an index past the last name gives a result other than FcResultMatch, which ends
    // the loop.
    for (int i = 0; FcPatternGetString(font, FC_FAMILY, i, &value) == FcResultMatch; ++i)
        if (Squeezed(reinterpret_cast<const char*>(value)) == wanted) return true;
    return false;
}

// The family's English name where the font has one, else its first: the order
// of the names follows the languages of the locale fontconfig first saw.
std::string EnglishFamily(FcPattern* font) {
    FcChar8* family = nullptr;
    FcChar8* lang = nullptr;
    // Names and their languages are parallel lists in the pattern, so the same index i must be
    // used for both.
    for (int i = 0; FcPatternGetString(font, FC_FAMILY, i, &family) == FcResultMatch; ++i)
        if (FcPatternGetString(font, FC_FAMILYLANG, i, &lang) == FcResultMatch &&
            std::string_view(reinterpret_cast<const char*>(lang)) == "en")
            return reinterpret_cast<const char*>(family);
    if (FcPatternGetString(font, FC_FAMILY, 0, &family) == FcResultMatch)
        return reinterpret_cast<const char*>(family);
    return {};
}

// Strings read from a pattern belong to it. They are copied into the FaceFile here, so the caller
// may destroy the pattern afterwards. A font without a file gives nullopt.
std::optional<FaceFile> FaceOf(FcPattern* font) {
    FcChar8* file = nullptr;
    if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch) return std::nullopt;
    FaceFile face;
    face.path = reinterpret_cast<const char*>(file);
    int index = 0;
    if (FcPatternGetInteger(font, FC_INDEX, 0, &index) == FcResultMatch) face.index = index;
    face.family = EnglishFamily(font);
    return face;
}

FcPattern* StylePattern(const FontQuery& query) {
    FcPattern* pattern = FcPatternCreate();
    // fontconfig has its own weight scale, so the OpenType value is converted: 400 becomes 80 and
    // 700 becomes 200. The caller owns the returned pattern and must destroy it.
    FcPatternAddInteger(pattern, FC_WEIGHT, FcWeightFromOpenType(query.weight));
    FcPatternAddInteger(pattern, FC_SLANT, query.italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    return pattern;
}

// The face of exactly this family (in the query's style), if installed. The
// configuration's pattern rules stay out: they only add other families, which
// the answer may not have, and cost a few million instructions a call.
std::optional<FaceFile> MatchFamily(const std::string& family, const FontQuery& query) {
    FcPattern* pattern = StylePattern(query);
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* font = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    std::optional<FaceFile> face;
    // FcFontMatch answers with the nearest font even when the family is not installed, so a
    // request for Tahoma may bring back DejaVu Sans. Checking the family turns such an answer into
    // nullopt, which lets the caller go on to its next candidate.
    if (font && HasFamily(font, family)) face = FaceOf(font);
    if (font) FcPatternDestroy(font);
    return face;
}

// Opens and scans the font file itself, which is slow; Resolve calls it only for an explicit CJK
// charset, and MatchFace caches the outcome. The same language for another territory counts as
// covered. The language set belongs to the pattern and must be read before that is destroyed.
bool CoversLanguage(const FaceFile& face, const char* lang) {
    FcPattern* pattern = FcFreeTypeQuery(reinterpret_cast<const FcChar8*>(face.path.c_str()),
                                         face.index, nullptr, nullptr);
    if (!pattern) return false;
    FcLangSet* langs = nullptr;
    bool covers = false;
    if (FcPatternGetLangSet(pattern, FC_LANG, 0, &langs) == FcResultMatch)
        covers =
            FcLangSetHasLang(langs, reinterpret_cast<const FcChar8*>(lang)) != FcLangDifferentLang;
    FcPatternDestroy(pattern);
    return covers;
}

bool IsCjkCharset(BYTE charset) {
    return charset == SHIFTJIS_CHARSET || charset == HANGUL_CHARSET || charset == GB2312_CHARSET ||
           charset == CHINESEBIG5_CHARSET || charset == JOHAB_CHARSET;
}

BYTE EffectiveCharset(BYTE charset) {
    // Only DEFAULT_CHARSET depends on the ANSI code page: under 932 it becomes SHIFTJIS_CHARSET,
    // under 1252 it stays DEFAULT_CHARSET. An explicit charset passes through unchanged.
    if (charset != DEFAULT_CHARSET) return charset;
    switch (GetACP()) {
    case 932:
        return SHIFTJIS_CHARSET;
    case 936:
        return GB2312_CHARSET;
    case 949:
        return HANGUL_CHARSET;
    case 950:
        return CHINESEBIG5_CHARSET;
    default:
        return DEFAULT_CHARSET;
    }
}

// Families for a charset, or for the pitch and family bits when the charset has none.
const std::vector<std::string>& GenericFamilies(const FontQuery& query) {
    // The charset is decided before pitch and family, so a fixed-pitch request with
    // SHIFTJIS_CHARSET still gets kJaPGothic. Callers pass the effective charset, as
    // DEFAULT_CHARSET would otherwise drop to the pitch test under a CJK code page.
    switch (query.charset) {
    case SHIFTJIS_CHARSET:
        return kJaPGothic;
    case HANGUL_CHARSET:
    case JOHAB_CHARSET:
        return kKoSans;
    case GB2312_CHARSET:
        return kScSans;
    case CHINESEBIG5_CHARSET:
        return kTcSerif;
    case SYMBOL_CHARSET:
        return kSymbol;
    default:
        break;
    }
    // The low two bits hold the pitch and the high four the family: 0x31 is fixed and modern and
    // gives kMono, 0x12 is variable and roman and gives kSerif.
    if ((query.pitchAndFamily & 0x03) == FIXED_PITCH || (query.pitchAndFamily & 0xF0) == FF_MODERN)
        return kMono;
    if ((query.pitchAndFamily & 0xF0) == FF_ROMAN) return kSerif;
    return kSans;
}

// The order of the list is the order of preference. An empty list gives nullopt, which is how a
// name without substitutes falls through in Resolve.
std::optional<FaceFile> FirstInstalled(const std::vector<std::string>& families,
                                       const FontQuery& query) {
    for (const std::string& family : families)
        if (auto face = MatchFamily(family, query)) return face;
    return std::nullopt;
}

std::optional<FaceFile> AnyFace(const FontQuery& query) {
    FcPattern* pattern = StylePattern(query);
    if (const char* lang = LanguageOfCharset(query.charset))
        FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>(lang));
    // No family is named here, so unlike MatchFamily this needs the configuration's rules to
    // supply the default families. Whatever font comes back is accepted; nullopt is left for when
    // fontconfig finds no font or the font has no file.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* font = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    std::optional<FaceFile> face;
    if (font) {
        face = FaceOf(font);
        FcPatternDestroy(font);
    }
    return face;
}

// `query` carries the charset as asked for: DEFAULT_CHARSET keeps the named face, an
// explicit CJK charset does not keep a face without that language.
std::optional<FaceFile> Resolve(const FontQuery& query) {
    FontQuery effective = query;
    effective.charset = EffectiveCharset(query.charset);
    std::optional<FaceFile> face;
    // Tested in normalized form, so a name made only of spaces counts as no name and goes on to
    // the charset and pitch families.
    if (!NormalizeFaceName(query.name).empty()) face = MatchFamily(query.name, query);
    if (!face) face = FirstInstalled(SubstituteFamilies(query.name), query);
    const char* lang = LanguageOfCharset(query.charset);
    // Arial with SHIFTJIS_CHARSET may first find Liberation Sans, which lacks Japanese; it is
    // dropped here and kJaPGothic is tried next. Arial with DEFAULT_CHARSET keeps Liberation Sans
    // even under code page 932, since the test uses the charset as asked for.
    if (face && IsCjkCharset(query.charset) && lang && !CoversLanguage(*face, lang)) face.reset();
    if (!face) face = FirstInstalled(GenericFamilies(effective), effective);
    if (!face) face = AnyFace(effective);
    return face;
}

using QueryKey = std::tuple<std::string, bool, bool, BYTE, BYTE, BYTE>;

QueryKey KeyOf(const FontQuery& query) {
    // Weights are reduced to two classes, so 400 and 500 share an entry and the first one asked
    // for settles the face for both. Both charsets are needed because Resolve treats
    // DEFAULT_CHARSET differently from the explicit charset it stands for.
    return {
        NormalizeFaceName(query.name),   query.weight >= FW_SEMIBOLD, query.italic, query.charset,
        EffectiveCharset(query.charset), query.pitchAndFamily};
}

// A face with the characters it covers (kept for the process).
struct CoveringFace {
    FaceFile face;
    FcCharSet* chars;
};

// Every installed face, best match for the style and charset's language first.
std::vector<CoveringFace> SortedFaces(const FontQuery& query, BYTE charset) {
    FcPattern* pattern = StylePattern(query);
    if (const char* lang = LanguageOfCharset(charset))
        FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>(lang));
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    // FcFalse turns trimming off: fonts that add no new characters to those before them stay in
    // the list too.
    FcFontSet* fonts = FcFontSort(nullptr, pattern, FcFalse, nullptr, &result);
    std::vector<CoveringFace> out;
    for (int i = 0; fonts && i < fonts->nfont; ++i) {
        FcCharSet* chars = nullptr;
        auto face = FaceOf(fonts->fonts[i]);
        // FcCharSetCopy takes a reference of its own; without it the set would be freed with the
        // font set below. The cache keeps that reference for the life of the process.
        if (face && FcPatternGetCharSet(fonts->fonts[i], FC_CHARSET, 0, &chars) == FcResultMatch)
            out.push_back({*face, FcCharSetCopy(chars)});
    }
    if (fonts) FcFontSetDestroy(fonts);
    FcPatternDestroy(pattern);
    return out;
}

struct MatchCache {
    // Guards all three maps. It is not recursive, so MatchFace, FallbackFaces and FaceCovering
    // must not call one another, and the helpers they call must not lock it.
    std::mutex mutex;
    std::map<QueryKey, std::optional<FaceFile>> faces;
    std::map<QueryKey, std::vector<FaceFile>> fallbacks;
    // Keyed by bold, italic and effective charset only, because SortedFaces uses neither the name
    // nor the pitch.
    std::map<std::tuple<bool, bool, BYTE>, std::vector<CoveringFace>> sorted;
};

MatchCache& Cache() {
    static MatchCache* cache = new MatchCache;
    return *cache;
}

// Different families can lead to the same file, and the first position wins, so an early
// preference is not lost to a later list. A family that was not found is skipped.
void AddUnique(std::vector<FaceFile>& faces, const std::optional<FaceFile>& face) {
    if (!face) return;
    for (const FaceFile& known : faces)
        if (known == *face) return;
    faces.push_back(*face);
}

} // namespace

std::string NormalizeFaceName(std::string_view name) {
    std::string out;
    for (char32_t c : Utf8ToUtf32(name)) {
        // Works on code points: full-width M, U+FF2D, becomes U+004D here and then "m" below, so
        // this step has to come before the lower-casing. The ideographic space lies outside the
        // range and is handled separately.
        if (c >= 0xFF01 && c <= 0xFF5E) c -= 0xFEE0; // full-width ASCII
        if (c == 0x3000) c = ' ';
        if (c >= 'A' && c <= 'Z') c += 'a' - 'A';
        AppendUtf8(out, c);
    }
    const size_t first = out.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    // Trims outer spaces only: for " arial " first is 1 and the last letter is at 5, so 5 - 1 + 1
    // = 5 characters are kept.
    return out.substr(first, out.find_last_not_of(' ') - first + 1);
}

const std::vector<std::string>& SubstituteFamilies(std::string_view name) {
    const std::string key = NormalizeFaceName(name);
    for (const Substitute& s : kSubstitutes)
        if (key == s.name) return *s.families;
    return kNone;
}

bool IsSymbolFaceName(std::string_view name) {
    return NormalizeFaceName(name) == "symbol";
}

const char* LanguageOfCharset(BYTE charset) {
    // Resolves DEFAULT_CHARSET itself, so callers may pass the raw or the effective charset. A
    // charset used for several languages is represented by one of them. Null means no language is
    // implied, and callers then leave out the language condition.
    switch (EffectiveCharset(charset)) {
    case SHIFTJIS_CHARSET:
        return "ja";
    case HANGUL_CHARSET:
    case JOHAB_CHARSET:
        return "ko";
    case GB2312_CHARSET:
        return "zh-cn";
    case CHINESEBIG5_CHARSET:
        return "zh-tw";
    case GREEK_CHARSET:
        return "el";
    case TURKISH_CHARSET:
        return "tr";
    case VIETNAMESE_CHARSET:
        return "vi";
    case HEBREW_CHARSET:
        return "he";
    case ARABIC_CHARSET:
        return "ar";
    case BALTIC_CHARSET:
        return "lt";
    case RUSSIAN_CHARSET:
        return "ru";
    case THAI_CHARSET:
        return "th";
    case EASTEUROPE_CHARSET:
        return "pl";
    default:
        return nullptr;
    }
}

std::optional<FaceFile> MatchFace(const FontQuery& query) {
    MatchCache& cache = Cache();
    std::lock_guard lock(cache.mutex);
    const QueryKey key = KeyOf(query);
    auto it = cache.faces.find(key);
    // A nullopt result is stored as well, so a failed search is not repeated for the same key.
    if (it == cache.faces.end()) it = cache.faces.emplace(key, Resolve(query)).first;
    return it->second;
}

std::vector<FaceFile> FallbackFaces(const FontQuery& query) {
    MatchCache& cache = Cache();
    std::lock_guard lock(cache.mutex);
    const QueryKey key = KeyOf(query);
    auto it = cache.fallbacks.find(key);
    if (it != cache.fallbacks.end()) return it->second;
    FontQuery effective = query;
    effective.charset = EffectiveCharset(query.charset);
    std::vector<FaceFile> faces;
    // Families for the request's own charset go first. Han characters occur in Japanese, Korean
    // and Chinese fonts with different shapes, and the first face that has the character draws it.
    for (const std::string& family : GenericFamilies(effective))
        AddUnique(faces, MatchFamily(family, effective));
    // The same broad lists follow for every request, and their order decides between scripts:
    // Japanese, Korean, Simplified, then Traditional Chinese. Overlaps such as DejaVu Sans in
    // kSans and kWideSans are removed by AddUnique.
    for (const auto* list :
         {&kSans, &kWideSans, &kSymbol, &kJaPGothic, &kKoSans, &kScSans, &kTcSans})
        for (const std::string& family : *list)
            AddUnique(faces, MatchFamily(family, effective));
    return cache.fallbacks.emplace(key, std::move(faces)).first->second;
}

std::optional<FaceFile> FaceCovering(char32_t ch, const FontQuery& query) {
    MatchCache& cache = Cache();
    std::lock_guard lock(cache.mutex);
    const BYTE charset = EffectiveCharset(query.charset);
    const auto key = std::make_tuple(query.weight >= FW_SEMIBOLD, query.italic, charset);
    auto it = cache.sorted.find(key);
    // The costly sort runs once per key, while the scan below runs on each call. Its first hit is
    // the best match, as the list is in fontconfig's order of preference.
    if (it == cache.sorted.end()) it = cache.sorted.emplace(key, SortedFaces(query, charset)).first;
    for (const CoveringFace& candidate : it->second)
        if (FcCharSetHasChar(candidate.chars, ch)) return candidate.face;
    return std::nullopt;
}

} // namespace yplat

// fontconfig loses a few blocks while it parses its configuration files; LeakSanitizer
// (in sanitizer builds) reads this list and does not report them.
extern "C" const char* __lsan_default_suppressions() {
    // The rule hides each leak whose stack shows a frame in this library, so a pattern our own
    // code forgets to destroy may go unreported as well.
    return "leak:libfontconfig.so\n";
}
