/*
 * Checks easing curves by value: OutBack against its formula, the end points of the whole range,
 * single points worked out by hand, and EaseCurve against Evaluate. Two tests walk the Ease values
 * by casting integers from 0 up to InOutBounce, so the values must stay contiguous, and one added
 * after InOutBounce would go untested.
 */
#include "tween/Ease.h"

#include <gtest/gtest.h>

#include <cmath>

using tween::Ease;
using tween::Evaluate;

namespace {

float OutBackClosedForm(float t, float s) {
    float u = t - 1;
    return 1 + (s + 1) * u * u * u + s * u * u;
}

}  // namespace

TEST(Ease, OutBackFollowsTheClosedFormForSlideOvershoots) {
    for (float overshoot : {1.333f, 0.8f, 0.533f}) {
        for (float t : {0.1f, 0.3f, 0.5f, 0.7f, 0.9f}) {
            EXPECT_NEAR(Evaluate(Ease::OutBack, t, overshoot), OutBackClosedForm(t, overshoot), 1e-5f)
                << "overshoot " << overshoot << " at " << t;
        }
    }
    // A bigger overshoot goes further past the end before settling.
    EXPECT_GT(Evaluate(Ease::OutBack, 0.7f, 1.333f), Evaluate(Ease::OutBack, 0.7f, 0.533f));
    // Here u is -0.2, which gives 1 - 0.0187 + 0.0533, about 1.035.
    EXPECT_GT(Evaluate(Ease::OutBack, 0.8f, 1.333f), 1.0f);
}

TEST(Ease, EveryCurveStartsAtZeroAndEndsAtOne) {
    for (int i = 0; i <= static_cast<int>(Ease::InOutBounce); ++i) {
        auto ease = static_cast<Ease>(i);
        EXPECT_NEAR(Evaluate(ease, 0), 0, 1e-4f) << "curve " << i;
        EXPECT_NEAR(Evaluate(ease, 1), 1, 1e-4f) << "curve " << i;
    }
}

TEST(Ease, KnownPointsOfEachFamily) {
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    const float pi = 3.14159265f;
    // Expected values come from the formulas, not from Evaluate. OutBounce at 0.5 is 7.5625 * (0.5
    // - 6/11)² + 0.75 = 0.765625, and InBounce mirrors it. InBack passes no overshoot, so its case
    // also pins the default of 1.70158.
    const Case cases[] = {
        {Ease::Linear, 0.3f, 0.3f},
        {Ease::InSine, 0.5f, 1 - std::cos(pi / 4)},
        {Ease::OutSine, 0.5f, std::sin(pi / 4)},
        {Ease::InOutSine, 0.25f, (1 - std::cos(pi * 0.25f)) / 2},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.75f, 0.875f},
        {Ease::InCubic, 0.5f, 0.125f},
        {Ease::InOutCubic, 0.25f, 0.0625f},
        {Ease::OutQuart, 0.5f, 1 - 0.0625f},
        {Ease::InQuint, 0.5f, 0.03125f},
        {Ease::InExpo, 0.5f, std::pow(2.0f, -5.0f)},
        {Ease::OutExpo, 0.5f, 1 - std::pow(2.0f, -5.0f)},
        {Ease::OutCirc, 0.5f, std::sqrt(0.75f)},
        {Ease::InBack, 0.5f, 2.70158f * 0.125f - 1.70158f * 0.25f},
        {Ease::InOutBack, 0.5f, 0.5f},
        {Ease::OutElastic, 0.1f, std::pow(2.0f, -1.0f) * std::sin((1 - 0.75f) * 2 * pi / 3) + 1},
        {Ease::OutBounce, 0.5f, 0.765625f},
        {Ease::InBounce, 0.5f, 1 - 0.765625f},
        {Ease::InOutBounce, 0.5f, 0.5f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 1e-5f) << "curve " << static_cast<int>(c.ease);
    }
}

TEST(Ease, ACurveChosenOnceMatchesItsEaseEverywhere) {
    // The lookup table behind EaseCurve must stay in the order of the Ease values.
    for (int i = 0; i <= static_cast<int>(Ease::InOutBounce); ++i) {
        auto ease = static_cast<Ease>(i);
        tween::EaseCurve curve = ease;
        // An overshoot other than the default shows that the curve passes the argument on; 0.13
        // and 0.77 lie away from the midpoint, where different curves can agree.
        for (float t : {0.0f, 0.13f, 0.5f, 0.77f, 1.0f})
            EXPECT_FLOAT_EQ(curve(t, 1.2f), Evaluate(ease, t, 1.2f)) << "curve " << i << " at " << t;
    }
}
