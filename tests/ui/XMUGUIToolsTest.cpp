/*
 * Checks the UI helpers on a live canvas: unit conversions, widget positions, centring an item in
 * a scroll view, scroll tweens, atlas lookup and pointer triggers. The fixture builds a root
 * canvas on a 540 by 960 screen, and helpers of its own add rectangles and a six-item horizontal
 * list whose numbers the scroll tests share. Tweens and queued pointer events take effect when the
 * engine is stepped, so tests step it by hand before looking at results.
 */
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiEventSystem.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiLabel.h"
#include "engine/ui/UiScrollView.h"
#include "tween/Tweens.h"
#include "ui/XMEventTrigger.h"
#include "ui/XMUGUITools.h"

using namespace engine;

namespace {

class XMUGUIToolsTest : public testing::Test {
  protected:
    // With this resolution the screen centre is (270, 480), which the position tests count from.
    // The object's name matters as well: the unit conversions find the canvas through "UI_Root".
    // The engine member is already constructed when this body runs.
    XMUGUIToolsTest() {
        Screen::SetResolution(540, 960);
        uiRoot = SceneObject::Create("UI_Root");
        canvas = uiRoot->AddComponent<Canvas>();
        canvas->scaleMode = CanvasScaleMode::ConstantPixelSize;
        canvas->ApplyLayout();
    }

    UiRect* Rect(const std::string& name, SceneObject* parent, Vec2 size) {
        auto* rect = SceneObject::Create(name, &parent->transform())->AddComponent<UiRect>();
        rect->SetSize(size);
        return rect;
    }

    // "List": a 200 x 100 view, "Viewport" filling it, "Content" 600 wide with six 100-unit items.
    UiScrollView& BuildList() {
        UiRect* list = Rect("List", uiRoot, {200, 100});
        auto* scroll = list->sceneObject()->AddComponent<UiScrollView>();
        UiRect* viewport = Rect("Viewport", list->sceneObject(), {200, 100});
        UiRect* content = Rect("Content", viewport->sceneObject(), {600, 100});
        // Anchored to the left edge and middle of the viewport with the pivot on the same point,
        // so position 0 puts the start of the content at the start of the view.
        content->SetAnchors({0, 0.5f}, {0, 0.5f});
        content->SetPivot({0, 0.5f});
        content->SetAnchoredPosition({0, 0});
        for (int i = 0; i < 6; ++i) {
            UiRect* item = Rect("Item" + std::to_string(i), content->sceneObject(), {100, 100});
            item->SetAnchors({0, 0.5f}, {0, 0.5f});
            // Centres lie at 50, 150, 250, 350, 450 and 550 from the left edge of the content.
            item->SetAnchoredPosition({50.0f + 100 * i, 0});
        }
        scroll->viewport = viewport;
        scroll->content = content;
        // Horizontal scrolling alone is left on, so the tests look at the x part of the normalised
        // position.
        scroll->vertical = false;
        return *scroll;
    }
    // Finds items by the names BuildList gave them and dereferences the result, so the list must
    // exist and index must be from 0 to 5.
    UiRect& Item(int index) {
        return *SceneObject::Find("Item" + std::to_string(index))->GetComponent<UiRect>();
    }

    Engine engine;
    SceneObject* uiRoot = nullptr;
    Canvas* canvas = nullptr;
};

}  // namespace

TEST_F(XMUGUIToolsTest, UIToPixelUsesTheMainCanvasScale) {
    canvas->constantScaleFactor = 2;
    EXPECT_FLOAT_EQ(XMUGUITools::UIToPixel(1.0f), 2);
    EXPECT_EQ(XMUGUITools::UIToPixel(Vec2{3, 4}), Vec2(6, 8));
    EXPECT_FLOAT_EQ(XMUGUITools::PixelToUI(10.0f), 5);
    EXPECT_EQ(XMUGUITools::PixelToUI(Vec3{2, 4, 6}), Vec3(1, 2, 3));

    // Renaming hides the canvas from the lookup by name. Both conversions then act as if the scale
    // were 1 and log a message, though the canvas with factor 2 still exists.
    uiRoot->SetName("SomethingElse");
    LogCapture log;
    EXPECT_FLOAT_EQ(XMUGUITools::UIToPixel(1.0f), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "UIToPixel: not found UIRoot."));
    EXPECT_FLOAT_EQ(XMUGUITools::PixelToUI(7.0f), 7);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "PixelToUI: not found UIRoot."));
}

TEST_F(XMUGUIToolsTest, DensityConversions) {
    // One dp is a pixel at 160 dpi, so 320 dpi gives a factor of 2.
    Screen::SetDpi(320);
    EXPECT_FLOAT_EQ(XMUGUITools::Dp2Pixel(10.0f), 20);
    EXPECT_EQ(XMUGUITools::Dp2Pixel(Vec2{1, 2}), Vec2(2, 4));
    EXPECT_FLOAT_EQ(XMUGUITools::Pixel2Dp(20.0f), 10);
    // A density of 0 means it is unknown; values pass through unchanged, and Pixel2Dp avoids a
    // division by zero.
    Screen::SetDpi(0);
    EXPECT_FLOAT_EQ(XMUGUITools::Dp2Pixel(10.0f), 10);
    EXPECT_EQ(XMUGUITools::Pixel2Dp(Vec3{1, 2, 3}), Vec3(1, 2, 3));
}

TEST_F(XMUGUIToolsTest, WidgetCentreIgnoresThePivot) {
    UiRect* panel = Rect("Panel", uiRoot, {100, 40});
    // Pivot (0, 1) is the top-left corner, so the centre lies 50 to the right of the anchored
    // position and 20 below it.
    panel->SetPivot({0, 1});
    panel->SetAnchoredPosition({10, 20});
    // The top-left corner sits at (10, 20) from the screen centre (270, 480).
    EXPECT_EQ(XMUGUITools::GetWidgetWorldPoint(*panel), Vec3(270 + 10 + 50, 480 + 20 - 20, 0));
    // The point given is that same corner, and the result is zero: points inside a widget are
    // measured from its pivot, not from its centre.
    EXPECT_EQ(XMUGUITools::GetWorldPointInWidget(*panel, {280, 500, 0}), Vec3(0, 0, 0));
}

TEST_F(XMUGUIToolsTest, CenterOnItemGivesTheNormalisedPositionClampedToTheEnds) {
    UiScrollView& list = BuildList();
    LogCapture log;
    struct Case {
        int item;
        float expected;
    };
    // The position is (item centre - half the view) / (content width - view width). Item 3 gives
    // (350 - 100) / 400 = 0.625 and item 1 gives 50 / 400 = 0.125. Item 0 would give -0.125 and
    // item 5 would give 1.125, so they are held at 0 and 1.
    for (Case c : {Case{3, 0.625f}, Case{0, 0}, Case{5, 1}, Case{1, 0.125f}}) {
        SCOPED_TRACE(c.item);
        // Puts the list back to its start, so the logged positions below don't depend on the case
        // before.
        list.SetNormalizedPosition({0, 0});
        Vec2 centred = XMUGUITools::CalculateCenterOnItem(list, Item(c.item));
        EXPECT_NEAR(centred.x, c.expected, 1e-5);
        EXPECT_EQ(centred.y, 0);  // the content is no taller than the view: unchanged
    }
    // Item 3 with the list at its start: 350 from the content's edge is 250 to the right of the
    // view's centre, which is the target at 0.
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Item Anchor Pos In Scroll: (250.00, 0.00, 0.00)"));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Target Anchor Pos In Scroll: (0.00, 0.00, 0.00)"));

    // An item already in the middle keeps the position as it is.
    XMUGUITools::ScrollRectCenterOnItem(list, Item(3));
    EXPECT_NEAR(list.normalizedPosition().x, 0.625f, 1e-5);
    EXPECT_NEAR(XMUGUITools::CalculateCenterOnItem(list, Item(3)).x, 0.625f, 1e-5);
    // The list sits in the middle of the screen, so a centred item has the screen's centre as its
    // x.
    EXPECT_NEAR(XMUGUITools::GetWidgetWorldPoint(Item(3)).x, 270, 1e-3);
}

TEST_F(XMUGUIToolsTest, ANewScrollTweenReplacesTheRunningOne) {
    UiScrollView& list = BuildList();
    // The first would still run (and win) after the second ended, had it not been killed.
    XMUGUITools::ScrollRectMoveItemToCenter(list, 3, 1.0f);
    XMUGUITools::ScrollRectMoveItemToCenter(list, 2, 0.2f, 0.1f);
    // Twelve steps of 0.1 make 1.2 seconds, longer than the first tween's full second, so that one
    // would have shown its end position had it survived.
    for (int frame = 0; frame < 12; ++frame) engine.Step(0.1f);
    EXPECT_NEAR(list.normalizedPosition().x, 0.375f, 1e-4);  // item 2, not item 3

    // The from-to form jumps first, then glides; ScrollRectMove sets and tweens plain positions.
    XMUGUITools::ScrollRectMoveItemToCenter(list, 4, 1, 1.0f);
    // Read before any step: the jump to item 4, (450 - 100) / 400 = 0.875, happens inside the
    // call.
    EXPECT_NEAR(list.normalizedPosition().x, 0.875f, 1e-4);
    for (int frame = 0; frame < 12; ++frame) engine.Step(0.1f);
    EXPECT_NEAR(list.normalizedPosition().x, 0.125f, 1e-4);
    XMUGUITools::ScrollRectMove(list, {1, 0}, {0.5f, 0}, 0.2f);
    EXPECT_FLOAT_EQ(list.normalizedPosition().x, 1);
    for (int frame = 0; frame < 4; ++frame) engine.Step(0.1f);
    EXPECT_NEAR(list.normalizedPosition().x, 0.5f, 1e-4);
    // Tweens are registered under the list's transform, and a finished one must not stay there.
    EXPECT_FALSE(tween::Tweens::IsTweening(&list.transform()));
}

TEST_F(XMUGUIToolsTest, AtlasesByShortNameAndTriggersOnce) {
    auto atlas = std::make_shared<SpriteAtlas>("Game", std::make_shared<Texture>(4, 4));
    // The helper takes just "Game" and adds the "UI/UIAtlas/" folder itself.
    Resources::RegisterAsset<SpriteAtlas>("UI/UIAtlas/Game", atlas);
    EXPECT_EQ(XMUGUITools::GetSpriteAtlas("Game"), atlas);
    EXPECT_EQ(XMUGUITools::GetSpriteAtlas("Nothing"), nullptr);

    SceneObject* button = SceneObject::Create("MianBtn");
    // The first call adds the component and the second finds it, so callers may ask repeatedly
    // without piling up triggers.
    XMEventTrigger* trigger = XMUGUITools::GetEventTrigger(button);
    EXPECT_EQ(XMUGUITools::GetEventTrigger(button), trigger);
    EXPECT_EQ(button->GetComponents<XMEventTrigger>().size(), 1u);
}

TEST_F(XMUGUIToolsTest, TriggersReceiveRealTapsWithTheirObjectAsSenderAndLoseFocusOnRequest) {
    UiRect* button = Rect("ShareBtn", uiRoot, {120, 120});
    button->sceneObject()->AddComponent<UiImage>();
    // The caption lies on top of the button and takes the press, although it has no trigger. The
    // click must travel up to the button, which is the sender, while rawPointerPress still names
    // the caption.
    UiRect* caption = Rect("Caption", button->sceneObject(), {100, 40});
    caption->sceneObject()->AddComponent<UiLabel>()->text = "Share";
    XMEventTrigger* trigger = XMUGUITools::GetEventTrigger(button->sceneObject());
    std::vector<std::string> calls;
    trigger->OnPointerClickCallback += [&](SceneObject* sender, PointerEventData& data) {
        calls.push_back("click:" + sender->name() + " pressed " + data.rawPointerPress->name());
    };
    // Letting go of the gesture as the drag begins should leave this counter at 0.
    int drags = 0;
    trigger->OnBeginDragCallback +=
        [&](SceneObject*, PointerEventData& data) { XMUGUITools::RemoveEventFocus(&data); };
    trigger->OnDragCallback += [&](SceneObject*, PointerEventData&) { ++drags; };

    // Events are only queued here, and the step lets the event system handle them. Stepping after
    // each one keeps down, move and up in separate frames.
    auto pointer = [&](PointerPhase phase, Vec2 at) {
        PointerInput input;
        input.phase = phase;
        input.position = at;
        UiEventSystem::Current().QueuePointer(input);
        engine.Step(1.0f / 60);
    };
    pointer(PointerPhase::Down, {270, 480});  // on the caption, inside the button
    pointer(PointerPhase::Up, {270, 480});
    EXPECT_EQ(calls, (std::vector<std::string>{"click:ShareBtn pressed Caption"}));

    // A drag whose handler lets go of the gesture gets no drag events at all.
    pointer(PointerPhase::Down, {270, 480});
    pointer(PointerPhase::Move, {300, 480});
    pointer(PointerPhase::Move, {320, 480});
    // The button is 120 wide and reaches from x = 210 to 330, so the release at 320 is still
    // inside it. Even so no second click arrives, and the call count stays at one.
    pointer(PointerPhase::Up, {320, 480});
    EXPECT_EQ(drags, 0);
    EXPECT_EQ(calls.size(), 1u);
}
