/*
 * Drives a Timer frame by frame and checks when its callback comes. StartToTick arms the timer
 * with a callback and a delay, each engine.Step advances the clock by the given seconds, and the
 * callback runs inside the step in which the counted time reaches the delay. The tests then read
 * the callback counters, IsStart and GetDurationTime. A one-shot that fires ends idle with its
 * clock at 0, while one with Repeate set stays armed.
 */
#include "board/Timer.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/Engine.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"

namespace {

class TimerTest : public testing::Test {
  protected:
    void SetUp() override { timer = engine::SceneObject::Create("timer")->AddComponent<Timer>(); }
    // The counter is captured by reference, so it has to live as long as the timer may still fire.
    OnTimeUpEvent Count(int& counter) {
        return [&counter](Timer*) { ++counter; };
    }

    // Built together with the fixture, so it exists before SetUp creates the first scene object.
    engine::Engine engine;
    Timer* timer = nullptr;
};

}  // namespace

TEST_F(TimerTest, StartsIdleWithNoCallbacks) {
    EXPECT_FALSE(timer->IsStart);
    EXPECT_FALSE(timer->Repeate);
    EXPECT_FALSE(timer->OnTimeUp);
    EXPECT_FALSE(timer->OnUpdate);
    engine.Step(1);
    EXPECT_FLOAT_EQ(timer->GetDurationTime(), 0);
}

TEST_F(TimerTest, ZeroDelayFiresOnceOnTheNextFrameNotInsideTheCall) {
    int fired = 0;
    Timer* caller = nullptr;
    timer->StartToTick(
        [&](Timer* t) {
            ++fired;
            caller = t;
        },
        0);
    EXPECT_EQ(fired, 0);
    EXPECT_TRUE(timer->IsStart);
    engine.Step(0.016f);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(caller, timer);
    EXPECT_FALSE(timer->IsStart);
    EXPECT_FLOAT_EQ(timer->GetDurationTime(), 0);
    engine.Step(0.016f);
    EXPECT_EQ(fired, 1);
}

TEST_F(TimerTest, RestartDropsTheFirstCallbackAndCountsFromTheRestart) {
    int first = 0, second = 0;
    timer->StartToTick(Count(first), 1);
    engine.Step(0.5f);
    // The second start replaces the callback and sets the clock back to 0. Without that reset the
    // next step would reach 1.1 s and fire.
    timer->StartToTick(Count(second), 1);
    engine.Step(0.6f);  // 1.1 s since the first start, 0.6 s since the restart
    EXPECT_EQ(first + second, 0);
    engine.Step(0.4f);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

TEST_F(TimerTest, OneShotReArmedFromItsOwnCallbackEndsIdle) {
    int chained = 0;
    // A start made inside a one-shot's own callback does not last: the timer is idle when the
    // frame ends, and the inner callback never comes although its delay is 0.
    timer->StartToTick([&](Timer* t) { t->StartToTick(Count(chained), 0); }, 0.1f);
    engine.Step(0.1f);
    EXPECT_FALSE(timer->IsStart);
    for (int i = 0; i < 3; ++i) engine.Step(0.1f);
    EXPECT_EQ(chained, 0);
}

TEST_F(TimerTest, WithoutACallbackItNeverFiresAndNeverStops) {
    timer->StartToTick(nullptr, 0.2f);
    for (int i = 0; i < 5; ++i) engine.Step(0.1f);
    EXPECT_TRUE(timer->IsStart);
    // The clock runs on past the delay of 0.2. The tolerance is there because 0.1f has no exact
    // binary value and the error adds up over five steps.
    EXPECT_NEAR(timer->GetDurationTime(), 0.5f, 1e-5f);
}

TEST_F(TimerTest, RepeatFiresAtMostOncePerFrameAndDropsTheOvershoot) {
    int fired = 0;
    timer->Repeate = true;
    timer->StartToTick(Count(fired), 0.3f);
    engine.Step(0.25f);
    engine.Step(0.25f);  // 0.5 >= 0.3: fires, and the extra 0.2 s is dropped
    EXPECT_EQ(fired, 1);
    EXPECT_FLOAT_EQ(timer->GetDurationTime(), 0);
    // 0.25 is below 0.3. Had the extra 0.2 s been kept, the clock would show 0.45 and fire here.
    engine.Step(0.25f);
    EXPECT_EQ(fired, 1);
    engine.Step(1.0f);  // more than three delays in one frame: one firing
    EXPECT_EQ(fired, 2);
    EXPECT_TRUE(timer->IsStart);
}

TEST_F(TimerTest, PausedGameOnlyFiresAZeroDelay) {
    int delayed = 0, immediate = 0;
    Timer* second = timer->sceneObject()->AddComponent<Timer>();
    timer->StartToTick(Count(delayed), 0.5f);
    second->StartToTick(Count(immediate), 0);
    // At scale 0 a step adds no time, so the clock stays at 0: enough for a delay of 0, never for
    // 0.5.
    engine::Time::SetTimeScale(0);
    for (int i = 0; i < 10; ++i) engine.Step(0.1f);
    // The scale is set through engine::Time and not on the fixture's engine, so the test puts it
    // back itself.
    engine::Time::SetTimeScale(1);
    EXPECT_EQ(delayed, 0);
    EXPECT_FLOAT_EQ(timer->GetDurationTime(), 0);
    EXPECT_EQ(immediate, 1);
}

TEST_F(TimerTest, OnUpdateSeesEachFrameAndMayMoveTheClock) {
    int fired = 0;
    std::vector<float> seen;
    // OnUpdate runs after the frame's time is added and before the delay is tested, so moving the
    // clock to 10 in the second frame fires in that same frame.
    timer->OnUpdate = [&](Timer* t) {
        seen.push_back(t->GetDurationTime());
        if (seen.size() == 2) t->durationTime = t->DelayTime;  // skip ahead
    };
    timer->StartToTick(Count(fired), 10);
    engine.Step(0.5f);
    engine.Step(0.5f);
    EXPECT_EQ(seen, (std::vector<float>{0.5f, 1.0f}));
    EXPECT_EQ(fired, 1);
}

TEST_F(TimerTest, ClearingIsStartCancelsThePendingCallback) {
    int fired = 0;
    timer->StartToTick(Count(fired), 0.2f);
    engine.Step(0.1f);
    timer->IsStart = false;
    engine.Step(1);
    EXPECT_EQ(fired, 0);
    // Cancelling freezes the clock at 0.1 instead of resetting it.
    EXPECT_NEAR(timer->GetDurationTime(), 0.1f, 1e-6f);
}

// Armed from another component's step (as a swipe or a tap arms one), it starts counting on the
// next frame: that frame's time had passed before it was armed.
TEST_F(TimerTest, ATimerArmedDuringAFrameDoesNotCountThatFrame) {
    for (float delay : {0.0f, 0.5f}) {
        // As it steps later in the same frame, it could otherwise add that frame's 0.5 s and fire
        // at once.
        Timer* armed = engine::SceneObject::Create("armed")->AddComponent<Timer>();  // steps after `timer`
        int fired = 0;
        timer->OnUpdate = [&](Timer*) {
            // Arms once only: not while it is running, and not again after it has fired.
            if (!armed->IsStart && fired == 0) armed->StartToTick([&](Timer*) { ++fired; }, delay);
        };
        timer->StartToTick(nullptr, 100);
        engine.Step(0.5f);  // `timer` arms `armed` in this frame
        ASSERT_TRUE(armed->IsStart) << delay;
        EXPECT_EQ(fired, 0) << delay;
        EXPECT_FLOAT_EQ(armed->GetDurationTime(), 0) << delay;
        engine.Step(0.5f);
        EXPECT_EQ(fired, 1) << delay;
        // OnUpdate holds references to armed and fired, which end with this round, so the timer is
        // stopped first.
        timer->IsStart = false;
        engine::Object::DestroyNow(armed->sceneObject());
    }
}
