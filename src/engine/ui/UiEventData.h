#pragma once
// The records the UI event system hands to event handlers.
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/ui/InputEvents.h"

namespace engine {

class SceneObject;

// Every UI event: which object is selected when it is sent, and whether a handler has used it.
class BaseEventData {
  public:
    virtual ~BaseEventData() = default;
    Ref<SceneObject> selectedObject;
    bool used() const { return used_; }
    void Use() { used_ = true; }
    void Reset() { used_ = false; }

  private:
    bool used_ = false;
};

// One pointer (the mouse or a finger) and the gesture it is making.
class PointerEventData : public BaseEventData {
  public:
    int pointerId = kMousePointerId;
    PointerButton button = PointerButton::Left;
    Vec2 position;       // screen pixels, origin bottom-left, y up
    Vec2 delta;          // since the previous event of this pointer
    Vec2 pressPosition;  // where the current press started
    Vec2 scrollDelta;
    float clickTime = 0;  // unscaled time of the last press
    int clickCount = 0;   // 2 for a double click
    bool eligibleForClick = false;
    bool dragging = false;
    // When false a drag starts with the first move instead of after the drag threshold.
    bool useDragThreshold = true;

    Ref<SceneObject> pointerEnter;           // the object hovered
    Ref<SceneObject> pointerPress;           // receives the up and click of this press
    Ref<SceneObject> lastPress;              // the press target of the previous press
    Ref<SceneObject> rawPointerPress;        // the object under the pointer at the press
    Ref<SceneObject> pointerDrag;            // receives the drag events of this press
    Ref<SceneObject> pointerCurrentRaycast;  // the top UI object under the pointer now
    Ref<SceneObject> pointerPressRaycast;    // the top UI object under the pointer at the press
    std::vector<Ref<SceneObject>> hovered;   // pointerEnter and its ancestors that got an enter

    bool IsPointerMoving() const { return delta.x != 0 || delta.y != 0; }
};

enum class MoveDirection { Left, Up, Right, Down, None };

// A navigation step (arrow keys) sent to the selected object.
class AxisEventData : public BaseEventData {
  public:
    MoveDirection moveDir = MoveDirection::None;
    Vec2 moveVector;
};

}  // namespace engine
