/*
 * Checks the colour, number, geometry and text helpers of WJUtils against values worked out by
 * hand. The helpers are called as static functions without an engine, and each test stands by
 * itself. Results that involve rounding are compared within a tolerance, the others exactly.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "ui/WJUtils.h"

using engine::Color;
using engine::Vec2;

namespace {

// Compares channel by channel, so a failure names the one that is off.
void ExpectColor(Color actual, Color expected) {
    EXPECT_NEAR(actual.r, expected.r, 1e-6);
    EXPECT_NEAR(actual.g, expected.g, 1e-6);
    EXPECT_NEAR(actual.b, expected.b, 1e-6);
    EXPECT_NEAR(actual.a, expected.a, 1e-6);
}

}  // namespace

TEST(WJUtilsHue, KnownHuesGiveTheirColours) {
    struct Case {
        int hue;
        float alpha;
        Color expected;
    };
    // Hue 90 lies halfway between yellow at 60 and green at 120, hence red 0.5. Hue -30 gives the
    // colour of 30; wrapping would give that of 330, the last case.
    const Case cases[] = {
        {0, 1, {1, 0, 0, 1}},           {360, 1, {1, 0, 0, 1}},
        {-360, 1, {1, 0, 0, 1}},        {60, 1, {1, 1, 0, 1}},
        {90, 0.5f, {0.5f, 1, 0, 0.5f}}, {-30, 1, {1, 0.5f, 0, 1}},  // mirrored, not wrapped
        {180, 1, {0, 1, 1, 1}},         {300, 1, {1, 0, 1, 1}},
        {330, 1, {1, 0, 0.5f, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hue);
        ExpectColor(WJUtils::Hue2RGB(c.hue, c.alpha), c.expected);
    }
}

TEST(WJUtilsHue, RGB2HueInvertsHue2RGBAroundTheCircle) {
    // In steps of 7 only hue 0 falls on a multiple of 60, so the other samples have a channel
    // between 0 and 1. 360 is left out because it gives the same red as 0.
    for (int hue = 0; hue < 360; hue += 7) {
        SCOPED_TRACE(hue);
        EXPECT_NEAR(WJUtils::RGB2Hue(WJUtils::Hue2RGB(hue, 1)), hue, 1e-3);
    }
    EXPECT_EQ(WJUtils::RGB2Hue({0.4f, 0.4f, 0.4f, 1}), 0.0f);  // grey has no hue
}

TEST(WJUtilsMath, SineTableAndLookups) {
    // The table is indexed in degrees and holds rounded values: the unrounded sine of 1 degree,
    // about 0.0174524, would fail this check.
    EXPECT_FLOAT_EQ(WJUtils::s_sin_values[1], 0.01745f);
    EXPECT_FLOAT_EQ(WJUtils::s_sin_values[90], 1.0f);
    // Angles beyond a full turn wrap: 390 - 360 = 30.
    EXPECT_FLOAT_EQ(WJUtils::HighPerformanceSin(390), WJUtils::s_sin_values[30]);
    EXPECT_FLOAT_EQ(WJUtils::HighPerformanceSin(-30), -0.5f);
    EXPECT_FLOAT_EQ(WJUtils::HighPerformanceCos(0), 1.0f);
    EXPECT_FLOAT_EQ(WJUtils::HighPerformanceCos(-120), -0.5f);
}

TEST(WJUtilsMath, FastSqrtIsCloseToTheRealOne) {
    EXPECT_EQ(WJUtils::Sqrt(0), 0.0f);
    for (float value : {0.25f, 2.0f, 100.0f, 12345.0f}) {
        // The tolerance is relative, 0.2 percent of the root: for 100 the result may be off by
        // 0.02.
        EXPECT_NEAR(WJUtils::Sqrt(value), std::sqrt(value), std::sqrt(value) * 2e-3) << value;
    }
}

TEST(WJUtilsMath, ClampOvershootsSoftlyBeyondTheRange) {
    // After the value come the minimum, the maximum, the share of the range used as a buffer, and
    // the damping. A value inside the range is returned unchanged.
    EXPECT_FLOAT_EQ(WJUtils::Clamp(5, 0, 10, 0.2f, 1), 5);
    EXPECT_FLOAT_EQ(WJUtils::Clamp(10.0005f, 0, 10, 0.2f, 1), 10);  // within the 0.001 tolerance
    // Half the range beyond with damping 1: 10 * 0.2 * sin(pi/4).
    EXPECT_NEAR(WJUtils::Clamp(15, 0, 10, 0.2f, 1), 10 + 2 * std::sin(engine::kPi / 4), 1e-5);
    // The buffer share is negative for the lower side: 10 * -0.2 puts the limit 2 below the
    // minimum.
    EXPECT_NEAR(WJUtils::Clamp(-50, 0, 10, -0.2f, 1), -2, 1e-5);  // saturates at the full buffer
}

TEST(WJUtilsGeometry, SegmentsLinesAndPolygons) {
    Vec2 closest;
    float distance = 0;
    // True means that the foot of the perpendicular lies within the segment; both results come
    // back through the last two arguments.
    EXPECT_TRUE(WJUtils::ClosestPointOnLine({0, 0}, {10, 0}, {4, 3}, closest, distance));
    EXPECT_EQ(closest, Vec2(4, 0));
    EXPECT_FLOAT_EQ(distance, 3);
    // The foot would be (13, 0), past the end. The results are still filled in, now for the end
    // point (10, 0): offsets 3 and 4 give distance 5.
    EXPECT_FALSE(WJUtils::ClosestPointOnLine({0, 0}, {10, 0}, {13, 4}, closest, distance));
    EXPECT_EQ(closest, Vec2(10, 0));
    EXPECT_FLOAT_EQ(distance, 5);

    std::vector<Vec2> square{{0, 0}, {4, 0}, {4, 4}, {0, 4}};
    EXPECT_TRUE(WJUtils::IsPointInPoly({2, 2}, square));
    EXPECT_FALSE(WJUtils::IsPointInPoly({5, 2}, square));

    // The result is a number, not a yes or no: 0 on the line, positive beside it.
    EXPECT_EQ(WJUtils::IsPointOnLine({2, 2}, {0, 0}, {4, 4}), 0.0f);
    EXPECT_GT(WJUtils::IsPointOnLine({0, 2}, {0, 0}, {4, 4}), 0.0f);

    auto crossing = WJUtils::CalcLineIntersection({0, 0}, {2, 2}, {0, 4}, {4, 0});
    ASSERT_TRUE(crossing.has_value());
    EXPECT_NEAR(crossing->x, 2, 1e-6);
    EXPECT_NEAR(crossing->y, 2, 1e-6);
    // Parallel lines have no crossing, reported as an empty optional.
    EXPECT_FALSE(WJUtils::CalcLineIntersection({0, 0}, {1, 0}, {0, 1}, {1, 1}).has_value());
}

TEST(WJUtilsGeometry, OptimizePolygonDropsFlatVertices) {
    std::vector<Vec2> out;
    // (2, 0) and (4, 2) lie on straight edges of the square.
    ASSERT_TRUE(WJUtils::OptimizePolygon({{0, 0}, {2, 0}, {4, 0}, {4, 2}, {4, 4}, {0, 4}}, out, 0.5f));
    EXPECT_EQ(out, (std::vector<Vec2>{{0, 0}, {4, 0}, {4, 4}, {0, 4}}));
    // Three points on one line leave no polygon. The call also has to clear out, which still holds
    // the square from before.
    EXPECT_FALSE(WJUtils::OptimizePolygon({{0, 0}, {1, 0}, {2, 0}}, out, 0.5f));
    EXPECT_TRUE(out.empty());
}

TEST(WJUtilsGeometry, IncludedAngleIsSignedByTheTurn) {
    EXPECT_NEAR(WJUtils::CalcIncludedAngle(Vec2{1, 0}, Vec2{0, 1}), 90, 1e-4);
    EXPECT_NEAR(WJUtils::CalcIncludedAngle(Vec2{1, 0}, Vec2{0, -1}), -90, 1e-4);
    // The z values are ignored: (1, 0) to (-1, 1) is 135 degrees, while the full 3D angle would be
    // about 161.
    EXPECT_NEAR(WJUtils::CalcIncludedAngle(engine::Vec3{1, 0, 5}, engine::Vec3{-1, 1, -3}), 135, 1e-4);
}

TEST(WJUtilsText, FileNamesAndNativeBuffers) {
    // The number is padded to at least three digits and never cut. A minus sign goes in front of
    // the padding, so -5 becomes -005.
    EXPECT_EQ(WJUtils::CreateFileName("shot_", 7, ".png", 3), "shot_007.png");
    EXPECT_EQ(WJUtils::CreateFileName("shot_", 12345, ".png", 3), "shot_12345.png");
    EXPECT_EQ(WJUtils::CreateFileName("n", -5, "", 3), "n-005");

    // The caller owns the buffer and must hand it back with ReleaseAnsi after the last read. The é
    // shows that characters outside ASCII survive the round trip.
    char* buffer = WJUtils::CreateAnsi("héllo");
    EXPECT_EQ(WJUtils::AnsiToStr(buffer), "héllo");
    WJUtils::ReleaseAnsi(buffer);
    EXPECT_EQ(WJUtils::CreateAnsi(nullptr), nullptr);
    EXPECT_EQ(WJUtils::AnsiToStr(nullptr), "");
}
