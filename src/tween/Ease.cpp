/*
 * Computes each curve from one accelerating shape per family, mirrored for Out and joined from two
 * halves for InOut. That computation is instantiated once per Ease into two tables of function
 * pointers, one for single values and one for arrays. EaseCurve picks from the first when
 * constructed and EvaluateAll from the second on each call, while Evaluate runs Curve directly, so
 * all of them share the same formulas.
 */
#include "tween/Ease.h"

#include <array>
#include <cmath>
#include <utility>

namespace tween {
namespace {

constexpr float kPi = 3.14159265358979323846f;

enum class Family { Sine, Quad, Cubic, Quart, Quint, Expo, Circ, Back, Elastic, Bounce };
enum class Mode { In, Out, InOut };

// Four parabolas that meet at 1: at t = 1/d the first gives n/d² = 1, and the second gives 0.25 +
// 0.75 = 1.
float OutBounce(float t) {
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// The accelerating ("In") shape of each family; Out and InOut are derived from it.
inline float In(Family family, float t, float overshoot) {
    switch (family) {
        case Family::Sine:
            return 1 - std::cos(t * kPi / 2);
        case Family::Quad:
            return t * t;
        case Family::Cubic:
            return t * t * t;
        case Family::Quart:
            return t * t * t * t;
        case Family::Quint:
            return t * t * t * t * t;
        case Family::Expo:
            // Without the test the curve would start at 2^-10, about 0.001, instead of 0.
            return t <= 0 ? 0 : std::pow(2.0f, 10 * t - 10);
        case Family::Circ:
            // A t slightly above 1 would make the root's argument negative and the result NaN;
            // fmax holds it at 0.
            return 1 - std::sqrt(std::fmax(0.0f, 1 - t * t));
        case Family::Back:
            return (overshoot + 1) * t * t * t - overshoot * t * t;
        case Family::Elastic:
            if (t <= 0 || t >= 1) return t <= 0 ? 0 : 1;
            return -std::pow(2.0f, 10 * t - 10) * std::sin((10 * t - 10.75f) * (2 * kPi / 3));
        case Family::Bounce:
            return 1 - OutBounce(1 - t);
    }
    return t;
}

// Inlined into every curve below, where the ease is a constant and the choice folds away.
inline float Curve(Ease ease, float t, float overshoot) {
    if (ease == Ease::Linear) return t;
    // Relies on the In, Out, InOut triples following the order of Family and Mode: OutBack is 23,
    // so index 22 gives family 7 (Back) and mode 1 (Out).
    int index = static_cast<int>(ease) - 1;
    auto family = static_cast<Family>(index / 3);
    auto mode = static_cast<Mode>(index % 3);
    switch (mode) {
        case Mode::In:
            return In(family, t, overshoot);
        case Mode::Out:
            return 1 - In(family, 1 - t, overshoot);
        case Mode::InOut: {
            // The classic InOut Back curve widens the overshoot so each half keeps its shape.
            float s = family == Family::Back ? overshoot * 1.525f : overshoot;
            // Both halves meet at 0.5; for InOutQuad, t = 0.25 gives 0.125 and t = 0.75 gives
            // 0.875.
            return t < 0.5f ? In(family, 2 * t, s) / 2 : 1 - In(family, 2 - 2 * t, s) / 2;
        }
    }
    return t;
}

template <Ease kEase>
float CurveOf(float t, float overshoot) {
    return Curve(kEase, t, overshoot);
}

// A plain loop over the points, which the compiler vectorises for the polynomial curves.
template <Ease kEase>
void CurveOfAll(float* t, const float* overshoot, size_t count) {
    for (size_t i = 0; i < count; ++i) t[i] = Curve(kEase, t[i], overshoot[i]);
}

using CurveOfAllFunction = void (*)(float* t, const float* overshoot, size_t count);

// InOutBounce must stay the last enumerator, or the tables miss the eases after it.
constexpr int kEaseCount = static_cast<int>(Ease::InOutBounce) + 1;

template <size_t... kIndex>
constexpr std::array<EaseCurve::Function, kEaseCount> MakeCurves(std::index_sequence<kIndex...>) {
    // The indices expand in ascending order, so entry i holds the curve of the Ease with value i.
    return {&CurveOf<static_cast<Ease>(kIndex)>...};
}

template <size_t... kIndex>
constexpr std::array<CurveOfAllFunction, kEaseCount> MakeCurvesOfAll(std::index_sequence<kIndex...>) {
    return {&CurveOfAll<static_cast<Ease>(kIndex)>...};
}

constexpr std::array<EaseCurve::Function, kEaseCount> kCurves =
    MakeCurves(std::make_index_sequence<kEaseCount>());
constexpr std::array<CurveOfAllFunction, kEaseCount> kCurvesOfAll =
    MakeCurvesOfAll(std::make_index_sequence<kEaseCount>());

}  // namespace

// The ease indexes the table unchecked, so it must be one of the enumerators.
EaseCurve::EaseCurve(Ease ease) : function_(kCurves[static_cast<size_t>(ease)]), ease_(ease) {}

float Evaluate(Ease ease, float t, float overshoot) {
    return Curve(ease, t, overshoot);
}

void EvaluateAll(Ease ease, float* t, const float* overshoot, size_t count) {
    kCurvesOfAll[static_cast<size_t>(ease)](t, overshoot, count);
}

}  // namespace tween
