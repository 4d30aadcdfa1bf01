#include "tween/Tweens.h"

#include <memory>

#include "engine/Engine.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "tween/TransformTween.h"

namespace tween {
namespace {

class IntervalTween final : public Tween {
  public:
    using Tween::Tween;

  private:
    void Startup() override {}
    void Render(float, int, bool) override {}
};

using engine::Quat;
using engine::Transform;
using engine::Vec3;

template <class Property>
TweenHandle TweenTransform(Transform& transform, typename Property::Value to, float duration) {
    return Tweens::System()
        .Add(std::make_unique<TransformTween<Property>>(transform, to, duration))
        .Bind(transform);
}

}  // namespace

TweenSystem& Tweens::System() {
    static TweenSystem system;
    // Expires when the engine that pulses the system is destroyed (its hooks go with it).
    static std::weak_ptr<void> pulsedBy;
    if (engine::Engine::Exists() && pulsedBy.expired()) {
        // Tweens of an earlier engine animate objects that no longer exist.
        system.KillAll();
        auto link = std::make_shared<char>();
        pulsedBy = link;
        engine::Engine::Current().AddFrameHook(engine::FramePhase::Tweens, [link] {
            system.Pulse(engine::Time::deltaTime(), engine::Time::unscaledDeltaTime());
            if (system.HasActive()) engine::Engine::Current().RequestFrame();
        });
    }
    return system;
}

TweenHandle Tweens::Interval(float duration) {
    return System().Add(std::make_unique<IntervalTween>(duration));
}

TweenHandle Tweens::LocalMove(Transform& transform, Vec3 to, float duration) {
    return TweenTransform<LocalPositionProperty>(transform, to, duration);
}

TweenHandle Tweens::LocalMoveX(Transform& transform, float x, float duration) {
    return TweenTransform<LocalXProperty>(transform, x, duration);
}

TweenHandle Tweens::LocalMoveY(Transform& transform, float y, float duration) {
    return TweenTransform<LocalYProperty>(transform, y, duration);
}

TweenHandle Tweens::Move(Transform& transform, Vec3 worldTo, float duration) {
    return TweenTransform<WorldPositionProperty>(transform, worldTo, duration);
}

TweenHandle Tweens::LocalScale(Transform& transform, Vec3 to, float duration) {
    return TweenTransform<LocalScaleProperty>(transform, to, duration);
}

// The angles become a single orientation before the tween starts, so whole turns are lost: 370
// degrees about one axis ends like 10, and 350 from no rotation turns 10 degrees backwards.
TweenHandle Tweens::LocalRotate(Transform& transform, Vec3 eulerDegrees, float duration) {
    return LocalRotateQuat(transform, Quat::Euler(eulerDegrees), duration);
}

TweenHandle Tweens::LocalRotateQuat(Transform& transform, Quat to, float duration) {
    return TweenTransform<LocalRotationProperty>(transform, to, duration);
}

}  // namespace tween
