#include "engine/render/Blend.h"

#include <algorithm>
#include <cstring>

#include "engine/Simd.h"

// The scalar kernels are built twice, for AVX2 and for the baseline, and picked when the program loads;
// the two hottest (image over image) also have hand-written AVX2 bodies.
#if ZORBLY_HAS_AVX2_KERNELS
#define ZORBLY_VECTOR_KERNEL __attribute__((target_clones("avx2", "default")))
#else
#define ZORBLY_VECTOR_KERNEL
#endif

namespace engine::blend {

namespace {

void OverRowScalar(Pixel* __restrict dst, const Pixel* __restrict src, int count, Pixel tint, bool tinted) {
    if (tinted) {
        for (int i = 0; i < count; ++i) dst[i] = Over(dst[i], Tint(src[i], tint));
    } else {
        for (int i = 0; i < count; ++i) dst[i] = Over(dst[i], src[i]);
    }
}

#if ZORBLY_HAS_AVX2_KERNELS
// x / 255 rounded, for 16-bit products of two bytes (the same rounding as Mul255).
ZORBLY_AVX2 inline __m256i Div255(__m256i x) {
    // (t + (t >> 8)) >> 8 with t = x + 128 is (t * 257) >> 16 for every product of two bytes.
    return _mm256_mulhi_epu16(_mm256_add_epi16(x, _mm256_set1_epi16(128)), _mm256_set1_epi16(257));
}

// Each pixel's alpha in all four of its 16-bit lanes.
ZORBLY_AVX2 inline __m256i SpreadAlpha(__m256i x) {
    return _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(x, 0xFF), 0xFF);
}

// Lanes of the first `count` (0..8) pixels of a group of eight: short rows and row ends are read and
// written through it, never past the row.
ZORBLY_AVX2 inline __m256i FirstPixels(int count) {
    return _mm256_cmpgt_epi32(_mm256_set1_epi32(count), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
}

ZORBLY_AVX2 inline __m256i Load8(const Pixel* p) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}

ZORBLY_AVX2 inline void Store8(Pixel* p, __m256i v) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v);
}

ZORBLY_AVX2 inline __m256i LoadFirst(const Pixel* p, __m256i lanes) {
    return _mm256_maskload_epi32(reinterpret_cast<const int*>(p), lanes);
}

ZORBLY_AVX2 inline void StoreFirst(Pixel* p, __m256i lanes, __m256i v) {
    _mm256_maskstore_epi32(reinterpret_cast<int*>(p), lanes, v);
}

// (s * tint) over d for eight pixels, exactly as the scalar Over and Tint.
template <bool kTinted>
ZORBLY_AVX2 inline __m256i OverEight(__m256i d, __m256i s, __m256i tint16) {
    const __m256i zero = _mm256_setzero_si256(), full = _mm256_set1_epi16(255);
    __m256i sLo = _mm256_unpacklo_epi8(s, zero), sHi = _mm256_unpackhi_epi8(s, zero);
    if constexpr (kTinted) {
        sLo = Div255(_mm256_mullo_epi16(sLo, tint16));
        sHi = Div255(_mm256_mullo_epi16(sHi, tint16));
        s = _mm256_packus_epi16(sLo, sHi);
    }
    __m256i invLo = _mm256_sub_epi16(full, SpreadAlpha(sLo)),
            invHi = _mm256_sub_epi16(full, SpreadAlpha(sHi));
    __m256i dLo = Div255(_mm256_mullo_epi16(_mm256_unpacklo_epi8(d, zero), invLo));
    __m256i dHi = Div255(_mm256_mullo_epi16(_mm256_unpackhi_epi8(d, zero), invHi));
    return _mm256_adds_epu8(_mm256_packus_epi16(dLo, dHi), s);
}

// Eight pixels per step: (src * tint) over dst.
template <bool kTinted>
ZORBLY_AVX2 void OverRowAvx2(Pixel* __restrict dst, const Pixel* __restrict src, int count, Pixel tint) {
    // The tint's channels as four 16-bit lanes, repeated: one broadcast instead of sixteen inserts.
    const uint64_t tintLanes =
        tint.r | uint64_t{tint.g} << 16 | uint64_t{tint.b} << 32 | uint64_t{tint.a} << 48;
    const __m256i tint16 = _mm256_set1_epi64x(static_cast<long long>(tintLanes));
    int i = 0;
    for (; i + 8 <= count; i += 8)
        Store8(dst + i, OverEight<kTinted>(Load8(dst + i), Load8(src + i), tint16));
    if (i == count) return;
    const __m256i lanes = FirstPixels(count - i);
    StoreFirst(dst + i, lanes,
               OverEight<kTinted>(LoadFirst(dst + i, lanes), LoadFirst(src + i, lanes), tint16));
}

ZORBLY_AVX2 inline __m256i Repeat8(Pixel color) {
    uint32_t word;
    std::memcpy(&word, &color, sizeof word);
    return _mm256_set1_epi32(static_cast<int>(word));
}

// The colour `s` over eight pixels d, with `inv` 255 - its alpha in every 16-bit lane.
ZORBLY_AVX2 inline __m256i SolidOverEight(__m256i d, __m256i s, __m256i inv) {
    const __m256i zero = _mm256_setzero_si256();
    __m256i lo = Div255(_mm256_mullo_epi16(_mm256_unpacklo_epi8(d, zero), inv));
    __m256i hi = Div255(_mm256_mullo_epi16(_mm256_unpackhi_epi8(d, zero), inv));
    return _mm256_adds_epu8(_mm256_packus_epi16(lo, hi), s);
}

// Eight pixels per step: one colour over dst.
ZORBLY_AVX2 void OverSolidAvx2(Pixel* __restrict dst, Pixel color, int count) {
    const __m256i s = Repeat8(color), inv = _mm256_set1_epi16(static_cast<short>(255 - color.a));
    int i = 0;
    for (; i + 8 <= count; i += 8) Store8(dst + i, SolidOverEight(Load8(dst + i), s, inv));
    if (i == count) return;
    const __m256i lanes = FirstPixels(count - i);
    StoreFirst(dst + i, lanes, SolidOverEight(LoadFirst(dst + i, lanes), s, inv));
}

// Eight pixels per store.
ZORBLY_AVX2 void FillAvx2(Pixel* __restrict dst, Pixel color, size_t count) {
    const __m256i s = Repeat8(color);
    size_t i = 0;
    for (; i + 8 <= count; i += 8) Store8(dst + i, s);
    if (i < count) StoreFirst(dst + i, FirstPixels(static_cast<int>(count - i)), s);
}
#endif

}  // namespace

void OverRow(Pixel* __restrict dst, const Pixel* __restrict src, int count) {
#if ZORBLY_HAS_AVX2_KERNELS
    if (simd::HasAvx2()) return OverRowAvx2<false>(dst, src, count, {});
#endif
    OverRowScalar(dst, src, count, {}, false);
}

void OverRowTinted(Pixel* __restrict dst, const Pixel* __restrict src, int count, Pixel tint) {
#if ZORBLY_HAS_AVX2_KERNELS
    if (simd::HasAvx2()) return OverRowAvx2<true>(dst, src, count, tint);
#endif
    OverRowScalar(dst, src, count, tint, true);
}

void FillRow(Pixel* __restrict dst, Pixel color, size_t count) {
#if ZORBLY_HAS_AVX2_KERNELS
    if (simd::HasAvx2()) return FillAvx2(dst, color, count);
#endif
    std::fill(dst, dst + count, color);
}

ZORBLY_VECTOR_KERNEL
void OverSolidRow(Pixel* __restrict dst, Pixel color, int count) {
    if (color.a == 255) {
        FillRow(dst, color, static_cast<size_t>(count));
        return;
    }
#if ZORBLY_HAS_AVX2_KERNELS
    if (simd::HasAvx2()) return OverSolidAvx2(dst, color, count);
#endif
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
