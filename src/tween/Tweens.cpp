#include "tween/Tweens.h"

namespace tween {
namespace {

class IntervalTween final : public Tween {
  public:
    using Tween::Tween;

  private:
    void Startup() override {}
    void Render(float, int, bool) override {}
};

}  // namespace

TweenSystem& Tweens::System() {
    static TweenSystem system;
    return system;
}

TweenHandle Tweens::Interval(float duration) {
    return System().Add(std::make_unique<IntervalTween>(duration));
}

}  // namespace tween
