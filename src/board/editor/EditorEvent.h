#pragma once
// The level editor's editing surface: hands every press and drag on it to the editor.
#include "engine/Component.h"
#include "engine/ui/UiHandlers.h"
#include "ui/core/Delegates.h"

class EditorEvent : public engine::Component,
                    public engine::IPointerDownHandler,
                    public engine::IDragHandler {
  public:
    ED_1Param<engine::PointerEventData&> OnClickCallBack;
    ED_1Param<engine::PointerEventData&> OnDragCallBack;

    void OnPointerDown(engine::PointerEventData& e) override;
    void OnDrag(engine::PointerEventData& e) override;
};
