#pragma once
// What the raster and mixing kernels may use on this processor: AVX2 bodies where the compiler and the CPU
// have them, the plain loops elsewhere.
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define ZORBLY_AVX2 __attribute__((target("avx2")))
#define ZORBLY_HAS_AVX2_KERNELS 1
#else
#define ZORBLY_HAS_AVX2_KERNELS 0
#endif

namespace engine::simd {

#if ZORBLY_HAS_AVX2_KERNELS
inline bool HasAvx2() {
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}
#else
inline bool HasAvx2() {
    return false;
}
#endif

}  // namespace engine::simd
