/*
 * Checks an animator that runs named states in layers, with clips moving or switching sprites on
 * scene objects. Each test builds a controller from nested braces, hands it to a component on a
 * new object and steps time by hand with Advance, so the results don't depend on a clock. The
 * checks then read the state info and the local x or sprite that the clips wrote. Advance times
 * add up within a test, so inserting or reordering a step shifts the expected numbers after it.
 */
#include "engine/world/StateAnimator.h"

#include <gtest/gtest.h>

#include "WorldScene.h"
#include "engine/world/SpriteRenderer.h"

namespace {

using namespace worldtest;
using engine::AnimationClip;
using engine::StateAnimator;
using engine::Vec3;

// Two keys make x run evenly from fromX to toX; equal values hold it still. An empty path moves
// the animator's own object, another path the child of that name.
std::shared_ptr<AnimationClip> MoveClip(std::string name, float fromX, float toX, float length, bool loop,
                                        std::string path = "") {
    auto clip = std::make_shared<AnimationClip>();
    clip->name = name;
    clip->loop = loop;
    // No length is set apart from this: the last key's time serves as the clip's length.
    clip->AddPositionTrack(std::move(path), {{0, Vec3{fromX, 0, 0}}, {length, Vec3{toX, 0, 0}}});
    return clip;
}

class StateAnimatorTest : public WorldTest {
  protected:
    // The object's name Ball matters: the missing-state warning is matched against it.
    StateAnimator* MakeAnimator(engine::AnimatorController controller) {
        auto* animator = engine::SceneObject::Create("Ball")->AddComponent<StateAnimator>();
        animator->controller = std::make_shared<engine::AnimatorController>(std::move(controller));
        return animator;
    }
    float X(StateAnimator* a) { return a->transform().localPosition().x; }
};

TEST_F(StateAnimatorTest, PlayingStateReportsLoopsInItsNormalisedTimeAndAppliesTheClip) {
    auto* animator =
        MakeAnimator({{{"Base", {{"Idle", MoveClip("Idle", 0, 4, 1, true)}, {"Hold", nullptr}}, {}, ""}}});
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Idle"));  // the first state by default
    animator->Advance(2.5f);
    auto info = animator->GetCurrentAnimatorStateInfo(0);
    EXPECT_NEAR(info.normalizedTime, 2.5f, 1e-5);
    EXPECT_TRUE(info.loop);
    EXPECT_NEAR(X(animator), 2, 1e-4);  // half way through the third loop

    // Speed scales the step: 0.125 s at speed 2 adds 0.25 to the starting 0.25 of a 1 s clip,
    // giving 0.5.
    animator->speed = 2;
    animator->Play("Idle", -1, 0.25f);
    animator->Advance(0.125f);
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f, 1e-5);

    // An unknown name only logs a warning; the state already playing stays current.
    animator->Play("Missing");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "StateAnimator: no state Missing on Ball"));
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
}

TEST_F(StateAnimatorTest, CrossFadeBlendsBothStatesUntilItEnds) {
    // Both clips hold a constant x, 0 and 10, so x shows the blend weight directly: half way
    // through the fade it is 0 * 0.5 + 10 * 0.5 = 5.
    auto* animator = MakeAnimator(
        {{{"Base",
           {{"Left", MoveClip("Left", 0, 0, 1, true)}, {"Right", MoveClip("Right", 10, 10, 1, true)}},
           {},
           ""}}});
    animator->Advance(0.1f);
    animator->CrossFade("Right", 1);
    animator->Advance(0.5f);
    EXPECT_TRUE(animator->IsInTransition(0));
    EXPECT_TRUE(animator->GetNextAnimatorStateInfo(0).IsName("Right"));
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Left"));
    EXPECT_NEAR(X(animator), 5, 1e-4);
    // Only when the fade completes does the target become the current state and the next one's
    // info go blank.
    animator->Advance(0.5f);
    EXPECT_FALSE(animator->IsInTransition(0));
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Right"));
    EXPECT_TRUE(animator->GetNextAnimatorStateInfo(0).name.empty());
    EXPECT_NEAR(X(animator), 10, 1e-4);
}

TEST_F(StateAnimatorTest, TriggersAndExitTimesDriveTransitions) {
    // Idle leaves only on the trigger Blink, while Blink needs no trigger and leaves once its clip
    // has played through once.
    engine::AnimatorLayer layer{
        "Base",
        {{"Idle", MoveClip("Idle", 0, 0, 1, true)}, {"Blink", MoveClip("Blink", 5, 5, 0.5f, false)}},
        {{"Idle", "Blink", "Blink", false, 1, 0}, {"Blink", "Idle", "", true, 1, 0}},
        ""};
    auto* animator = MakeAnimator({{layer}});
    animator->Advance(2);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Idle"));  // no trigger, no transition
    animator->SetTrigger("Blink");
    animator->Advance(0.1f);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Blink"));
    animator->Advance(0.3f);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Blink"));  // used-up trigger stays down
    // At least 0.6 s have now passed in Blink, beyond its 0.5 s clip.
    animator->Advance(0.3f);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Idle"));  // played out: back by exit time
    animator->Advance(1);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
}

TEST_F(StateAnimatorTest, SpriteTracksAndUpperLayersDriveChildren) {
    auto closed = std::make_shared<engine::Sprite>("closed", Plain(kRed), engine::RectI{0, 0, 1, 1});
    auto open = std::make_shared<engine::Sprite>("open", Plain(kGreen), engine::RectI{0, 0, 1, 1});
    auto blink = std::make_shared<AnimationClip>();
    blink->AddSpriteTrack("Face", {{0, closed}, {0.2f, open}});
    auto bounce = MoveClip("Bounce", 0, 2, 1, true, "Face");

    // The second layer has weight 0.5, so its motion counts by half.
    auto* animator =
        MakeAnimator({{{"Base", {{"Blink", blink}}, {}, ""}, {"Body", {{"Bounce", bounce}}, {}, "", 0.5f}}});
    auto* face =
        engine::SceneObject::Create("Face", &animator->transform())->AddComponent<engine::SpriteRenderer>();
    ASSERT_EQ(animator->layerCount(), 2);
    animator->Advance(0.1f);
    EXPECT_EQ(face->sprite, closed);
    EXPECT_NEAR(face->transform().localPosition().x, 0.1f, 1e-4);  // half of the bounce's 0.2 at this time
    // At 0.3 s the last sprite key, at 0.2 s, has been passed and its sprite holds; sprites switch
    // at keys and don't blend.
    animator->Advance(0.2f);
    EXPECT_EQ(face->sprite, open);
}

}  // namespace
