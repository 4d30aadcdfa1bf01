/*
 * Drives a draggable UI element with queued pointer input and fixed engine steps, then checks
 * where it is, how it is turned and scaled, and which events it raised. Listeners attached in the
 * fixture's constructor write to `journal`, so one list comparison covers both the events and
 * their order. Positions are given from the screen's centre, where the element starts. Time
 * matters throughout: a pointer call itself takes one 0.05 s frame, and the tests add those frames
 * to their waits when they judge whether a tween is still running.
 */
#include "ui/toolkit/UIDragObject.h"

#include <gtest/gtest.h>

#include "ToolkitFixture.h"

using engine::PointerPhase;
using engine::SceneObject;
using engine::Vec2;
using engine::Vec3;

namespace {

class UIDragObjectTest : public toolkittest::ToolkitTest {
  protected:
    UIDragObjectTest() {
        item = Widget("Item", root);
        drag = item->AddComponent<UIDragObject>();
        drag->OnTouchBegin += Note("begin");
        drag->OnClick += Note("click");
        drag->OnDragBegin += Note("dragBegin");
        drag->OnDragEnd += Note("dragEnd");
        // The return ends by itself and not through a pointer, so the data is expected to be null.
        // Another outcome is journalled under a different text and fails the list comparison.
        drag->OnGoBackFinish += [this](engine::PointerEventData* data, UIDragObject* sender) {
            journal.push_back(data == nullptr && sender == drag ? "back" : "back with a record");
        };
    }

    // The text is captured by value because the parameter is gone when the event fires. A wrong
    // sender changes the entry, so comparing the journal checks senders too.
    UIDragObject::UIDragObjectEvent Note(std::string what) {
        return [this, what](engine::PointerEventData*, UIDragObject* sender) {
            journal.push_back(sender == drag ? what : what + " from another sender");
        };
    }

    // Pointer input at a point given from the screen's centre, handled in one frame.
    void Pointer(PointerPhase phase, Vec2 fromCenter) {
        engine::PointerInput input;
        input.phase = phase;
        input.position = Screen(fromCenter);
        engine::UiEventSystem::Current().QueuePointer(input);
        // Besides handling the input, this step moves running tweens on by 0.05 s.
        engine.Step(toolkittest::kStep);
    }
    // Half of the fixture's 540 x 960 screen is added, so {20, 10} becomes {290, 490}.
    static Vec2 Screen(Vec2 fromCenter) { return {270 + fromCenter.x, 480 + fromCenter.y}; }
    // The same numbers as Screen, because the fixture's canvas makes one UI unit one pixel.
    static Vec3 World(Vec2 fromCenter) { return {270 + fromCenter.x, 480 + fromCenter.y, 0}; }

    static void ExpectNear(Vec3 actual, Vec3 expected) {
        EXPECT_NEAR(actual.x, expected.x, 1e-3);
        EXPECT_NEAR(actual.y, expected.y, 1e-3);
        EXPECT_NEAR(actual.z, expected.z, 1e-3);
    }

    SceneObject* item = nullptr;
    UIDragObject* drag = nullptr;
    std::vector<std::string> journal;
};

}  // namespace

TEST_F(UIDragObjectTest, ATapHopsTowardsTheFingerThenGlidesBack) {
    // A start away from the defaults shows that the effect adds to the element's own rotation, 10
    // + 20 = 30, and that the return restores these values and not 0 and 1.
    item->transform().SetLocalEulerAngles({0, 0, 10});
    item->transform().SetLocalScale({2, 2, 1});
    drag->TouchEffectRotationBy = {0, 0, 20};

    Pointer(PointerPhase::Down, {20, 10});
    EXPECT_EQ(journal, (std::vector<std::string>{"begin"}));
    // The start is the element's own place at the press; the real position is the finger's.
    ExpectNear(drag->StartWorldPos(), World({0, 0}));
    ExpectNear(drag->RealWorldPos(), World({20, 10}));
    Advance(0.15f);
    ExpectNear(item->transform().position(), World({20, 10}));
    ExpectNear(item->transform().localScale(), {2.1f, 2.1f, 1});
    EXPECT_NEAR(item->transform().localEulerAngles().z, 30, 1e-2);

    Pointer(PointerPhase::Up, {20, 10});
    EXPECT_EQ(journal, (std::vector<std::string>{"begin", "click"}));
    Advance(0.2f);  // with the release frame, 0.25 s of the 0.3 s return
    EXPECT_EQ(journal.size(), 2u) << "still returning";
    Advance(0.1f);
    EXPECT_EQ(journal, (std::vector<std::string>{"begin", "click", "back"}));
    ExpectNear(item->transform().position(), World({0, 0}));
    ExpectNear(item->transform().localScale(), {2, 2, 1});
    EXPECT_NEAR(item->transform().localEulerAngles().z, 10, 1e-2);
    // Without raycasts the next press could not reach the element.
    EXPECT_TRUE(item->GetComponent<engine::UiImage>()->raycastTarget);
}

TEST_F(UIDragObjectTest, ADragFollowsTheFingerAndEndsBeforeTheReturn) {
    drag->TouchEffectAnchoredPositionBy = {0, 30};
    Pointer(PointerPhase::Down, {0, 0});
    Advance(0.2f);
    ExpectNear(item->transform().position(), World({0, 30}));
    Pointer(PointerPhase::Move, {40, 0});
    // The effect's offset stays added while dragging: finger {40, 0} plus {0, 30}. The next move
    // gives {90, -20 + 30}.
    ExpectNear(item->transform().position(), World({40, 30}));
    Pointer(PointerPhase::Move, {90, -20});
    ExpectNear(item->transform().position(), World({90, 10}));
    Pointer(PointerPhase::Up, {90, -20});
    EXPECT_EQ(journal, (std::vector<std::string>{"begin", "dragBegin", "dragEnd"}));
    Advance(0.35f);
    ExpectNear(item->transform().position(), World({0, 0}));
    EXPECT_EQ(journal.back(), "back");
}

TEST_F(UIDragObjectTest, AListenerThatOwnsTheReleaseKeepsTheElementWhereItIs) {
    drag->TouchEffect = false;
    // Returning true takes the release over: the element gets no return, and so no "back" entry
    // follows.
    drag->OnTouchEnd += [](engine::PointerEventData*, UIDragObject*) { return true; };
    Pointer(PointerPhase::Down, {0, 0});
    Pointer(PointerPhase::Move, {50, 0});
    Pointer(PointerPhase::Up, {50, 0});
    Advance(1);
    ExpectNear(item->transform().position(), World({50, 0}));
    EXPECT_EQ(journal, (std::vector<std::string>{"begin", "dragBegin", "dragEnd"}));
    EXPECT_TRUE(item->GetComponent<engine::UiImage>()->raycastTarget);
}

TEST_F(UIDragObjectTest, ABlockedStepStillRecordsTheFingerPoint) {
    drag->TouchEffect = false;
    bool blocked = false;
    // Captured by reference, so the test can switch the limit on and off between moves.
    drag->OnDragLimit += [&](engine::PointerEventData*, UIDragObject*) { return blocked; };
    int replaced = 0;
    // Counts calls, not replacements. The first call returns false and lets the normal move to 40
    // happen; the second returns true and takes the move over.
    drag->OnDraging += [&](engine::PointerEventData*, UIDragObject*) { return ++replaced > 1; };
    Pointer(PointerPhase::Down, {0, 0});
    Pointer(PointerPhase::Move, {40, 0});
    ExpectNear(item->transform().position(), World({40, 0}));

    blocked = true;
    Pointer(PointerPhase::Move, {80, 0});
    ExpectNear(item->transform().position(), World({40, 0}));
    ExpectNear(drag->RealWorldPos(), World({80, 0}));
    EXPECT_EQ(replaced, 1) << "a blocked step asks no drag listener";

    blocked = false;
    Pointer(PointerPhase::Move, {120, 0});
    ExpectNear(item->transform().position(), World({40, 0}));  // the drag listener replaced the move
    ExpectNear(drag->RealWorldPos(), World({120, 0}));
}

// A press, a move past the drag threshold and a release, through the event system.
TEST_F(UIDragObjectTest, WithoutDragMoveTheElementStaysAndDragsStillClick) {
    drag->TouchEffect = false;
    for (bool canDragMove : {false, true}) {
        journal.clear();
        drag->CanDragMove = canDragMove;
        Pointer(PointerPhase::Down, {0, 0});
        Pointer(PointerPhase::Move, {60, 0});
        // Checked before the release, since afterwards both cases end at home. Only the position
        // stays put; the drag events are raised all the same.
        if (!canDragMove) ExpectNear(item->transform().position(), World({0, 0}));
        Pointer(PointerPhase::Up, {60, 0});
        Advance(0.35f);  // home again, ready for the next press
        const std::vector<std::string> clicked = {"begin", "dragBegin", "click", "dragEnd", "back"};
        const std::vector<std::string> dragged = {"begin", "dragBegin", "dragEnd", "back"};
        EXPECT_EQ(journal, canDragMove ? dragged : clicked) << "CanDragMove " << canDragMove;
    }
}

TEST_F(UIDragObjectTest, AnElementOnItsWayBackCannotBeGrabbed) {
    Pointer(PointerPhase::Down, {0, 0});
    Pointer(PointerPhase::Up, {0, 0});
    // With the release frame this is 0.15 s of the 0.3 s return, so the next press falls in the
    // middle of it.
    Advance(0.1f);
    Pointer(PointerPhase::Down, {0, 0});
    // The second press left no "begin", so it was ignored.
    EXPECT_EQ(journal, (std::vector<std::string>{"begin", "click"}));
    Pointer(PointerPhase::Up, {0, 0});
    Advance(0.3f);
    EXPECT_EQ(journal.back(), "back");
    Pointer(PointerPhase::Down, {0, 0});
    EXPECT_EQ(journal.back(), "begin");
}

TEST_F(UIDragObjectTest, SmoothFollowingCatchesUpInAShortTween) {
    drag->TouchEffect = false;
    drag->IsSmoothMove = true;
    Pointer(PointerPhase::Down, {0, 0});
    Pointer(PointerPhase::Move, {60, 0});
    // After the single frame of the move the element is on its way but still short of the finger.
    EXPECT_LT(item->transform().position().x, World({60, 0}).x);
    Advance(0.15f);
    ExpectNear(item->transform().position(), World({60, 0}));
}
