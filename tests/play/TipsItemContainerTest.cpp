/*
 * Checks a strip of arrow images that shows an order of steps, marks the finished ones and pulses
 * the next. Tests pass an order to RefreshItems, which fills and lays out the arrows, then report
 * progress through RefrehItemState with the index of the step just done. The results are read from
 * the scene itself: sprite names, scales, running tweens and world corners. Layout is measured
 * against a fixed viewport, first for orders that fit and then for one that has to scroll.
 */
#include "play/TipsItemContainer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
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
        // Registers the arrow under the container's template key before any order is shown. Its
        // side of 92 units is the full size that the layout test scales down from.
        engine::Resources::RegisterTemplate(TipsItemContainer::kItemTemplate, [](SceneObject& root) {
            root.AddComponent<engine::UiRect>()->SetSize({92, 92});
            root.AddComponent<engine::UiImage>();
        });
        SceneObject* strip = ui.Panel("TipsItemContainer", {0, -300}, {300, 120});
        SceneObject* viewport = ui.Panel("Viewport", {0, 0}, {300, 120}, strip);
        SceneObject* content = ui.Panel("Content", {0, 0}, {0, 110}, viewport);
        // With the pivot on the left edge, the content's anchored x is the position of that edge,
        // so growing content extends to the right. The viewport spans -150 to 150 around its
        // centre.
        content->GetComponent<engine::UiRect>()->SetPivot({0, 0.5f});
        auto* scroll = strip->AddComponent<engine::UiScrollView>();
        scroll->viewport = viewport->GetComponent<engine::UiRect>();
        scroll->content = content->GetComponent<engine::UiRect>();
        container = strip->AddComponent<TipsItemContainer>();
        contentRect = scroll->content.get();
    }

    // Children are indexed in step order, hidden ones included, so an index beyond the current
    // order can still name an arrow kept from a longer one.
    engine::Transform& Item(int i) { return *contentRect->transform().GetChild(i); }
    std::string Sprite(int i) {
        auto* image = Item(i).sceneObject().GetComponent<engine::UiImage>();
        return image->sprite() ? image->sprite()->Name() : "";
    }
    // The pulse is a tween whose target is the arrow's transform, so looking the transform up
    // tells whether that arrow is pulsing.
    bool Pulsing(int i) { return tween::Tweens::IsTweening(&Item(i)); }
    float ContentX() { return contentRect->anchoredPosition().x; }
    engine::UiRect* viewport() { return container->mScrollRect->viewport.get(); }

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
    // The index names the step just completed, not the one to do next: 0 gives the first arrow its
    // "_1" picture and hands the pulse to the second.
    container->RefrehItemState(order, 0);
    EXPECT_EQ(Sprite(0), "btn_arrow_8_1");
    EXPECT_FALSE(Pulsing(0));
    EXPECT_FLOAT_EQ(Item(0).localScale().x, 1);
    EXPECT_TRUE(Pulsing(1));

    // Lets the second arrow's pulse run, so that its scale has left 1 and the check below proves a
    // reset. After the last step there is no arrow left to take the pulse.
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

TEST_F(TipsItemContainerTest, AnOrderIsShownWholeCentredSmallerOrInTwoRowsAndNeverScrolls) {
    struct Case {
        int steps;
        int rows;
        float size;  // an arrow's side
    };
    // The viewport is 300 x 120: three arrows fit at full size, seven need two rows.
    for (Case c : {Case{1, 1, 92}, Case{3, 1, 92}, Case{4, 1, 300 / 4.0f * 92 / 97},
                   Case{7, 2, 60 * 92 / 97.0f}, Case{12, 2, 50 * 92 / 97.0f}}) {
        SCOPED_TRACE(c.steps);
        const std::vector<int> order(c.steps, 6);
        container->RefreshItems(order);
        const auto view = viewport()->GetWorldCorners();
        // Each bound starts at the opposite edge of the viewport, so the first arrow replaces
        // both. Corner 0 holds the lower x and y, corner 2 the higher ones.
        float left = view[2].x, right = view[0].x;
        std::set<float> rows;
        for (int i = 0; i < c.steps; ++i) {
            auto* rect = Item(i).sceneObject().GetComponent<engine::UiRect>();
            EXPECT_NEAR(rect->width(), c.size, 0.01f);
            const auto corners = rect->GetWorldCorners();
            EXPECT_GE(corners[0].x, view[0].x - 0.01f);
            EXPECT_LE(corners[2].x, view[2].x + 0.01f);
            EXPECT_GE(corners[0].y, view[0].y - 0.01f);
            EXPECT_LE(corners[2].y, view[2].y + 0.01f);
            left = std::min(left, corners[0].x);
            right = std::max(right, corners[2].x);
            // Counts distinct bottom edges by exact float value, so arrows of one row must share
            // the very same y.
            rows.insert(corners[0].y);
        }
        EXPECT_EQ(static_cast<int>(rows.size()), c.rows);
        EXPECT_NEAR((left + right) / 2, (view[0].x + view[2].x) / 2, 0.01f);  // centred
        const float resting = ContentX();
        // Reports the last step, the one most likely to move the strip; an order that fits must
        // stay where it rests.
        container->RefrehItemState(order, c.steps - 1);
        EXPECT_FLOAT_EQ(ContentX(), resting);
    }
}

TEST_F(TipsItemContainerTest, OnlyAnOrderBeyondTwoRowsScrollsAndKeepsTheCurrentStepInView) {
    const std::vector<int> order(30, 6);
    container->RefreshItems(order);
    ASSERT_GT(contentRect->width(), 300);
    const auto view = viewport()->GetWorldCorners();
    auto centreOf = [&](int i) {
        const auto corners = Item(i).sceneObject().GetComponent<engine::UiRect>()->GetWorldCorners();
        return (corners[0].x + corners[2].x) / 2;
    };
    EXPECT_GT(centreOf(0), view[0].x);
    // Step 10 tests a place inside the strip and step 29 its end. The last step comes second
    // because the check after the loop reads the position it leaves.
    for (int step : {10, 29}) {
        container->RefrehItemState(order, step);
        EXPECT_GT(centreOf(step), view[0].x) << step;
        EXPECT_LT(centreOf(step), view[2].x) << step;
    }
    // The content's right edge is its left edge plus its width. Setting that to the viewport's
    // right edge at 150 gives x = 150 - width.
    EXPECT_FLOAT_EQ(ContentX(), 150 - contentRect->width());  // the end meets the viewport's end
}

TEST_F(TipsItemContainerTest, TheCurrentArrowPulsesToATenthLarger) {
    // Both steps have the same direction, so only their place in the order can make one pulse and
    // the other rest. The check falls after 60 frames, one second in, and therefore depends on the
    // pulse's timing as well as its size.
    container->RefreshItems({2, 2});
    for (int i = 0; i < 60; ++i) ui.Frame(1.0f / 60);
    EXPECT_NEAR(Item(0).localScale().x, 1.1f, 0.01f);
    EXPECT_FLOAT_EQ(Item(1).localScale().x, 1);
}

}  // namespace
