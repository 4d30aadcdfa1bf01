#pragma once
// The tween calls the game makes: start a tween of any value, build sequences, kill by target
// or identifier. Everything goes to the one TweenSystem the engine pulses every frame.
#include <concepts>
#include <memory>
#include <string_view>

#include "engine/Math.h"
#include "tween/TweenSystem.h"
#include "tween/ValueTween.h"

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
