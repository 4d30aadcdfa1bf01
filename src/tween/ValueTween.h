#pragma once
// A tween that drives one value through a getter and a setter.
#include <functional>
#include <utility>

#include "tween/Tween.h"
#include "tween/ValueCurve.h"

namespace tween {

template <class T>
class ValueTween final : public Tween {
  public:
    using Getter = std::function<T()>;
    using Setter = std::function<void(const T&)>;

    ValueTween(Getter getter, Setter setter, T end, float duration)
        : Tween(duration), setter_(std::move(setter)), getter_(std::move(getter)), end_(end) {}

  private:
    void Startup() override { curve_.Start(getter_(), end_, settings.relative); }

    void Render(float eased, int loopIndex, bool) override {
        setter_(curve_.At(eased, loopIndex, settings.loopType == LoopType::Incremental));
    }

    // What every step reads first; the getter and the end value only matter at the start.
    ValueCurve<T> curve_;
    Setter setter_;
    Getter getter_;
    T end_;
};

}  // namespace tween
