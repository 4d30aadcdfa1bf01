/*
 * Turns queued pointer, key and text input into handler calls on UI objects. The Queue methods
 * only store input; ProcessInput runs as a frame hook, lays out the canvases and then works
 * through the queue in order. Pointer input is raycast against the canvases and drives press,
 * drag, release, scroll and hover steps that share one PointerEventData per pointer. Keys and text
 * go to the selected object. Handlers may destroy objects, so the press, drag, hover and selection
 * targets are kept as Ref.
 */
#include "engine/ui/UiEventSystem.h"

#include <algorithm>

#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ExecuteEvents.h"
#include "engine/ui/UiCanvasWalk.h"
#include "engine/ui/UiGraphic.h"
#include "engine/ui/UiHandlers.h"

namespace engine {
namespace {

using ExecuteEvents::Execute;
using ExecuteEvents::ExecuteHierarchy;
using ExecuteEvents::GetEventHandler;

// The system that Current() returns; Awake claims it and OnDestroy gives it up.
Ref<UiEventSystem>& CurrentRef() {
    static Ref<UiEventSystem> current;
    return current;
}

// The nearest object that is `a` or an ancestor of it and also `b` or an ancestor of `b`.
SceneObject* CommonRoot(SceneObject* a, SceneObject* b) {
    if (a == nullptr || b == nullptr) return nullptr;
    for (Transform* t = &a->transform(); t != nullptr; t = t->parent()) {
        if (b->transform().IsChildOf(*t)) return &t->sceneObject();
    }
    return nullptr;
}

// Measured in a straight line from the press point, not summed over moves. With a threshold of 10,
// a press at (100, 100) becomes a drag at (106, 108), where the length is exactly 10.
bool DragThresholdPassed(const PointerEventData& data, float threshold) {
    if (!data.useDragThreshold) return true;
    return (data.position - data.pressPosition).Length() >= threshold;
}

}  // namespace

// Creates the system on first use. Its object is kept across scenes, so the queue, selection and
// held keys are not lost with a scene.
UiEventSystem& UiEventSystem::Current() {
    Ref<UiEventSystem>& current = CurrentRef();
    if (!current) {
        SceneObject* host = SceneObject::Create("EventSystem");
        host->KeepAcrossScenes();
        current = host->AddComponent<UiEventSystem>();
    }
    return *current;
}

void UiEventSystem::Awake() {
    // Only an empty place is claimed, so a second system does not replace the first. It still gets
    // its own frame hook and works on its own queue.
    if (!CurrentRef()) CurrentRef() = this;
    hook_ = Engine::Current().AddFrameHook(FramePhase::UiEvents, [this] { ProcessInput(); });
}

void UiEventSystem::OnDestroy() {
    // The hook captures this, so it must not outlive the component. At shutdown the engine may
    // already be gone.
    if (Engine::Exists()) Engine::Current().RemoveFrameHook(hook_);
    if (CurrentRef() == this) CurrentRef().Reset();
}

// Pointer, key and text input share one queue, so they are handled in the order they arrived.
void UiEventSystem::QueuePointer(const PointerInput& input) {
    queue_.emplace_back(input);
}
void UiEventSystem::QueueKey(const KeyInput& input) {
    queue_.emplace_back(input);
}
void UiEventSystem::QueueText(std::string utf8) {
    queue_.emplace_back(std::move(utf8));
}

// The result points into pointers_, so do not keep it: a finger's record is erased when the finger
// lifts.
const PointerEventData* UiEventSystem::PointerData(int pointerId) const {
    auto found = pointers_.find(pointerId);
    return found != pointers_.end() ? &found->second.data : nullptr;
}

void UiEventSystem::ProcessInput() {
    // These flags describe a single frame. A key pressed and released within one frame ends up
    // with both set.
    pressedThisFrame_.fill(false);
    releasedThisFrame_.fill(false);
    // Raycasts below test against element rectangles, so these must match the current screen size
    // first.
    for (Canvas* canvas : Canvas::RootCanvases()) canvas->ApplyLayout();
    Ref<UiEventSystem> self(this);
    while (!queue_.empty() && self) {
        QueuedInput input = std::move(queue_.front());
        // Removed before it is handled, so a handler can queue more input; that is then processed
        // in this same loop.
        queue_.pop_front();
        if (auto* pointer = std::get_if<PointerInput>(&input)) {
            ProcessPointer(*pointer);
        } else if (auto* key = std::get_if<KeyInput>(&input)) {
            ProcessKey(*key);
        } else {
            ProcessText(std::get<std::string>(input));
        }
    }
    // Sent once per frame even without input, after this frame's input has taken effect.
    if (self && selected_) {
        BaseEventData data;
        data.selectedObject = selected_;
        Execute(selected_.get(), data, &IUpdateSelectedHandler::OnUpdateSelected);
    }
}

std::vector<SceneObject*> UiEventSystem::RaycastAll(Vec2 screenPoint) const {
    std::vector<SceneObject*> hits;
    std::vector<Canvas*> canvases = Canvas::RootCanvases();
    // Top-most first: the last canvas drawn, and in each the last graphic drawn.
    for (auto canvas = canvases.rbegin(); canvas != canvases.rend(); ++canvas) {
        std::vector<SceneObject*> inCanvas;
        WalkCanvasGraphics(**canvas, [&](const UiGraphicVisit& visit) {
            if (!visit.hittable) return;
            if (visit.clip && !visit.clip->Contains(screenPoint)) return;
            if (!visit.graphic.rectTransform().ContainsWorldPoint(screenPoint)) return;
            inCanvas.push_back(visit.graphic.sceneObject());
        });
        // With a canvas drawing a1 then a2, and a higher one drawing b1, the result is b1, a2, a1.
        // An object with two graphics under the point is listed twice.
        hits.insert(hits.end(), inCanvas.rbegin(), inCanvas.rend());
    }
    return hits;
}

SceneObject* UiEventSystem::Raycast(Vec2 screenPoint) const {
    std::vector<SceneObject*> hits = RaycastAll(screenPoint);
    return hits.empty() ? nullptr : hits.front();
}

void UiEventSystem::SetSelectedGameObject(SceneObject* object) {
    if (selected_.get() == object) return;
    BaseEventData data;
    data.selectedObject = selected_;
    Ref<SceneObject> previous = selected_;
    // Changed before either handler runs: inside OnDeselect the system already has the new
    // selection, while data.selectedObject still names the old one.
    selected_ = object;
    Execute(previous.get(), data, &IDeselectHandler::OnDeselect);
    data.selectedObject = selected_;
    Execute(selected_.get(), data, &ISelectHandler::OnSelect);
}

// Pressing a label inside the selected field finds that field as the handler and keeps the
// selection; pressing empty space finds nullptr and clears it. This step never selects anything
// itself.
void UiEventSystem::DeselectIfSelectionChanged(SceneObject* current, BaseEventData& data) {
    if (GetEventHandler<ISelectHandler>(current) != selected_.get()) SetSelectedGameObject(nullptr);
}

void UiEventSystem::ProcessPointer(const PointerInput& input) {
    if (!multiTouchEnabled && IsExtraTouch(input)) return;
    // Fed after the filter above, so a dropped touch cannot become the primary pointer.
    primary_.Feed(input);
    // Must be read before the next line, which creates a missing record.
    bool isNew = !pointers_.contains(input.pointerId);
    PointerState& state = pointers_[input.pointerId];
    PointerEventData& data = state.data;
    data.pointerId = input.pointerId;
    data.Reset();
    data.selectedObject = selected_;
    // Uses the old position, so it has to come before the assignment below. Moving from (100, 200)
    // to (103, 196) gives (3, -4); a new pointer has no earlier position and gets zero.
    data.delta = isNew ? Vec2{} : input.position - data.position;
    data.position = input.position;
    data.scrollDelta = input.phase == PointerPhase::Scroll ? input.scrollDelta : Vec2{};
    Ref<SceneObject> current(Raycast(input.position));
    data.pointerCurrentRaycast = current;
    bool hovers = input.pointerId == kMousePointerId;

    switch (input.phase) {
        case PointerPhase::Down:
            if (state.held) return;  // a second button while one is held
            state.held = true;
            data.button = input.button;
            EnterAndExit(data, current.get());
            Press(data, current.get());
            break;
        case PointerPhase::Move:
            // The mouse hovers with or without a button down, a finger only while it is pressed.
            if (hovers || state.held) EnterAndExit(data, current.get());
            if (state.held) Drag(data);
            break;
        case PointerPhase::Up:
            // Only the button that began the press can end it: while left is held, a right press
            // and its release are both ignored.
            if (!state.held || input.button != data.button) return;
            state.held = false;
            Release(data, current.get());
            // A lifted finger points at nothing, so everything it was over gets an exit.
            EnterAndExit(data, hovers ? current.get() : nullptr);
            // The mouse record stays and carries lastPress and clickTime to its next press. A
            // finger's record must go, because IsExtraTouch takes its presence to mean that the
            // touch is in progress.
            if (!hovers) pointers_.erase(input.pointerId);
            break;
        case PointerPhase::Scroll:
            Scroll(data, current.get());
            break;
    }
}

// A touch that begins while another is held, or any later input of a touch that was dropped
// (touch records exist only between a delivered press and its release).
bool UiEventSystem::IsExtraTouch(const PointerInput& input) const {
    if (input.pointerId == kMousePointerId) return false;
    // If finger 1 touches down while finger 0 is held, it gets no record, so its moves and release
    // are dropped too, even after finger 0 lifts.
    if (input.phase != PointerPhase::Down) return !pointers_.contains(input.pointerId);
    return std::any_of(pointers_.begin(), pointers_.end(), [&](const auto& entry) {
        const auto& [id, state] = entry;
        return id != kMousePointerId && id != input.pointerId && state.held;
    });
}

void UiEventSystem::Press(PointerEventData& data, SceneObject* current) {
    data.eligibleForClick = true;
    data.delta = {};
    data.dragging = false;
    data.useDragThreshold = true;
    data.pressPosition = data.position;
    data.pointerPressRaycast = current;
    // Done before OnPointerDown, so that a handler selecting its object there is not undone.
    DeselectIfSelectionChanged(current, data);

    Ref<SceneObject> pressed(ExecuteHierarchy(current, data, &IPointerDownHandler::OnPointerDown));
    // Without a press handler the nearest click handler becomes the target, so Release can still
    // match it and send the click.
    if (!pressed) pressed = GetEventHandler<IPointerClickHandler>(current);
    float now = Time::unscaledTime();
    // Time is counted from the previous press, not the first. With doubleClickTime 0.3, presses on
    // one target at 1.0, 1.2 and 1.4 count 1, 2 and 3.
    bool repeated = pressed && pressed == data.lastPress && now - data.clickTime < doubleClickTime;
    data.clickCount = repeated ? data.clickCount + 1 : 1;
    data.clickTime = now;
    data.pointerPress = pressed;
    data.rawPointerPress = current;
    // May be a different object from the press target, such as a draggable list around a button;
    // Drag settles which one keeps the gesture.
    data.pointerDrag = GetEventHandler<IDragHandler>(current);
    if (data.pointerDrag)
        Execute(data.pointerDrag.get(), data, &IInitializePotentialDragHandler::OnInitializePotentialDrag);
}

void UiEventSystem::Drag(PointerEventData& data) {
    if (!data.pointerDrag) return;
    if (!data.dragging && DragThresholdPassed(data, pixelDragThreshold)) {
        Execute(data.pointerDrag.get(), data, &IBeginDragHandler::OnBeginDrag);
        data.dragging = true;
        // Once the pointer has travelled this far the gesture is a drag and no longer a click.
        data.eligibleForClick = false;
    }
    // OnBeginDrag may have destroyed the drag target, so it is checked again.
    if (!data.dragging || !data.pointerDrag) return;
    // The drag takes the gesture from the press target, which gets its up event now. Clearing
    // pointerPress keeps Release from sending it a second one.
    if (data.pointerPress && data.pointerPress != data.pointerDrag) {
        Execute(data.pointerPress.get(), data, &IPointerUpHandler::OnPointerUp);
        data.pointerPress.Reset();
        data.rawPointerPress.Reset();
    }
    Execute(data.pointerDrag.get(), data, &IDragHandler::OnDrag);
}

void UiEventSystem::Release(PointerEventData& data, SceneObject* current) {
    Execute(data.pointerPress.get(), data, &IPointerUpHandler::OnPointerUp);
    SceneObject* clickHandler = GetEventHandler<IPointerClickHandler>(current);
    // A click needs the release to be over the same handler that was pressed; sliding off a button
    // before letting go cancels it.
    if (data.pointerPress && data.pointerPress == clickHandler && data.eligibleForClick) {
        Execute(data.pointerPress.get(), data, &IPointerClickHandler::OnPointerClick);
    } else if (data.pointerDrag && data.dragging) {
        // The drop goes to what lies under the pointer, not to the dragged object, and comes
        // before OnEndDrag.
        ExecuteHierarchy(current, data, &IDropHandler::OnDrop);
    }
    if (data.pointerDrag && data.dragging) Execute(data.pointerDrag.get(), data, &IEndDragHandler::OnEndDrag);
    data.eligibleForClick = false;
    data.dragging = false;
    // If Drag has cleared pointerPress, lastPress becomes empty as well and the next press counts
    // as 1.
    data.lastPress = data.pointerPress;
    data.pointerPress.Reset();
    data.rawPointerPress.Reset();
    data.pointerDrag.Reset();
}

// Only the nearest object with a scroll handler receives the wheel, so the inner of two nested
// scroll areas wins.
void UiEventSystem::Scroll(PointerEventData& data, SceneObject* current) {
    ExecuteHierarchy(current, data, &IScrollHandler::OnScroll);
}

// Moves the hover from the old object to the new one, sending exits before enters. A null newEnter
// means that the pointer is over nothing or has gone.
void UiEventSystem::EnterAndExit(PointerEventData& data, SceneObject* newEnter) {
    // Also taken when the hovered object was destroyed: its surviving ancestors get their exit
    // from the list, and the new chain is then entered from scratch.
    if (newEnter == nullptr || !data.pointerEnter) {
        std::vector<Ref<SceneObject>> hovered = std::move(data.hovered);
        data.hovered.clear();
        for (const Ref<SceneObject>& object : hovered)
            Execute(object.get(), data, &IPointerExitHandler::OnPointerExit);
        if (newEnter == nullptr) {
            data.pointerEnter.Reset();
            return;
        }
    }
    if (data.pointerEnter == newEnter) return;
    // Exit handlers run before the target is entered and may destroy it, hence the Ref and the
    // check below.
    Ref<SceneObject> target(newEnter);
    // Moving from C to D, both children of B, makes B the shared root: C gets an exit, D an enter,
    // and B and its ancestors hear nothing.
    SceneObject* commonRoot = CommonRoot(data.pointerEnter.get(), newEnter);
    // Leave everything between the old object and the shared ancestor...
    if (SceneObject* old = data.pointerEnter.get()) {
        for (Transform* t = &old->transform(); t != nullptr && &t->sceneObject() != commonRoot;
             t = t->parent()) {
            Ref<SceneObject> leaving(&t->sceneObject());
            Execute(leaving.get(), data, &IPointerExitHandler::OnPointerExit);
            std::erase(data.hovered, leaving);
        }
    }
    // ...and enter everything between it and the new one.
    data.pointerEnter = target;
    if (!target) return;
    for (Transform* t = &target->transform(); t != nullptr && &t->sceneObject() != commonRoot;
         t = t->parent()) {
        Ref<SceneObject> entering(&t->sceneObject());
        Execute(entering.get(), data, &IPointerEnterHandler::OnPointerEnter);
        data.hovered.push_back(entering);
    }
}

void UiEventSystem::ProcessKey(const KeyInput& input) {
    size_t index = Index(input.key);
    // Compared with the held state before it is updated, so a second press without a release
    // between does not count as new.
    if (input.pressed && !input.repeat && !held_[index]) pressedThisFrame_[index] = true;
    if (!input.pressed && held_[index]) releasedThisFrame_[index] = true;
    held_[index] = input.pressed;
    // Listeners hear releases and repeats too, whether or not the selected field consumes the key.
    onKey.Invoke(input);
    if (!input.pressed) return;
    // The selected field consumes the keys it edits with, so they do not also navigate.
    bool consumed = false;
    if (SceneObject* selected = selected_.get()) {
        for (const Ref<Component>& handler : ExecuteEvents::HandlersOn<ITextInputHandler>(*selected)) {
            if (Component* component = handler.get()) {
                // The call stands left of the || so that every handler gets the key, even after an
                // earlier one consumed it.
                consumed = dynamic_cast<ITextInputHandler*>(component)->OnEditKey(input.key) || consumed;
            }
        }
    }
    if (consumed) return;
    SendNavigation(input);
}

// Auto-repeats arrive here as well, so a held arrow key sends one move per repeat. Other keys than
// those in the switch send nothing.
void UiEventSystem::SendNavigation(const KeyInput& input) {
    if (!selected_) return;
    BaseEventData data;
    data.selectedObject = selected_;
    switch (input.key) {
        case Key::Enter:
            Execute(selected_.get(), data, &ISubmitHandler::OnSubmit);
            return;
        case Key::Escape:
            Execute(selected_.get(), data, &ICancelHandler::OnCancel);
            return;
        case Key::Left:
        case Key::Right:
        case Key::Up:
        case Key::Down:
            break;
        default:
            return;
    }
    AxisEventData axis;
    axis.selectedObject = selected_;
    axis.moveDir = input.key == Key::Left    ? MoveDirection::Left
                   : input.key == Key::Right ? MoveDirection::Right
                   : input.key == Key::Up    ? MoveDirection::Up
                                             : MoveDirection::Down;
    axis.moveVector = axis.moveDir == MoveDirection::Left    ? Vec2{-1, 0}
                      : axis.moveDir == MoveDirection::Right ? Vec2{1, 0}
                      : axis.moveDir == MoveDirection::Up    ? Vec2{0, 1}
                                                             : Vec2{0, -1};
    Execute(selected_.get(), axis, &IMoveHandler::OnMove);
}

// Text has no consumed result: each enabled text handler on the selected object gets the whole
// string, and without a selection it is dropped.
void UiEventSystem::ProcessText(const std::string& utf8) {
    SceneObject* selected = selected_.get();
    if (selected == nullptr) return;
    for (const Ref<Component>& handler : ExecuteEvents::HandlersOn<ITextInputHandler>(*selected)) {
        if (Component* component = handler.get())
            dynamic_cast<ITextInputHandler*>(component)->OnTextInput(utf8);
    }
}

}  // namespace engine
