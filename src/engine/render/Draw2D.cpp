/*
 * Turns drawing calls into blended pixels of the target or, when a recording is set, into kept
 * calls with a key. The public methods settle colour, layout and geometry, then hand over to
 * private ones that cut the work to clip_ and either record it or draw it. Replay sends a kept
 * call through those same private methods, so it belongs on an object without a recording. Drawing
 * reaches the pixels through ForAreas and ForSpans, which also apply the tile limit, and
 * blendedPixels_ adds up the pixels handled.
 */
#include "engine/render/Draw2D.h"

#include <cmath>
#include <cstring>
#include <optional>

#include "engine/render/Blend.h"
#include "engine/render/Texture.h"

namespace engine {

namespace {

constexpr Pixel kWhite{255, 255, 255, 255};

// The tolerance lets a position with a little float error, such as 12.0004, still count as a whole
// pixel; 12.002 does not.
bool NearlyInteger(float v) {
    return std::fabs(v - std::round(v)) < 1e-3f;
}

// The nine (source, local) pairs of a sliced sprite, skipping empty ones.
struct Slice {
    RectI source;
    RectF local;
};

// Cuts the sprite at its borders into a 3 x 3 grid, once in texture pixels and once in local
// units. Corners keep their scaled border size, and the middle row and column take up whatever
// size is left.
std::vector<Slice> SliceSprite(const Sprite& sprite, Vec2 size, float borderScale) {
    RectI r = sprite.Rect();
    SpriteBorder b = sprite.Border();
    float left = b.left * borderScale, right = b.right * borderScale;
    float top = b.top * borderScale, bottom = b.bottom * borderScale;
    if (left + right > size.x && left + right > 0) {
        // Borders too big for the sprite shrink in proportion until they just meet: 20 + 20 in a
        // width of 30 gives k = 0.75, so 15 each and a middle column of width 0, which is skipped
        // below.
        float k = size.x / (left + right);
        left *= k, right *= k;
    }
    if (top + bottom > size.y && top + bottom > 0) {
        float k = size.y / (top + bottom);
        top *= k, bottom *= k;
    }
    // Cuts in the texture use the unscaled border, in whole pixels: a rect from 10 to 42 with
    // borders of 8 is cut at 10, 18, 34 and 42. Only the local cuts follow borderScale.
    int sx[4] = {r.x, r.x + static_cast<int>(b.left), r.Right() - static_cast<int>(b.right), r.Right()};
    int sy[4] = {r.y, r.y + static_cast<int>(b.top), r.Bottom() - static_cast<int>(b.bottom), r.Bottom()};
    float lx[4] = {0, left, size.x - right, size.x};
    float ly[4] = {0, top, size.y - bottom, size.y};
    std::vector<Slice> slices;
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            RectI source{sx[col], sy[row], sx[col + 1] - sx[col], sy[row + 1] - sy[row]};
            RectF local{lx[col], ly[row], lx[col + 1] - lx[col], ly[row + 1] - ly[row]};
            if (!source.Empty() && local.w > 0 && local.h > 0) slices.push_back({source, local});
        }
    }
    return slices;
}

}  // namespace

// The kinds of kept call, so calls of different kinds never share a key.
enum class CallKind { Fill, Region, Turned, Glyphs };

Draw2D::Draw2D(Image& target) : target_(target) {
    ResetClip();
}

// While recording, the target gives the size that clips are held to; the drawing methods here
// leave its pixels alone. The list is held by pointer and must outlive this object.
Draw2D::Draw2D(Image& target, DrawList& recording) : target_(target), recording_(&recording) {
    ResetClip();
}

// Needs recording_ to be set. A call that falls wholly outside the clip is dropped here, so it
// leaves no trace in the list.
template <class Call>
void Draw2D::Record(RectI bounds, const CallKey& key, Call&& call) {
    bounds = bounds.Intersect(clip_);
    if (bounds.Empty()) return;
    // The clip is part of the key because the same call under another clip changes other pixels.
    // The caller's key is const, hence the copy.
    uint64_t value = CallKey(key).Add(clip_).Value();
    recording_->Add(bounds, clip_, value, std::forward<Call>(call));
}

void Draw2D::Replay(const DrawCall& call) {
    // Taken as it stands, without another cut to the target, so the target must be at least as
    // large as the picture the call was recorded for.
    clip_ = call.clip;
    std::visit(
        [&](const auto& what) {
            using Call = std::decay_t<decltype(what)>;
            if constexpr (std::is_same_v<Call, ClearCall>) {
                // A clear overwrites instead of blending, so it replaces pixels even with a
                // transparent colour, and it is not counted in blendedPixels_.
                ForAreas(clip_, [&](RectI part) {
                    for (int y = part.y; y < part.Bottom(); ++y)
                        blend::FillRow(target_.Row(y) + part.x, what.color, static_cast<size_t>(part.w));
                });
            } else if constexpr (std::is_same_v<Call, FillCall>) {
                FillArea(what.rect, what.color);
            } else if constexpr (std::is_same_v<Call, RegionCall>) {
                // The flag tells how to read what.rect: as a local rectangle still to be mapped,
                // or as the final destination in pixels.
                if (what.transformed) {
                    DrawTransformed(*what.texture, what.source, what.rect, what.map, what.tint, what.blend);
                } else {
                    DrawAxisAligned(*what.texture, what.source, what.rect, what.tint, what.blend);
                }
            } else if constexpr (std::is_same_v<Call, TurnedCall>) {
                // The call keeps the parameters of the turn, not the picture, so the texture must
                // still be alive here and is asked again.
                const ScaledPicture& turned =
                    what.texture->Rotated(what.source, what.width, what.height, what.turn, what.turns);
                const RectI area{what.x, what.y, turned.image.Width(), turned.image.Height()};
                DrawPicture(turned, what.x, what.y, area.Intersect(clip_), what.tint, what.blend);
            } else if constexpr (std::is_same_v<Call, GlyphsCall>) {
                DrawGlyphs(*what.font, what.size, what.color, what.glyphs);
            } else {
                // The remaining kind draws by itself: it is given the tile limit, and the count it
                // returns joins the total.
                blendedPixels_ += what.draw(tiles_);
            }
        },
        call.what);
    // The clip goes back to the whole target, not to the one set before the replay.
    ResetClip();
}

void Draw2D::SetClip(RectI clip) {
    // Row pointers are formed from clipped areas without further checks, so clip_ must stay within
    // the target.
    clip_ = clip.Intersect({0, 0, target_.Width(), target_.Height()});
}

void Draw2D::ResetClip() {
    clip_ = {0, 0, target_.Width(), target_.Height()};
}

void Draw2D::BlendRow(Pixel* dst, const Pixel* src, int count, Pixel tint, BlendMode blend) {
    // Counting is kept apart from BlendPixels because DrawPicture counts a whole part at once and
    // would otherwise count its runs twice.
    blendedPixels_ += count;
    BlendPixels(dst, src, count, tint, blend);
}

void Draw2D::BlendPixels(Pixel* dst, const Pixel* src, int count, Pixel tint, BlendMode blend) {
    if (blend == BlendMode::Additive) {
        // White needs no case of its own here: Mul255(x, 255) is x, so the tinted kernel gives the
        // same result. For alpha blending the same fact allows the cheaper untinted kernel.
        blend::AddRowTinted(dst, src, count, tint);
    } else if (tint == kWhite) {
        blend::OverRow(dst, src, count);
    } else {
        blend::OverRowTinted(dst, src, count, tint);
    }
}

void Draw2D::FillRect(RectF rect, Color color) {
    FillArea(rect, ToPixel(color));
}

void Draw2D::FillArea(RectF rect, Pixel color) {
    // An alpha of 0 in a premultiplied colour leaves the target as it was, so such a fill is
    // neither recorded nor counted.
    RectI area = rect.CoveredPixels().Intersect(clip_);
    if (area.Empty() || color.a == 0) return;
    if (recording_) {
        // The rectangle is kept unrounded and uncut; on replay this method works out the covered
        // pixels again under the kept clip.
        Record(area, CallKey().Add(CallKind::Fill).Add(rect).Add(color), FillCall{rect, color});
        return;
    }
    FillSolid(area, color);
}

void Draw2D::FillSolid(RectI area, Pixel color) {
    ForAreas(area, [&](RectI part) {
        for (int y = part.y; y < part.Bottom(); ++y)
            blend::OverSolidRow(target_.Row(y) + part.x, color, part.w);
        // Widened before multiplying, so a large part cannot overflow int.
        blendedPixels_ += static_cast<uint64_t>(part.w) * part.h;
    });
}

void Draw2D::DrawImage(const Texture& texture, RectI source, RectF dest, Color tint, BlendMode blend) {
    DrawRegion(texture, source, dest, Affine2D{}, ToPixel(tint), blend);
}

void Draw2D::DrawImage(const Texture& texture, RectI source, RectF dest, Pixel tint, BlendMode blend) {
    DrawRegion(texture, source, dest, Affine2D{}, tint, blend);
}

void Draw2D::DrawSprite(const Sprite& sprite, RectF dest, Color tint, SpriteDrawMode mode,
                        float borderScale) {
    // The position moves into the map, leaving a local rectangle at (0, 0), so plain and
    // transformed sprites share one path.
    DrawSpriteTransformed(sprite, {dest.w, dest.h}, Affine2D::Translate(dest.x, dest.y), tint, mode,
                          borderScale);
}

void Draw2D::DrawSpriteTransformed(const Sprite& sprite, Vec2 size, const Affine2D& localToPixel, Color tint,
                                   SpriteDrawMode mode, float borderScale) {
    if (!sprite.GetTexture()) return;
    Pixel p = ToPixel(tint);
    if (p.a == 0) return;
    // Without a border there is nothing to slice, and the sprite is drawn as a single region.
    if (mode == SpriteDrawMode::Sliced && sprite.Border().Any()) {
        DrawSliced(sprite, size, localToPixel, p, borderScale);
        return;
    }
    DrawRegion(*sprite.GetTexture(), sprite.Rect(), {0, 0, size.x, size.y}, localToPixel, p,
               BlendMode::Alpha);
}

void Draw2D::DrawSliced(const Sprite& sprite, Vec2 size, const Affine2D& localToPixel, Pixel tint,
                        float borderScale) {
    // Slices are drawn one by one, so while recording a sliced sprite becomes up to nine separate
    // calls.
    for (const Slice& slice : SliceSprite(sprite, size, borderScale)) {
        DrawRegion(*sprite.GetTexture(), slice.source, slice.local, localToPixel, tint, BlendMode::Alpha);
    }
}

void Draw2D::DrawRegion(const Texture& texture, RectI source, RectF local, const Affine2D& localToPixel,
                        Pixel tint, BlendMode blend) {
    // Cutting the source keeps later reads inside the texture's rows; the local rectangle stays as
    // given.
    source = source.Intersect({0, 0, texture.Width(), texture.Height()});
    if (source.Empty() || local.w <= 0 || local.h <= 0) return;
    // Without a turn or shear the map comes down to a moved corner and two scales, which allows
    // whole rows to be blended instead of mapping pixel by pixel.
    if (localToPixel.IsAxisAligned()) {
        Vec2 topLeft = localToPixel.Apply({local.x, local.y});
        RectF dest{topLeft.x, topLeft.y, local.w * localToPixel.a, local.h * localToPixel.d};
        DrawAxisAligned(texture, source, dest, tint, blend);
    } else {
        DrawTransformed(texture, source, local, localToPixel, tint, blend);
    }
}

void Draw2D::DrawAxisAligned(const Texture& texture, RectI source, RectF dest, Pixel tint, BlendMode blend) {
    // The uncut rectangle is needed besides the clipped one: texture offsets and the stretched
    // size are measured from it, so clipping does not shift or rescale the picture.
    RectI covered = dest.CoveredPixels();
    RectI area = covered.Intersect(clip_);
    if (area.Empty()) return;
    if (recording_) {
        CallKey key;
        key.Add(CallKind::Region).AddTexture(&texture).Add(source).Add(dest).Add(tint).Add(blend);
        Record(area, key, RegionCall{&texture, source, dest, Affine2D{}, false, tint, blend});
        return;
    }
    // A region of one colour is a plain fill. This holds for alpha blending only, since FillSolid
    // lays the colour over the target and does not add it.
    if (std::optional<Pixel> colour = texture.UniformColour(source); colour && blend == BlendMode::Alpha) {
        FillSolid(area, blend::Tint(*colour, tint));
        return;
    }
    bool unscaled = std::fabs(dest.w - source.w) < 1e-3f && std::fabs(dest.h - source.h) < 1e-3f &&
                    NearlyInteger(dest.x) && NearlyInteger(dest.y);
    if (unscaled) {
        const Image& pixels = texture.Pixels();
        // Offsets lead from target to texture pixels: with source.x = 64 and covered.x = 100,
        // offsetX is -36 and target column 110 reads texture column 74.
        const int offsetX = source.x - covered.x, offsetY = source.y - covered.y;
        ForAreas(area, [&](RectI part) {
            for (int y = part.y; y < part.Bottom(); ++y)
                BlendRow(target_.Row(y) + part.x, pixels.Row(y + offsetY) + part.x + offsetX, part.w, tint,
                         blend);
        });
        return;
    }
    // A stretched picture is stretched once onto the pixels it covers, then drawn like an unscaled one.
    DrawPicture(texture.Scaled(source, covered.w, covered.h), covered.x, covered.y, area, tint, blend);
}

// Clear pixels change nothing, so they are skipped; opaque ones drawn untinted replace what is there, so
// they are copied. Both count as blended, as they would be pixel by pixel.
void Draw2D::DrawPicture(const ScaledPicture& picture, int x, int y, RectI area, Pixel tint,
                         BlendMode blend) {
    // Copying equals blending only for an untinted opaque source: with alpha 255, Over keeps
    // nothing of the target.
    const bool copyOpaque = blend == BlendMode::Alpha && tint == kWhite;
    ForAreas(area, [&](RectI part) {
        blendedPixels_ += static_cast<uint64_t>(part.w) * part.h;
        for (int row = part.y; row < part.Bottom(); ++row) {
            Pixel* to = target_.Row(row);
            // Shifted back by x so that both pointers take target columns as index.
            const Pixel* from = picture.image.Row(row - y) - x;
            const ScaledPicture::Run visible = picture.visible[row - y], opaque = picture.opaque[row - y];
            // Each clamp starts from the one before, so first <= copyFrom <= copyTo <= last holds
            // even for empty runs. With x = 10, a part from 0 to 50, visible 2..30 and opaque
            // 5..25, columns 12 to 15 are blended, 15 to 35 copied and 35 to 40 blended.
            const int first = std::clamp(visible.from + x, part.x, part.Right());
            const int last = std::clamp(visible.to + x, first, part.Right());
            // When copying is ruled out, both bounds equal last, and the first blend below takes
            // the whole visible run.
            const int copyFrom = copyOpaque ? std::clamp(opaque.from + x, first, last) : last;
            const int copyTo = copyOpaque ? std::clamp(opaque.to + x, copyFrom, last) : last;
            if (copyFrom > first) BlendPixels(to + first, from + first, copyFrom - first, tint, blend);
            if (copyTo > copyFrom)
                std::memcpy(to + copyFrom, from + copyFrom,
                            static_cast<size_t>(copyTo - copyFrom) * sizeof(Pixel));
            if (last > copyTo) BlendPixels(to + copyTo, from + copyTo, last - copyTo, tint, blend);
        }
    });
}

void Draw2D::DrawTransformed(const Texture& texture, RectI source, RectF local, const Affine2D& localToPixel,
                             Pixel tint, BlendMode blend) {
    // A zero determinant flattens the rectangle to a line or point: it covers no area, and the map
    // has no inverse.
    if (localToPixel.Determinant() == 0) return;
    Vec2 corners[4] = {localToPixel.Apply({local.x, local.y}), localToPixel.Apply({local.Right(), local.y}),
                       localToPixel.Apply({local.x, local.Bottom()}),
                       localToPixel.Apply({local.Right(), local.Bottom()})};
    // A turned rectangle is bounded by its four mapped corners; pixels of that box outside the
    // shape are sorted out one by one further down.
    float minX = corners[0].x, maxX = minX, minY = corners[0].y, maxY = minY;
    for (Vec2 c : corners) {
        minX = std::min(minX, c.x), maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y), maxY = std::max(maxY, c.y);
    }
    RectI area = RectF{minX, minY, maxX - minX, maxY - minY}.CoveredPixels().Intersect(clip_);
    if (area.Empty()) return;
    if (recording_) {
        CallKey key;
        key.Add(CallKind::Region)
            .AddTexture(&texture)
            .Add(source)
            .Add(local)
            .Add(localToPixel)
            .Add(tint)
            .Add(blend);
        Record(area, key, RegionCall{&texture, source, local, localToPixel, true, tint, blend});
        return;
    }
    // Works backwards from target pixels to the texture, so every covered pixel gets exactly one
    // sample, with no holes or overlaps.
    Affine2D pixelToLocal = localToPixel.Inverse();
    float su = source.w / local.w, sv = source.h / local.h;
    const Image& pixels = texture.Pixels();
    bool bilinear = texture.filter == FilterMode::Bilinear;
    // Sized once for the full width and indexed from area.x; spans of a row write to their own
    // stretch of it.
    rowScratch_.resize(area.w);
    for (int y = area.y; y < area.Bottom(); ++y)
        ForSpans(y, area.x, area.Right(), [&](int from, int to) {
            // The mapped rectangle is convex, so the pixels inside it form one run per span; first
            // and last mark its ends, counted from area.x.
            int first = -1, last = -1;
            for (int x = from; x < to; ++x) {
                // Pixels are tested at their centres, and the right and bottom edges are excluded,
                // so rectangles sharing an edge do not both claim a pixel on it.
                Vec2 p = pixelToLocal.Apply({x + 0.5f, y + 0.5f});
                bool inside = p.x >= local.x && p.x < local.Right() && p.y >= local.y && p.y < local.Bottom();
                Pixel sample{};
                if (inside) {
                    // Clamped to `source`, so neighbouring atlas sprites never bleed in.
                    float fx = source.x + (p.x - local.x) * su - 0.5f,
                          fy = source.y + (p.y - local.y) * sv - 0.5f;
                    // Floor, unlike a cast, also rounds down below zero. At fx = -0.25 in a source
                    // starting at 0, bx is -1 and the fraction 0.75; both columns clamp to 0, so
                    // the edge pixel is used unmixed.
                    float bx = std::floor(fx), by = std::floor(fy);
                    int x0 = std::clamp(static_cast<int>(bx), source.x, source.Right() - 1);
                    int x1 = std::clamp(static_cast<int>(bx) + 1, source.x, source.Right() - 1);
                    int y0 = std::clamp(static_cast<int>(by), source.y, source.Bottom() - 1);
                    int y1 = std::clamp(static_cast<int>(by) + 1, source.y, source.Bottom() - 1);
                    // The fraction becomes a weight in 256ths, as Lerp expects: 0.25 gives 64,
                    // mixing 192 parts of x0 with 64 of x1.
                    unsigned wx = bilinear ? static_cast<unsigned>((fx - bx) * 256) : 0;
                    unsigned wy = bilinear ? static_cast<unsigned>((fy - by) * 256) : 0;
                    sample = blend::Lerp(blend::Lerp(pixels.At(x0, y0), pixels.At(x1, y0), wx),
                                         blend::Lerp(pixels.At(x0, y1), pixels.At(x1, y1), wx), wy);
                    if (first < 0) first = x - area.x;
                    last = x - area.x;
                }
                rowScratch_[x - area.x] = sample;
            }
            if (first >= 0) {
                // Trimming to the inside run spares the kernel the empty samples around it and
                // keeps them out of the count.
                BlendRow(target_.Row(y) + area.x + first, rowScratch_.data() + first, last - first + 1, tint,
                         blend);
            }
        });
}

void Draw2D::BlendImage(const Image& image, int x, int y, Pixel tint, BlendMode blend) {
    if (recording_) {
        recording_->MarkIncomplete();  // a picture of no texture has nothing to be known again by
        return;
    }
    // Cut parts keep their place in the image: with x = -5, drawing starts at target column 0 and
    // reads from image column 5.
    RectI area = RectI{x, y, image.Width(), image.Height()}.Intersect(clip_);
    ForAreas(area, [&](RectI part) {
        for (int row = part.y; row < part.Bottom(); ++row)
            BlendRow(target_.Row(row) + part.x, image.Row(row - y) + (part.x - x), part.w, tint, blend);
    });
}

void Draw2D::DrawTurned(const Texture& texture, RectI source, int width, int height, int turn, int turns,
                        float centreX, float centreY, Pixel tint, BlendMode blend) {
    // Needed while recording too, because the size of the turned picture decides its position and
    // bounds.
    const ScaledPicture& turned = texture.Rotated(source, width, height, turn, turns);
    const int w = turned.image.Width(), h = turned.image.Height();
    // Rounded to whole pixels, so the picture is drawn without resampling: a width of 41 centred
    // on 100 starts at 79.5, which becomes 80.
    int x = static_cast<int>(std::lround(centreX - w * 0.5f));
    int y = static_cast<int>(std::lround(centreY - h * 0.5f));
    if (!recording_) {
        DrawPicture(turned, x, y, RectI{x, y, w, h}.Intersect(clip_), tint, blend);
        return;
    }
    CallKey key;
    key.Add(CallKind::Turned).AddTexture(&texture).Add(source).Add(width).Add(height).Add(turn).Add(turns);
    // The key takes the rounded corner, not the centre, so a move too small to reach another pixel
    // leaves the key unchanged.
    key.Add(x).Add(y).Add(tint).Add(blend);
    Record({x, y, w, h}, key, TurnedCall{&texture, source, width, height, turn, turns, x, y, tint, blend});
}

void Draw2D::DrawText(const Font& font, std::string_view utf8, RectF box, const TextStyle& style) {
    Pixel color = ToPixel(style.color);
    if (color.a == 0) return;
    // A width of 0 is passed when the style asks for no wrapping.
    std::vector<TextLine> lines = LayoutText(font, DecodeUtf8(utf8), style.size, style.wrap ? box.w : 0);
    float lineStep = font.LineHeight(style.size) * style.lineSpacing;
    float blockHeight = lineStep * lines.size();
    int alignIndex = static_cast<int>(style.align);
    // Alignments are numbered across, then down, in threes: 5 gives column 2 and row 1, flush
    // right and centred vertically.
    int column = alignIndex % 3, row = alignIndex / 3;
    float top = box.y + (row == 0 ? 0 : row == 1 ? (box.h - blockHeight) * 0.5f : box.h - blockHeight);
    std::vector<PlacedGlyph> glyphs;
    CallKey key;
    key.Add(CallKind::Glyphs).Add(&font).Add(style.size).Add(color);
    RectI bounds;
    for (size_t n = 0; n < lines.size(); ++n) {
        const TextLine& line = lines[n];
        float pen = box.x + (column == 0   ? 0
                             : column == 1 ? (box.w - line.width) * 0.5f
                                           : box.w - line.width);
        // Baselines are rounded from the exact line position, so a fractional line step does not
        // build up an error over many lines.
        int baseline = static_cast<int>(std::lround(top + lineStep * n + font.Ascent(style.size)));
        for (size_t i = 0; i < line.text.size(); ++i) {
            const Font::Glyph& glyph = font.GetGlyph(line.text[i], style.size);
            // Only the drawn position is rounded; pen stays fractional. Advances of 7.4 from 0
            // place glyphs at 0, 7 and 15, where adding rounded advances would give 14 for the
            // third.
            PlacedGlyph placed{line.text[i], static_cast<int>(std::lround(pen)) + glyph.offsetX,
                               baseline + glyph.offsetY};
            glyphs.push_back(placed);
            key.Add(placed.codepoint).Add(placed.x).Add(placed.y);
            RectI area{placed.x, placed.y, glyph.width, glyph.height};
            bounds = bounds.Union(area);
            pen += glyph.advance;
            // Kerning applies between two neighbours, so the last glyph of a line has none.
            if (i + 1 < line.text.size()) pen += font.Kerning(line.text[i], line.text[i + 1], style.size);
        }
    }
    if (recording_) {
        // Glyphs are kept with their final pixel positions, so a replay goes straight to
        // DrawGlyphs and the text is not laid out again.
        Record(bounds, key, GlyphsCall{&font, style.size, color, std::move(glyphs)});
        return;
    }
    DrawGlyphs(font, style.size, color, glyphs);
}

void Draw2D::DrawGlyphs(const Font& font, float size, Pixel color, const std::vector<PlacedGlyph>& glyphs) {
    for (const PlacedGlyph& placed : glyphs) {
        // The glyph is looked up again for its size and coverage; placed.x and placed.y already
        // include its offsets.
        const Font::Glyph& glyph = font.GetGlyph(placed.codepoint, size);
        const int gx = placed.x, gy = placed.y;
        RectI area = RectI{gx, gy, glyph.width, glyph.height}.Intersect(clip_);
        ForAreas(area, [&](RectI part) {
            for (int y = part.y; y < part.Bottom(); ++y) {
                // Coverage holds one byte per pixel in rows of glyph.width: for a width of 10, a
                // part starting 2 rows down and 3 columns in begins at byte 23.
                const uint8_t* coverage = glyph.coverage.data() + (y - gy) * glyph.width + (part.x - gx);
                blend::OverCoverageRow(target_.Row(y) + part.x, coverage, part.w, color);
            }
            blendedPixels_ += static_cast<uint64_t>(part.w) * part.h;
        });
    }
}

}  // namespace engine
