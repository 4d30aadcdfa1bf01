/*
 * Builds shapes and fills as closures that are evaluated once per pixel, then blends the results
 * into a float canvas. Combinators such as Union and Grow wrap other shapes, so a drawing is a
 * tree of functions called from Draw or Shadow. Fills return straight alpha; coverage is
 * multiplied in first, then the colour is premultiplied, and Composite lays it over what is there.
 * Calls therefore paint back to front. Text takes another path: glyph coverage becomes a
 * canvas-sized mask, which is widened for the outline before blending.
 */
#include "Paint.h"

#include <algorithm>
#include <cmath>

namespace artgen {

namespace {

float Dot(Vec2 a, Vec2 b) {
    return a.x * b.x + a.y * b.y;
}
// The argument order matters: a NaN v compares false and comes out as lo. Polygon relies on this
// for zero-length edges.
float Clamp(float v, float lo, float hi) {
    return std::min(hi, std::max(lo, v));
}
float SmoothStep(float e0, float e1, float x) {
    float t = Clamp((x - e0) / (e1 - e0), 0, 1);
    return t * t * (3 - 2 * t);
}
Color Premultiply(Color c) {
    return {c.r * c.a, c.g * c.a, c.b * c.a, c.a};
}

}  // namespace

Shape Circle(Vec2 centre, float radius) {
    return [=](Vec2 p) { return (p - centre).Length() - radius; };
}

Shape Ellipse(Vec2 centre, Vec2 radii) {
    // Distance scaled by the gradient: accurate enough near the edge, where anti-aliasing happens.
    return [=](Vec2 p) {
        // In q space the edge is the unit circle, so k is 1 on it. Dividing k - 1 by the gradient
        // length g / k turns it back into pixels: with radii 17 and 25, a point 18 right of the
        // centre gives 1.
        Vec2 q{(p.x - centre.x) / radii.x, (p.y - centre.y) / radii.y};
        float k = q.Length();
        Vec2 grad{q.x / radii.x, q.y / radii.y};
        float g = grad.Length();
        // At the exact centre the gradient is zero, so the depth to the nearest side is returned
        // instead of dividing by it.
        return g > 0 ? (k - 1) * k / g : -std::min(radii.x, radii.y);
    };
}

Shape RoundRect(Vec2 centre, Vec2 halfSize, float radius) {
    return [=](Vec2 p) {
        // d is measured from a core box shrunk by the radius, so rounding cuts into halfSize and
        // never adds to it. For half size 60 and radius 16, a point 60 to the right has d.x = 16,
        // and 16 - 16 puts it on the edge.
        Vec2 d{std::fabs(p.x - centre.x) - halfSize.x + radius,
               std::fabs(p.y - centre.y) - halfSize.y + radius};
        Vec2 outside{std::max(d.x, 0.0f), std::max(d.y, 0.0f)};
        return outside.Length() + std::min(std::max(d.x, d.y), 0.0f) - radius;
    };
}

Shape Squircle(Vec2 centre, float radius) {
    return [=](Vec2 p) {
        float x = (p.x - centre.x) / radius, y = (p.y - centre.y) / radius;
        float k = std::pow(x * x * x * x + y * y * y * y, 0.25f);
        // Exact along the axes only. On the diagonals the value grows about 0.84 per pixel, so the
        // edge is slightly softer there.
        return (k - 1) * radius;
    };
}

Shape Segment(Vec2 a, Vec2 b, float halfWidth) {
    return [=](Vec2 p) {
        Vec2 pa = p - a, ba = b - a;
        // Clamping the projection to the two ends gives round caps. The small floor avoids
        // dividing by zero when a equals b, which then draws a circle.
        float h = Clamp(Dot(pa, ba) / std::max(Dot(ba, ba), 1e-6f), 0, 1);
        return (pa - ba * h).Length() - halfWidth;
    };
}

Shape Ring(Vec2 centre, float radius, float halfWidth) {
    return [=](Vec2 p) { return std::fabs((p - centre).Length() - radius) - halfWidth; };
}

Shape Polygon(std::vector<Vec2> points) {
    return [pts = std::move(points)](Vec2 p) {
        // Needs at least one point, as pts[0] is read unconditionally. Distances stay squared
        // until the end to save a root per edge.
        float d = Dot(p - pts[0], p - pts[0]);
        float sign = 1;
        // j trails i by one and starts at the last point, which closes the outline.
        for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i, ++i) {
            Vec2 e = pts[j] - pts[i], w = p - pts[i];
            Vec2 b = w - e * Clamp(Dot(w, e) / Dot(e, e), 0, 1);
            d = std::min(d, Dot(b, b));
            // Each edge crossed by a horizontal ray from p flips the sign, so winding direction
            // does not matter. One test is >= and the other <, so a vertex shared by two edges is
            // not counted twice.
            bool c1 = p.y >= pts[i].y, c2 = p.y<pts[j].y, c3 = e.x * w.y> e.y * w.x;
            if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) sign = -sign;
        }
        return sign * std::sqrt(d);
    };
}

Shape Heart(Vec2 centre, float size) {
    std::vector<Vec2> points;
    for (int i = 0; i < 96; ++i) {
        float t = i / 96.0f * 2 * engine::kPi;
        float x = 16 * std::pow(std::sin(t), 3.0f);
        float y = 13 * std::cos(t) - 5 * std::cos(2 * t) - 2 * std::cos(3 * t) - std::cos(4 * t);
        // The curve spans -16 to 16 in x, so size is the full width. Its y points up, hence the
        // minus, and the 2 roughly centres it: the tip at y = -17 lands 37.5 pixels below the
        // centre for size 80.
        points.push_back({centre.x + x * size / 32, centre.y - (y + 2) * size / 32});
    }
    return Polygon(std::move(points));
}

Shape Star(Vec2 centre, float outer, float inner, int points, float rotationDegrees) {
    std::vector<Vec2> corners;
    for (int i = 0; i < points * 2; ++i) {
        // Outer and inner corners alternate, 180 / points degrees apart, which is 36 for five
        // points. With y down, the default -90 starts at the top.
        float angle = (rotationDegrees + i * 180.0f / points) * engine::kDeg2Rad;
        float r = i % 2 == 0 ? outer : inner;
        corners.push_back({centre.x + std::cos(angle) * r, centre.y + std::sin(angle) * r});
    }
    return Polygon(std::move(corners));
}

Shape Arc(Vec2 centre, float radius, float halfWidth, float fromDegrees, float toDegrees) {
    float from = fromDegrees * engine::kDeg2Rad, to = toDegrees * engine::kDeg2Rad;
    Vec2 a{centre.x + std::cos(from) * radius, centre.y + std::sin(from) * radius};
    Vec2 b{centre.x + std::cos(to) * radius, centre.y + std::sin(to) * radius};
    return [=](Vec2 p) {
        Vec2 q = p - centre;
        // atan2 gives -180 to 180 degrees, and the loop only adds turns, so fromDegrees must not
        // be below -180 nor above toDegrees. For an arc from 200 to 340, straight up reads as -90
        // and becomes 270, inside the span.
        float angle = std::atan2(q.y, q.x);
        while (angle < from) angle += 2 * engine::kPi;
        if (angle <= to) return std::fabs(q.Length() - radius) - halfWidth;
        return std::min((p - a).Length(), (p - b).Length()) - halfWidth;
    };
}

Shape Union(Shape a, Shape b) {
    return [=](Vec2 p) { return std::min(a(p), b(p)); };
}
Shape Subtract(Shape a, Shape b) {
    // Negating b swaps its inside and outside, so the result is inside a and outside b; the order
    // of arguments matters.
    return [=](Vec2 p) { return std::max(a(p), -b(p)); };
}
Shape Offset(Shape shape, Vec2 by) {
    return [=](Vec2 p) { return shape(p - by); };
}
Shape Grow(Shape shape, float by) {
    // Lowering the distance moves the zero line outwards by that many pixels; a negative value
    // shrinks the shape.
    return [=](Vec2 p) { return shape(p) - by; };
}

Fill Solid(Color c) {
    return [=](Vec2) { return c; };
}

Fill Vertical(float top, Color topColor, float bottom, Color bottomColor) {
    return
        [=](Vec2 p) { return Color::Lerp(topColor, bottomColor, Clamp((p.y - top) / (bottom - top), 0, 1)); };
}

Fill Radial(Vec2 centre, float radius, Color inner, Color outer) {
    return [=](Vec2 p) { return Color::Lerp(inner, outer, Clamp((p - centre).Length() / radius, 0, 1)); };
}

Color Hex(unsigned rgb, float alpha) {
    return {((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f, alpha};
}

Color Shade(Color c, float factor) {
    if (factor <= 1) return {c.r * factor, c.g * factor, c.b * factor, c.a};
    // Above 1 the excess is the share of the way to white: 1.25 takes a channel from 0.5 to 0.625,
    // and 2 or more gives white.
    float t = std::min(1.0f, factor - 1);
    return {c.r + (1 - c.r) * t, c.g + (1 - c.g) * t, c.b + (1 - c.b) * t, c.a};
}

Canvas::Canvas(int width, int height)
    : width_(width), height_(height), pixels_(size_t(width) * height, Color::Clear()) {}

void Canvas::Composite(int x, int y, Color s) {
    // There is no bounds check, so callers must keep x and y on the canvas.
    Color& d = pixels_[size_t(y) * width_ + x];
    float inv = 1 - s.a;
    d = {s.r + d.r * inv, s.g + d.g * inv, s.b + d.b * inv, s.a + d.a * inv};
}

void Canvas::Draw(const Shape& shape, const Fill& fill, float feather) {
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            Vec2 p{x + 0.5f, y + 0.5f};
            // Coverage is 0.5 on the edge and ramps across feather pixels, half on each side:
            // feather 4 runs from 2 inside to 2 outside. feather must be above zero.
            float coverage = Clamp(0.5f - shape(p) / feather, 0, 1);
            if (coverage <= 0) continue;
            Color c = fill(p);
            c.a *= coverage;
            Composite(x, y, Premultiply(c));
        }
    }
}

void Canvas::Shadow(const Shape& shape, Vec2 offset, float blur, float opacity) {
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            float d = shape(Vec2{x + 0.5f, y + 0.5f} - offset);
            // The fade is 2 * blur wide: with blur 4, a point 2 pixels inside gets about 0.84.
            // Black has no colour to premultiply, so it goes straight to Composite.
            float coverage = 1 - SmoothStep(-blur, blur, d);
            if (coverage > 0) Composite(x, y, {0, 0, 0, coverage * opacity});
        }
    }
}

std::vector<float> Canvas::TextMask(const engine::Font& font, const std::u32string& text, float size,
                                    Vec2 centre) const {
    // Ink is laid out on a scratch strip, then its bounding box is centred on `centre`.
    int stripW = static_cast<int>(font.MeasureWidth(text, size)) + 8;
    int stripH = static_cast<int>(font.LineHeight(size)) + 8;
    std::vector<float> strip(size_t(stripW) * stripH, 0);
    float pen = 4;
    int baseline = 4 + static_cast<int>(font.Ascent(size));
    int minX = stripW, maxX = -1, minY = stripH, maxY = -1;
    for (size_t i = 0; i < text.size(); ++i) {
        const auto& glyph = font.GetGlyph(text[i], size);
        // Only the drawing position is rounded; pen keeps its fraction so that spacing errors do
        // not add up.
        int gx = static_cast<int>(std::lround(pen)) + glyph.offsetX, gy = baseline + glyph.offsetY;
        for (int y = 0; y < glyph.height; ++y) {
            for (int x = 0; x < glyph.width; ++x) {
                int sx = gx + x, sy = gy + y;
                if (sx < 0 || sy < 0 || sx >= stripW || sy >= stripH) continue;
                float v = glyph.coverage[size_t(y) * glyph.width + x] / 255.0f;
                float& cell = strip[size_t(sy) * stripW + sx];
                // Taking the maximum keeps overlapping glyphs from adding up to a darker patch.
                cell = std::max(cell, v);
                if (v > 0)
                    minX = std::min(minX, sx), maxX = std::max(maxX, sx), minY = std::min(minY, sy),
                    maxY = std::max(maxY, sy);
            }
        }
        pen += glyph.advance;
        if (i + 1 < text.size()) pen += font.Kerning(text[i], text[i + 1], size);
    }
    std::vector<float> mask(size_t(width_) * height_, 0);
    // maxX still at -1 means no ink, as for empty text or spaces, so there is no box to centre.
    if (maxX < 0) return mask;
    // The +1 counts the far edge of the last pixel: ink in columns 4 to 13 has its middle at 9, so
    // a centre of 64 shifts it by 55.
    int shiftX = static_cast<int>(std::lround(centre.x - (minX + maxX + 1) * 0.5f));
    int shiftY = static_cast<int>(std::lround(centre.y - (minY + maxY + 1) * 0.5f));
    for (int y = 0; y < stripH; ++y) {
        for (int x = 0; x < stripW; ++x) {
            int cx = x + shiftX, cy = y + shiftY;
            if (cx >= 0 && cy >= 0 && cx < width_ && cy < height_)
                mask[size_t(cy) * width_ + cx] = strip[size_t(y) * stripW + x];
        }
    }
    return mask;
}

namespace {

std::vector<float> Dilate(const std::vector<float>& mask, int width, int height, float radius) {
    std::vector<float> out(mask.size(), 0);
    int r = static_cast<int>(std::ceil(radius));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            float best = 0;
            for (int dy = -r; dy <= r; ++dy) {
                for (int dx = -r; dx <= r; ++dx) {
                    int sx = x + dx, sy = y + dy;
                    if (sx < 0 || sy < 0 || sx >= width || sy >= height) continue;
                    // Fades the last pixel of the reach: at radius 2, a neighbour 2 away counts
                    // half and one 3 away not at all. Work per pixel grows with the square of the
                    // radius.
                    float falloff = Clamp(radius + 0.5f - std::sqrt(float(dx * dx + dy * dy)), 0, 1);
                    best = std::max(best, mask[size_t(sy) * width + sx] * falloff);
                }
            }
            out[size_t(y) * width + x] = best;
        }
    }
    return out;
}

}  // namespace

void Canvas::Text(const engine::Font& font, const std::string& utf8, float size, Vec2 centre,
                  const Fill& fill, Color outlineColor, float outline, float shadowOffset) {
    std::vector<float> mask = TextMask(font, engine::DecodeUtf8(utf8), size, centre);
    // Without an outline the rim is the plain mask, so the shadow still has a silhouette to copy.
    std::vector<float> rim = outline > 0 ? Dilate(mask, width_, height_, outline) : mask;
    if (shadowOffset > 0) {
        int off = static_cast<int>(shadowOffset);
        for (int y = height_ - 1; y >= off; --y) {
            for (int x = 0; x < width_; ++x) {
                float v = rim[size_t(y - off) * width_ + x];
                if (v > 0) Composite(x, y, {0, 0, 0, v * 0.25f});
            }
        }
    }
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            size_t i = size_t(y) * width_ + x;
            // The rim also lies under the letters, so their soft edges blend into the outline
            // colour and not the background.
            if (rim[i] > 0 && outline > 0)
                Composite(
                    x, y,
                    Premultiply({outlineColor.r, outlineColor.g, outlineColor.b, outlineColor.a * rim[i]}));
            if (mask[i] > 0) {
                Color c = fill({x + 0.5f, y + 0.5f});
                c.a *= mask[i];
                Composite(x, y, Premultiply(c));
            }
        }
    }
}

engine::Image Canvas::ToImage() const {
    engine::Image image(width_, height_);
    // Adding 0.5 rounds to the nearest byte. Colours stay premultiplied, which the blend in
    // LinkedWall depends on.
    auto byte = [](float v) { return static_cast<uint8_t>(Clamp(v, 0, 1) * 255 + 0.5f); };
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            const Color& c = pixels_[size_t(y) * width_ + x];
            image.At(x, y) = {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
        }
    }
    return image;
}

}  // namespace artgen
