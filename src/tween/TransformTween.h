#pragma once
// A tween of one property of a transform (see TransformProperties.h): no captured callables and no
// calls through pointers on the per-frame path, and without callbacks the tween system steps it
// itself. Made by the transform helpers of Tweens, which bind it to the transform so it never runs
// once the transform's object is destroyed.
#include "engine/Transform.h"
#include "tween/PlainTween.h"
#include "tween/TransformProperties.h"
#include "tween/Tween.h"

namespace tween {

template <class Property>
class TransformTween final : public Tween {
  public:
    using Value = typename Property::Value;

    TransformTween(engine::Transform& transform, Value end, float duration)
        : Tween(duration), transform_(transform), end_(end) {}

  private:
    void Startup() override { curve_.Start(Property::Read(transform_), end_, settings.relative); }

    void Render(float eased, int loopIndex, bool) override {
        Show<Property>(transform_, curve_, eased, loopIndex, settings.loopType);
    }

    bool DescribeTarget(PlainTween& plain) const override {
        plain.property = Property::kId;
        plain.transform = &transform_;
        plain.CurveOf<Value>() = curve_;
        return true;
    }

    ValueCurve<Value> curve_;
    engine::Transform& transform_;
    Value end_;
};

}  // namespace tween
