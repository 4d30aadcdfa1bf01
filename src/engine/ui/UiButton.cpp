/*
 * Both ways of activating the button end in onClick, and each checks IsInteractable when its event
 * arrives.
 */
#include "engine/ui/UiButton.h"

namespace engine {

void UiButton::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button == PointerButton::Left && IsInteractable()) onClick.Invoke();
}

void UiButton::OnSubmit(BaseEventData& eventData) {
    if (IsInteractable()) onClick.Invoke();
}

}  // namespace engine
