#pragma once
// The UI event system: takes the input a backend queues, ray-casts pointers against the canvases and
// sends pointer, selection, navigation and typing events to the handler components of the objects
// hit. Keys are also kept as per-frame state for game code (see Keyboard).
//
// One lives on the object "EventSystem", kept across scenes and created on first use; it does its
// work in the engine's UI-events phase of every frame.
#include <array>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <variant>
#include <vector>

#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/ui/InputEvents.h"
#include "engine/ui/PrimaryPointer.h"
#include "engine/ui/UiEvent.h"
#include "engine/ui/UiEventData.h"

namespace engine {

class UiEventSystem : public Component {
  public:
    // The live event system, created (with its object) when there is none.
    static UiEventSystem& Current();

    void Awake() override;
    void OnDestroy() override;

    // --- input from a backend, handled in the next UI-events phase ---
    void QueuePointer(const PointerInput& input);
    void QueueKey(const KeyInput& input);
    void QueueText(std::string utf8);
    // Handles everything queued so far (the UI-events phase calls it).
    void ProcessInput();

    // Pointer travel, in screen pixels, after which a press becomes a drag (and is no click).
    float pixelDragThreshold = 10;
    // Presses on the same object within this many seconds count as a double click.
    float doubleClickTime = 0.3f;
    // Off: only the first touch is delivered; touches that begin while it is held are dropped
    // until they are lifted. The mouse is not affected.
    bool multiTouchEnabled = true;

    // --- selection ---
    SceneObject* currentSelectedGameObject() const { return selected_.get(); }
    // Sends Deselect to the old and Select to the new selection.
    void SetSelectedGameObject(SceneObject* object);

    // --- hit testing ---
    // The UI objects under a screen point, top-most first.
    std::vector<SceneObject*> RaycastAll(Vec2 screenPoint) const;
    SceneObject* Raycast(Vec2 screenPoint) const;

    // --- keys this frame ---
    // A key pressed this frame counts as held: a quick chord (Alt+Enter) can go down and up between two
    // frames, and its modifier must still be seen with the key it modifies.
    bool GetKey(Key key) const { return held_[Index(key)] || pressedThisFrame_[Index(key)]; }
    bool GetKeyDown(Key key) const { return pressedThisFrame_[Index(key)]; }
    bool GetKeyUp(Key key) const { return releasedThisFrame_[Index(key)]; }
    // Down at any moment of this frame, also when it was let go in it: how the modifier of a chord
    // reads, whose key may arrive only in the frame that also brings the modifier's release.
    bool HeldThisFrame(Key key) const { return GetKey(key) || GetKeyUp(key); }
    // Every key press, release and repeat, as it is handled.
    UiEvent<const KeyInput&> onKey;

    // --- the primary pointer (the mouse's left button or the first finger), as of the input handled ---
    bool PrimaryPointerHeld() const { return primary_.held(); }
    Vec2 PrimaryPointerPosition() const { return primary_.position(); }

    // The pointer record of a pointer id (kMousePointerId or a finger), or nullptr when unknown.
    const PointerEventData* PointerData(int pointerId) const;

  private:
    using QueuedInput = std::variant<PointerInput, KeyInput, std::string>;
    static constexpr size_t Index(Key key) { return static_cast<size_t>(key); }

    void ProcessPointer(const PointerInput& input);
    bool IsExtraTouch(const PointerInput& input) const;
    void ProcessKey(const KeyInput& input);
    void ProcessText(const std::string& utf8);
    void SendNavigation(const KeyInput& input);

    void Press(PointerEventData& data, SceneObject* current);
    void Release(PointerEventData& data, SceneObject* current);
    void Drag(PointerEventData& data);
    void Scroll(PointerEventData& data, SceneObject* current);
    void EnterAndExit(PointerEventData& data, SceneObject* newEnter);
    void DeselectIfSelectionChanged(SceneObject* current, BaseEventData& data);

    HookId hook_ = 0;
    std::deque<QueuedInput> queue_;
    struct PointerState {
        PointerEventData data;
        bool held = false;
    };
    std::map<int, PointerState> pointers_;
    PrimaryPointer primary_;
    Ref<SceneObject> selected_;
    std::array<bool, static_cast<size_t>(Key::Count)> held_{};
    std::array<bool, static_cast<size_t>(Key::Count)> pressedThisFrame_{};
    std::array<bool, static_cast<size_t>(Key::Count)> releasedThisFrame_{};
};

// Key state for game code, read from the current event system.
class Keyboard {
  public:
    static bool GetKey(Key key) { return UiEventSystem::Current().GetKey(key); }
    static bool GetKeyDown(Key key) { return UiEventSystem::Current().GetKeyDown(key); }
    static bool GetKeyUp(Key key) { return UiEventSystem::Current().GetKeyUp(key); }
    static bool HeldThisFrame(Key key) { return UiEventSystem::Current().HeldThisFrame(key); }
};

}  // namespace engine
