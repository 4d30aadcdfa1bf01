#pragma once
// The start and change of a tweened value, and how each value type is blended along them.
#include <cmath>
#include <cstdint>
#include <type_traits>

#include "engine/Math.h"
#include "tween/Pick.h"

namespace tween {

// How a value type is blended, offset and differenced. Additive types (float, vectors,
// colours) blend linearly; rotations blend along the shortest arc.
template <class T>
struct ValueTraits {
    static T Interpolate(const T& from, const T& to, float t) { return from + (to - from) * t; }
    static T Change(const T& from, const T& to) { return to - from; }
    static T Offset(const T& base, const T& change, float times) { return base + change * times; }
};

template <>
struct ValueTraits<engine::Quat> {
    using Quat = engine::Quat;
    static Quat Interpolate(const Quat& from, const Quat& to, float t) { return Quat::Slerp(from, to, t); }
    static Quat Change(const Quat& from, const Quat& to) { return from.Conjugate() * to; }
    static Quat Offset(const Quat& base, const Quat& change, float times) {
        return base * Power(change, times);
    }
    // The rotation `q` applied `times` times.
    static Quat Power(const Quat& q, float times) {
        float half = std::acos(std::fmax(-1.0f, std::fmin(1.0f, q.w)));
        float s = std::sin(half);
        if (s < 1e-6f) return Quat::Identity();
        float scaled = half * times;
        float k = std::sin(scaled) / s;
        return {q.x * k, q.y * k, q.z * k, std::cos(scaled)};
    }
};

// The start value and the change of one value tween, and the point of a loop between them.
template <class T>
class ValueCurve {
  public:
    void Start(const T& from, const T& end, bool relative) {
        from_ = from;
        change_ = Traits::Change(from_, relative ? Traits::Offset(from_, end, 1) : end);
    }
    T At(float eased, int loopIndex, bool incremental) const {
        return Point(from_, change_, eased, loopIndex, incremental);
    }
    const T& from() const { return from_; }
    const T& change() const { return change_; }

    // The point `eased` of loop `loopIndex` of the curve from `start` by `change`: an incremental loop
    // starts where the previous one ended. The tween system's plain step runs it on each axis of many
    // curves at once, so for a float it has no branch.
    static T Point(const T& start, const T& change, float eased, int loopIndex, bool incremental) {
        T from;
        if constexpr (std::is_same_v<T, float>) {
            const float continued = Traits::Offset(start, change, static_cast<float>(loopIndex));
            from = Pick(0u - static_cast<uint32_t>(incremental), continued, start);
        } else {
            from = incremental ? Traits::Offset(start, change, static_cast<float>(loopIndex)) : start;
        }
        return Traits::Interpolate(from, Traits::Offset(from, change, 1), eased);
    }

  private:
    using Traits = ValueTraits<T>;
    T from_{};
    T change_{};
};

}  // namespace tween
