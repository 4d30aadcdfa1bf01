/*
 * Draws rectangles, images, sprites and text by cutting each into clipped rows of pixels and
 * handing those to the blend kernels. Images and sprites meet in DrawRegion, which chooses between
 * whole-row copying for axis-aligned maps and sampling pixel by pixel for the others. Every path
 * intersects its area with clip_, which is kept inside the target, and the row pointers rely on
 * that. The blend counter and the scratch row are shared by the draw calls, so one Draw2D serves
 * one thread at a time.
 */
#include "engine/render/Draw2D.h"

#include <cmath>
#include <optional>

#include "engine/render/Blend.h"

namespace engine {

namespace {

constexpr Pixel kWhite{255, 255, 255, 255};

bool NearlyInteger(float v) {
    return std::fabs(v - std::round(v)) < 1e-3f;
}

// The one colour of a small region (a plain dimmer or panel stretched over the screen), if it has one.
std::optional<Pixel> UniformColour(const Image& pixels, RectI area) {
    constexpr int kLargestChecked = 4096;
    // The limit bounds the cost of a scan that runs on each axis-aligned draw: 64 x 64 is still
    // checked, 65 x 64 is not. `area` must lie inside the image.
    if (area.Empty() || area.w * area.h > kLargestChecked) return std::nullopt;
    Pixel first = pixels.At(area.x, area.y);
    for (int y = area.y; y < area.Bottom(); ++y)
        for (int x = area.x; x < area.Right(); ++x)
            if (!(pixels.At(x, y) == first)) return std::nullopt;
    return first;
}

// The nine (source, local) pairs of a sliced sprite, skipping empty ones.
struct Slice {
    RectI source;
    RectF local;
};

// Cuts both the texture rectangle and the local one at four positions per axis and pairs the cells
// up. Corners keep their scaled border size, edges stretch along one axis and the centre along
// both.
std::vector<Slice> SliceSprite(const Sprite& sprite, Vec2 size, float borderScale) {
    RectI r = sprite.Rect();
    SpriteBorder b = sprite.Border();
    float left = b.left * borderScale, right = b.right * borderScale;
    float top = b.top * borderScale, bottom = b.bottom * borderScale;
    // Borders that don't fit shrink in proportion: 20 + 20 in a width of 30 gives k = 0.75, so 15
    // each, and the middle column vanishes. The second test prevents a division by zero.
    if (left + right > size.x && left + right > 0) {
        float k = size.x / (left + right);
        left *= k, right *= k;
    }
    if (top + bottom > size.y && top + bottom > 0) {
        float k = size.y / (top + bottom);
        top *= k, bottom *= k;
    }
    // Texture cuts are whole pixels and ignore borderScale, which affects only the local side.
    // With r.x = 10, a width of 30 and borders of 8 they are 10, 18, 32 and 40.
    int sx[4] = {r.x, r.x + static_cast<int>(b.left), r.Right() - static_cast<int>(b.right), r.Right()};
    int sy[4] = {r.y, r.y + static_cast<int>(b.top), r.Bottom() - static_cast<int>(b.bottom), r.Bottom()};
    float lx[4] = {0, left, size.x - right, size.x};
    float ly[4] = {0, top, size.y - bottom, size.y};
    std::vector<Slice> slices;
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            RectI source{sx[col], sy[row], sx[col + 1] - sx[col], sy[row + 1] - sy[row]};
            RectF local{lx[col], ly[row], lx[col + 1] - lx[col], ly[row + 1] - ly[row]};
            // Zero borders give an empty source cell and shrunken borders an empty local one;
            // neither has anything to draw.
            if (!source.Empty() && local.w > 0 && local.h > 0) slices.push_back({source, local});
        }
    }
    return slices;
}

}  // namespace

// Only a reference is kept, so the target image must outlive this object.
Draw2D::Draw2D(Image& target) : target_(target) {
    ResetClip();
}

// Replaces the former clip rather than narrowing it. The intersection keeps later row writes
// inside the image.
void Draw2D::SetClip(RectI clip) {
    clip_ = clip.Intersect({0, 0, target_.Width(), target_.Height()});
}

void Draw2D::ResetClip() {
    clip_ = {0, 0, target_.Width(), target_.Height()};
}

// The caller passes a run that is already clipped. A white tint multiplies each channel by
// 255/255, so OverRow gives the same pixels as the tinted kernel with less work.
void Draw2D::BlendRow(Pixel* dst, const Pixel* src, int count, Pixel tint, BlendMode blend) {
    blendedPixels_ += count;
    if (blend == BlendMode::Additive) {
        blend::AddRowTinted(dst, src, count, tint);
    } else if (tint == kWhite) {
        blend::OverRow(dst, src, count);
    } else {
        blend::OverRowTinted(dst, src, count, tint);
    }
}

void Draw2D::FillRect(RectF rect, Color color) {
    RectI area = rect.CoveredPixels().Intersect(clip_);
    Pixel p = ToPixel(color);
    if (area.Empty() || p.a == 0) return;
    for (int y = area.y; y < area.Bottom(); ++y) blend::OverSolidRow(target_.Row(y) + area.x, p, area.w);
    // Widened before multiplying, so the product is formed in 64 bits.
    blendedPixels_ += static_cast<uint64_t>(area.w) * area.h;
}

// `dest` is already in pixels, hence the default map. Zero tint alpha is no reason to return early
// here: in additive mode the tint's colour channels still add light.
void Draw2D::DrawImage(const Texture& texture, RectI source, RectF dest, Color tint, BlendMode blend) {
    DrawRegion(texture, source, dest, Affine2D{}, ToPixel(tint), blend);
}

void Draw2D::DrawImage(const Texture& texture, RectI source, RectF dest, Pixel tint, BlendMode blend) {
    DrawRegion(texture, source, dest, Affine2D{}, tint, blend);
}

// Moves the position into a translation, so that plain and transformed sprites share one path.
void Draw2D::DrawSprite(const Sprite& sprite, RectF dest, Color tint, SpriteDrawMode mode,
                        float borderScale) {
    DrawSpriteTransformed(sprite, {dest.w, dest.h}, Affine2D::Translate(dest.x, dest.y), tint, mode,
                          borderScale);
}

void Draw2D::DrawSpriteTransformed(const Sprite& sprite, Vec2 size, const Affine2D& localToPixel, Color tint,
                                   SpriteDrawMode mode, float borderScale) {
    if (!sprite.GetTexture()) return;
    Pixel p = ToPixel(tint);
    if (p.a == 0) return;
    // A sprite without a border has nothing to slice and is stretched whole, even in sliced mode.
    if (mode == SpriteDrawMode::Sliced && sprite.Border().Any()) {
        DrawSliced(sprite, size, localToPixel, p, borderScale);
        return;
    }
    DrawRegion(*sprite.GetTexture(), sprite.Rect(), {0, 0, size.x, size.y}, localToPixel, p,
               BlendMode::Alpha);
}

// Relies on DrawSpriteTransformed having checked that the sprite has a texture.
void Draw2D::DrawSliced(const Sprite& sprite, Vec2 size, const Affine2D& localToPixel, Pixel tint,
                        float borderScale) {
    for (const Slice& slice : SliceSprite(sprite, size, borderScale)) {
        DrawRegion(*sprite.GetTexture(), slice.source, slice.local, localToPixel, tint, BlendMode::Alpha);
    }
}

void Draw2D::DrawRegion(const Texture& texture, RectI source, RectF local, const Affine2D& localToPixel,
                        Pixel tint, BlendMode blend) {
    // Keeps all later texture reads in range, including those of UniformColour and the row
    // pointers.
    source = source.Intersect({0, 0, texture.Width(), texture.Height()});
    if (source.Empty() || local.w <= 0 || local.h <= 0) return;
    if (localToPixel.IsAxisAligned()) {
        Vec2 topLeft = localToPixel.Apply({local.x, local.y});
        // Without rotation or shear, a and d alone scale the size: with a = 2 a local width of 50
        // covers 100 pixels.
        RectF dest{topLeft.x, topLeft.y, local.w * localToPixel.a, local.h * localToPixel.d};
        DrawAxisAligned(texture, source, dest, tint, blend);
    } else {
        DrawTransformed(texture, source, local, localToPixel, tint, blend);
    }
}

void Draw2D::DrawAxisAligned(const Texture& texture, RectI source, RectF dest, Pixel tint, BlendMode blend) {
    RectI covered = dest.CoveredPixels();
    // Both rectangles are needed: a stretched copy is sized to `covered`, while `area` picks the
    // visible part of it. A clip thus hides pixels without changing the scale.
    RectI area = covered.Intersect(clip_);
    if (area.Empty()) return;
    // One colour stays one colour however it is stretched, so no scaled copy is needed, and an
    // opaque result becomes a plain fill in OverSolidRow. Additive drawing is left out because
    // that kernel blends src over dst.
    if (std::optional<Pixel> colour = UniformColour(texture.Pixels(), source);
        colour && blend == BlendMode::Alpha) {
        Pixel solid = blend::Tint(*colour, tint);
        for (int y = area.y; y < area.Bottom(); ++y)
            blend::OverSolidRow(target_.Row(y) + area.x, solid, area.w);
        blendedPixels_ += static_cast<uint64_t>(area.w) * area.h;
        return;
    }
    // Rows can be taken straight from the texture only if the size matches and the position is on
    // the pixel grid; a picture at x = 10.5 takes the scaled path.
    bool unscaled = std::fabs(dest.w - source.w) < 1e-3f && std::fabs(dest.h - source.h) < 1e-3f &&
                    NearlyInteger(dest.x) && NearlyInteger(dest.y);
    // A stretched picture is stretched once onto the pixels it covers, then blended like an unscaled one.
    const Image& pixels = unscaled ? texture.Pixels() : texture.Scaled(source, covered.w, covered.h);
    // Added to a target coordinate, the offset gives the picture coordinate. With source.x = 32
    // and covered.x = 100, target column 110 reads texture column 42, or column 10 of a scaled
    // copy, which starts at 0.
    int offsetX = unscaled ? source.x - covered.x : -covered.x;
    int offsetY = unscaled ? source.y - covered.y : -covered.y;
    for (int y = area.y; y < area.Bottom(); ++y) {
        BlendRow(target_.Row(y) + area.x, pixels.Row(y + offsetY) + area.x + offsetX, area.w, tint, blend);
    }
}

// Walks the target pixels and maps each centre back into the sprite, so that an enlarged or
// rotated sprite leaves no holes.
void Draw2D::DrawTransformed(const Texture& texture, RectI source, RectF local, const Affine2D& localToPixel,
                             Pixel tint, BlendMode blend) {
    // Such a map flattens the sprite to a line or a point and has no inverse.
    if (localToPixel.Determinant() == 0) return;
    Vec2 corners[4] = {localToPixel.Apply({local.x, local.y}), localToPixel.Apply({local.Right(), local.y}),
                       localToPixel.Apply({local.x, local.Bottom()}),
                       localToPixel.Apply({local.Right(), local.Bottom()})};
    // Under rotation or shear any corner can be the outermost, so the bounds take in all four.
    float minX = corners[0].x, maxX = minX, minY = corners[0].y, maxY = minY;
    for (Vec2 c : corners) {
        minX = std::min(minX, c.x), maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y), maxY = std::max(maxY, c.y);
    }
    RectI area = RectF{minX, minY, maxX - minX, maxY - minY}.CoveredPixels().Intersect(clip_);
    if (area.Empty()) return;
    Affine2D pixelToLocal = localToPixel.Inverse();
    // Texture pixels per local unit: 64 pixels across a width of 128 give 0.5.
    float su = source.w / local.w, sv = source.h / local.h;
    const Image& pixels = texture.Pixels();
    bool bilinear = texture.filter == FilterMode::Bilinear;
    // Kept between calls so that its memory is reused; index 0 stands for column area.x.
    rowScratch_.resize(area.w);
    for (int y = area.y; y < area.Bottom(); ++y) {
        int first = -1, last = -1;
        for (int x = area.x; x < area.Right(); ++x) {
            Vec2 p = pixelToLocal.Apply({x + 0.5f, y + 0.5f});
            // Right and bottom edges are excluded, so a pixel centre on an edge shared by two
            // slices belongs to one of them.
            bool inside = p.x >= local.x && p.x < local.Right() && p.y >= local.y && p.y < local.Bottom();
            Pixel sample{};
            if (inside) {
                // Clamped to `source`, so neighbouring atlas sprites never bleed in.
                float fx = source.x + (p.x - local.x) * su - 0.5f,
                      fy = source.y + (p.y - local.y) * sv - 0.5f;
                // floor, not a cast, because a cast rounds towards zero: for fx = -0.5 it would
                // give 0 and a negative weight, where floor gives -1 and a weight of 0.5. The
                // clamp then brings -1 back to the edge pixel.
                float bx = std::floor(fx), by = std::floor(fy);
                int x0 = std::clamp(static_cast<int>(bx), source.x, source.Right() - 1);
                int x1 = std::clamp(static_cast<int>(bx) + 1, source.x, source.Right() - 1);
                int y0 = std::clamp(static_cast<int>(by), source.y, source.Bottom() - 1);
                int y1 = std::clamp(static_cast<int>(by) + 1, source.y, source.Bottom() - 1);
                // The fraction in 256ths, as Lerp expects: 0.25 becomes 64.
                unsigned wx = bilinear ? static_cast<unsigned>((fx - bx) * 256) : 0;
                unsigned wy = bilinear ? static_cast<unsigned>((fy - by) * 256) : 0;
                sample = blend::Lerp(blend::Lerp(pixels.At(x0, y0), pixels.At(x1, y0), wx),
                                     blend::Lerp(pixels.At(x0, y1), pixels.At(x1, y1), wx), wy);
                if (first < 0) first = x - area.x;
                last = x - area.x;
            }
            // Written for outside pixels too, so nothing from the previous row remains.
            rowScratch_[x - area.x] = sample;
        }
        // A row crosses a parallelogram in a single run, so first to last has no gap. Rows that
        // miss the sprite keep first at -1 and are skipped.
        if (first >= 0) {
            BlendRow(target_.Row(y) + area.x + first, rowScratch_.data() + first, last - first + 1, tint,
                     blend);
        }
    }
}

// Subtracting the position turns target coordinates into image ones: at x = -5 the visible part
// starts with image column 5. `image` must not be the target itself, since the kernels assume that
// the two rows don't overlap.
void Draw2D::BlendImage(const Image& image, int x, int y, Pixel tint, BlendMode blend) {
    RectI area = RectI{x, y, image.Width(), image.Height()}.Intersect(clip_);
    for (int row = area.y; row < area.Bottom(); ++row) {
        BlendRow(target_.Row(row) + area.x, image.Row(row - y) + (area.x - x), area.w, tint, blend);
    }
}

void Draw2D::DrawText(const Font& font, std::string_view utf8, RectF box, const TextStyle& style) {
    Pixel color = ToPixel(style.color);
    if (color.a == 0) return;
    // A width of 0 tells LayoutText not to wrap.
    std::vector<TextLine> lines = LayoutText(font, DecodeUtf8(utf8), style.size, style.wrap ? box.w : 0);
    float lineStep = font.LineHeight(style.size) * style.lineSpacing;
    float blockHeight = lineStep * lines.size();
    int alignIndex = static_cast<int>(style.align);
    // The alignments count row by row through a 3 x 3 grid: index 5 gives column 2 and row 1, so
    // right-aligned at middle height.
    int column = alignIndex % 3, row = alignIndex / 3;
    float top = box.y + (row == 0 ? 0 : row == 1 ? (box.h - blockHeight) * 0.5f : box.h - blockHeight);
    for (size_t n = 0; n < lines.size(); ++n) {
        const TextLine& line = lines[n];
        float pen = box.x + (column == 0   ? 0
                             : column == 1 ? (box.w - line.width) * 0.5f
                                           : box.w - line.width);
        // Computed from the block's top for each line, so rounding errors don't add up, and
        // rounded once so that the line's glyphs share a baseline.
        int baseline = static_cast<int>(std::lround(top + lineStep * n + font.Ascent(style.size)));
        for (size_t i = 0; i < line.text.size(); ++i) {
            const Font::Glyph& glyph = font.GetGlyph(line.text[i], style.size);
            // Only the drawing position is rounded; pen keeps its fraction for the next glyph.
            int gx = static_cast<int>(std::lround(pen)) + glyph.offsetX, gy = baseline + glyph.offsetY;
            RectI area = RectI{gx, gy, glyph.width, glyph.height}.Intersect(clip_);
            for (int y = area.y; y < area.Bottom(); ++y) {
                // Coverage holds one byte per pixel in rows of glyph.width; the offsets skip the
                // part cut off by the clip.
                const uint8_t* coverage = glyph.coverage.data() + (y - gy) * glyph.width + (area.x - gx);
                blend::OverCoverageRow(target_.Row(y) + area.x, coverage, area.w, color);
            }
            // Clamped because a negative size would turn into a huge unsigned count.
            blendedPixels_ += static_cast<uint64_t>(std::max(0, area.w)) * std::max(0, area.h);
            pen += glyph.advance;
            // Adds up advances and kerning just as MeasureWidth does, so the drawn line matches
            // the line.width used for alignment.
            if (i + 1 < line.text.size()) pen += font.Kerning(line.text[i], line.text[i + 1], style.size);
        }
    }
}

}  // namespace engine
