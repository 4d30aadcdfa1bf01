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

template <class T>
TweenHandle TweenTransform(Transform& transform, typename TransformTween<T>::Read read,
                           typename TransformTween<T>::Write write, T to, float duration) {
    return Tweens::System()
        .Add(std::make_unique<TransformTween<T>>(transform, read, write, to, duration))
        .Bind(transform);
}

template <float Vec3::*kAxis>
float LocalAxis(const Transform& transform) {
    return transform.localPosition().*kAxis;
}

template <float Vec3::*kAxis>
void SetLocalAxis(Transform& transform, const float& value) {
    Vec3 position = transform.localPosition();
    position.*kAxis = value;
    transform.SetLocalPosition(position);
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
    return TweenTransform<Vec3>(
        transform, [](const Transform& t) { return t.localPosition(); },
        [](Transform& t, const Vec3& v) { t.SetLocalPosition(v); }, to, duration);
}

TweenHandle Tweens::LocalMoveX(Transform& transform, float x, float duration) {
    return TweenTransform<float>(transform, &LocalAxis<&Vec3::x>, &SetLocalAxis<&Vec3::x>, x, duration);
}

TweenHandle Tweens::LocalMoveY(Transform& transform, float y, float duration) {
    return TweenTransform<float>(transform, &LocalAxis<&Vec3::y>, &SetLocalAxis<&Vec3::y>, y, duration);
}

TweenHandle Tweens::Move(Transform& transform, Vec3 worldTo, float duration) {
    return TweenTransform<Vec3>(
        transform, [](const Transform& t) { return t.position(); },
        [](Transform& t, const Vec3& v) { t.SetPosition(v); }, worldTo, duration);
}

TweenHandle Tweens::LocalScale(Transform& transform, Vec3 to, float duration) {
    return TweenTransform<Vec3>(
        transform, [](const Transform& t) { return t.localScale(); },
        [](Transform& t, const Vec3& v) { t.SetLocalScale(v); }, to, duration);
}

TweenHandle Tweens::LocalRotate(Transform& transform, Vec3 eulerDegrees, float duration) {
    return LocalRotateQuat(transform, Quat::Euler(eulerDegrees), duration);
}

TweenHandle Tweens::LocalRotateQuat(Transform& transform, Quat to, float duration) {
    return TweenTransform<Quat>(
        transform, [](const Transform& t) { return t.localRotation(); },
        [](Transform& t, const Quat& q) { t.SetLocalRotation(q); }, to, duration);
}

}  // namespace tween
