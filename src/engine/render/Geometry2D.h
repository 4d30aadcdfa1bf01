/*
 * Supplies the value types that draw calls are built from: whole-pixel rectangles for bounds and
 * clips, float rectangles for shapes, and affine maps to place them. RectF::CoveredPixels turns a
 * shape into whole pixels, and the RectI it gives can be cut to a clip with Intersect. Right and
 * Bottom are exclusive: a rectangle with x = 0 and w = 4 ends before column 4.
 */
#pragma once
// Rectangles and 2D affine maps in pixel space (origin top-left, y down).
#include <algorithm>
#include <cmath>

#include "engine/Math.h"

namespace engine {

struct RectI {
    int x = 0, y = 0, w = 0, h = 0;
    constexpr bool operator==(const RectI&) const = default;
    constexpr bool Empty() const { return w <= 0 || h <= 0; }
    constexpr int Right() const { return x + w; }
    constexpr int Bottom() const { return y + h; }
    constexpr RectI Intersect(RectI o) const {
        int l = std::max(x, o.x), t = std::max(y, o.y);
        int r = std::min(Right(), o.Right()), b = std::min(Bottom(), o.Bottom());
        // Rectangles that do not meet give size 0, not a negative one: {0, 0, 4, 4} with {6, 0, 2,
        // 4} has l = 6 and r = 4, so the result is {6, 0, 0, 4}.
        return {l, t, std::max(0, r - l), std::max(0, b - t)};
    }
    // The smallest rectangle holding both; an empty one adds nothing.
    constexpr RectI Union(RectI o) const {
        if (o.Empty()) return *this;
        if (Empty()) return o;
        int l = std::min(x, o.x), t = std::min(y, o.y);
        return {l, t, std::max(Right(), o.Right()) - l, std::max(Bottom(), o.Bottom()) - t};
    }
};

struct RectF {
    float x = 0, y = 0, w = 0, h = 0;
    constexpr bool operator==(const RectF&) const = default;
    constexpr float Right() const { return x + w; }
    constexpr float Bottom() const { return y + h; }
    constexpr bool Contains(Vec2 p) const { return p.x >= x && p.x < x + w && p.y >= y && p.y < y + h; }
    // The pixels whose centres lie inside the rectangle.
    RectI CoveredPixels() const {
        // A centre on the left or top edge counts, one on the right or bottom edge does not, so
        // neighbours sharing an edge share no pixel: x = 0.5, w = 1 gives l = 0, r = 1.
        int l = static_cast<int>(std::ceil(x - 0.5f)), t = static_cast<int>(std::ceil(y - 0.5f));
        int r = static_cast<int>(std::ceil(x + w - 0.5f)), b = static_cast<int>(std::ceil(y + h - 0.5f));
        return {l, t, std::max(0, r - l), std::max(0, b - t)};
    }
};

// p' = (a * p.x + c * p.y + tx, b * p.x + d * p.y + ty).
struct Affine2D {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static constexpr Affine2D Translate(float x, float y) { return {1, 0, 0, 1, x, y}; }
    static constexpr Affine2D Scale(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }
    static Affine2D Rotate(float degrees) {
        // With y down, a positive angle turns clockwise on screen: 90 degrees takes (1, 0) to (0,
        // 1).
        float r = degrees * kDeg2Rad, cs = std::cos(r), sn = std::sin(r);
        return {cs, sn, -sn, cs, 0, 0};
    }
    constexpr Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    constexpr Vec2 ApplyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    // this after `o`: (this * o).Apply(p) == this->Apply(o.Apply(p)).
    constexpr Affine2D operator*(const Affine2D& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    constexpr float Determinant() const { return a * d - b * c; }
    constexpr Affine2D Inverse() const {
        float det = Determinant();
        // A map that flattens the plane has no inverse; the all-zero map returned sends every
        // point to (0, 0).
        if (det == 0) return {0, 0, 0, 0, 0, 0};
        float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
        // The translation is undone after the linear part, hence -(inverse * t): scale 2 with tx =
        // 10 gives ia = 0.5 and tx = -5, so 16 goes back to 3.
        return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
    }
    // Mirrored maps and quarter turns do not count, although they too keep rectangles upright.
    constexpr bool IsAxisAligned() const { return b == 0 && c == 0 && a > 0 && d > 0; }
};

}  // namespace engine
