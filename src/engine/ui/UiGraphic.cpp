/*
 * Finds a graphic's rectangle on its own object, attaching one there if none exists.
 */
#include "engine/ui/UiGraphic.h"

#include "engine/SceneObject.h"
#include "engine/ui/UiRect.h"

namespace engine {

UiRect& UiGraphic::rectTransform() const {
    UiRect* rect = sceneObject()->GetComponent<UiRect>();
    return rect != nullptr ? *rect : *sceneObject()->AddComponent<UiRect>();
}

}  // namespace engine
