/*
 * These tests check what ButtonEffect does when its button is clicked: it plays a press animation
 * through a ClipAnimationPlayer and requests a sound. The fixture registers the clip, builds the
 * button and steps one frame so that the effect is listening before a test clicks.
 */
#include "ui/toolkit/ButtonEffect.h"

#include <gtest/gtest.h>

#include "ToolkitFixture.h"
#include "engine/Resources.h"
#include "engine/ui/UiButton.h"
#include "ui/toolkit/ClipAnimationPlayer.h"

namespace {

class ButtonEffectTest : public toolkittest::ToolkitTest {
  protected:
    ButtonEffectTest() {
        press->AddScaleTrack("", {{0, {1, 1, 1}}, {0.1f, {0.8f, 0.8f, 1}}, {0.2f, {1, 1, 1}}});
        // The press clip is registered under this path before the effect starts, so it is there
        // when a click needs it.
        engine::Resources::RegisterAsset<engine::AnimationClip>("Animation/Button", press);
        object = Widget("PlayBtn", root);
        button = object->AddComponent<engine::UiButton>();
        effect = object->AddComponent<ButtonEffect>();
        engine.Step(toolkittest::kStep);  // Start subscribes to the click
    }

    std::shared_ptr<engine::AnimationClip> press = std::make_shared<engine::AnimationClip>();
    engine::SceneObject* object = nullptr;
    engine::UiButton* button = nullptr;
    ButtonEffect* effect = nullptr;
};

}  // namespace

TEST_F(ButtonEffectTest, AClickPlaysACopyOfThePressClipAndTheButtonSound) {
    button->onClick.Invoke();
    EXPECT_TRUE(SoundWasRequested("Common:button"));
    auto* player = object->GetComponent<ClipAnimationPlayer>();
    ASSERT_NE(player, nullptr);
    ASSERT_NE(player->GetClip("Button(Clone)"), nullptr);
    EXPECT_EQ(player->clip, player->GetClip("Button(Clone)"));
    EXPECT_NE(player->clip, press) << "the player works on its own copy";

    engine.Step(0.1f);
    EXPECT_NEAR(object->transform().localScale().x, 0.8f, 1e-4);
    // The total of 0.25 s is beyond the clip's end at 0.2 s, so the scale is back at 1 and the
    // player has stopped.
    engine.Step(0.15f);
    EXPECT_NEAR(object->transform().localScale().x, 1, 1e-4);
    EXPECT_FALSE(player->isPlaying());

    button->onClick.Invoke();
    EXPECT_EQ(object->GetComponents<ClipAnimationPlayer>().size(), 1u) << "the player is reused";
    EXPECT_TRUE(player->isPlaying());
}

TEST_F(ButtonEffectTest, SwitchedOffPartsStayQuiet) {
    // The switches are changed after Start has subscribed, so this also shows that they are read
    // at the time of the click.
    effect->NeedAnimation = false;
    effect->NeedSoundEffect = false;
    button->onClick.Invoke();
    // The player is created by the first click that needs it, so none exists here.
    EXPECT_EQ(object->GetComponent<ClipAnimationPlayer>(), nullptr);
    EXPECT_FALSE(SoundWasRequested("Common:button"));
}
