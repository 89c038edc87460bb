// The coverage of each mark glyph, drawn once per cell size and back end and laid
// down again in the glyph colour. Kept per thread; a thread keeps at most
// kSizes sizes and starts afresh past that.
#pragma once

#include "platform/wincoverage.h"

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

// What a glyph's pixels depend on besides its code and colour.
struct YMarkCacheKey {
    int width = 0;
    int height = 0;
    bool gdiplus = false;
    int smoothing = 0;   // GDI+ smoothing mode
    int pixelOffset = 0; // GDI+ pixel offset mode
    double thin = 1;     // GDI+ thin pen width

    bool operator==(const YMarkCacheKey&) const = default;
};

class YMarkGlyphRuns {
public:
    static constexpr int kSizes = 32;

    explicit YMarkGlyphRuns(const YMarkCacheKey& key) : key_(key) {}
    const YMarkCacheKey& Key() const { return key_; }
    struct Glyph {
        std::vector<YCoverageRun> runs;
        int overhang = 0; // YMarkFont::Overhang
    };
    // Glyph `code` (a mark glyph code), drawn on first use.
    const Glyph& Of(int code);

    // How far around its cell a glyph's primitives may reach before the cell
    // clip cuts them.
    static int Reach(const YMarkCacheKey& key) { return std::max(key.width, key.height) / 2 + 4; }
    // The runs of one size on this thread.
    static std::shared_ptr<YMarkGlyphRuns> Find(const YMarkCacheKey& key);

private:
    Glyph Make(int code) const;

    static constexpr int kGlyphs = 0x7B - 0x21 + 1;
    YMarkCacheKey key_;
    std::array<Glyph, kGlyphs> glyphs_;
    std::array<bool, kGlyphs> made_{};
};
