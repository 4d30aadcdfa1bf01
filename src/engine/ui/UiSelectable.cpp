/*
 * Turns pointer and selection events into three flags and, once per LateUpdate, turns those flags
 * into a tint on the target graphic. Because the colour is worked out anew each time, a change of
 * interactable or of an enclosing group shows up without any notification. Subclasses that
 * override the handlers or LateUpdate call the base versions to keep the tint right.
 */
#include "engine/ui/UiSelectable.h"

#include "engine/SceneObject.h"
#include "engine/ui/UiEventSystem.h"
#include "engine/ui/UiGraphic.h"
#include "engine/ui/UiGroup.h"

namespace engine {

// A copy starts in the normal state and, unless it was pointed elsewhere, tints its own picture.
UiSelectable::UiSelectable(const UiSelectable& other)
    : Component(other), interactable(other.interactable), colors(other.colors) {}

bool UiSelectable::IsInteractable() const {
    return interactable && UiGroup::InteractableAt(*sceneObject());
}

UiGraphic* UiSelectable::Target() const {
    if (UiGraphic* target = targetGraphic.get()) return target;
    return sceneObject()->GetComponent<UiGraphic>();
}

Color UiSelectable::StateColor() const {
    // The order is the priority: disabled hides every other state, and a pressed widget that is
    // also hovered shows the pressed colour.
    if (!IsInteractable()) return colors.disabled;
    if (pressed_) return colors.pressed;
    if (hovered_) return colors.highlighted;
    if (selected_) return colors.selected;
    return colors.normal;
}

void UiSelectable::LateUpdate() {
    if (UiGraphic* target = Target()) target->stateTint = StateColor();
}

void UiSelectable::OnDisable() {
    // selected_ stays as it is, since only OnDeselect clears it.
    pressed_ = hovered_ = false;
    if (UiGraphic* target = Target()) target->stateTint = colors.normal;
}

void UiSelectable::OnPointerDown(PointerEventData& eventData) {
    if (!IsInteractable() || eventData.button != PointerButton::Left) return;
    pressed_ = true;
    UiEventSystem::Current().SetSelectedGameObject(sceneObject());
}

void UiSelectable::OnPointerUp(PointerEventData& eventData) {
    // Clears for any button and even when input has been turned off since the press, so the
    // pressed look cannot stick.
    pressed_ = false;
}
void UiSelectable::OnPointerEnter(PointerEventData& eventData) {
    hovered_ = true;
}
void UiSelectable::OnPointerExit(PointerEventData& eventData) {
    hovered_ = false;
}
void UiSelectable::OnSelect(BaseEventData& eventData) {
    selected_ = true;
}
void UiSelectable::OnDeselect(BaseEventData& eventData) {
    selected_ = false;
}

}  // namespace engine
