#pragma once
// A choice between two floats without a branch.
#include <bit>
#include <cstdint>

namespace tween {

// `mask` (all ones or zero) ? a : b, by bits: a loop over many points then has no branch to keep it
// from vectorising (GCC keeps one for a conditional float operation while float traps are on).
inline float Pick(uint32_t mask, float a, float b) {
    return std::bit_cast<float>((std::bit_cast<uint32_t>(a) & mask) | (std::bit_cast<uint32_t>(b) & ~mask));
}

}  // namespace tween
