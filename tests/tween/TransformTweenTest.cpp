/*
 * Runs the Tweens helpers on the transform of a real scene object, with the engine's own frames
 * moving the tweens. Beyond the values reached, it checks lifetimes: tweens end with the object
 * they move, are untouched by the end of another object, and do not carry over into a new engine.
 * The tween system is shared through Tweens::System(), so a count of zero there speaks for all the
 * tweens in it.
 */
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "tween/Tweens.h"

using namespace tween;
using engine::Vec3;

namespace {

class TransformTweenTest : public testing::Test {
  protected:
    // Runs after the members are built, so the engine exists when the object is created. A test
    // that destroys the object must not call transform() afterwards.
    void SetUp() override { piece = engine::SceneObject::Create("piece"); }
    engine::Transform& transform() { return piece->transform(); }

    engine::Engine engine;
    engine::SceneObject* piece = nullptr;
};

}  // namespace

// A short slide gets the larger overshoot: 8 / 6 = 1.333 for one cell, 8 / 15 = 0.533 for ten. One
// cell at frame 7 has u = -0.3 and stands near 1.057.
TEST_F(TransformTweenTest, SlidesWithTheOvershootOfItsDistance) {
    for (float cells : {1.0f, 5.0f, 10.0f}) {
        // The move starts from the current position, so the end of the previous slide has to be
        // undone first.
        transform().SetLocalPosition({0, 0, 0});
        float overshoot = 8 / (cells + 5);
        Tweens::LocalMove(transform(), {cells, 0, 0}, 1).SetEase(Ease::OutBack, overshoot);
        for (int frame = 1; frame <= 10; ++frame) {
            engine.Step(0.1f);
            float u = 0.1f * static_cast<float>(frame) - 1;
            float expected = cells * (1 + (overshoot + 1) * u * u * u + overshoot * u * u);
            EXPECT_NEAR(transform().localPosition().x, expected, 1e-3f) << cells << " cells, frame " << frame;
        }
        EXPECT_FALSE(Tweens::IsTweening(&transform()));
    }
}

TEST_F(TransformTweenTest, ScaleAxisAndRotationHelpersReachTheirEnds) {
    transform().SetLocalPosition({1, 2, 3});
    Tweens::LocalScale(transform(), 2.0f, 0.5f);
    Tweens::LocalMoveY(transform(), -4, 0.5f);
    // Linear, so that half the time is half the angle; the other two tweens keep the default ease
    // and are compared at their end.
    Tweens::LocalRotate(transform(), {0, 0, 90}, 0.5f).SetEase(Ease::Linear);
    engine.Step(0.25f);
    // The rotation is read by turning the x axis: at 45 degrees about z, both components are about
    // 0.707.
    Vec3 half = transform().localRotation().Rotate({1, 0, 0});
    EXPECT_NEAR(half.x, std::cos(engine::kPi / 4), 1e-4f);  // half of the quarter turn
    EXPECT_NEAR(half.y, std::sin(engine::kPi / 4), 1e-4f);
    engine.Step(0.25f);
    EXPECT_EQ(transform().localScale(), Vec3(2, 2, 2));
    // x and z keep their values, because LocalMoveY drives one axis.
    EXPECT_EQ(transform().localPosition(), Vec3(1, -4, 3));
    Vec3 turned = transform().localRotation().Rotate({1, 0, 0});
    EXPECT_NEAR(turned.y, 1, 1e-4f);
}

TEST_F(TransformTweenTest, DestroyedTargetEndsTheTweenWithoutTouchingIt) {
    bool completed = false;
    TweenHandle move = Tweens::LocalMove(transform(), {5, 0, 0}, 1).OnComplete([&] { completed = true; });
    engine.Step(0.1f);
    engine::Object::DestroyNow(piece);
    engine.Step(0.1f);
    // Goes beyond the full duration, so a tween that had survived would have completed by now.
    engine.Step(1);
    EXPECT_FALSE(move.IsAlive());
    EXPECT_FALSE(completed);
    EXPECT_EQ(Tweens::System().ActiveCount(), 0);
}

TEST_F(TransformTweenTest, OtherObjectsEndingLeaveTheTweenRunning) {
    TweenHandle move = Tweens::LocalMoveX(transform(), 5, 1).SetEase(Ease::Linear);
    engine.Step(0.1f);
    engine::Object::DestroyNow(engine::SceneObject::Create("bystander"));
    engine.Step(0.1f);
    EXPECT_TRUE(move.IsAlive());
    // Two frames of 0.1 s make a fifth of the way to 5.
    EXPECT_FLOAT_EQ(transform().localPosition().x, 1);
}

TEST_F(TransformTweenTest, RestartAfterTheTargetIsDestroyedEndsTheTweenInsteadOfRewindingIt) {
    TweenHandle move = Tweens::LocalMove(transform(), {5, 0, 0}, 1);
    engine.Step(0.1f);
    engine::Object::DestroyNow(piece);
    // No frame runs between the destruction and this call, so Restart itself has to notice that
    // the target is gone.
    move.Restart();  // would write the start value into the destroyed transform
    EXPECT_FALSE(move.IsAlive());
}

TEST_F(TransformTweenTest, NewestRequestWinsByKillingTheTargetsTweens) {
    Tweens::LocalMove(transform(), {5, 0, 0}, 1);
    engine.Step(0.5f);
    EXPECT_TRUE(Tweens::IsTweening(&transform()));
    // Without this, both moves would write the same position, and the first would still be pulling
    // towards x = 5.
    EXPECT_EQ(Tweens::Kill(&transform()), 1);
    Tweens::LocalMove(transform(), {0, 3, 0}, 0.5f);
    engine.Step(0.5f);
    EXPECT_FLOAT_EQ(transform().localPosition().y, 3);
    EXPECT_LT(transform().localPosition().x, 5);
}

TEST_F(TransformTweenTest, UnscaledTweensRunAtTimeScaleZero) {
    engine::Time::SetTimeScale(0);
    Tweens::LocalMoveX(transform(), 1, 1).SetEase(Ease::Linear).SetUpdate(true);
    Tweens::LocalMoveY(transform(), 1, 1).SetEase(Ease::Linear);
    engine.Step(0.5f);
    EXPECT_FLOAT_EQ(transform().localPosition().x, 0.5f);
    EXPECT_FLOAT_EQ(transform().localPosition().y, 0);
    // The time scale is set through a static call, so it is put back rather than left at zero.
    engine::Time::SetTimeScale(1);
}

TEST(TweensAcrossEngines, ANewEngineDropsTheTweensOfTheLastOne) {
    float value = 0;
    {
        engine::Engine first;
        // At 10 s it is far from finished when the first engine goes away, so it can disappear
        // just by being dropped.
        Tweens::To([&] { return value; }, [&](float v) { value = v; }, 1.0f, 10.0f);
        first.Step(0.1f);
        EXPECT_GT(value, 0);
    }
    float reached = value;
    engine::Engine second;
    EXPECT_EQ(Tweens::System().ActiveCount(), 0);
    second.Step(0.1f);
    // A tween left over from the first engine would have moved the value in this step.
    EXPECT_FLOAT_EQ(value, reached);
}
