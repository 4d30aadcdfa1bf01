/*
 * These tests step the pop and breathing animations of ActionUtils in frames of known length and
 * compare the object's scale at chosen moments. The object rests at scale 2, so factors relative
 * to the rest scale can be told from absolute values.
 */
#include "ui/toolkit/ActionUtils.h"

#include <gtest/gtest.h>

#include "engine/EngineFixture.h"

using engine::Vec3;

namespace {

class ActionUtilsTest : public enginetest::EngineTest {
  protected:
    ActionUtilsTest() { object->transform().SetLocalScale({2, 2, 2}); }
    Vec3 scale() const { return object->transform().localScale(); }

    engine::SceneObject* object = engine::SceneObject::Create("Star");
};

}  // namespace

TEST_F(ActionUtilsTest, APopBouncesAroundTheScaleAndCallsBackAtTheEnd) {
    int done = 0;
    ActionUtils::PlayQAni(*object, [&] { ++done; });
    // Six legs of 0.1 s alternate between a shrinking overshoot and the rest scale: 2 times 1.2,
    // 1.12 and 1.05. The callback count is read before each step, so a call before the last leg
    // would fail.
    const float expected[] = {2.4f, 2, 2.24f, 2, 2.1f, 2};
    for (float value : expected) {
        EXPECT_EQ(done, 0);
        engine.Step(0.1f);
        EXPECT_NEAR(scale().x, value, 1e-4);
        EXPECT_NEAR(scale().z, value, 1e-4);
    }
    EXPECT_EQ(done, 1);
}

TEST_F(ActionUtilsTest, APopAroundAGivenScaleEndsThere) {
    // The given scale replaces the object's own 2 as the base, so the first peak is 1.2 and not
    // 2.4. A null callback is accepted.
    ActionUtils::PlayQAni(*object, Vec3{1, 1, 1}, nullptr);
    engine.Step(0.1f);
    EXPECT_NEAR(scale().x, 1.2f, 1e-4);
    for (int i = 0; i < 6; ++i) engine.Step(0.1f);
    EXPECT_NEAR(scale().x, 1, 1e-4);
}

TEST_F(ActionUtilsTest, BreathingWaitsSqueezesEachAxisAndStartsOver) {
    ActionUtils::DOBreathEffect(*object, 0.5f);
    // One round takes 2.5 s: a wait of 0.5 s, one second for x to reach 2 * 0.95 = 1.9, and one
    // second in which x returns while y shrinks. The restart puts y back to 2 at once, and x is at
    // 1.9 again after 2.5 + 0.5 + 1 = 4 s.
    for (int i = 0; i < 5; ++i) engine.Step(0.1f);
    EXPECT_EQ(scale(), (Vec3{2, 2, 2}));
    for (int i = 0; i < 10; ++i) engine.Step(0.1f);
    EXPECT_NEAR(scale().x, 1.9f, 1e-3);
    EXPECT_NEAR(scale().y, 2, 1e-3);
    for (int i = 0; i < 10; ++i) engine.Step(0.1f);
    EXPECT_NEAR(scale().x, 2, 1e-3);
    EXPECT_NEAR(scale().y, 1.9f, 1e-3);
    for (int i = 0; i < 3; ++i) engine.Step(0.1f);
    EXPECT_NEAR(scale().y, 2, 1e-3) << "the next round starts from the start, with its wait";
    EXPECT_NEAR(scale().x, 2, 1e-3);
    for (int i = 0; i < 12; ++i) engine.Step(0.1f);
    EXPECT_NEAR(scale().x, 1.9f, 1e-3);
}

TEST_F(ActionUtilsTest, StartingAnotherAnimationStopsTheBreathing) {
    tween::SequenceHandle breathing = ActionUtils::DOBreathEffect(*object, 0);
    engine.Step(0.5f);
    ActionUtils::PlayQAni(*object, nullptr);
    EXPECT_FALSE(breathing.IsAlive());
    engine.Step(0.1f);
    EXPECT_NEAR(scale().x, 2.4f, 1e-3)
        << "the breathing ended its round, so the pop starts at the rest scale";
}
