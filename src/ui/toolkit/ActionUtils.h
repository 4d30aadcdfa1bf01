#pragma once
// Two reusable scale animations: an endless breathing loop and a short bouncy pop.
#include "engine/Math.h"
#include "tween/TweenHandle.h"
#include "ui/core/Delegates.h"

namespace engine {
class SceneObject;
}

class ActionUtils {
  public:
    ActionUtils() = delete;

    // Waits `delay`, squeezes the width to 95 % over 1 s, then the height, and starts over, forever.
    static tween::SequenceHandle DOBreathEffect(engine::SceneObject& go, float delay);
    // Six 0.1 s steps around the current scale: x1.2, x1, x1.12, x1, x1.05, x1; then `callback`.
    static tween::SequenceHandle PlayQAni(engine::SceneObject& go, ED_Void callback);
    // The same around `defaultScale`.
    static tween::SequenceHandle PlayQAni(engine::SceneObject& go, engine::Vec3 defaultScale,
                                          ED_Void callback);
};
