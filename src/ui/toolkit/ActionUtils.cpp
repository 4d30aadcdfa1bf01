/*
 * Builds both effects as one sequence of scale tweens on the object's transform. Earlier tweens on
 * that transform are killed first and the new sequence is bound to it, so a second call replaces
 * the first.
 */
#include "ui/toolkit/ActionUtils.h"

#include "engine/SceneObject.h"
#include "tween/Tweens.h"

using engine::Vec3;
using tween::Tweens;

namespace {
constexpr float kPopStepSeconds = 0.1f;
// Factors on the base scale: a base of 2 runs through 2.4, 2, 2.24, 2, 2.1 and ends at 2.
constexpr float kPopSteps[] = {1.2f, 1, 1.12f, 1, 1.05f, 1};
}  // namespace

// Sequences are bound to the transform too, so stopping the object's tweens stops them as well.

tween::SequenceHandle ActionUtils::DOBreathEffect(engine::SceneObject& go, float delay) {
    engine::Transform& t = go.transform();
    Tweens::Kill(&t);
    const Vec3 s = t.localScale();
    // The second target has the full s.x, so the width recovers while the height shrinks.
    return Tweens::Sequence()
        .AppendInterval(delay)
        .Append(Tweens::LocalScale(t, {0.95f * s.x, s.y, s.z}, 1))
        .Append(Tweens::LocalScale(t, {s.x, 0.95f * s.y, s.z}, 1))
        .SetLoops(-1)
        .Bind(t);
}

tween::SequenceHandle ActionUtils::PlayQAni(engine::SceneObject& go, ED_Void callback) {
    // Killed before the scale is read, because that scale becomes the base of the new pop.
    Tweens::Kill(&go.transform(), true);
    return PlayQAni(go, go.transform().localScale(), std::move(callback));
}

tween::SequenceHandle ActionUtils::PlayQAni(engine::SceneObject& go, Vec3 defaultScale, ED_Void callback) {
    engine::Transform& t = go.transform();
    Tweens::Kill(&t, true);
    tween::SequenceHandle sequence = Tweens::Sequence();
    for (float factor : kPopSteps)
        sequence.Append(Tweens::LocalScale(t, defaultScale * factor, kPopStepSeconds));
    if (callback) sequence.AppendCallback(callback);
    return sequence.Bind(t);
}
