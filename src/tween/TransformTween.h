#pragma once
// A tween of one property of a transform, read and written through plain functions: no captured
// callables on the per-frame path. Made by the transform helpers of Tweens, which bind it to the
// transform so it never runs once the transform's object is destroyed.
#include "engine/Transform.h"
#include "tween/ValueTween.h"

namespace tween {

template <class T>
class TransformTween final : public Tween {
  public:
    using Read = T (*)(const engine::Transform&);
    using Write = void (*)(engine::Transform&, const T&);

    TransformTween(engine::Transform& transform, Read read, Write write, T end, float duration)
        : Tween(duration), transform_(transform), write_(write), read_(read), end_(end) {}

  private:
    void Startup() override { curve_.Start(read_(transform_), end_, settings.relative); }

    void Render(float eased, int loopIndex, bool) override {
        write_(transform_, curve_.At(eased, loopIndex, settings.loopType == LoopType::Incremental));
    }

    ValueCurve<T> curve_;
    engine::Transform& transform_;
    Write write_;
    Read read_;
    T end_;
};

}  // namespace tween
