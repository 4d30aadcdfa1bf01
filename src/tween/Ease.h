#pragma once
// Easing curves: map the linear progress of a tween (0..1) to the progress of its value.
#include <cstddef>
#include <cstdint>

namespace tween {

// Default overshoot of the Back curves (about 10% past the end).
constexpr float kDefaultOvershoot = 1.70158f;

// Every curve family after Linear comes as an In, Out, InOut triple in that order.
enum class Ease : uint8_t {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

// Curve value at t (0..1). `overshoot` shapes the Back curves only; the others ignore it.
float Evaluate(Ease ease, float t, float overshoot = kDefaultOvershoot);
// The curve values of `count` points at once, in place: t[i] becomes the value at t[i], the same
// value Evaluate gives, with the choice between curves made once.
void EvaluateAll(Ease ease, float* t, const float* overshoot, size_t count);

// One curve with the choice between curves made once, so that stepping it is a single call.
class EaseCurve {
  public:
    using Function = float (*)(float t, float overshoot);

    EaseCurve(Ease ease = Ease::OutQuad);  // NOLINT(google-explicit-constructor): an Ease is a curve
    float operator()(float t, float overshoot) const { return function_(t, overshoot); }
    Ease ease() const { return ease_; }

  private:
    Function function_;
    Ease ease_;
};

}  // namespace tween
