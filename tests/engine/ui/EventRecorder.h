/*
 * Turns UI event callbacks into lines of text that a test can compare with an expected list. The
 * components append to a log owned by the test, and several of them may share it, which preserves
 * the order of events across objects. They differ in the handler interfaces they implement: one
 * takes the whole range, the others just clicks or just drags, so tests can see which object an
 * event is routed to.
 */
#pragma once
// A component that logs every UI event its object receives as "<object>:<event>".
#include <string>
#include <vector>

#include "engine/SceneObject.h"
#include "engine/ui/UiHandlers.h"

class EventRecorder : public engine::Component,
                      public engine::IPointerEnterHandler,
                      public engine::IPointerExitHandler,
                      public engine::IPointerDownHandler,
                      public engine::IPointerUpHandler,
                      public engine::IPointerClickHandler,
                      public engine::IInitializePotentialDragHandler,
                      public engine::IBeginDragHandler,
                      public engine::IDragHandler,
                      public engine::IEndDragHandler,
                      public engine::IDropHandler,
                      public engine::IScrollHandler,
                      public engine::ISelectHandler,
                      public engine::IDeselectHandler,
                      public engine::IMoveHandler,
                      public engine::ISubmitHandler,
                      public engine::ICancelHandler {
  public:
    // Keeps a reference to the caller's vector, which therefore has to outlive the component.
    explicit EventRecorder(std::vector<std::string>& log) : log_(log) {}

    void OnPointerEnter(engine::PointerEventData&) override { Log("enter"); }
    void OnPointerExit(engine::PointerEventData&) override { Log("exit"); }
    void OnPointerDown(engine::PointerEventData&) override { Log("down"); }
    void OnPointerUp(engine::PointerEventData&) override { Log("up"); }
    void OnPointerClick(engine::PointerEventData&) override { Log("click"); }
    void OnInitializePotentialDrag(engine::PointerEventData&) override { Log("potentialDrag"); }
    void OnBeginDrag(engine::PointerEventData&) override { Log("beginDrag"); }
    void OnDrag(engine::PointerEventData&) override { Log("drag"); }
    void OnEndDrag(engine::PointerEventData&) override { Log("endDrag"); }
    void OnDrop(engine::PointerEventData&) override { Log("drop"); }
    // The vertical amount becomes part of the entry, cut to a whole number: a delta of 2 is logged
    // as "scroll2", and 0.5 would be "scroll0".
    void OnScroll(engine::PointerEventData& e) override {
        Log("scroll" + std::to_string(int(e.scrollDelta.y)));
    }
    void OnSelect(engine::BaseEventData&) override { Log("select"); }
    void OnDeselect(engine::BaseEventData&) override { Log("deselect"); }
    // The direction is logged as its enum number, so expected lists hold entries like "move0", and
    // reordering that enum would change them.
    void OnMove(engine::AxisEventData& e) override { Log("move" + std::to_string(int(e.moveDir))); }
    void OnSubmit(engine::BaseEventData&) override { Log("submit"); }
    void OnCancel(engine::BaseEventData&) override { Log("cancel"); }

  private:
    // The object's name is read when the event arrives, so the component must already be attached
    // to an object, and a later rename shows in later entries.
    void Log(const std::string& what) { log_.push_back(sceneObject()->name() + ":" + what); }
    std::vector<std::string>& log_;
};

// Only presses and clicks, so other events travel past it to its ancestors.
class ClickOnly : public engine::Component, public engine::IPointerClickHandler {
  public:
    explicit ClickOnly(std::vector<std::string>& log) : log_(log) {}
    // With no enter, down or up handler here, a full tap leaves a single entry, which keeps
    // expected lists short.
    void OnPointerClick(engine::PointerEventData&) override {
        log_.push_back(sceneObject()->name() + ":click");
    }

  private:
    std::vector<std::string>& log_;
};

// Only drags, like a scroll view's content.
class DragOnly : public engine::Component,
                 public engine::IBeginDragHandler,
                 public engine::IDragHandler,
                 public engine::IEndDragHandler {
  public:
    explicit DragOnly(std::vector<std::string>& log) : log_(log) {}
    // Begin, move and end are logged separately, so a test can tell a drag that started from one
    // that also moved and finished.
    void OnBeginDrag(engine::PointerEventData&) override {
        log_.push_back(sceneObject()->name() + ":beginDrag");
    }
    void OnDrag(engine::PointerEventData&) override { log_.push_back(sceneObject()->name() + ":drag"); }
    void OnEndDrag(engine::PointerEventData&) override { log_.push_back(sceneObject()->name() + ":endDrag"); }

  private:
    // Shared with the test and not owned; clearing the vector between steps is fine because
    // nothing is cached here.
    std::vector<std::string>& log_;
};
