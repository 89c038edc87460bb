/*
 * Turns a LOGFONTW and a scale into a realized font and keeps recent ones in a cache. RealizeFont
 * looks the request up by a byte key; on a miss FontEngine::Build matches a face, works out the
 * pixel scaling, and derives the rendering style, metrics and decorations from it. The
 * RealizedFont methods then pass characters to the font's instance, with Symbol codes mapped to
 * Unicode first. The cache, the raster counter and the glyph calls share the engine mutex, which
 * the helpers here expect their callers to hold.
 */
#include "platform/gdi/font/fontengine.h"

#include "platform/gdi/font/fontcharset.h"
#include "platform/gdi/font/fontinstance.h"
#include "platform/kernel/utf.h"
#include "platform/winlocale.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <list>
#include <unordered_map>

namespace yplat {

namespace {

constexpr size_t kCachedFonts = 128;
constexpr double kDefaultCellHeight = 16;
constexpr int kMaxPixels = 2048; // largest em or cell height realized
constexpr double kPi = 3.14159265358979323846;

std::string Utf8OfFaceName(const WCHAR* name) {
    size_t length = 0;
    // A name that fills all LF_FACESIZE units has no terminator, so the bound is tested first.
    while (length < LF_FACESIZE && name[length])
        ++length;
    return Utf16ToUtf8(std::u16string_view(name, length));
}

int Round(double v) {
    return static_cast<int>(std::lround(v));
}

// A requested size in whole pixels, within what a glyph bitmap can sensibly hold.
int PixelSize(double v) {
    // Clamping before rounding also keeps the conversion to int in range: 0.3 gives 1 and 5000
    // gives 2048.
    return Round(std::clamp(v, 1.0, static_cast<double>(kMaxPixels)));
}

// A family named in the request wins. Otherwise it is derived from the face, with fixed pitch
// tested before the name, so a fixed-pitch serif face reports FF_MODERN.
BYTE FamilyBits(const LOGFONTW& lf, const FontFace* face) {
    if (lf.lfPitchAndFamily & 0xF0) return lf.lfPitchAndFamily & 0xF0;
    if (!face) return FF_SWISS;
    if (face->fixedPitch) return FF_MODERN;
    const std::string& family = face->family;
    for (const char* serif : {"Serif", "Mincho", "Times", "Ming"})
        if (family.find(serif) != std::string::npos) return FF_ROMAN;
    return FF_SWISS;
}

// Font units to pixels, vertical and horizontal, and the style to render with.
struct Scaling {
    double unitY = 12.0 / 2048; // pixels per font unit
    double unitX = 12.0 / 2048;
    int em = 12;
    int cell = 0; // requested cell height, 0 when the em was requested
};

// A negative lfHeight asks for an em size, a positive one for a cell height, and zero for the
// default cell. Without a face and at scale 1, -16 gives em 16, while 16 gives cell 16 over 2457
// units, so the em becomes 13.
Scaling ScalingOf(const LOGFONTW& lf, double scale, const FontFace* face) {
    Scaling sc;
    const int upem = face ? face->unitsPerEm : 2048;
    // At least 1, since the cell height is divided by it below.
    const int units = face ? std::max(1, face->winAscent + face->winDescent) : upem * 12 / 10;
    if (lf.lfHeight < 0) {
        sc.em = PixelSize(-static_cast<double>(lf.lfHeight) * scale);
        // Taken from the rounded em, so the metrics agree with the size that is rendered.
        sc.unitY = static_cast<double>(sc.em) / upem;
    } else {
        sc.cell = PixelSize(lf.lfHeight > 0 ? lf.lfHeight * scale : kDefaultCellHeight * scale);
        // Here the scale comes from the cell and is not recomputed from the rounded em, so ascent
        // and descent together still fill the cell.
        sc.unitY = sc.cell / static_cast<double>(units);
        sc.em = PixelSize(sc.unitY * upem);
    }
    sc.unitX = sc.unitY;
    if (lf.lfWidth != 0) {
        const double natural = (face ? face->avgCharWidth : upem / 2) * sc.unitY;
        const double wanted = PixelSize(std::abs(static_cast<double>(lf.lfWidth)) * scale);
        // Only the horizontal scale is stretched: a natural average of 8 pixels and a wanted width
        // of 12 make unitX 1.5 times unitY. A face without an average width stays unstretched.
        if (natural > 0) sc.unitX = sc.unitY * wanted / natural;
        // The em stays within the size limit in both directions.
        sc.unitX = std::min(sc.unitX, sc.unitY * kMaxPixels / sc.em);
    }
    return sc;
}

TEXTMETRICW MetricsOf(const LOGFONTW& lf, const Scaling& sc, const FontFace* face, bool symbol,
                      int boldExtra) {
    TEXTMETRICW tm{};
    const int upem = face ? face->unitsPerEm : 2048;
    const int winAscent = face ? face->winAscent : upem * 9 / 10;
    const int winDescent = face ? face->winDescent : upem * 3 / 10;
    tm.tmAscent = Round(winAscent * sc.unitY);
    // With a requested cell the descent is the remainder, so the height comes out exact; rounding
    // 12.5 and 3.5 separately would give 13 + 4 = 17 instead of 16.
    tm.tmDescent = sc.cell ? sc.cell - tm.tmAscent : Round(winDescent * sc.unitY);
    tm.tmHeight = tm.tmAscent + tm.tmDescent;
    tm.tmInternalLeading = std::max(0, tm.tmHeight - sc.em);
    if (face) {
        // The line gap counts only as far as the win extents have not already used it up: gap 100,
        // win total 2400 and hhea total 2350 leave 50 units. A negative rest becomes 0.
        const int gap =
            face->lineGap - ((winAscent + winDescent) - (face->hheaAscent + face->hheaDescent));
        tm.tmExternalLeading = std::max(0, Round(gap * sc.unitY));
    }
    const int avg = face ? face->avgCharWidth : upem / 2;
    tm.tmAveCharWidth = std::max(1, Round(avg * sc.unitX) + boldExtra);
    tm.tmMaxCharWidth = std::max(
        tm.tmAveCharWidth, face ? Round((face->xMax - face->xMin) * sc.unitX) + boldExtra : 0);
    // Weight 0 means no preference, so the face's own weight is reported.
    tm.tmWeight = lf.lfWeight ? lf.lfWeight : (face ? face->weightClass : FW_NORMAL);
    tm.tmOverhang = 0;
    tm.tmDigitizedAspectX = 96;
    tm.tmDigitizedAspectY = 96;
    tm.tmFirstChar = 0x20;
    tm.tmLastChar = 0xFFFC;
    tm.tmDefaultChar = 0x1F;
    tm.tmBreakChar = 0x20;
    tm.tmItalic = lf.lfItalic ? 255 : 0;
    tm.tmUnderlined = lf.lfUnderline ? 255 : 0;
    tm.tmStruckOut = lf.lfStrikeOut ? 255 : 0;
    // In Win32 the TMPF_FIXED_PITCH bit means the opposite of its name: it is set for
    // variable-pitch fonts.
    const bool fixed = face && face->fixedPitch;
    tm.tmPitchAndFamily = static_cast<BYTE>((fixed ? 0 : TMPF_FIXED_PITCH) | TMPF_VECTOR |
                                            TMPF_TRUETYPE | FamilyBits(lf, face));
    if (symbol)
        tm.tmCharSet = SYMBOL_CHARSET;
    else if (lf.lfCharSet == DEFAULT_CHARSET)
        tm.tmCharSet = CharsetOfCodePage(GetACP());
    else
        tm.tmCharSet = lf.lfCharSet;
    return tm;
}

// Tops are pixel offsets downward from the baseline, so the underline is positive and the
// strikeout normally negative. The font's underline position has the opposite sign and is taken as
// the middle of the stroke, hence the half height subtracted.
FontDecorations DecorationsOf(const Scaling& sc, const FontFace* face, const TEXTMETRICW& tm) {
    FontDecorations d;
    const int upem = face ? face->unitsPerEm : 2048;
    const int ulPos = face ? face->underlinePosition : -upem / 10;
    const int ulThick = face ? face->underlineThickness : upem / 20;
    d.underlineHeight = std::max(1, Round(ulThick * sc.unitY));
    d.underlineTop = std::max(1, Round(-ulPos * sc.unitY - d.underlineHeight / 2.0));
    // An underline reaching below the cell moves up, but never closer than one pixel under the
    // baseline, even if it then still overhangs.
    if (d.underlineTop + d.underlineHeight > tm.tmDescent)
        d.underlineTop = std::max(1, static_cast<int>(tm.tmDescent) - d.underlineHeight);
    const int stPos = face ? face->strikeoutPosition : upem * 26 / 100;
    const int stSize = face ? face->strikeoutSize : ulThick;
    d.strikeoutHeight = std::max(1, Round(stSize * sc.unitY));
    d.strikeoutTop = -Round(stPos * sc.unitY);
    return d;
}

// Realized fonts by request, most recently used first.
class FontCache {
public:
    std::shared_ptr<RealizedFont> Find(const std::string& key) {
        auto it = index_.find(key);
        if (it == index_.end()) return nullptr;
        // Splicing moves the node without invalidating iterators, so the index needs no update.
        order_.splice(order_.begin(), order_, it->second);
        return it->second->second;
    }

    // The key must not be present yet: a second entry would leave the older node in the list, and
    // evicting that would remove the newer one's index entry. RealizeFont ensures this by calling
    // Find first under the same lock.
    void Add(const std::string& key, std::shared_ptr<RealizedFont> font) {
        order_.emplace_front(key, std::move(font));
        index_[key] = order_.begin();
        while (order_.size() > kCachedFonts) {
            // The index entry goes first because its key is read from the node being removed.
            // Eviction drops just the cache's reference; a font still held elsewhere lives on.
            index_.erase(order_.back().first);
            order_.pop_back();
        }
    }

private:
    using Entry = std::pair<std::string, std::shared_ptr<RealizedFont>>;
    std::list<Entry> order_;
    std::unordered_map<std::string, std::list<Entry>::iterator> index_;
};

// Never destroyed, so the cached fonts are not torn down during static destruction.
FontCache& Cache() {
    static FontCache* cache = new FontCache;
    return *cache;
}

// The key is the raw bytes of the structure and the scale. Units after the name's terminator are
// zeroed, or leftovers there would make equal requests look different.
std::string KeyOf(const LOGFONTW& lf, double scale) {
    LOGFONTW clean = lf;
    bool ended = false;
    for (WCHAR& c : clean.lfFaceName) {
        if (ended) c = 0;
        ended = ended || c == 0;
    }
    std::string key(reinterpret_cast<const char*>(&clean), sizeof(clean));
    key.append(reinterpret_cast<const char*>(&scale), sizeof(scale));
    // DEFAULT_CHARSET fonts follow the process code page.
    if (lf.lfCharSet == DEFAULT_CHARSET) key += std::to_string(GetACP());
    return key;
}

std::uint64_t& RasterCounter() {
    static std::uint64_t counter = 0;
    return counter;
}

} // namespace

// Builds realized fonts; the only maker of RealizedFont.
class FontEngine {
public:
    static std::shared_ptr<RealizedFont> Build(const LOGFONTW& lf, double scale) {
        std::shared_ptr<RealizedFont> font(new RealizedFont);
        font->logFont_ = lf;
        FontQuery query;
        query.name = Utf8OfFaceName(lf.lfFaceName);
        // The matcher sees 400 for a weight of zero or less, and at most 1000.
        query.weight = lf.lfWeight > 0 ? std::min<LONG>(lf.lfWeight, 1000) : FW_NORMAL;
        query.italic = lf.lfItalic != 0;
        query.charset = lf.lfCharSet;
        query.pitchAndFamily = lf.lfPitchAndFamily;
        font->symbol_ = lf.lfCharSet == SYMBOL_CHARSET || IsSymbolFaceName(query.name);

        std::shared_ptr<FontFace> primary;
        // Without a match primary stays null, and the helpers fall back to made-up proportions on
        // a 2048-unit em.
        if (auto file = MatchFace(query)) primary = LoadFace(*file);
        const Scaling sc = ScalingOf(lf, scale, primary.get());

        FontStyle style;
        style.ppemY = sc.em;
        style.ppemX = sc.em * sc.unitX / sc.unitY;
        // Tenths of a degree to radians: 900 gives pi/2. The remainder drops full turns and keeps
        // the sign.
        style.angle = (lf.lfEscapement % 3600) * kPi / 1800.0;
        style.bold = query.weight >= FW_SEMIBOLD;
        style.italic = query.italic;
        style.mono = lf.lfQuality == NONANTIALIASED_QUALITY;
        font->angle_ = style.angle;
        font->impl_ = std::make_unique<FontInstanceImpl>(query, style, primary);

        // Asked before the metrics are computed, because synthetic bold widens the character
        // widths.
        const FaceUse* use = font->impl_->Primary();
        font->syntheticBold_ = use && use->syntheticBold;
        font->syntheticItalic_ = use && use->syntheticItalic;
        const int boldExtra = font->syntheticBold_ ? BoldStrengthPixels(sc.em) : 0;
        font->metrics_ = MetricsOf(lf, sc, primary.get(), font->symbol_, boldExtra);
        font->decorations_ = DecorationsOf(sc, primary.get(), font->metrics_);
        font->resolvedFamily_ = primary ? primary->family : std::string();
        // The requested name is reported even when another face was substituted; an empty request
        // reports the family found.
        font->faceName_ =
            query.name.empty() ? Utf8ToUtf16(font->resolvedFamily_) : Utf8ToUtf16(query.name);
        return font;
    }
};

int BoldStrengthPixels(int em) {
    // One pixel per 24 of em and at least one: em 16 gives 1, em 48 gives 2.
    return std::max(1, Round(em / 24.0));
}

void CountGlyphRaster() {
    // Takes no lock itself, so the caller has to hold the engine mutex.
    ++RasterCounter();
}

std::uint64_t GlyphRasterCount() {
    std::lock_guard lock(EngineMutex());
    return RasterCounter();
}

std::shared_ptr<RealizedFont> RealizeFont(const LOGFONTW& logFont, double scale) {
    // Held across lookup, build and insert, so two threads cannot build the same font twice.
    // Evicting a font's last reference runs ~RealizedFont inside this scope, so the mutex must let
    // its owner lock it again.
    std::lock_guard lock(EngineMutex());
    const std::string key = KeyOf(logFont, scale);
    if (auto font = Cache().Find(key)) return font;
    auto font = FontEngine::Build(logFont, scale);
    Cache().Add(key, font);
    return font;
}

RealizedFont::~RealizedFont() {
    std::lock_guard lock(EngineMutex());
    // Released explicitly while the lock is held; members are otherwise destroyed after the body,
    // when the guard is already gone.
    impl_.reset();
}

const FontGlyph& RealizedFont::Glyph(char32_t ch) {
    std::lock_guard lock(EngineMutex());
    return impl_->Glyph(symbol_ ? SymbolToUnicode(ch) : ch);
}

void RealizedFont::Glyphs(std::u32string_view text, std::vector<const FontGlyph*>& out) {
    // One lock serves the whole text, and the output gets one pointer per character in text order.
    std::lock_guard lock(EngineMutex());
    out.clear();
    out.reserve(text.size());
    for (char32_t ch : text)
        out.push_back(&impl_->Glyph(symbol_ ? SymbolToUnicode(ch) : ch));
}

bool RealizedFont::GlyphSource(char32_t ch, FontGlyphSource& source) {
    std::lock_guard lock(EngineMutex());
    return impl_->Source(symbol_ ? SymbolToUnicode(ch) : ch, source);
}

bool RealizedFont::Covers(char32_t ch) {
    std::lock_guard lock(EngineMutex());
    return impl_->Covers(symbol_ ? SymbolToUnicode(ch) : ch);
}

// Units, if given, receives the count of UTF-16 units behind each character, which lets a caller
// map back to text positions: "A" followed by a surrogate pair gives two characters and the counts
// 1 and 2.
std::u32string DecodeUtf16(std::u16string_view text, std::vector<int>* units) {
    std::u32string out;
    out.reserve(text.size());
    if (units) {
        units->clear();
        units->reserve(text.size());
    }
    char32_t c = 0;
    for (size_t i = 0; i < text.size();) {
        const size_t taken = DecodeUtf16Char(text.substr(i), &c);
        out.push_back(c);
        if (units) units->push_back(static_cast<int>(taken));
        // The loop ends only because each decoding step takes at least one unit.
        i += taken;
    }
    return out;
}

} // namespace yplat
