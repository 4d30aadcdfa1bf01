#pragma once
// Settings for a whole UI subtree: its opacity, whether pointers can hit it, and whether its
// buttons and fields accept input.
#include "engine/Component.h"

namespace engine {

class SceneObject;

class UiGroup : public Cloneable<UiGroup> {
  public:
    float alpha = 1;
    // False: nothing in the subtree is hit by pointers, so presses go to what lies below.
    bool blocksRaycasts = true;
    // False: buttons and fields in the subtree ignore input and look disabled.
    bool interactable = true;
    // The groups above this one no longer apply to its subtree.
    bool ignoreParentGroups = false;

    // Whether the enabled groups on `object` and above it let its widgets take input.
    static bool InteractableAt(const SceneObject& object);
};

}  // namespace engine
