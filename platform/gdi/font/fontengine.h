// The font engine under GDI text: a LOGFONTW is realized as a face found through
// fontconfig (with our own substitutes for the Windows faces), sized, styled and
// rotated, and its glyphs are rendered by FreeType into 8-bit grey coverage.
// Realized fonts are shared and cached; so are their glyphs.
#pragma once

#include "platform/wingdi_font.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace yplat {

// 8-bit coverage of one glyph, rows top-down. (left, top) is the offset of its
// top-left pixel from the pen position on the baseline, in device pixels (y down).
struct GlyphMask {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> coverage;
};

struct FontGlyph {
    int advance = 0; // pen advance along the baseline, pixels
    int inkLeft = 0; // unrotated ink extent from the pen position: [inkLeft, inkRight)
    int inkRight = 0;
    GlyphMask mask; // as drawn (rotated with the font)
};

// Positions of the decorations, pixels below the baseline (negative: above).
struct FontDecorations {
    int underlineTop = 0;
    int underlineHeight = 1;
    int strikeoutTop = 0;
    int strikeoutHeight = 1;
};

// Where a glyph's outline comes from, for vector output of the same text: the font file and
// face index, the glyph index in it, the em size in device pixels and the synthetic styles.
struct FontGlyphSource {
    std::string path;
    int faceIndex = 0;
    unsigned glyphIndex = 0;
    double ppemX = 0;
    double ppemY = 0;
    bool syntheticBold = false;
    bool syntheticItalic = false;
};

struct FontFace;
class FontInstanceImpl;

// A LOGFONTW made concrete at one device scale. Thread-safe.
class RealizedFont {
public:
    ~RealizedFont();
    RealizedFont(const RealizedFont&) = delete;
    RealizedFont& operator=(const RealizedFont&) = delete;

    const LOGFONTW& LogFont() const { return logFont_; }
    const TEXTMETRICW& Metrics() const { return metrics_; }
    const FontDecorations& Decorations() const { return decorations_; }
    // The face name GetTextFaceW reports: the requested name, or the substitute's
    // family when none was requested.
    const std::u16string& FaceName() const { return faceName_; }
    // The family of the face the glyphs come from (for diagnostics and tests).
    const std::string& ResolvedFamily() const { return resolvedFamily_; }
    bool SyntheticBold() const { return syntheticBold_; }
    bool SyntheticItalic() const { return syntheticItalic_; }
    bool SymbolEncoded() const { return symbol_; }
    // Escapement in radians, counter-clockwise.
    double Angle() const { return angle_; }
    bool Rotated() const { return angle_ != 0.0; }

    // The glyph of a character (Symbol codes already mapped when the font is a
    // Symbol font). The reference stays valid while the font lives.
    const FontGlyph& Glyph(char32_t ch);
    int Advance(char32_t ch) { return Glyph(ch).advance; }
    // The glyphs of a whole text, looked up under one lock.
    void Glyphs(std::u32string_view text, std::vector<const FontGlyph*>& out);
    // True when some face (the font's own or a fallback) covers the character.
    bool Covers(char32_t ch);
    // The face and glyph a character is drawn from; false when no face could be loaded.
    bool GlyphSource(char32_t ch, FontGlyphSource& source);

private:
    friend class FontEngine;
    RealizedFont() = default;

    LOGFONTW logFont_{};
    TEXTMETRICW metrics_{};
    FontDecorations decorations_{};
    std::u16string faceName_;
    std::string resolvedFamily_;
    bool syntheticBold_ = false;
    bool syntheticItalic_ = false;
    bool symbol_ = false;
    double angle_ = 0.0;
    std::unique_ptr<FontInstanceImpl> impl_;
};

// Realizes a logical font; scale is device pixels per logical unit. Never null:
// when no face matches at all, the engine's last-resort face is used. Two
// requests with the same record and scale share one realized font.
std::shared_ptr<RealizedFont> RealizeFont(const LOGFONTW& logFont, double scale = 1.0);

// Number of glyph rasterisations since the process started (the glyph cache
// keeps this from growing when the same text is drawn again).
std::uint64_t GlyphRasterCount();

// UTF-16 to code points; an unpaired surrogate stands for itself. `units`, when
// given, receives the number of UTF-16 units each code point took.
std::u32string DecodeUtf16(std::u16string_view text, std::vector<int>* units = nullptr);

} // namespace yplat
