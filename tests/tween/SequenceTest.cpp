/*
 * Builds timelines from small float tweens, pulses a private TweenSystem by chosen amounts and
 * compares the floats and a list of callback notes with times worked out by hand. A tween is first
 * added to the system and then placed in a sequence, which from then on drives it. The order in
 * the event list matters as much as its content, since one pulse may cross several callbacks.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "tween/TweenSystem.h"
#include "tween/ValueTween.h"

using namespace tween;

namespace {

class SequenceTest : public testing::Test {
  protected:
    // The tween is live in the system as soon as this returns and plays by itself unless a
    // sequence takes it. It reads and writes the field by reference, so the field must outlive it.
    // Linear ease lets a value be read as the share of time passed.
    TweenHandle Linear(float& field, float end, float duration) {
        return system
            .Add(std::make_unique<ValueTween<float>>([&field] { return field; },
                                                     [&field](float v) { field = v; }, end, duration))
            .SetEase(Ease::Linear);
    }
    // The text is copied into the callback, which runs long after this call has returned.
    TweenCallback Note(std::string what) {
        return [this, what] { events.push_back(what); };
    }
    void Step(float dt, int frames = 1) {
        for (int i = 0; i < frames; ++i) system.Pulse(dt, dt);
    }

    TweenSystem system;
    float x = 0, y = 0, z = 0, w = 0;
    std::vector<std::string> events;
};

}  // namespace

// Before the prepend, x runs 0 to 1, the interval ends at 1.5, y runs 1.5 to 2.5, z joins it at
// 1.5 and w runs 0.25 to 0.75. PrependInterval moves all of that one second later, including the
// callback placed at 0. The callback inserted at 0 afterwards stays there and so fires first.
TEST_F(SequenceTest, PlacementAppendJoinInsertIntervalsAndCallbacks) {
    SequenceHandle sequence = system.NewSequence()
                                  .Append(Linear(x, 1, 1))
                                  .AppendInterval(0.5f)
                                  .AppendCallback(Note("after interval"))
                                  .Append(Linear(y, 1, 1))
                                  .Join(Linear(z, 1, 0.5f))
                                  .Insert(0.25f, Linear(w, 1, 0.5f))
                                  .InsertCallback(0, Note("shifted start"))
                                  .PrependInterval(1)
                                  .InsertCallback(0, Note("at start"))
                                  .OnComplete(Note("done"));
    EXPECT_FLOAT_EQ(sequence.Get()->Span(), 3.5f);
    Step(0.5f);
    EXPECT_EQ(events, std::vector<std::string>{"at start"});
    EXPECT_FLOAT_EQ(x, 0);
    Step(0.5f, 2);  // 1.5 s: x half way, w (inserted at 0.25, now 1.25) half way
    EXPECT_FLOAT_EQ(x, 0.5f);
    EXPECT_FLOAT_EQ(w, 0.5f);
    Step(1.25f);  // 2.75 s: y and z (joined at 2.5) started
    EXPECT_FLOAT_EQ(x, 1);
    EXPECT_FLOAT_EQ(y, 0.25f);
    EXPECT_FLOAT_EQ(z, 0.5f);
    EXPECT_EQ(events, (std::vector<std::string>{"at start", "shifted start", "after interval"}));
    Step(1);
    EXPECT_FLOAT_EQ(y, 1);
    EXPECT_EQ(events.back(), "done");
    EXPECT_FALSE(sequence.IsAlive());
}

TEST_F(SequenceTest, EaseAppliesToTheWholeTimeline) {
    // The sequence's ease bends the position on the timeline before the linear child sees it.
    // After 0.5 of 2 s the fraction is 0.25, which eases to about 0.146, so x is about 1.46
    // instead of 2.5.
    system.NewSequence().Append(Linear(x, 10, 2)).SetEase(Ease::InOutSine);
    Step(0.5f);
    EXPECT_NEAR(x, 10 * Evaluate(Ease::InOutSine, 0.25f), 1e-4f);
    Step(1);
    EXPECT_NEAR(x, 10 * Evaluate(Ease::InOutSine, 0.75f), 1e-4f);
}

TEST_F(SequenceTest, ChainedStepsTakeTheirStartWhenReachedEvenWithinOneFrame) {
    float scale = 1;
    SequenceHandle pop = system.NewSequence();
    for (float to : {1.2f, 1.0f, 1.12f, 1.0f}) pop.Append(Linear(scale, to, 0.1f));
    pop.AppendCallback(Note("popped"));
    // 0.25 s covers 1 to 1.2, back to 1, and half of the way from 1 to 1.12, which is 1.06.
    Step(0.25f);  // two steps finish and the third is half way, all in one frame
    EXPECT_NEAR(scale, 1.06f, 1e-4f);
    Step(0.15f);
    EXPECT_NEAR(scale, 1.0f, 1e-4f);
    EXPECT_EQ(events, std::vector<std::string>{"popped"});
}

TEST_F(SequenceTest, RestartingLoopRewindsAndAFinishedChildNoLongerWrites) {
    // Show, move, put back, short wait; forever.
    system.NewSequence()
        .AppendCallback(Note("show"))
        .Append(Linear(x, 5, 1))
        .AppendCallback([&] {
            events.push_back("put back");
            x = -1;
        })
        .AppendInterval(0.2f)
        .SetLoops(-1);
    // The second step ends exactly at 1 s, where the move finishes and the callback then puts x at
    // -1.
    Step(0.5f, 2);
    EXPECT_EQ(events, (std::vector<std::string>{"show", "put back"}));
    Step(0.1f);
    EXPECT_FLOAT_EQ(x, -1) << "the finished move must not write over the callback's value";
    Step(0.4f);  // 1.5 s: 0.3 s into the second loop
    EXPECT_EQ(events, (std::vector<std::string>{"show", "put back", "show"}));
    // The rewind brought back the start value first taken, 0, so 0.3 of the way to 5 is 1.5.
    // Starting from the callback's -1 would give 0.8.
    EXPECT_NEAR(x, 1.5f, 1e-4f);
}

TEST_F(SequenceTest, YoyoTimelinePlaysChildrenBackwards) {
    int completed = 0;
    system.NewSequence().Append(Linear(x, 10, 1)).SetLoops(2, LoopType::Yoyo).OnComplete([&] {
        ++completed;
    });
    Step(0.5f);
    Step(0.75f);
    // At 1.25 s the way back is a quarter done: 10 - 2.5.
    EXPECT_NEAR(x, 7.5f, 1e-4f);
    Step(1);
    EXPECT_FLOAT_EQ(x, 0);
    EXPECT_EQ(completed, 1);
}

TEST_F(SequenceTest, KillByIdWithCompleteRunsTheRestOfTheTimeline) {
    system.NewSequence()
        .Append(Linear(x, 1, 1))
        .AppendCallback(Note("middle"))
        .Append(Linear(y, 2, 1))
        .SetId("finger")
        .OnComplete(Note("done"));
    Step(0.5f);
    // One is returned because the children are not counted. Completing runs what lies ahead in
    // order: x ends, the middle callback fires, y runs in full, then the completion callback.
    EXPECT_EQ(system.Kill("finger", true), 1);
    EXPECT_FLOAT_EQ(x, 1);
    EXPECT_FLOAT_EQ(y, 2);
    EXPECT_EQ(events, (std::vector<std::string>{"middle", "done"}));
    Step(0.1f);
    EXPECT_EQ(system.ActiveCount(), 0);
}

TEST_F(SequenceTest, KillingSequencesBeforeTheirFirstStepFreesThemAndTheirChildren) {
    // The children still stand in the active list behind their sequences when these are freed.
    system.NewSequence().Append(Linear(x, 1, 1)).Append(Linear(y, 1, 1));
    system.NewSequence().Append(Linear(z, 1, 1));
    // Two sequences are counted, not their three children. The pulse and the new tween afterwards
    // show that the active list still works once they are freed.
    EXPECT_EQ(system.KillAll(false), 2);
    Step(0.1f);
    EXPECT_EQ(system.ActiveCount(), 0);
    EXPECT_FLOAT_EQ(x, 0);
    Linear(w, 1, 1);
    Step(0.5f);
    EXPECT_FLOAT_EQ(w, 0.5f);
}

TEST_F(SequenceTest, NestedSequencePlaysInsideItsParent) {
    SequenceHandle inner = system.NewSequence().Append(Linear(y, 1, 1)).AppendCallback(Note("inner end"));
    system.NewSequence().Append(Linear(x, 1, 1)).Append(inner).AppendCallback(Note("outer end"));
    Step(1.5f);
    EXPECT_FLOAT_EQ(x, 1);
    EXPECT_FLOAT_EQ(y, 0.5f);
    // At 2.1 s both closing callbacks are due in the same pulse, and the inner one goes first.
    Step(0.6f);
    EXPECT_EQ(events, (std::vector<std::string>{"inner end", "outer end"}));
}

TEST_F(SequenceTest, StartedTweensAndStartedSequencesCannotBeChanged) {
    // The capture has to exist before the refused calls, whose messages are counted at the end.
    engine::LogCapture log;
    TweenHandle running = Linear(x, 1, 1);
    SequenceHandle sequence = system.NewSequence().Append(Linear(y, 1, 1));
    TweenHandle placed = Linear(z, 1, 1);
    sequence.Append(placed);
    system.NewSequence().Append(placed);  // already in a sequence
    Step(0.1f);
    // Refused, so the span stays 2 instead of growing to 7. The 5 s tween then runs alone for 1.9
    // s and reaches 0.38.
    sequence.Append(Linear(w, 1, 5));      // the sequence has started
    system.NewSequence().Append(running);  // the tween has started
    EXPECT_FLOAT_EQ(sequence.Get()->Span(), 2.0f);
    Step(1.9f);
    EXPECT_FLOAT_EQ(x, 1);         // still played on its own
    EXPECT_FLOAT_EQ(z, 1);         // played once, by its first sequence
    EXPECT_NEAR(w, 0.38f, 1e-4f);  // refused by the sequence, so it plays on its own
    EXPECT_EQ(log.Count("tween: a sequence cannot change once it has started"), 1u);
    EXPECT_EQ(log.Count("tween: a tween that started or is placed already cannot join a sequence"), 2u);
}
