#include "engine/ui/UiGroup.h"

#include "engine/SceneObject.h"

namespace engine {
namespace {

// Calls `visit` for each enabled group from `object` up, until one ignores its parents.
template <class Visit>
void ForEachGroupUp(const SceneObject& object, Visit visit) {
    for (const Transform* t = &object.transform(); t != nullptr; t = t->parent()) {
        bool stop = false;
        for (UiGroup* group : t->sceneObject().GetComponents<UiGroup>()) {
            if (!group->enabled()) continue;
            visit(*group);
            stop = stop || group->ignoreParentGroups;
        }
        if (stop) return;
    }
}

}  // namespace

bool UiGroup::InteractableAt(const SceneObject& object) {
    bool interactable = true;
    ForEachGroupUp(object, [&](const UiGroup& group) { interactable = interactable && group.interactable; });
    return interactable;
}

}  // namespace engine
