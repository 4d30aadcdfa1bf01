/*
 * Checks how long the engine says it can sleep until it next has something to do, a span
 * SecondsUntilWork gives in real seconds. Each test schedules invokes, routines or frame requests,
 * mostly on one shared component, and reads the answer before and after stepping frames. Infinity
 * stands for no work and zero for work due in the very next frame.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/EngineFixture.h"
#include "engine/Routine.h"
#include "engine/RoutineRunner.h"
#include "engine/Time.h"

namespace {

using engine::Routine;

constexpr double kNothing = std::numeric_limits<double>::infinity();

class Idle : public engine::Cloneable<Idle> {
  public:
    Idle() {
        RegisterMethod("Ping", [] {});
    }
};

class IdleWorkTest : public enginetest::EngineTest {
  protected:
    IdleWorkTest() {
        idle = engine::SceneObject::Create("Idle")->AddComponent<Idle>();
        // A Start still pending would itself count as work and make the first test read 0 instead
        // of infinity.
        Frames(1);  // Start runs
    }
    Idle* idle;
};

Routine WaitSeconds(float seconds) {
    co_await engine::Seconds{seconds};
}
Routine WaitRealSeconds(float seconds) {
    co_await engine::RealSeconds{seconds};
}
Routine WaitFrame() {
    co_await engine::NextFrame{};
}
Routine WaitForever() {
    co_await engine::Until([] { return false; });
}

TEST_F(IdleWorkTest, NothingScheduledMeansNoWork) {
    EXPECT_EQ(engine.SecondsUntilWork(), kNothing);
}

TEST_F(IdleWorkTest, TheNearestScheduledWorkCountsInRealSeconds) {
    engine::Time::SetTimeScale(0.5f);
    idle->InvokeLater("Ping", 2);  // 2 scaled seconds are 4 real ones
    EXPECT_DOUBLE_EQ(engine.SecondsUntilWork(), 4);
    idle->StartRoutine(WaitRealSeconds(3));
    EXPECT_DOUBLE_EQ(engine.SecondsUntilWork(), 3);
    idle->StartRoutine(WaitSeconds(1));
    EXPECT_DOUBLE_EQ(engine.SecondsUntilWork(), 2);
    Frames(1, 0.5f);  // 0.25 scaled seconds pass
    // Half a real second at scale 0.5 leaves 0.75 scaled seconds of the one-second wait, which
    // take 1.5 real ones.
    EXPECT_NEAR(engine.SecondsUntilWork(), 1.5, 1e-9);
    idle->StartRoutine(WaitForever());
    // A condition has no due time, so the poll interval bounds the sleep.
    EXPECT_DOUBLE_EQ(engine.SecondsUntilWork(), engine::RoutineRunner::kConditionPollSeconds);
    engine::Time::SetTimeScale(0);  // scaled waits never come due while time stands still
    // The real-time wait would still give a finite answer at scale 0, so the earlier work is
    // cleared first.
    idle->CancelInvoke();
    idle->StopAllRoutines();
    idle->StartRoutine(WaitSeconds(1));
    EXPECT_EQ(engine.SecondsUntilWork(), kNothing);
}

TEST_F(IdleWorkTest, FrameRequestsAndFrameWaitsAskForTheNextFrameOnly) {
    engine.RequestFrame();
    EXPECT_EQ(engine.SecondsUntilWork(), 0);
    Frames(1);
    EXPECT_EQ(engine.SecondsUntilWork(), kNothing);
    idle->StartRoutine(WaitFrame());
    EXPECT_EQ(engine.SecondsUntilWork(), 0);
    Frames(1);
    EXPECT_EQ(engine.SecondsUntilWork(), kNothing);
    engine::SceneObject::Create("New")->AddComponent<Idle>();  // its Start is due
    EXPECT_EQ(engine.SecondsUntilWork(), 0);
}

}  // namespace
