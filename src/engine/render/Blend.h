#pragma once
// Row kernels of the software renderer. All colours are premultiplied; every kernel works on a
// contiguous run of pixels so the compiler can vectorise it.
#include <cstddef>
#include <cstdint>

#include "engine/render/Image.h"

namespace engine::blend {

// a * b / 255, rounded, for bytes.
constexpr uint8_t Mul255(unsigned a, unsigned b) {
    unsigned t = a * b + 128;
    return static_cast<uint8_t>((t + (t >> 8)) >> 8);
}

// Premultiplied `p` scaled by the premultiplied `tint` channel by channel.
constexpr Pixel Tint(Pixel p, Pixel tint) {
    return {Mul255(p.r, tint.r), Mul255(p.g, tint.g), Mul255(p.b, tint.b), Mul255(p.a, tint.a)};
}

// p + (q - p) * t / 256, for t in 0..256: bilinear filtering.
constexpr Pixel Lerp(Pixel p, Pixel q, unsigned t) {
    auto mix = [t](unsigned x, unsigned y) { return static_cast<uint8_t>((x * (256 - t) + y * t) >> 8); };
    return {mix(p.r, q.r), mix(p.g, q.g), mix(p.b, q.b), mix(p.a, q.a)};
}

// src over dst for one pixel.
constexpr Pixel Over(Pixel dst, Pixel src) {
    unsigned inv = 255u - src.a;
    return {
        static_cast<uint8_t>(src.r + Mul255(dst.r, inv)), static_cast<uint8_t>(src.g + Mul255(dst.g, inv)),
        static_cast<uint8_t>(src.b + Mul255(dst.b, inv)), static_cast<uint8_t>(src.a + Mul255(dst.a, inv))};
}

// dst + src, saturated: glows and sparks.
constexpr Pixel Add(Pixel dst, Pixel src) {
    auto sum = [](unsigned x, unsigned y) { return static_cast<uint8_t>(x + y > 255 ? 255 : x + y); };
    return {sum(dst.r, src.r), sum(dst.g, src.g), sum(dst.b, src.b), sum(dst.a, src.a)};
}

// dst[i] = src[i] over dst[i].
void OverRow(Pixel* dst, const Pixel* src, int count);
// dst[i] = (src[i] * tint) over dst[i].
void OverRowTinted(Pixel* dst, const Pixel* src, int count, Pixel tint);
// dst[i] = color.
void FillRow(Pixel* dst, Pixel color, size_t count);
// dst[i] = color over dst[i].
void OverSolidRow(Pixel* dst, Pixel color, int count);
// dst[i] = (color * coverage[i]) over dst[i]: anti-aliased glyphs and shapes.
void OverCoverageRow(Pixel* dst, const uint8_t* coverage, int count, Pixel color);
// dst[i] = min(255, dst[i] + src[i] * tint): glows and sparks.
void AddRowTinted(Pixel* dst, const Pixel* src, int count, Pixel tint);

}  // namespace engine::blend
