#pragma once
// A transform tween in the form the tween system steps it itself, in one loop over a contiguous array
// and without calls through the tween object: started, playing, no callbacks, no guard, in no
// sequence. The tween object keeps its settings; the system hands the play head back to it (and
// takes the full step again) the moment anything else reaches the tween or the tween is about to end.
#include <cstdint>
#include <type_traits>

#include "engine/Math.h"
#include "engine/Object.h"
#include "tween/Ease.h"
#include "tween/Tween.h"
#include "tween/ValueCurve.h"

namespace engine {
class Transform;
}

namespace tween {

// The transform properties of TransformProperties.h.
enum class TransformProperty : uint8_t {
    None,
    LocalPosition,
    LocalX,
    LocalY,
    WorldPosition,
    LocalScale,
    LocalRotation,
};

// The curve of one property kind, chosen by PlainTween::property.
union PlainCurve {
    PlainCurve() : rotation() {}
    ValueCurve<float> scalar;
    ValueCurve<engine::Vec3> vector;
    ValueCurve<engine::Quat> rotation;

    template <class T>
    ValueCurve<T>& As() {
        if constexpr (std::is_same_v<T, float>) {
            return scalar;
        } else if constexpr (std::is_same_v<T, engine::Vec3>) {
            return vector;
        } else {
            static_assert(std::is_same_v<T, engine::Quat>);
            return rotation;
        }
    }
};

struct PlainTween {
    TransformProperty property = TransformProperty::None;  // None: the tween takes the full step
    LoopType loopType = LoopType::Restart;
    bool unscaled = false;
    int loops = 1;  // at least 1, or -1 for endless
    int completedLoops = 0;
    float elapsed = 0;
    float delay = 0;
    float duration = 0;  // > 0
    float timeScale = 1;
    float overshoot = kDefaultOvershoot;
    EaseCurve ease;
    const engine::ObjectLife* life = nullptr;  // the target's, null when unbound
    uint64_t lifeSeenAt = 0;                   // ObjectLife::EndedCount when `life` was last seen alive
    engine::Transform* transform = nullptr;
    PlainCurve curve;
};

// One frame of `plain`. False, with nothing changed, when the full step must take it instead: the
// tween would end or leave its start, or its target is gone.
bool StepPlain(PlainTween& plain, float scaledDt, float unscaledDt);

}  // namespace tween
