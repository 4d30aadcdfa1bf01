#include "engine/render/Blend.h"

#include <algorithm>

// The kernels are built twice, for AVX2 and for the baseline, and picked when the program loads.
#if defined(__x86_64__) && defined(__GNUC__)
#define ZORBLY_VECTOR_KERNEL __attribute__((target_clones("avx2", "default")))
#else
#define ZORBLY_VECTOR_KERNEL
#endif

namespace engine::blend {

ZORBLY_VECTOR_KERNEL
void OverRow(Pixel* __restrict dst, const Pixel* __restrict src, int count) {
    for (int i = 0; i < count; ++i) dst[i] = Over(dst[i], src[i]);
}

ZORBLY_VECTOR_KERNEL
void OverRowTinted(Pixel* __restrict dst, const Pixel* __restrict src, int count, Pixel tint) {
    for (int i = 0; i < count; ++i) dst[i] = Over(dst[i], Tint(src[i], tint));
}

ZORBLY_VECTOR_KERNEL
void OverSolidRow(Pixel* __restrict dst, Pixel color, int count) {
    if (color.a == 255) {
        std::fill(dst, dst + count, color);
        return;
    }
    for (int i = 0; i < count; ++i) dst[i] = Over(dst[i], color);
}

ZORBLY_VECTOR_KERNEL
void OverCoverageRow(Pixel* __restrict dst, const uint8_t* __restrict coverage, int count, Pixel color) {
    for (int i = 0; i < count; ++i) {
        unsigned c = coverage[i];
        Pixel s{Mul255(color.r, c), Mul255(color.g, c), Mul255(color.b, c), Mul255(color.a, c)};
        dst[i] = Over(dst[i], s);
    }
}

ZORBLY_VECTOR_KERNEL
void AddRowTinted(Pixel* __restrict dst, const Pixel* __restrict src, int count, Pixel tint) {
    for (int i = 0; i < count; ++i) dst[i] = Add(dst[i], Tint(src[i], tint));
}

}  // namespace engine::blend
