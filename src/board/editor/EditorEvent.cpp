/*
 * Forwards presses and drags to their callbacks, ignoring events without one.
 */
#include "board/editor/EditorEvent.h"

void EditorEvent::OnPointerDown(engine::PointerEventData& e) {
    if (OnClickCallBack) OnClickCallBack(e);
}

void EditorEvent::OnDrag(engine::PointerEventData& e) {
    if (OnDragCallBack) OnDragCallBack(e);
}
