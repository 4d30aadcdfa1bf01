/*
 * Feeds pointer, touch and key input to the UI event system one frame at a time and checks who
 * receives which event, and in what order. Recorder components append entries of the form
 * "Object:event" to a shared log, and tests compare the complete list, so a missing, extra or
 * misplaced event fails. Input queued on the event system takes effect with the next Frame(), and
 * the log is cleared between the phases of a test. Key state and the primary pointer are read back
 * directly instead.
 */
#include <gtest/gtest.h>

#include "EventRecorder.h"
#include "UiTestScene.h"
#include "engine/ui/UiGroup.h"

using namespace engine;
using Log = std::vector<std::string>;

class UiEventSystemTest : public testing::Test, public UiTestScene {
  protected:
    // Recorders are handed this vector and write into it, so tests clear it in place between
    // phases.
    Log log;
};

TEST_F(UiEventSystemTest, NestedRectsGetPressEnterExitAndClick) {
    SceneObject* panel = Panel("Panel", {0, 0}, {300, 300});
    SceneObject* button = Panel("Button", {50, 0}, {100, 100}, panel);
    panel->AddComponent<EventRecorder>(log);
    button->AddComponent<EventRecorder>(log);

    // The button spans x from 0 to 100 inside the panel's -150 to 150. Both are entered, the child
    // first, but the press goes to the button alone even though the panel has a recorder as well.
    Click({50, 0});
    EXPECT_EQ(log, (Log{"Button:enter", "Panel:enter", "Button:down", "Button:potentialDrag", "Button:up",
                        "Button:click"}));
    log.clear();
    // Outside the button but inside the panel: only the button is left.
    Click({-100, 0});
    // There is no second Panel:enter, because the pointer had been inside the panel all along
    // while it was over its child.
    EXPECT_EQ(log, (Log{"Button:exit", "Panel:down", "Panel:potentialDrag", "Panel:up", "Panel:click"}));
    log.clear();
    MoveTo({260, 0});  // off the panel
    EXPECT_EQ(log, (Log{"Panel:exit"}));
}

// The item on top handles only clicks and its parent only drags, as with buttons in a scrolling
// list. One press can therefore end in either, depending on how far it moves.
TEST_F(UiEventSystemTest, ADragIsNotReportedAsAClick) {
    SceneObject* content = Panel("Content", {0, 0}, {400, 400});
    SceneObject* item = Panel("Item", {0, 0}, {100, 100}, content);
    content->AddComponent<DragOnly>(log);
    item->AddComponent<ClickOnly>(log);

    // A wobble under the drag threshold is still a tap.
    Press({0, 0});
    MoveTo({6, 0});
    Release({6, 0});
    EXPECT_EQ(log, (Log{"Item:click"}));
    log.clear();

    Press({0, 0});
    MoveTo({30, 0});
    MoveTo({60, 0});
    Release({60, 0});
    // The press began on the item, but the drag goes up to its parent, which handles it. The first
    // move gives both beginDrag and drag, the second another drag, and the item's click is
    // withheld.
    EXPECT_EQ(log, (Log{"Content:beginDrag", "Content:drag", "Content:drag", "Content:endDrag"}));
}

TEST_F(UiEventSystemTest, DraggingTheClickTargetItselfEndsWithDropNotClick) {
    SceneObject* knob = Panel("Knob", {0, 0}, {100, 100});
    knob->AddComponent<EventRecorder>(log);
    Press({0, 0});
    MoveTo({0, 40});
    Release({0, 40});
    // The knob reaches from -50 to 50, so the release at 40 is still over the object that was
    // pressed. The drag alone suppresses the click, and drop arrives between up and endDrag.
    EXPECT_EQ(log, (Log{"Knob:enter", "Knob:down", "Knob:potentialDrag", "Knob:beginDrag", "Knob:drag",
                        "Knob:up", "Knob:drop", "Knob:endDrag"}));
}

TEST_F(UiEventSystemTest, WhatCoversAButtonDecidesWhoIsHit) {
    // One way of changing the overlay and the name of the object that must then get the click. The
    // lambdas capture nothing, which lets them convert to plain function pointers.
    struct Case {
        const char* name;
        void (*cover)(SceneObject& overlay);
        const char* clicked;
    };
    const Case cases[] = {
        {"an image on top takes the press", [](SceneObject&) {}, "Overlay"},
        {"a group that does not block lets it through",
         [](SceneObject& o) { o.AddComponent<UiGroup>()->blocksRaycasts = false; }, "Button"},
        {"a group on an ancestor applies too",
         [](SceneObject& o) {
             // The parent is the Cover object, so the setting has to reach the overlay from above.
             o.transform().parent()->sceneObject().AddComponent<UiGroup>()->blocksRaycasts = false;
         },
         "Button"},
        {"a group that ignores its parents blocks again",
         [](SceneObject& o) {
             o.transform().parent()->sceneObject().AddComponent<UiGroup>()->blocksRaycasts = false;
             // The overlay's own group keeps its default, which blocks. Cutting it off from its
             // parents makes that default count again, despite the setting on Cover.
             o.AddComponent<UiGroup>()->ignoreParentGroups = true;
         },
         "Overlay"},
        {"an image that is no raycast target",
         [](SceneObject& o) { o.GetComponent<UiImage>()->raycastTarget = false; }, "Button"},
        {"an inactive overlay", [](SceneObject& o) { o.SetActive(false); }, "Button"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneObject* holder = SceneObject::Create("Holder", &root->transform());
        holder->AddComponent<UiRect>()->SetSize({540, 960});
        Panel("Button", {0, 0}, {100, 100}, holder)->AddComponent<ClickOnly>(log);
        // Created after the button under the same holder, so it lies on top of it. It has a
        // rectangle but no image, which leaves the overlay as the only thing that can take the
        // press.
        SceneObject* cover = SceneObject::Create("Cover", &holder->transform());
        cover->AddComponent<UiRect>()->SetSize({540, 960});
        SceneObject* overlay = Panel("Overlay", {0, 0}, {540, 960}, cover);
        overlay->AddComponent<ClickOnly>(log);
        c.cover(*overlay);
        // Cleared after the change to the overlay, so that only the click itself is compared.
        log.clear();
        Click({0, 0});
        EXPECT_EQ(log, (Log{std::string(c.clicked) + ":click"}));
        // Removed at once, so that the next case does not find this button and overlay still in
        // the scene.
        Object::DestroyNow(holder);
    }
}

TEST_F(UiEventSystemTest, SelectionReceivesNavigationSubmitAndCancel) {
    SceneObject* field = Panel("Field", {0, 100}, {200, 60});
    field->AddComponent<EventRecorder>(log);
    events().SetSelectedGameObject(field);
    // Key is both a helper method and a type here. Before :: only the type is considered, so the
    // two can stand in one expression.
    Key(Key::Left);
    Key(Key::Down);
    Key(Key::Enter);
    Key(Key::Escape);
    Key(Key::A);  // no navigation key: nothing to send
    // The number after move is the direction, 0 for left and 3 for down. Select comes from the
    // call above, without any key.
    EXPECT_EQ(log, (Log{"Field:select", "Field:move0", "Field:move3", "Field:submit", "Field:cancel"}));
    log.clear();
    Click({0, -300});  // pressing empty space clears the selection
    EXPECT_EQ(log, (Log{"Field:deselect"}));
    EXPECT_EQ(events().currentSelectedGameObject(), nullptr);
}

TEST_F(UiEventSystemTest, KeysAreDownForOneFrameAndHeldUntilReleased) {
    Key(Key::Right);
    // The helper has already stepped the frame in which the key goes down. The Frame() below is
    // the second one, where only the held state remains.
    EXPECT_TRUE(Keyboard::GetKeyDown(Key::Right));
    EXPECT_TRUE(Keyboard::GetKey(Key::Right));
    Frame();
    EXPECT_FALSE(Keyboard::GetKeyDown(Key::Right));
    EXPECT_TRUE(Keyboard::GetKey(Key::Right));
    events().QueueKey({Key::Right, true, true});  // auto-repeat is no new press
    Frame();
    EXPECT_FALSE(Keyboard::GetKeyDown(Key::Right));
    // In the frame of the release the key reads as up and is no longer held.
    Key(Key::Right, false);
    EXPECT_TRUE(Keyboard::GetKeyUp(Key::Right));
    EXPECT_FALSE(Keyboard::GetKey(Key::Right));
}

TEST_F(UiEventSystemTest, AChordPressedAndReleasedWithinOneFrameStillReadsAsAChord) {
    for (KeyInput input : {KeyInput{Key::Alt, true}, KeyInput{Key::Enter, true}, KeyInput{Key::Enter, false},
                           KeyInput{Key::Alt, false}})
        events().QueueKey(input);
    // All four inputs arrive in this one frame. Taking only the final state would show neither
    // key, and a shortcut such as Alt with Enter would be lost on a slow frame.
    Frame();
    EXPECT_TRUE(Keyboard::GetKeyDown(Key::Enter));
    // Alt has been released already but still counts as held for this frame; the release shows in
    // the next.
    EXPECT_TRUE(Keyboard::GetKey(Key::Alt));
    Frame();
    EXPECT_FALSE(Keyboard::GetKey(Key::Alt));
}

TEST_F(UiEventSystemTest, ScrollGoesToTheHoveredHandlerAndTouchesLeaveOnRelease) {
    SceneObject* list = Panel("List", {0, 0}, {200, 200});
    list->AddComponent<EventRecorder>(log);
    PointerInput wheel;
    wheel.phase = PointerPhase::Scroll;
    // The input is queued directly, so its position has to be converted to screen coordinates
    // here.
    wheel.position = Screen({0, 0});
    wheel.scrollDelta = {0, 2};
    events().QueuePointer(wheel);
    Frame();
    // The 2 is the vertical scroll amount. The handler is found by position, and no enter event
    // comes before it.
    EXPECT_EQ(log, (Log{"List:scroll2"}));
    log.clear();

    Pointer(PointerPhase::Down, {0, 0}, 0);
    Pointer(PointerPhase::Up, {0, 0}, 0);
    // The exit at the end sets a touch apart from the mouse: a lifted finger no longer hovers over
    // anything, whereas a mouse click leaves the pointer inside.
    EXPECT_EQ(log,
              (Log{"List:enter", "List:down", "List:potentialDrag", "List:up", "List:click", "List:exit"}));
}

TEST_F(UiEventSystemTest, WithMultiTouchOffOnlyTheFirstTouchIsDelivered) {
    Panel("Left", {-100, 0}, {100, 100})->AddComponent<ClickOnly>(log);
    Panel("Right", {100, 0}, {100, 100})->AddComponent<ClickOnly>(log);
    struct Case {
        // The clicks come in this order: the mouse on Right while both fingers are down, finger 0
        // on Left, finger 1 on Right, and finger 1 again with a fresh press. With multi-touch off
        // only the third is missing.
        bool multiTouch;
        Log clicks;
    };
    const Case cases[] = {
        {true, {"Right:click", "Left:click", "Right:click", "Right:click"}},
        // The second finger stays dropped even once the first is lifted; the mouse is untouched.
        {false, {"Right:click", "Left:click", "Right:click"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.multiTouch ? "multi-touch on" : "multi-touch off");
        // Changed between cases, when every finger has been lifted, so no touch is under way under
        // the old setting.
        events().multiTouchEnabled = c.multiTouch;
        log.clear();
        Pointer(PointerPhase::Down, {-100, 0}, 0);
        Pointer(PointerPhase::Down, {100, 0}, 1);
        Click({100, 0});
        Pointer(PointerPhase::Up, {-100, 0}, 0);
        // A small move of the second finger before it lifts. With multi-touch off neither this nor
        // the release may revive the touch that was dropped when it came down.
        Pointer(PointerPhase::Move, {100, 5}, 1);
        Pointer(PointerPhase::Up, {100, 5}, 1);
        // A new press with no other finger down counts as a first touch, so it is delivered under
        // both settings.
        Pointer(PointerPhase::Down, {100, 0}, 1);
        Pointer(PointerPhase::Up, {100, 0}, 1);
        EXPECT_EQ(log, c.clicks);
        EXPECT_EQ(events().PointerData(1), nullptr);  // no record of a touch left behind
    }
}

TEST_F(UiEventSystemTest, ThePrimaryPointerIsTheMouseLeftButtonOrTheFirstFinger) {
    // One input, followed by the state of the primary pointer expected after it.
    struct Step {
        const char* what;
        PointerPhase phase;
        int pointerId;
        Vec2 at;
        PointerButton button;
        bool held;
        Vec2 primaryAt;
    };
    constexpr int kMouse = kMousePointerId;
    constexpr PointerButton kLeft = PointerButton::Left, kRight = PointerButton::Right;
    // The steps form one sequence, each starting from the state the last one left, so their order
    // matters. Finger 0 lands while the left button is held and never becomes primary, even after
    // the mouse lets go. Finger 1 lands when nothing is held and takes the role, although finger 0
    // is still down; the mouse at (5, 5) is then ignored until that finger lifts.
    const Step steps[] = {
        {"hover", PointerPhase::Move, kMouse, {10, 20}, kLeft, false, {10, 20}},
        {"right button", PointerPhase::Down, kMouse, {10, 20}, kRight, false, {10, 20}},
        {"left button", PointerPhase::Down, kMouse, {12, 20}, kLeft, true, {12, 20}},
        {"right released", PointerPhase::Up, kMouse, {12, 20}, kRight, true, {12, 20}},
        {"a finger while the mouse is held", PointerPhase::Down, 0, {300, 300}, kLeft, true, {12, 20}},
        {"left released", PointerPhase::Up, kMouse, {14, 20}, kLeft, false, {14, 20}},
        {"the held finger moves, but it came down too early",
         PointerPhase::Move,
         0,
         {310, 300},
         kLeft,
         false,
         {14, 20}},
        {"first finger down", PointerPhase::Down, 1, {100, 100}, kLeft, true, {100, 100}},
        {"second finger", PointerPhase::Down, 2, {200, 200}, kLeft, true, {100, 100}},
        {"mouse moves", PointerPhase::Move, kMouse, {5, 5}, kLeft, true, {100, 100}},
        {"first finger moves", PointerPhase::Move, 1, {110, 100}, kLeft, true, {110, 100}},
        {"first finger lifted", PointerPhase::Up, 1, {120, 100}, kLeft, false, {120, 100}},
        {"second finger moves", PointerPhase::Move, 2, {210, 200}, kLeft, false, {120, 100}},
        {"mouse moves again", PointerPhase::Move, kMouse, {6, 6}, kLeft, false, {6, 6}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        PointerInput input;
        input.phase = step.phase;
        input.pointerId = step.pointerId;
        // Raw screen coordinates, without conversion, since the primary position is compared in
        // the same terms.
        input.position = step.at;
        input.button = step.button;
        events().QueuePointer(input);
        Frame();
        EXPECT_EQ(events().PrimaryPointerHeld(), step.held);
        // After a release the position stays where the pointer was lifted, here (120, 100), until
        // the mouse moves to (6, 6). The remaining second finger does not change it.
        EXPECT_EQ(events().PrimaryPointerPosition(), step.primaryAt);
    }
}
