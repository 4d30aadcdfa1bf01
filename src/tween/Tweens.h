#pragma once
// The tween calls the game makes: start a tween of any value or of a transform, build sequences,
// kill by target or identifier. Everything goes to the one TweenSystem that the living engine
// pulses in its tweens phase (attached on first use, emptied when a new engine starts).
#include <concepts>
#include <memory>
#include <string_view>

#include "engine/Math.h"
#include "tween/TweenSystem.h"
#include "tween/ValueTween.h"

namespace engine {
class Transform;
}

namespace tween {

template <class T>
concept Tweenable = std::same_as<T, float> || std::same_as<T, engine::Vec2> ||
    std::same_as<T, engine::Vec3> || std::same_as<T, engine::Color> || std::same_as<T, engine::Quat>;

class Tweens {
  public:
    static TweenSystem& System();

    // Tweens the value read by `getter` to `end` over `duration` seconds, writing it with `setter`.
    template <Tweenable T, class Getter, class Setter>
    static TweenHandle To(Getter getter, Setter setter, T end, float duration) {
        return System().Add(
            std::make_unique<ValueTween<T>>(std::move(getter), std::move(setter), end, duration));
    }
    // A tween that changes nothing: a pure delay for its callbacks.
    static TweenHandle Interval(float duration);
    static SequenceHandle Sequence() { return System().NewSequence(); }

    // Transform tweens are bound to the transform (see TweenHandle::Bind): Kill(&transform) stops
    // them and they end quietly once its object is destroyed.
    static TweenHandle LocalMove(engine::Transform& transform, engine::Vec3 to, float duration);
    static TweenHandle LocalMoveX(engine::Transform& transform, float x, float duration);
    static TweenHandle LocalMoveY(engine::Transform& transform, float y, float duration);
    static TweenHandle Move(engine::Transform& transform, engine::Vec3 worldTo, float duration);
    static TweenHandle LocalScale(engine::Transform& transform, engine::Vec3 to, float duration);
    static TweenHandle LocalScale(engine::Transform& transform, float uniform, float duration) {
        return LocalScale(transform, {uniform, uniform, uniform}, duration);
    }
    // Rotations take the shortest way from the current rotation.
    static TweenHandle LocalRotate(engine::Transform& transform, engine::Vec3 eulerDegrees, float duration);
    static TweenHandle LocalRotateQuat(engine::Transform& transform, engine::Quat to, float duration);

    static int Kill(const void* targetOrId, bool complete = false) {
        return System().Kill(targetOrId, complete);
    }
    static int Kill(int id, bool complete = false) { return System().Kill(id, complete); }
    static int Kill(std::string_view id, bool complete = false) { return System().Kill(id, complete); }
    static int Kill(const char* id, bool complete = false) { return System().Kill(id, complete); }
    static int KillAll(bool complete = false) { return System().KillAll(complete); }
    static bool IsTweening(const void* target) { return System().IsTweening(target); }
};

}  // namespace tween
