/*
 * Passes input notifications of the engine on to the callbacks of the trigger. Apart from the
 * click, each handler calls Raise with its own callback, which adds the carrying object as sender
 * and does nothing when nobody is subscribed. The event data travels by reference, so a change
 * made by one subscriber is visible to whatever reads the same data next.
 */
#include "ui/XMEventTrigger.h"

using engine::AxisEventData;
using engine::BaseEventData;
using engine::PointerEventData;

void XMEventTrigger::OnPointerEnter(PointerEventData& eventData) {
    Raise(OnPointerEnterCallback, eventData);
}
void XMEventTrigger::OnPointerExit(PointerEventData& eventData) {
    Raise(OnPointerExitCallback, eventData);
}
void XMEventTrigger::OnDrag(PointerEventData& eventData) {
    Raise(OnDragCallback, eventData);
}
void XMEventTrigger::OnDrop(PointerEventData& eventData) {
    Raise(OnDropCallback, eventData);
}
void XMEventTrigger::OnPointerDown(PointerEventData& eventData) {
    Raise(OnPointerDownCallback, eventData);
}
void XMEventTrigger::OnPointerUp(PointerEventData& eventData) {
    Raise(OnPointerUpCallback, eventData);
}

// Chooses between two callbacks instead of using Raise, so a click reaches one of them and never
// both. The simple one gets neither sender nor event data, and adding a first subscriber to the
// full callback silences it.
void XMEventTrigger::OnPointerClick(PointerEventData& eventData) {
    if (OnPointerClickCallback) {
        OnPointerClickCallback(sceneObject(), eventData);
    } else if (OnPointerClickSimple) {
        OnPointerClickSimple();
    }
}

void XMEventTrigger::OnSelect(BaseEventData& eventData) {
    Raise(OnSelectCallback, eventData);
}
void XMEventTrigger::OnDeselect(BaseEventData& eventData) {
    Raise(OnDeselectCallback, eventData);
}
void XMEventTrigger::OnScroll(PointerEventData& eventData) {
    Raise(OnScrollCallback, eventData);
}
void XMEventTrigger::OnMove(AxisEventData& eventData) {
    Raise(OnMoveCallback, eventData);
}
void XMEventTrigger::OnUpdateSelected(BaseEventData& eventData) {
    Raise(OnUpdateSelectedCallback, eventData);
}
void XMEventTrigger::OnInitializePotentialDrag(PointerEventData& eventData) {
    Raise(OnInitializePotentialDragCallback, eventData);
}
void XMEventTrigger::OnBeginDrag(PointerEventData& eventData) {
    Raise(OnBeginDragCallback, eventData);
}
void XMEventTrigger::OnEndDrag(PointerEventData& eventData) {
    Raise(OnEndDragCallback, eventData);
}
void XMEventTrigger::OnSubmit(BaseEventData& eventData) {
    Raise(OnSubmitCallback, eventData);
}
void XMEventTrigger::OnCancel(BaseEventData& eventData) {
    Raise(OnCancelCallback, eventData);
}
