// The coverage of each mark glyph, drawn once per cell size and back end and laid
// down again in the glyph colour. Kept per thread; a thread keeps at most
// kSizes sizes and starts afresh past that.
#pragma once

#include "foundation/ygeom.h"
#include "platform/wincoverage.h"
#include "platform/winpicture.h"

#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <tuple>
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
    auto Tie() const { return std::tie(width, height, gdiplus, smoothing, pixelOffset, thin); }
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

    // How far past each side of its cell glyph `code` may paint before the cell
    // clip cuts it, pens and blended edges included: its primitives' own
    // extent, so that a tall cell's glyph is drawn on a canvas of its reach
    // and not of its height each way.
    static YRect Reach(const YMarkCacheKey& key, int code);
    // The runs of one size on this thread.
    static std::shared_ptr<YMarkGlyphRuns> Find(const YMarkCacheKey& key);

private:
    Glyph Make(int code) const;

    static constexpr int kGlyphs = 0x7B - 0x21 + 1;
    YMarkCacheKey key_;
    std::array<Glyph, kGlyphs> glyphs_;
    std::array<bool, kGlyphs> made_{};
};

// Glyphs on vector targets (printer pages), each drawn once per code, colour and key into a
// picture that is put down wherever the glyph goes, on every page and in every document. Kept
// per thread; starts afresh past kPictures.
class YMarkPictures {
public:
    static constexpr std::size_t kPictures = 1024;

    struct Key {
        YMarkCacheKey cache;
        COLORREF colour = 0;
        int code = 0;
        bool operator<(const Key& o) const {
            return std::tuple_cat(cache.Tie(), std::tie(colour, code)) <
                   std::tuple_cat(o.cache.Tie(), std::tie(o.colour, o.code));
        }
    };

    YMarkPictures() = default;
    ~YMarkPictures() { Clear(); }
    YMarkPictures(const YMarkPictures&) = delete;
    YMarkPictures& operator=(const YMarkPictures&) = delete;

    // The pictures of this thread.
    static std::shared_ptr<YMarkPictures> ForThread();
    // Null when the glyph was not recorded yet.
    YPicture* Find(const Key& key) const;
    // Keeps `picture`, which it deletes in the end.
    void Add(const Key& key, YPicture* picture);
    void Clear();

private:
    std::map<Key, YPicture*> pictures_;
};
