#pragma once
// Base of the widgets a player operates (buttons, text fields): whether they take input, and a
// tint of their picture for the normal, hovered, pressed, selected and disabled looks.
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/ui/UiHandlers.h"

namespace engine {

class UiGraphic;

struct UiStateColors {
    Color normal{1, 1, 1, 1};
    Color highlighted{0.96f, 0.96f, 0.96f, 1};
    Color pressed{0.78f, 0.78f, 0.78f, 1};
    Color selected{0.96f, 0.96f, 0.96f, 1};
    Color disabled{0.78f, 0.78f, 0.78f, 0.5f};
};

class UiSelectable : public Component,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerEnterHandler,
                     public IPointerExitHandler,
                     public ISelectHandler,
                     public IDeselectHandler {
  public:
    bool interactable = true;
    UiStateColors colors;
    // The picture that shows the state; the graphic on this object when unset.
    Ref<UiGraphic> targetGraphic;

    // Interactable itself and not inside a group that turns input off.
    bool IsInteractable() const;
    bool isPressed() const { return pressed_; }

    void LateUpdate() override;
    void OnDisable() override;
    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnPointerEnter(PointerEventData& eventData) override;
    void OnPointerExit(PointerEventData& eventData) override;
    void OnSelect(BaseEventData& eventData) override;
    void OnDeselect(BaseEventData& eventData) override;

  protected:
    UiSelectable() = default;
    UiSelectable(const UiSelectable& other);

  private:
    UiGraphic* Target() const;
    Color StateColor() const;

    bool pressed_ = false;
    bool hovered_ = false;
    bool selected_ = false;
};

}  // namespace engine
