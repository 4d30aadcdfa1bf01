/*
 * Gives tests named premultiplied colours and a tolerant pixel comparison that returns an
 * assertion result, so EXPECT_TRUE prints both pixels when they differ too much.
 */
#pragma once
// Pixel comparisons and colours shared by the renderer's tests.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/render/Image.h"

namespace pixeltest {

inline constexpr engine::Pixel kRed{255, 0, 0, 255};
inline constexpr engine::Pixel kGreen{0, 255, 0, 255};
inline constexpr engine::Pixel kBlue{0, 0, 255, 255};
// Transparent has zero colour as well as zero alpha, since premultiplied channels cannot exceed
// alpha.
inline constexpr engine::Pixel kClear{0, 0, 0, 0};
inline constexpr engine::Pixel kBlack{0, 0, 0, 255};

// The pixels differ by at most `tolerance` in every channel.
inline ::testing::AssertionResult Near(engine::Pixel actual, engine::Pixel expected, int tolerance = 1) {
    // Working in int keeps the sign: 64 against 66 gives -2 and then 2, not a wrapped byte.
    auto diff = [](uint8_t x, uint8_t y) { return std::abs(int(x) - int(y)); };
    if (diff(actual.r, expected.r) <= tolerance && diff(actual.g, expected.g) <= tolerance &&
        diff(actual.b, expected.b) <= tolerance && diff(actual.a, expected.a) <= tolerance) {
        return ::testing::AssertionSuccess();
    }
    // The casts matter because a uint8_t would be streamed as a character instead of a number.
    return ::testing::AssertionFailure()
           << "pixel (" << int(actual.r) << "," << int(actual.g) << "," << int(actual.b) << ","
           << int(actual.a) << ") expected (" << int(expected.r) << "," << int(expected.g) << ","
           << int(expected.b) << "," << int(expected.a) << ")";
}

}  // namespace pixeltest
