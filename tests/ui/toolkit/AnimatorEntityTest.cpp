/*
 * These tests drive AnimatorEntity on a real StateAnimator with a looping Idle state and a
 * one-shot Jump state. The entity watches the state it was told to play and reports through two
 * events, which the fixture records with the engine time. Frames have a fixed length, so the tests
 * can name the frame in which a report is due. They also cover refused, delayed and paused
 * playback.
 */
#include "ui/toolkit/AnimatorEntity.h"

#include <gtest/gtest.h>

#include "engine/EngineFixture.h"

using engine::AnimatorController;
using engine::SceneObject;

namespace {

constexpr float kStep = 0.05f;

std::shared_ptr<engine::AnimationClip> OneSecondClip(bool loop) {
    auto clip = std::make_shared<engine::AnimationClip>();
    clip->AddScaleTrack("", {{0, {1, 1, 1}}, {1, {2, 2, 2}}});
    clip->loop = loop;
    return clip;
}

class AnimatorEntityTest : public enginetest::EngineTest {
  protected:
    AnimatorEntityTest() {
        auto controller = std::make_shared<AnimatorController>();
        engine::AnimatorLayer layer;
        layer.states = {{"Idle", OneSecondClip(true)}, {"Jump", OneSecondClip(false)}};
        // Idle goes over to Jump when "go" is set, with a blend of 0.2 during which the animator
        // counts as in transition.
        layer.transitions = {{"Idle", "Jump", "go", false, 1, 0.2f}};
        controller->layers = {layer};
        object = SceneObject::Create("Hero");
        animator = object->AddComponent<engine::StateAnimator>();
        animator->controller = controller;
        entity = object->AddComponent<AnimatorEntity>();
        entity->OnAnimationCompletedWithName += [this](const std::string& name, AnimatorEntity* sender) {
            // A wrong sender is stored in place of the name, so the name checks in the tests also
            // check the sender.
            reports.push_back({engine.clock().time, sender == entity ? name : "another sender"});
        };
        entity->OnAnimationCompleted += [this] { ++plainReports; };
        engine.Step(kStep);  // the animator starts in its default state
    }

    double Now() { return engine.clock().time; }
    void Advance(float seconds) {
        // The small tolerance absorbs rounding in the summed steps; without it a sum just under
        // the target would add an extra frame and shift the expected counts.
        for (float waited = 0; waited < seconds - 1e-4f; waited += kStep) engine.Step(kStep);
    }

    struct Report {
        double time;
        std::string name;
    };
    SceneObject* object = nullptr;
    engine::StateAnimator* animator = nullptr;
    AnimatorEntity* entity = nullptr;
    std::vector<Report> reports;
    int plainReports = 0;
};

}  // namespace

TEST_F(AnimatorEntityTest, AStateReportsFromTheFrameItPassesTheShareUntilAnotherIsPlayed) {
    // A share between two frames, so float steps cannot blur which frame passes it.
    ASSERT_TRUE(entity->PlayAnimation("Jump", 0, 1, 0.88f, true, 0));
    const double start = Now();
    Advance(0.85f);
    EXPECT_TRUE(reports.empty());
    engine.Step(kStep);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].name, "Jump");
    // Frames end at 0.85 and 0.90, so the share 0.88 is first passed at 0.90.
    EXPECT_NEAR(reports[0].time - start, 0.9, 1e-4);
    Advance(0.5f);
    // The first report plus 0.5 / 0.05 = 10 further frames gives 11, and both events fire the same
    // number of times.
    EXPECT_EQ(reports.size(), 11u) << "every frame while the state stays finished";
    EXPECT_EQ(plainReports, 11);

    // A new play replaces the watch on Jump, which would otherwise go on reporting through the
    // next 20 frames.
    ASSERT_TRUE(entity->PlayAnimation("Idle", 0, 3, 0.9f, true, 0));
    reports.clear();
    Advance(1);
    EXPECT_TRUE(reports.empty());
}

TEST_F(AnimatorEntityTest, AStateLeftThroughATransitionReportsOnceAfterIt) {
    // The large third argument keeps Idle from completing by itself during this test, so the
    // single report must come from leaving the state.
    ASSERT_TRUE(entity->PlayAnimation("Idle", 0, 100, 0.9f, true, 0));
    Advance(0.3f);
    animator->SetTrigger("go");
    engine.Step(kStep);
    ASSERT_TRUE(animator->IsInTransition(0));
    Advance(0.15f);
    EXPECT_TRUE(reports.empty()) << "not while the transition runs";
    Advance(0.1f);
    ASSERT_FALSE(animator->IsInTransition(0));
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].name, "Idle");
    Advance(1);
    EXPECT_EQ(reports.size(), 1u);
}

TEST_F(AnimatorEntityTest, PlayingWhatAlreadyPlaysIsRefusedWithoutOverplay) {
    ASSERT_TRUE(entity->PlayAnimation("Jump", 0, 1, 0.9f, true, 0));
    Advance(0.5f);
    EXPECT_FALSE(entity->PlayAnimation("Jump", 0, 1, 0.9f, false, 0));
    // The tolerance is slightly more than one frame, so it accepts a Jump that kept running and
    // rejects one restarted at 0.
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f, 0.06f) << "not restarted";

    EXPECT_TRUE(entity->PlayAnimation("Jump", 0, 1, 0.9f, true, 0));
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0) << "the same state restarts";

    SceneObject* bare = SceneObject::Create("Bare");
    // Without a StateAnimator on the object the call returns false, even with overplay allowed.
    EXPECT_FALSE(bare->AddComponent<AnimatorEntity>()->PlayAnimation("Jump", 0, 1, 0.9f, true, 0));
}

TEST_F(AnimatorEntityTest, ADelayedPlayStartsLaterAndPauseHoldsTheAnimator) {
    entity->DelayPlayAnimation(0.5f, "Jump");
    Advance(0.45f);
    EXPECT_TRUE(entity->IsPlaying("Idle", 0));
    Advance(0.1f);
    EXPECT_TRUE(entity->IsPlaying("Jump", 0));
    Advance(0.2f);  // past the cross-fade

    entity->PauseAnimation();
    const float held = animator->GetCurrentAnimatorStateInfo(0).normalizedTime;
    Advance(0.3f);
    // Compared exactly, since a paused animator must not advance at all. After resuming, the time
    // goes on from the held value.
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, held);
    entity->ResumeAnimation();
    Advance(0.3f);
    EXPECT_GT(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, held);
}
