/*
 * Checks a strip of hint arrows that shows a move order, marks finished steps, pulses the next
 * arrow and scrolls to keep it in view. RefreshItems lays out an order, and RefrehItemState then
 * reports progress on that same order, so the tests call them in this sequence. The fixture builds
 * the strip by hand and reads sprites, tweens and the content position back through small helpers.
 */
#include "play/TipsItemContainer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/Resources.h"
#include "engine/render/Sprite.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiScrollView.h"
#include "engine/ui/UiTestScene.h"
#include "engine/world/FrameRenderer.h"
#include "tween/Tweens.h"

namespace {

using engine::SceneObject;

// A strip with a 300-unit viewport, arrows from the generated atlas.
class TipsItemContainerTest : public testing::Test {
  protected:
    TipsItemContainerTest() {
        engine::RegisterRenderAssets();
        engine::Resources::SetRoot(std::filesystem::path(ZORBLY_BINARY_DIR) / "Resources");
        // A bare template with just a size and an image; it has to be registered before
        // RefreshItems first needs arrows.
        engine::Resources::RegisterTemplate(TipsItemContainer::kItemTemplate, [](SceneObject& root) {
            root.AddComponent<engine::UiRect>()->SetSize({92, 92});
            root.AddComponent<engine::UiImage>();
        });
        SceneObject* strip = ui.Panel("TipsItemContainer", {0, -300}, {300, 120});
        SceneObject* viewport = ui.Panel("Viewport", {0, 0}, {300, 120}, strip);
        SceneObject* content = ui.Panel("Content", {0, 0}, {0, 110}, viewport);
        // With the pivot on the left edge, ContentX() is the position of the content's left end
        // and does not depend on its width.
        content->GetComponent<engine::UiRect>()->SetPivot({0, 0.5f});
        // The scroll view and its links are complete before the container is added, so they are
        // there whenever it looks for them.
        auto* scroll = strip->AddComponent<engine::UiScrollView>();
        scroll->viewport = viewport->GetComponent<engine::UiRect>();
        scroll->content = content->GetComponent<engine::UiRect>();
        container = strip->AddComponent<TipsItemContainer>();
        contentRect = scroll->content.get();
    }

    // Hidden arrows count too, and `i` must be below the child count.
    engine::Transform& Item(int i) { return *contentRect->transform().GetChild(i); }
    std::string Sprite(int i) {
        auto* image = Item(i).sceneObject().GetComponent<engine::UiImage>();
        return image->sprite() ? image->sprite()->Name() : "";
    }
    // The pulse is a tween whose target is the arrow's transform.
    bool Pulsing(int i) { return tween::Tweens::IsTweening(&Item(i)); }
    float ContentX() { return contentRect->anchoredPosition().x; }

    UiTestScene ui;
    TipsItemContainer* container = nullptr;
    engine::UiRect* contentRect = nullptr;
};

TEST_F(TipsItemContainerTest, TheStripShowsTheOrderAndReusesItsArrows) {
    container->RefreshItems({8, 6, 2});
    ASSERT_EQ(contentRect->transform().childCount(), 3);
    EXPECT_EQ(Sprite(0), "btn_arrow_8");
    EXPECT_EQ(Sprite(1), "btn_arrow_6");
    EXPECT_EQ(Sprite(2), "btn_arrow_2");
    EXPECT_TRUE(Pulsing(0));
    EXPECT_FLOAT_EQ(Item(1).localPosition().x - Item(0).localPosition().x, TipsItemContainer::kItemSpacing);

    container->RefreshItems({4});
    EXPECT_EQ(contentRect->transform().childCount(), 3);  // hidden, never destroyed
    EXPECT_TRUE(Item(0).sceneObject().activeSelf());
    EXPECT_FALSE(Item(1).sceneObject().activeSelf());
    EXPECT_FALSE(Item(2).sceneObject().activeSelf());
    EXPECT_EQ(Sprite(0), "btn_arrow_4");
}

TEST_F(TipsItemContainerTest, FollowingTheStepsMovesThePulseAndTheLastOneEndsIt) {
    const std::vector<int> order{8, 4};
    container->RefreshItems(order);
    // The index is the step just finished: its arrow takes the "_1" sprite and scale 1, and the
    // pulse moves to the next arrow. After index 1 of this two-step order there is no next one.
    container->RefrehItemState(order, 0);
    EXPECT_EQ(Sprite(0), "btn_arrow_8_1");
    EXPECT_FALSE(Pulsing(0));
    EXPECT_FLOAT_EQ(Item(0).localScale().x, 1);
    EXPECT_TRUE(Pulsing(1));

    // Gives the pulse time to change arrow 1, so that scale 1 below is something the finished step
    // has to restore.
    ui.Frame(0.5f);
    container->RefrehItemState(order, 1);
    EXPECT_EQ(Sprite(1), "btn_arrow_4_1");
    EXPECT_FALSE(Pulsing(0));
    EXPECT_FALSE(Pulsing(1));
    EXPECT_FLOAT_EQ(Item(1).localScale().x, 1);

    container->RefrehItemState(order);  // a reset: every arrow pending, the pulse back at the start
    EXPECT_EQ(Sprite(0), "btn_arrow_8");
    EXPECT_EQ(Sprite(1), "btn_arrow_4");
    EXPECT_TRUE(Pulsing(0));
}

TEST_F(TipsItemContainerTest, TheCurrentStepOfALongOrderStaysInViewAndAShortOrderNeverScrolls) {
    const std::vector<int> longOrder(10, 6);
    container->RefreshItems(longOrder);
    const float contentWidth = contentRect->width();
    ASSERT_GT(contentWidth, 300);
    EXPECT_FLOAT_EQ(ContentX(), -160.5f);
    container->RefrehItemState(longOrder, 5);
    // Each step moves the content 97 units to the left: 5 steps give -645.5.
    EXPECT_FLOAT_EQ(ContentX(), -97 * 5 - 160.5f);
    container->RefrehItemState(longOrder, 9);
    // Step 9 would give -1033.5, but the content stops where its right end meets the viewport's
    // right edge, 150 from the centre. The larger value is the one scrolled less far.
    EXPECT_FLOAT_EQ(ContentX(), std::max(-97 * 9 - 160.5f, 150 - contentWidth));

    const std::vector<int> shortOrder{2};
    container->RefreshItems(shortOrder);
    // A single arrow fits in the viewport, so finishing its step must leave the content where it
    // rests.
    const float resting = ContentX();
    container->RefrehItemState(shortOrder, 0);
    EXPECT_FLOAT_EQ(ContentX(), resting);
}

TEST_F(TipsItemContainerTest, TheCurrentArrowPulsesToATenthLarger) {
    container->RefreshItems({2, 2});
    // Sixty frames make one second, after which the scale should lie between 1.09 and 1.11.
    for (int i = 0; i < 60; ++i) ui.Frame(1.0f / 60);
    EXPECT_NEAR(Item(0).localScale().x, 1.1f, 0.01f);
    EXPECT_FLOAT_EQ(Item(1).localScale().x, 1);
}

}  // namespace
