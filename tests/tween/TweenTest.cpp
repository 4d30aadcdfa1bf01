/*
 * Drives a TweenSystem by hand through Pulse and checks which values float tweens write, when
 * their callbacks fire and when their handles die. Time advances by the seconds a test passes in,
 * so expected values follow from arithmetic on the ease and the elapsed time. Fixture tweens read
 * and write one shared `value` and count their writes, so a test that compares two tweens gives
 * the second its own variable. The last test builds a separate system for each case.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "tween/TweenSystem.h"
#include "tween/ValueTween.h"

using namespace tween;

namespace {

// googletest builds a new fixture for each test, so the value, the write count and the tweens
// never carry over.
class TweenTest : public testing::Test {
  protected:
    // The getter lets the tween read its start from `value`, so set `value` before the tween
    // begins, not after.
    TweenHandle ValueTo(float end, float duration) {
        return system.Add(std::make_unique<ValueTween<float>>([this] { return value; },
                                                              [this](float v) {
                                                                  value = v;
                                                                  ++writes;
                                                              },
                                                              end, duration));
    }
    void Step(float dt, int frames = 1) {
        // Scaled and unscaled time advance alike here; a test of the difference calls Pulse
        // itself.
        for (int i = 0; i < frames; ++i) system.Pulse(dt, dt);
    }

    TweenSystem system;
    float value = 0;
    int writes = 0;
};

}  // namespace

TEST_F(TweenTest, DefaultEaseIsOutQuadAndTheTweenDiesAtItsEnd) {
    int completed = 0;
    TweenHandle handle = ValueTo(1, 1).OnComplete([&] { ++completed; });
    Step(0.5f);
    // OutQuad at half time is 1 - 0.5² = 0.75; a linear ease would give 0.5.
    EXPECT_NEAR(value, 0.75f, 1e-5f);
    EXPECT_TRUE(handle.IsAlive());
    // Reaches 1.1 s of a 1 s tween: the value must stop at the end, not run past it.
    Step(0.6f);
    EXPECT_FLOAT_EQ(value, 1);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(handle.IsAlive());
    EXPECT_EQ(system.ActiveCount(), 0);
    // One more pulse shows that completion does not fire twice.
    Step(0.5f);
    EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, OutBackOvershootShowsInTheValue) {
    value = 2;
    ValueTo(3, 1).SetEase(Ease::OutBack, 1.333f);
    Step(0.7f);
    float u = 0.7f - 1;
    // The OutBack formula shifted to start at 2 over a range of 1: with u = -0.3 it gives about
    // 3.057, past the end value of 3.
    EXPECT_NEAR(value, 2 + (1 + 2.333f * u * u * u + 1.333f * u * u), 1e-5f);
    EXPECT_GT(value, 3);
    Step(0.3f);
    EXPECT_FLOAT_EQ(value, 3);
}

TEST_F(TweenTest, DelayWaitsAndTheStartValueIsTakenWhenItEnds) {
    std::vector<std::string> events;
    ValueTo(10, 1).SetDelay(0.5f).SetEase(Ease::Linear).OnStart([&] { events.push_back("start"); });
    Step(0.4f);
    EXPECT_TRUE(events.empty());
    // A waiting tween must not write, or it would overwrite changes made to the target during the
    // delay.
    EXPECT_EQ(writes, 0);
    value = 4;  // changed while the tween waits: the tween runs from here
    Step(0.1f);
    EXPECT_EQ(events, std::vector<std::string>{"start"});
    EXPECT_FLOAT_EQ(value, 4);
    // Halfway from 4 to 10 is 7; a start taken when the tween was made would give 5.
    Step(0.5f);
    EXPECT_NEAR(value, 7, 1e-5f);
}

TEST_F(TweenTest, RelativeEndIsAnOffsetFromTheStart) {
    value = 3;
    // The end becomes 3 + 2 = 5, so half time shows 4.
    ValueTo(2, 1).SetRelative().SetEase(Ease::Linear);
    Step(0.5f);
    EXPECT_FLOAT_EQ(value, 4);
    Step(0.5f);
    EXPECT_FLOAT_EQ(value, 5);
}

TEST_F(TweenTest, LoopKinds) {
    struct Case {
        LoopType type;
        float atQuarterPastOne;  // 1.25 s into a 1 s tween from 0 to 10, two loops
        float atEnd;
    };
    // At 1.25 s the second loop is a quarter done: Restart runs 0 to 10 again (2.5), Yoyo runs 10
    // to 0 (7.5), and Incremental runs 10 to 20 (12.5).
    const Case cases[] = {
        {LoopType::Restart, 2.5f, 10},
        {LoopType::Yoyo, 7.5f, 0},
        {LoopType::Incremental, 12.5f, 20},
    };
    for (const Case& c : cases) {
        // The previous case left its end value here, and the next tween would start from it.
        value = 0;
        int steps = 0, completed = 0;
        ValueTo(10, 1)
            .SetEase(Ease::Linear)
            .SetLoops(2, c.type)
            .OnStepComplete([&] { ++steps; })
            .OnComplete([&] { ++completed; });
        Step(0.25f, 5);
        EXPECT_NEAR(value, c.atQuarterPastOne, 1e-4f) << static_cast<int>(c.type);
        EXPECT_EQ(steps, 1);
        // Nine steps make 2.25 s, past the 2 s end, so the last value and the completion are both
        // due.
        Step(0.25f, 4);
        EXPECT_NEAR(value, c.atEnd, 1e-4f) << static_cast<int>(c.type);
        EXPECT_EQ(steps, 2);
        EXPECT_EQ(completed, 1);
    }
}

// The way back reverses the time fed to the ease: a quarter in, InQuad gets 0.75 and gives 0.5625.
// Easing forwards from 1 to 0 would give 1 - 0.0625 = 0.9375 instead.
TEST_F(TweenTest, YoyoPlaysTheEaseBackwards) {
    ValueTo(1, 1).SetEase(Ease::InQuad).SetLoops(2, LoopType::Yoyo);
    Step(1.25f);
    // A quarter into the way back stands where the way out stood at three quarters.
    EXPECT_NEAR(value, 0.75f * 0.75f, 1e-5f);
}

TEST_F(TweenTest, FrameCrossingALoopEndShowsThatEndToTheStepCallback) {
    std::vector<float> seen;
    ValueTo(10, 1).SetEase(Ease::Linear).SetLoops(3).OnStepComplete([&] { seen.push_back(value); });
    // One frame passes the loop end at 1 s and lands 0.2 s into the next loop, so the tween has to
    // write 10 for the callback and then 2.
    Step(1.2f);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_FLOAT_EQ(seen[0], 10);
    EXPECT_NEAR(value, 2, 1e-4f);
}

TEST_F(TweenTest, EndlessLoopsRunUntilCompletedThenStopAtTheLoopEnd) {
    int completed = 0;
    TweenHandle pulse =
        ValueTo(1, 0.5f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo).OnComplete([&] { ++completed; });
    // 10 s is twenty loops of 0.5 s, an even number, so the next loop runs forwards.
    Step(0.1f, 100);
    EXPECT_TRUE(pulse.IsAlive());
    EXPECT_EQ(completed, 0);
    Step(0.1f, 2);  // 10.2 s: a forward loop, 0.4 in
    // An endless tween has no final loop, so completing it goes to the end of the current one,
    // which is 1 for a forward loop.
    pulse.Complete();
    EXPECT_FLOAT_EQ(value, 1);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(pulse.IsAlive());
}

TEST_F(TweenTest, KillByTargetOrIdWithAndWithoutCompleting) {
    int dummyTarget = 0;
    struct Case {
        const char* name;
        std::function<TweenHandle(TweenHandle)> tag;
        std::function<int(TweenSystem&, bool)> kill;
    };
    // Kill with a pointer matches a target or an object id alike; numbers and texts match ids.
    const Case cases[] = {
        {"target", [&](TweenHandle h) { return h.SetTarget(&dummyTarget); },
         [&](TweenSystem& s, bool complete) { return s.Kill(&dummyTarget, complete); }},
        {"object id", [&](TweenHandle h) { return h.SetId(static_cast<const void*>(&dummyTarget)); },
         [&](TweenSystem& s, bool complete) { return s.Kill(&dummyTarget, complete); }},
        {"int id", [](TweenHandle h) { return h.SetId(7); },
         [](TweenSystem& s, bool complete) { return s.Kill(7, complete); }},
        {"text id", [](TweenHandle h) { return h.SetId("finger"); },
         [](TweenSystem& s, bool complete) { return s.Kill("finger", complete); }},
    };
    for (const Case& c : cases) {
        for (bool complete : {false, true}) {
            value = 0;
            int completed = 0;
            TweenHandle untouched = ValueTo(5, 1);  // no tag: survives every kill
            TweenHandle handle = c.tag(ValueTo(1, 1).OnComplete([&] { ++completed; }));
            Step(0.5f);
            // IsTweening looks at targets alone: the same pointer set as an id does not count.
            EXPECT_TRUE(system.IsTweening(&dummyTarget) == (std::string(c.name) == "target"));
            EXPECT_EQ(c.kill(system, complete), 1) << c.name;
            EXPECT_FALSE(handle.IsAlive()) << c.name;
            EXPECT_TRUE(untouched.IsAlive()) << c.name;
            EXPECT_FALSE(system.IsTweening(&dummyTarget));
            EXPECT_EQ(completed, complete ? 1 : 0) << c.name;
            untouched.Kill();
            // Neither tween would produce -1, so a late write from either one would show.
            value = -1;
            Step(0.5f);
            EXPECT_FLOAT_EQ(value, -1) << c.name << ": a killed tween must not write again";
        }
    }
}

// A guard that turns false ends the tween silently: neither the next pulse nor an explicit
// Complete may write the value or fire OnComplete, since the target may be gone.
TEST_F(TweenTest, GuardEndsTheTweenWithoutTouchingItsTarget) {
    bool alive = true;
    int completed = 0;
    TweenHandle handle = ValueTo(1, 1).SetGuard([&] { return alive; }).OnComplete([&] { ++completed; });
    Step(0.25f);
    int writesBefore = writes;
    alive = false;
    Step(0.25f);
    handle.Complete();
    Step(1);
    EXPECT_EQ(writes, writesBefore);
    EXPECT_EQ(completed, 0);
    EXPECT_FALSE(handle.IsAlive());
}

TEST_F(TweenTest, UnscaledTweensRunWhileTheGameIsPaused) {
    float scaledValue = 0;
    ValueTo(1, 1).SetUpdate(true).SetEase(Ease::Linear);
    // This tween stays on scaled time, the first argument of Pulse, and has its own variable so
    // the two cannot overwrite each other.
    system.Add(std::make_unique<ValueTween<float>>([&] { return scaledValue; },
                                                   [&](float v) { scaledValue = v; }, 1.0f, 1.0f));
    system.Pulse(0, 0.5f);  // time scale 0: scaled time stands still
    EXPECT_FLOAT_EQ(value, 0.5f);
    EXPECT_FLOAT_EQ(scaledValue, 0);
}

TEST_F(TweenTest, OwnTimeScalePauseAndRestart) {
    TweenHandle handle = ValueTo(1, 1).SetEase(Ease::Linear).SetTimeScale(2);
    // At time scale 2, 0.25 s counts as 0.5 s of the tween.
    Step(0.25f);
    EXPECT_FLOAT_EQ(value, 0.5f);
    handle.Pause();
    Step(0.25f);
    EXPECT_FLOAT_EQ(value, 0.5f);
    EXPECT_FALSE(handle.IsPlaying());
    handle.Restart();
    // Restart writes the start value at once, without a pulse. The step after it shows that the
    // pause is lifted and the time scale kept.
    EXPECT_FLOAT_EQ(value, 0);
    Step(0.25f);
    EXPECT_FLOAT_EQ(value, 0.5f);
}

// The new tween has zero duration, so it would finish in the very pulse that created it if that
// pulse stepped it. It must stay at 0 until the next one.
TEST_F(TweenTest, TweensStartedFromACallbackWaitForTheNextPulse) {
    float second = 0;
    ValueTo(1, 0.5f).OnComplete([&] {
        system.Add(std::make_unique<ValueTween<float>>([&] { return second; }, [&](float v) { second = v; },
                                                       1.0f, 0.0f));
    });
    Step(0.5f);
    EXPECT_FLOAT_EQ(second, 0);
    Step(0.01f);
    EXPECT_FLOAT_EQ(second, 1);
}

// The outer Kill completes the first tween, whose callback kills the same target again. That inner
// call completes the second tween, so the outer one counts just 1. The first tween must already
// count as ended when its callback runs, or the inner Kill would complete it again.
TEST_F(TweenTest, KillingFromInsideACompletionCallbackIsSafe) {
    int target = 0;
    int completed = 0;
    ValueTo(1, 1).SetTarget(&target).OnComplete([&] {
        ++completed;
        system.Kill(&target, true);
    });
    ValueTo(2, 1).SetTarget(&target).OnComplete([&] { ++completed; });
    EXPECT_EQ(system.Kill(&target, true), 1);  // the second was completed by the callback's kill
    EXPECT_EQ(completed, 2);
    Step(0.1f);
    EXPECT_EQ(system.ActiveCount(), 0);
}

// A tween without callbacks takes a shorter step than one with them; both must show the same values
// frame by frame, through delays, loop ends, backwards and incremental loops and the final frame.
TEST(TweenSteps, PlainTweensShowWhatTweensWithCallbacksShow) {
    struct Case {
        int loops;
        LoopType type;
        float delay;
        float timeScale;
    };
    const Case cases[] = {
        {0, LoopType::Restart, 0, 1},      {1, LoopType::Restart, 0.2f, 1},  {3, LoopType::Restart, 0, 1.5f},
        {3, LoopType::Yoyo, 0.1f, 1},      {2, LoopType::Incremental, 0, 1}, {-1, LoopType::Yoyo, 0, 0.7f},
        {-1, LoopType::Incremental, 0, 1},
    };
    // Uneven frames adding up to 4.24 s, longer than the finite cases need. Several exceed the 0.5
    // s duration, so a frame can cross a loop end or more than one.
    const float frames[] = {0.05f, 0.13f, 0.3f, 0.01f, 0.45f, 0.2f, 0.6f, 0.07f, 0.9f, 0.33f, 1.2f};
    for (const Case& c : cases) {
        TweenSystem system;
        float plain = 0, observed = 0;
        int plainWrites = 0, observedWrites = 0;
        // Each call binds its own value and counter, so the twins differ in nothing but the
        // callback added below.
        auto start = [&](float& value, int& writes) {
            return system
                .Add(std::make_unique<ValueTween<float>>([&value] { return value; },
                                                         [&value, &writes](float v) {
                                                             value = v;
                                                             ++writes;
                                                         },
                                                         2.0f, 0.5f))
                .SetLoops(c.loops, c.type)
                .SetDelay(c.delay)
                .SetTimeScale(c.timeScale)
                .SetEase(Ease::InOutCubic);
        };
        TweenHandle plainTween = start(plain, plainWrites);
        // The empty callback does nothing itself; having one is what puts this twin on the full
        // step.
        start(observed, observedWrites).OnUpdate([] {});
        for (float dt : frames) {
            system.Pulse(dt, dt);
            // Compared exactly, without a tolerance: both steps must reach the same float, not
            // just a close one.
            ASSERT_EQ(plain, observed) << "loops " << c.loops << " type " << static_cast<int>(c.type);
            // Equal counts catch a skipped or repeated write that leaves the value unchanged.
            ASSERT_EQ(plainWrites, observedWrites) << "loops " << c.loops;
        }
        // Zero loops must end like one loop; a negative count never ends by itself.
        EXPECT_EQ(plainTween.IsAlive(), c.loops < 0) << "loops " << c.loops;
    }
}
