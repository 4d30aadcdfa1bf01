/*
 * Feeds presses, drags and keys to a swipe detector and checks the directions it reports. A press
 * sets the point that drags are measured from, and a recognised swipe uses that point up until the
 * owner asks for a new one. The fixture's callback collects the swipes in `swipes`, in order, for
 * the checks to compare.
 */
#include "play/TempTouchEvent.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "engine/ui/UiTestScene.h"

namespace {

using engine::Vec2;

class TempTouchEventTest : public testing::Test {
  protected:
    TempTouchEventTest() {
        detector = ui.Panel("TempEvent", {0, 0}, {540, 960})->AddComponent<TempTouchEvent>();
        detector->OnDragCallBack += [this](Direction d) { swipes.push_back(d); };
    }

    // The detector's own handlers, fed directly with screen pixels.
    void Press(Vec2 at) {
        engine::PointerEventData e;
        e.position = at;
        detector->OnPointerDown(e);
    }
    void DragTo(Vec2 at) {
        engine::PointerEventData e;
        e.position = at;
        detector->OnDrag(e);
    }

    UiTestScene ui;
    TempTouchEvent* detector = nullptr;
    std::vector<Direction> swipes;
};

TEST_F(TempTouchEventTest, OneDragBeyondTheThresholdIsOneSwipeAlongItsDominantAxis) {
    struct Case {
        Vec2 drag;
        std::optional<Direction> swipe;
    };
    // The straight-line distance must be more than 50, and the swipe is horizontal only when |x|
    // is greater than |y|. So (-36, 36) counts although neither axis reaches 50, and y grows
    // upwards.
    const Case cases[] = {
        {{50, 0}, std::nullopt},      // exactly the threshold: nothing
        {{51, 0}, Direction::Right},  // one pixel more
        {{0, -51}, Direction::Down},  {{-51, 0}, Direction::Left},
        {{0, 51}, Direction::Up},     {{60, -60}, Direction::Down},  // a tie is vertical
        {{-61, 60}, Direction::Left}, {{30, 40}, std::nullopt},      // 50 along the diagonal
        {{-36, 36}, Direction::Up},                                  // 50.9 along the diagonal, tie
    };
    for (const Case& c : cases) {
        swipes.clear();
        // Each case needs its own press, since a recognised swipe uses up the starting point.
        Press({200, 300});
        DragTo(Vec2{200, 300} + c.drag);
        if (c.swipe) {
            ASSERT_EQ(swipes.size(), 1u) << c.drag.x << "," << c.drag.y;
            EXPECT_EQ(swipes[0], *c.swipe) << c.drag.x << "," << c.drag.y;
        } else {
            EXPECT_TRUE(swipes.empty()) << c.drag.x << "," << c.drag.y;
        }
    }
}

TEST_F(TempTouchEventTest, OnePressGivesOneSwipeUntilTheOwnerAsksForANewMeasurement) {
    Press({100, 100});
    // At x = 150 the drag is exactly 50 long and gives nothing; x = 160 gives the swipe. The
    // remaining moves up to 500 must add none.
    for (float x = 110; x <= 500; x += 10) DragTo({x, 100});
    EXPECT_EQ(swipes, std::vector<Direction>{Direction::Right});
    EXPECT_FALSE(detector->TouchPos.has_value());

    // The next measurement starts where the finger is when the owner resets it, not at the press.
    detector->NeedResetTouchPos = true;
    // This first drag after the request only sets the new start, y = 130. Then 170 is 40 away and
    // 181 is 51 away; measured from the last drag at y = 100, 170 would already have been a swipe.
    DragTo({500, 130});
    DragTo({500, 170});
    EXPECT_EQ(swipes.size(), 1u);
    DragTo({500, 181});
    EXPECT_EQ(swipes, (std::vector<Direction>{Direction::Right, Direction::Up}));
}

TEST_F(TempTouchEventTest, NothingIsRecognisedWhileMovesAreOffButTheMeasurementIsKept) {
    Press({100, 100});
    detector->mCanMove = false;
    for (float y = 90; y >= -800; y -= 30) DragTo({100, y});
    EXPECT_TRUE(swipes.empty());
    ASSERT_TRUE(detector->TouchPos.has_value());

    detector->mCanMove = true;
    // 60 below the press at y = 100, so the original start is still in use.
    DragTo({100, 40});
    EXPECT_EQ(swipes, std::vector<Direction>{Direction::Down});
}

TEST_F(TempTouchEventTest, KeysPassTheSameGuardsAsDrags) {
    EXPECT_TRUE(detector->SwipeByKey(Direction::Left));
    detector->mCanMove = false;
    EXPECT_FALSE(detector->SwipeByKey(Direction::Up));
    // Allowed again first, so that the next refusal can only come from the hidden surface.
    detector->mCanMove = true;
    detector->sceneObject()->SetActive(false);  // the owner hides the surface to stop input
    EXPECT_FALSE(detector->SwipeByKey(Direction::Up));
    EXPECT_EQ(swipes, std::vector<Direction>{Direction::Left});
}

// Covers the wiring that the direct calls skip: the event system has to turn a press and nine
// small moves into drags on the detector.
TEST_F(TempTouchEventTest, APointerDragThroughTheEventSystemSwipes) {
    ui.Press({0, 0});
    for (float y = -10; y >= -90; y -= 10) ui.MoveTo({0, y});
    ui.Release({0, -90});
    EXPECT_EQ(swipes, std::vector<Direction>{Direction::Down});
}

}  // namespace
