#pragma once
// A tween of one property of a transform. The property is a type with static Read and Write, so a
// step writes the transform directly: no captured callables and no calls through pointers on the
// per-frame path. Made by the transform helpers of Tweens, which bind it to the transform so it
// never runs once the transform's object is destroyed.
#include "engine/Transform.h"
#include "tween/ValueTween.h"

namespace tween {

// `Property::Read(const Transform&)` returns a T, `Property::Write(Transform&, const T&)` sets it.
template <class T, class Property>
class TransformTween final : public Tween {
  public:
    TransformTween(engine::Transform& transform, T end, float duration)
        : Tween(duration), transform_(transform), end_(end) {}

  private:
    void Startup() override { curve_.Start(Property::Read(transform_), end_, settings.relative); }

    void Render(float eased, int loopIndex, bool) override {
        Property::Write(transform_, curve_.At(eased, loopIndex, settings.loopType == LoopType::Incremental));
    }

    ValueCurve<T> curve_;
    engine::Transform& transform_;
    T end_;
};

}  // namespace tween
