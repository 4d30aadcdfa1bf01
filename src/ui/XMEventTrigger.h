/*
 * Carries each notification of one scene object from an engine handler interface to a public
 * multicast field, and from there to whoever subscribed. The fields are the only state declared
 * here: other code fills them with += and empties them with -=, while Raise is the shared step
 * that hands a notification to a field's subscribers. Subscribers run in the order they were
 * added, and one must unsubscribe before its object dies, because a handler keeps a plain pointer
 * to that object.
 */
#pragma once
// Turns the UI input notifications of one scene object into callbacks that code subscribes to at run
// time; every callback is told the object carrying the trigger as `sender`.
//
//   auto* trigger = XMUGUITools::GetEventTrigger(button);
//   trigger->OnPointerClickCallback += MakeHandler(this, &PopupMenu::OnClickBtn);
//   trigger->OnPointerClickCallback -= MakeHandler(this, &PopupMenu::OnClickBtn);
#include "engine/SceneObject.h"
#include "engine/ui/UiHandlers.h"
#include "ui/core/Delegates.h"

// A further kind of notification needs three matching pieces: the handler interface in this list,
// a callback field and an override.
class XMEventTrigger : public engine::Cloneable<XMEventTrigger>,
                       public engine::IPointerEnterHandler,
                       public engine::IPointerExitHandler,
                       public engine::IDragHandler,
                       public engine::IDropHandler,
                       public engine::IPointerDownHandler,
                       public engine::IPointerUpHandler,
                       public engine::IPointerClickHandler,
                       public engine::ISelectHandler,
                       public engine::IDeselectHandler,
                       public engine::IScrollHandler,
                       public engine::IMoveHandler,
                       public engine::IUpdateSelectedHandler,
                       public engine::IInitializePotentialDragHandler,
                       public engine::IBeginDragHandler,
                       public engine::IEndDragHandler,
                       public engine::ISubmitHandler,
                       public engine::ICancelHandler {
  public:
    using XMPointerEventCallback =
        Multicast<void(engine::SceneObject* sender, engine::PointerEventData& eventData)>;
    using XMBaseEventCallback =
        Multicast<void(engine::SceneObject* sender, engine::BaseEventData& eventData)>;
    using XMAxisEventCallback =
        Multicast<void(engine::SceneObject* sender, engine::AxisEventData& eventData)>;
    using PointerEventCallback = Multicast<void()>;

    // Adding the same handler twice makes it run twice per event, and one -= takes away only the
    // later entry, so one call remains. A closure can't be removed with -=; subscribe it through
    // Add and keep the ticket.
    XMPointerEventCallback OnPointerEnterCallback;
    XMPointerEventCallback OnPointerExitCallback;
    XMPointerEventCallback OnDragCallback;
    XMPointerEventCallback OnDropCallback;
    XMPointerEventCallback OnPointerDownCallback;
    XMPointerEventCallback OnPointerUpCallback;
    XMPointerEventCallback OnPointerClickCallback;
    XMPointerEventCallback OnScrollCallback;
    XMPointerEventCallback OnInitializePotentialDragCallback;
    XMPointerEventCallback OnBeginDragCallback;
    XMPointerEventCallback OnEndDragCallback;
    XMBaseEventCallback OnSelectCallback;
    XMBaseEventCallback OnDeselectCallback;
    XMBaseEventCallback OnUpdateSelectedCallback;
    XMBaseEventCallback OnSubmitCallback;
    XMBaseEventCallback OnCancelCallback;
    // To be removable with -=, a subscribed member function must take exactly this field's
    // parameter types, here AxisEventData&.
    XMAxisEventCallback OnMoveCallback;
    // A tap, raised only while OnPointerClickCallback has no subscriber.
    PointerEventCallback OnPointerClickSimple;

    // With override, a signature that stops matching its interface fails to compile instead of
    // becoming an unrelated method that the engine never calls.
    void OnPointerEnter(engine::PointerEventData& eventData) override;
    void OnPointerExit(engine::PointerEventData& eventData) override;
    void OnDrag(engine::PointerEventData& eventData) override;
    void OnDrop(engine::PointerEventData& eventData) override;
    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData& eventData) override;
    void OnPointerClick(engine::PointerEventData& eventData) override;
    void OnSelect(engine::BaseEventData& eventData) override;
    void OnDeselect(engine::BaseEventData& eventData) override;
    void OnScroll(engine::PointerEventData& eventData) override;
    void OnMove(engine::AxisEventData& eventData) override;
    void OnUpdateSelected(engine::BaseEventData& eventData) override;
    void OnInitializePotentialDrag(engine::PointerEventData& eventData) override;
    void OnBeginDrag(engine::PointerEventData& eventData) override;
    void OnEndDrag(engine::PointerEventData& eventData) override;
    void OnSubmit(engine::BaseEventData& eventData) override;
    void OnCancel(engine::BaseEventData& eventData) override;

  private:
    // Both types are deduced, so one body serves pointer, axis and base events.
    template <class Callback, class Data>
    void Raise(const Callback& callback, Data& eventData) {
        // The call works on the list as it stood at the start. If A and B are subscribed and A
        // removes B, B still runs this once, so B's object must outlive the call. The subscribers
        // share one eventData by reference, so a change made by A is seen by B.
        if (callback) callback(sceneObject(), eventData);
    }
};
