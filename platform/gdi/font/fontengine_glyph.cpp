/*
 * Turns characters into rendered glyphs for one font style. Glyph looks in its caches and on a
 * miss asks UseFor for a face: one already in use, then the fallback list, then an installed face
 * that covers the character. A newly found face joins uses_ with an FT_Size of its own, and Render
 * loads, styles, measures, rotates and rasterizes the outline. FT_Face objects are shared between
 * instances, so Render sets size and transform anew each time.
 */
#include "platform/gdi/font/fontinstance.h"

#include FT_OUTLINE_H
#include FT_SIZES_H

#include <cmath>

namespace yplat {

namespace {

// In 16.16 fixed point this is about 0.2125, so a point 10 pixels above the baseline moves about 2
// pixels right.
constexpr FT_Fixed kOblique = 0x3666; // shear of synthetic italics, about 12 degrees

FT_Fixed Fixed(double v) {
    return static_cast<FT_Fixed>(std::lround(v * 65536.0));
}

void CopyBitmap(const FT_Bitmap& bitmap, GlyphMask& mask) {
    mask.width = static_cast<int>(bitmap.width);
    mask.height = static_cast<int>(bitmap.rows);
    mask.coverage.assign(static_cast<size_t>(mask.width) * mask.height, 0);
    for (int y = 0; y < mask.height; ++y) {
        const unsigned char* row = bitmap.buffer + static_cast<ptrdiff_t>(y) * bitmap.pitch;
        std::uint8_t* out = mask.coverage.data() + static_cast<size_t>(y) * mask.width;
        // Mono rows hold eight pixels a byte, leftmost in the high bit: x = 10 reads byte 1 with
        // mask 0x20.
        if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO) {
            for (int x = 0; x < mask.width; ++x)
                out[x] = (row[x >> 3] & (0x80 >> (x & 7))) ? 255 : 0;
        } else {
            for (int x = 0; x < mask.width; ++x)
                out[x] = row[x];
        }
    }
}

} // namespace

FontInstanceImpl::FontInstanceImpl(FontQuery query, const FontStyle& style,
                                   std::shared_ptr<FontFace> primary)
    : query_(std::move(query)), style_(style) {
    if (primary) AddUse(std::move(primary));
}

FontInstanceImpl::~FontInstanceImpl() {
    for (auto& use : uses_)
        if (use->size) FT_Done_Size(use->size);
}

FaceUse* FontInstanceImpl::AddUse(std::shared_ptr<FontFace> face) {
    auto use = std::make_unique<FaceUse>();
    if (FT_New_Size(face->face, &use->size) != 0) return nullptr;
    FT_Activate_Size(use->size);
    // Sizes are in 1/64 point, and at 72 dpi a point is a pixel: 16 pixels are passed as 1024.
    FT_Set_Char_Size(face->face, std::lround(style_.ppemX * 64), std::lround(style_.ppemY * 64), 72,
                     72);
    // A face that is already heavy or italic must not be thickened or slanted a second time.
    use->syntheticBold = style_.bold && face->weightClass < 600;
    use->syntheticItalic = style_.italic && !face->italic;
    use->face = std::move(face);
    uses_.push_back(std::move(use));
    return uses_.back().get();
}

FaceUse* FontInstanceImpl::UseFor(char32_t ch) {
    for (auto& use : uses_)
        if (use->face->HasChar(ch)) return use.get();
    if (!fallbacksLoaded_) {
        fallbacks_ = FallbackFaces(query_);
        fallbacksLoaded_ = true;
    }
    for (const FaceFile& file : fallbacks_) {
        auto face = LoadFace(file);
        if (face && face->HasChar(ch)) return AddUse(std::move(face));
    }
    if (auto file = FaceCovering(ch, query_)) {
        auto face = LoadFace(*file);
        if (face && face->HasChar(ch)) return AddUse(std::move(face));
    }
    return nullptr;
}

bool FontInstanceImpl::Covers(char32_t ch) {
    return UseFor(ch) != nullptr;
}

const FontGlyph& FontInstanceImpl::Glyph(char32_t ch) {
    if (ch < ascii_.size() && ascii_[ch]) return *ascii_[ch];
    auto it = glyphs_.find(ch);
    if (it != glyphs_.end()) return it->second;
    FontGlyph glyph;
    FaceUse* use = UseFor(ch);
    FT_UInt index = use ? FT_Get_Char_Index(use->face->face, ch) : 0;
    // The index was taken before this switch, so a character no face covers draws glyph 0, the
    // missing-glyph shape, of the first face.
    if (!use && !uses_.empty()) use = uses_.front().get();
    if (use)
        Render(*use, index, glyph);
    else
        glyph.advance = static_cast<int>(std::lround(style_.ppemX / 2));
    const FontGlyph& stored = glyphs_.emplace(ch, std::move(glyph)).first->second;
    // ascii_ points into glyphs_, so entries there must keep their address and never be erased.
    if (ch < ascii_.size()) ascii_[ch] = &stored;
    return stored;
}

// Chooses face and index just as Glyph does; change both together, or vector output will differ
// from the drawn text.
bool FontInstanceImpl::Source(char32_t ch, FontGlyphSource& source) {
    FaceUse* use = UseFor(ch);
    const FT_UInt index = use ? FT_Get_Char_Index(use->face->face, ch) : 0;
    if (!use && !uses_.empty()) use = uses_.front().get();
    if (!use) return false;
    source.path = use->face->path;
    source.faceIndex = use->face->index;
    source.glyphIndex = index;
    source.ppemX = style_.ppemX;
    source.ppemY = style_.ppemY;
    source.syntheticBold = use->syntheticBold;
    source.syntheticItalic = use->syntheticItalic;
    return true;
}

void FontInstanceImpl::Render(FaceUse& use, FT_UInt glyphIndex, FontGlyph& glyph) {
    FT_Face face = use.face->face;
    FT_Activate_Size(use.size);
    FT_Set_Transform(face, nullptr, nullptr);
    const bool rotated = style_.angle != 0.0;
    FT_Int32 flags = FT_LOAD_NO_BITMAP;
    // Rotated text is loaded unhinted, because hinting fits the outline to an upright pixel grid.
    if (style_.mono)
        flags |= FT_LOAD_TARGET_MONO;
    else if (rotated)
        flags |= FT_LOAD_NO_HINTING;
    else
        flags |= FT_LOAD_TARGET_LIGHT;
    if (FT_Load_Glyph(face, glyphIndex, flags) != 0) return;
    CountGlyphRaster();
    FT_GlyphSlot slot = face->glyph;
    FT_Pos advance = slot->advance.x;
    if (slot->format == FT_GLYPH_FORMAT_OUTLINE) {
        FT_Outline* outline = &slot->outline;
        if (use.syntheticBold) {
            // Outline units are 1/64 pixel. Only the width grows, and the advance grows with it so
            // that letters do not collide.
            const FT_Pos strength = BoldStrengthPixels(static_cast<int>(style_.ppemY)) * 64;
            FT_Outline_EmboldenXY(outline, strength, 0);
            advance += strength;
        }
        if (use.syntheticItalic) {
            FT_Matrix shear{0x10000, kOblique, 0, 0x10000};
            FT_Outline_Transform(outline, &shear);
        }
        if (outline->n_points > 0) {
            FT_BBox box;
            FT_Outline_Get_CBox(outline, &box);
            // Measured before the rotation and widened to whole pixels: xMin -10 gives -1, xMax
            // 650 gives 11. A space has no points and keeps 0.
            glyph.inkLeft = static_cast<int>(std::floor(box.xMin / 64.0));
            glyph.inkRight = static_cast<int>(std::ceil(box.xMax / 64.0));
        }
        if (rotated) {
            const double c = std::cos(style_.angle), s = std::sin(style_.angle);
            // Outline y points up, so this turns counter-clockwise: at 90 degrees (1, 0) becomes
            // (0, 1).
            FT_Matrix rotation{Fixed(c), Fixed(-s), Fixed(s), Fixed(c)};
            FT_Outline_Transform(outline, &rotation);
        }
    }
    glyph.advance = static_cast<int>((advance + 32) >> 6);
    if (FT_Render_Glyph(slot, style_.mono ? FT_RENDER_MODE_MONO : FT_RENDER_MODE_NORMAL) != 0)
        return;
    glyph.mask.left = slot->bitmap_left;
    glyph.mask.top = -slot->bitmap_top;
    CopyBitmap(slot->bitmap, glyph.mask);
}

} // namespace yplat
