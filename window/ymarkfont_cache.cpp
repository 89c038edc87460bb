/*
 * Turns a mark glyph into horizontal runs of equal coverage and keeps them for reuse, beside a
 * store of recorded pictures for vector targets. A miss in Of goes through Make, which draws the
 * glyph off screen one drawing call at a time, reduces each pixel to the coverages that still show
 * and cuts these into runs. The calls are kept apart because blending two partial coverages in
 * turn differs from blending their sum. Both stores are per thread and handed out by shared_ptr,
 * so a font holding a set of runs keeps it after the store has dropped it.
 */
#include "window/ymarkfont_cache.h"

#include "window/ybitmap.h"
#include "window/ydc.h"
#include "window/ygraphics.h"
#include "window/ymarkfont.h"
#include "window/ymarkfont_table.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// A black canvas a glyph is drawn on in white, one drawing call at a time,
// through the back end of the key. The glyph's whole reach lies inside it, so
// that its primitives are cut only by the cell clip, as on a larger target.
class MaskCanvas {
public:
    MaskCanvas(const YMarkCacheKey& key, int code)
        : key_(key), margin_(YMarkGlyphRuns::Reach(key, code)),
          width_(margin_.left + key.width + margin_.right),
          height_(margin_.top + key.height + margin_.bottom) {
        dc_.CreateCompatible(nullptr);
        bitmap_.CreateTopDown32(width_, height_, &bits_);
        dc_.Select(bitmap_);
        dc_.SetExtraObject(&bitmap_);
        dc_.SetScales(key.thin, key.thin);
        // The text colour and the GDI+ binding must be in place before SetSize below, which picks
        // its back end and builds its drawing objects from them. White on black makes each colour
        // channel read back as the coverage.
        SetTextColor(dc_.Handle(), RGB(255, 255, 255));
        if (key.gdiplus) {
            graphics_ = std::make_unique<YGraphics>(&dc_);
            GdipSetSmoothingMode(graphics_->Native(),
                                 static_cast<Gdiplus::SmoothingMode>(key.smoothing));
            GdipSetPixelOffsetMode(graphics_->Native(),
                                   static_cast<Gdiplus::PixelOffsetMode>(key.pixelOffset));
        }
        font_ = std::make_unique<YMarkFont>(&dc_);
        // With the cache on, the font would look up the very coverage this canvas is being drawn
        // to produce.
        font_->UseCache(false);
        font_->SetSize(key.width, key.height);
    }
    // The font goes first, then the GDI+ binding, both while the device context they were made
    // from still exists.
    ~MaskCanvas() {
        font_.reset();
        graphics_.reset();
    }
    MaskCanvas(const MaskCanvas&) = delete;
    MaskCanvas& operator=(const MaskCanvas&) = delete;

    bool Valid() const { return bits_ != nullptr; }
    int Overhang(int code) const { return font_->Overhang(code); }
    // The coverage of drawing call `layer` of the glyph over its cell, one byte
    // a pixel; the glyph's number of drawing calls in `layers`.
    std::vector<std::uint8_t> Layer(int code, int layer, int* layers) {
        // The bitmap still holds the previous drawing call, which would otherwise count towards
        // this layer too.
        std::memset(bits_, 0, static_cast<size_t>(width_) * height_ * sizeof *bits_);
        *layers = font_->DrawGlyphLayer(code, margin_.left, margin_.top, layer);
        // Both libraries may hold drawing back, so GDI+ is flushed first and GDI after it, before
        // the bits are read directly.
        if (graphics_) GdipFlush(graphics_->Native(), Gdiplus::FlushIntentionFlush);
        GdiFlush();
        std::vector<std::uint8_t> coverage;
        coverage.reserve(static_cast<size_t>(key_.width) * key_.height);
        // Copies the cell alone, row by row, so pixel (x, y) lands at y * width + x, the index
        // ToRuns relies on.
        for (int y = 0; y < key_.height; ++y)
            for (int x = 0; x < key_.width; ++x)
                coverage.push_back(static_cast<std::uint8_t>(
                    bits_[static_cast<size_t>(y + margin_.top) * width_ + x + margin_.left] &
                    0xFF));
        return coverage;
    }

private:
    YMarkCacheKey key_;
    YRect margin_; // on each side of the cell
    int width_;
    int height_;
    YMemDC dc_;
    YBitmap bitmap_;
    std::uint32_t* bits_ = nullptr;
    std::unique_ptr<YGraphics> graphics_;
    std::unique_ptr<YMarkFont> font_;
};

// Each pixel's coverages in drawing order, from its last full one on: what
// was under a full coverage no longer shows.
std::vector<std::vector<std::uint8_t>>
PixelSteps(const std::vector<std::vector<std::uint8_t>>& layers, size_t pixels) {
    std::vector<std::vector<std::uint8_t>> steps(pixels);
    for (const auto& layer : layers)
        for (size_t i = 0; i < pixels; ++i) {
            // Clearing before the push keeps the full coverage itself: layers of 100, 255 and 60
            // leave 255 and 60. A zero adds no step, so the lists differ in length.
            if (layer[i] == 255) steps[i].clear();
            if (layer[i] != 0) steps[i].push_back(layer[i]);
        }
    return steps;
}

// Runs of the n-th steps of each row, pass after pass: a pixel's steps keep
// their order because its n-th step lies in pass n.
std::vector<YCoverageRun> ToRuns(const std::vector<std::vector<std::uint8_t>>& steps, int width,
                                 int height) {
    size_t depth = 0;
    for (const auto& s : steps)
        depth = std::max(depth, s.size());
    std::vector<YCoverageRun> runs;
    for (size_t pass = 0; pass < depth; ++pass)
        for (int y = 0; y < height; ++y) {
            const auto alphaAt = [&](int x) -> int {
                const auto& s = steps[static_cast<size_t>(y) * width + x];
                return pass < s.size() ? s[pass] : 0;
            };
            // Run ends are exclusive. A row of four pixels with steps {255}, {255, 60}, {60} and
            // none gives 0 to 2 at 255 and 2 to 3 at 60 in the first pass, then 1 to 2 at 60 in
            // the second.
            for (int x = 0; x < width;) {
                const int alpha = alphaAt(x);
                int end = x + 1;
                while (end < width && alphaAt(end) == alpha)
                    ++end;
                if (alpha != 0)
                    runs.push_back({static_cast<std::int16_t>(y), static_cast<std::int16_t>(x),
                                    static_cast<std::int16_t>(end),
                                    static_cast<std::uint8_t>(alpha)});
                x = end;
            }
        }
    return runs;
}

} // namespace

// Measures the glyph built at the origin. For letter 0x39 at 32 by 32 with thin 1, t is 4 and pens
// is 6; the points run from -4 to 35 across, the extent from -10 to 41, and the left and right
// margins are both 10 + 4 = 14. A letter the table refuses gets the slack alone.
YRect YMarkGlyphRuns::Reach(const YMarkCacheKey& key, int code) {
    constexpr int kSlack = 4;
    YMarkShape shape;
    const YMarkCell cell = YMarkCell::Make(0, 0, key.width, key.height);
    if (!YMarkTable_Build(code & 0xFF, cell, &shape)) return {kSlack, kSlack, kSlack, kSlack};
    const int pens = cell.t + static_cast<int>(std::ceil(key.thin)) + 1;
    const YRect e = shape.Extent(pens, pens);
    return {std::max(0, -e.left) + kSlack, std::max(0, -e.top) + kSlack,
            std::max(0, e.right - (key.width - 1)) + kSlack,
            std::max(0, e.bottom - (key.height - 1)) + kSlack};
}

YMarkGlyphRuns::Glyph YMarkGlyphRuns::Make(int code) const {
    MaskCanvas canvas(key_, code);
    if (!canvas.Valid()) return {};
    std::vector<std::vector<std::uint8_t>> layers;
    // The number of layers is known only once the first is drawn, so the loop starts with 1 and
    // Layer corrects it.
    int count = 1;
    for (int layer = 0; layer < count; ++layer)
        layers.push_back(canvas.Layer(code, layer, &count));
    const size_t pixels = static_cast<size_t>(key_.width) * static_cast<size_t>(key_.height);
    return {ToRuns(PixelSteps(layers, pixels), key_.width, key_.height), canvas.Overhang(code)};
}

// The low byte of the code must lie in 0x21 to 0x7B, as it indexes the arrays unchecked. The
// reference stays good as long as this object lives, because the array never moves.
const YMarkGlyphRuns::Glyph& YMarkGlyphRuns::Of(int code) {
    const size_t index = static_cast<size_t>((code & 0xFF) - 0x21);
    if (!made_[index]) {
        glyphs_[index] = Make(code);
        made_[index] = true;
    }
    return glyphs_[index];
}

std::shared_ptr<YMarkGlyphRuns> YMarkGlyphRuns::Find(const YMarkCacheKey& key) {
    thread_local std::vector<std::shared_ptr<YMarkGlyphRuns>> sizes;
    for (const auto& entry : sizes)
        if (entry->Key() == key) return entry;
    // A full list is emptied whole, with no record of which size was used last.
    if (sizes.size() >= kSizes) sizes.clear();
    sizes.push_back(std::make_shared<YMarkGlyphRuns>(key));
    return sizes.back();
}

std::shared_ptr<YMarkPictures> YMarkPictures::ForThread() {
    thread_local const std::shared_ptr<YMarkPictures> pictures = std::make_shared<YMarkPictures>();
    return pictures;
}

YPicture* YMarkPictures::Find(const Key& key) const {
    const auto it = pictures_.find(key);
    return it == pictures_.end() ? nullptr : it->second;
}

// Takes ownership. At the limit this deletes all stored pictures, so a pointer got earlier from
// Find must not be used after an Add.
void YMarkPictures::Add(const Key& key, YPicture* picture) {
    if (pictures_.size() >= kPictures) Clear();
    YPicture*& slot = pictures_[key];
    if (slot) YPicture_Delete(slot);
    slot = picture;
}

void YMarkPictures::Clear() {
    for (auto& [key, picture] : pictures_)
        YPicture_Delete(picture);
    pictures_.clear();
}
