// One realized size and style of a font: the faces it draws from (its own and
// the fallbacks it needed) and its glyph cache. Internal to the font engine;
// callers hold EngineMutex().
#pragma once

#include "platform/gdi/font/fontengine.h"
#include "platform/gdi/font/fontface.h"

#include <array>
#include <unordered_map>

namespace yplat {

struct FontStyle {
    double ppemX = 12; // horizontal em in pixels (after lfWidth)
    double ppemY = 12;
    double angle = 0; // radians, counter-clockwise
    bool bold = false;
    bool italic = false;
    bool mono = false; // NONANTIALIASED_QUALITY
};

struct FaceUse {
    std::shared_ptr<FontFace> face;
    FT_Size size = nullptr;
    bool syntheticBold = false;
    bool syntheticItalic = false;
};

// Synthetic bold widens strokes and advances by this many pixels.
int BoldStrengthPixels(int em);
void CountGlyphRaster();

class FontInstanceImpl {
public:
    FontInstanceImpl(FontQuery query, const FontStyle& style, std::shared_ptr<FontFace> primary);
    ~FontInstanceImpl();
    FontInstanceImpl(const FontInstanceImpl&) = delete;
    FontInstanceImpl& operator=(const FontInstanceImpl&) = delete;

    // Null when no face could be loaded at all.
    const FaceUse* Primary() const { return uses_.empty() ? nullptr : uses_.front().get(); }
    const FontGlyph& Glyph(char32_t ch);
    bool Covers(char32_t ch);
    bool Source(char32_t ch, FontGlyphSource& source);

private:
    FaceUse* AddUse(std::shared_ptr<FontFace> face);
    FaceUse* UseFor(char32_t ch);
    void Render(FaceUse& use, FT_UInt glyphIndex, FontGlyph& glyph);

    FontQuery query_;
    FontStyle style_;
    std::vector<std::unique_ptr<FaceUse>> uses_;
    bool fallbacksLoaded_ = false;
    std::vector<FaceFile> fallbacks_;
    std::unordered_map<char32_t, FontGlyph> glyphs_;
    std::array<const FontGlyph*, 128> ascii_{};
};

} // namespace yplat
