#include "tween/Tweens.h"

#include <memory>

#include "engine/Engine.h"
#include "engine/Time.h"
#include "engine/Transform.h"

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

TweenHandle LocalMoveAxis(Transform& transform, float Vec3::*axis, float to, float duration) {
    return Tweens::To([&transform, axis] { return transform.localPosition().*axis; },
                      [&transform, axis](float v) {
                          Vec3 position = transform.localPosition();
                          position.*axis = v;
                          transform.SetLocalPosition(position);
                      },
                      to, duration)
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
        });
    }
    return system;
}

TweenHandle Tweens::Interval(float duration) {
    return System().Add(std::make_unique<IntervalTween>(duration));
}

TweenHandle Tweens::LocalMove(Transform& transform, Vec3 to, float duration) {
    return To([&transform] { return transform.localPosition(); },
              [&transform](Vec3 v) { transform.SetLocalPosition(v); }, to, duration)
        .Bind(transform);
}

TweenHandle Tweens::LocalMoveX(Transform& transform, float x, float duration) {
    return LocalMoveAxis(transform, &Vec3::x, x, duration);
}

TweenHandle Tweens::LocalMoveY(Transform& transform, float y, float duration) {
    return LocalMoveAxis(transform, &Vec3::y, y, duration);
}

TweenHandle Tweens::Move(Transform& transform, Vec3 worldTo, float duration) {
    return To([&transform] { return transform.position(); },
              [&transform](Vec3 v) { transform.SetPosition(v); }, worldTo, duration)
        .Bind(transform);
}

TweenHandle Tweens::LocalScale(Transform& transform, Vec3 to, float duration) {
    return To([&transform] { return transform.localScale(); },
              [&transform](Vec3 v) { transform.SetLocalScale(v); }, to, duration)
        .Bind(transform);
}

TweenHandle Tweens::LocalRotate(Transform& transform, Vec3 eulerDegrees, float duration) {
    return LocalRotateQuat(transform, Quat::Euler(eulerDegrees), duration);
}

TweenHandle Tweens::LocalRotateQuat(Transform& transform, Quat to, float duration) {
    return To([&transform] { return transform.localRotation(); },
              [&transform](Quat q) { transform.SetLocalRotation(q); }, to, duration)
        .Bind(transform);
}

}  // namespace tween
