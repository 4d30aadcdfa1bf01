#pragma once
// A button: a tap (press and release on it, without dragging) or the submit key while it is
// selected raises onClick, unless it is not interactable.
#include "engine/ui/UiEvent.h"
#include "engine/ui/UiSelectable.h"

namespace engine {

class UiButton : public Cloneable<UiButton, UiSelectable>,
                 public IPointerClickHandler,
                 public ISubmitHandler {
  public:
    UiEvent<> onClick;

    void OnPointerClick(PointerEventData& eventData) override;
    void OnSubmit(BaseEventData& eventData) override;
};

}  // namespace engine
