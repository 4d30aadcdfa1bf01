#include "tween/PlainTween.h"

#include "tween/TransformProperties.h"

namespace tween {
namespace {

template <class Property>
inline void ShowPlain(PlainTween& plain, float eased, int loopIndex) {
    Show<Property>(*plain.transform, plain.curve.As<typename Property::Value>(), eased, loopIndex,
                   plain.loopType);
}

// The life is read only when some object's life ended since it was last seen alive.
inline bool TargetSeenAlive(PlainTween& plain) {
    if (!plain.life) return true;
    const uint64_t ended = engine::ObjectLife::EndedCount();
    if (ended == plain.lifeSeenAt) return true;
    if (!plain.life->alive) return false;
    plain.lifeSeenAt = ended;
    return true;
}

}  // namespace

bool StepPlain(PlainTween& plain, float scaledDt, float unscaledDt) {
    // The arithmetic of Tween::Advance, so both steps show the same point.
    float elapsed = plain.elapsed + (plain.unscaled ? unscaledDt : scaledDt) * plain.timeScale;
    float position = elapsed - plain.delay;
    bool ends = plain.loops > 0 && position >= plain.duration * static_cast<float>(plain.loops);
    if (plain.property == TransformProperty::None || position < 0 || ends || !TargetSeenAlive(plain))
        return false;
    // Loops crossed on the way show nothing: without callbacks only the last point is ever seen.
    LoopPoint point = PointInLoops(position, plain.duration);
    plain.elapsed = elapsed;
    plain.completedLoops = point.index;
    float eased = plain.ease(EaseInput(plain.loopType, point), plain.overshoot);
    switch (plain.property) {
        case TransformProperty::LocalPosition:
            ShowPlain<LocalPositionProperty>(plain, eased, point.index);
            break;
        case TransformProperty::LocalX:
            ShowPlain<LocalXProperty>(plain, eased, point.index);
            break;
        case TransformProperty::LocalY:
            ShowPlain<LocalYProperty>(plain, eased, point.index);
            break;
        case TransformProperty::WorldPosition:
            ShowPlain<WorldPositionProperty>(plain, eased, point.index);
            break;
        case TransformProperty::LocalScale:
            ShowPlain<LocalScaleProperty>(plain, eased, point.index);
            break;
        case TransformProperty::LocalRotation:
            ShowPlain<LocalRotationProperty>(plain, eased, point.index);
            break;
        case TransformProperty::None:
            break;
    }
    return true;
}

}  // namespace tween
