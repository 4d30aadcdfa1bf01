/*
 * Pins down the order of work inside one engine step, the removal of frame hooks, the clocks and
 * the rule of a single engine. A probe component and a set of labelled hooks write to one shared
 * journal, so the order of its entries is the order of the phases. Time moves only by what is
 * passed to Step, which makes the clock values exact enough to compare.
 */
#include <stdexcept>

#include "EngineFixture.h"
#include "engine/Routine.h"
#include "engine/Screen.h"
#include "engine/Time.h"

namespace {

using engine::Engine;
using engine::FramePhase;
using engine::Routine;
using engine::SceneObject;
using engine::Time;
using enginetest::EngineTest;
using enginetest::Journal;

// Notes where in the frame its Update, LateUpdate, invocation and routine run.
class PhaseProbe : public engine::Cloneable<PhaseProbe> {
  public:
    explicit PhaseProbe(Journal* journal) : journal_(journal) {
        RegisterMethod("Invoked", [this] { journal_->push_back("invocation"); });
    }
    void Start() override {
        journal_->push_back("start");
        // A zero delay and a routine waiting for NextFrame both come due in the second frame, the
        // one the test records.
        InvokeLater("Invoked", 0);
        StartRoutine(Resume(journal_));
    }
    void Update() override { journal_->push_back("update"); }
    void LateUpdate() override { journal_->push_back("late"); }

  private:
    // The routine is static and gets the journal as a parameter, so its body does not depend on
    // the probe's this pointer.
    static Routine Resume(Journal* journal) {
        co_await engine::NextFrame{};
        journal->push_back("routine");
    }
    Journal* journal_;
};

TEST_F(EngineTest, FrameRunsItsPhasesInOrder) {
    // Render is registered first yet expected last, which shows that the phase decides the order
    // and not the registration.
    const std::pair<FramePhase, const char*> hooks[] = {
        {FramePhase::Render, "render"},       {FramePhase::Events, "events"},
        {FramePhase::UiEvents, "ui"},         {FramePhase::Tweens, "tweens"},
        {FramePhase::Destruction, "destroy"}, {FramePhase::SceneLoads, "scenes"},
    };
    for (const auto& [phase, label] : hooks)
        engine.AddFrameHook(phase, [this, label = label] { journal.push_back(label); });
    SceneObject::Create("Probe")->AddComponent<PhaseProbe>(&journal);

    engine.Step(0.1f);
    // The first frame contains the one-time start, so its entries are dropped.
    journal.clear();
    engine.Step(0.1f);
    EXPECT_EQ(journal, (Journal{"events", "ui", "update", "invocation", "routine", "tweens", "late",
                                "destroy", "scenes", "render"}));
}

TEST_F(EngineTest, HookRemovedWhileRunningStopsAfterThatCall) {
    int calls = 0;
    engine::HookId id = 0;
    // The lambda captures id by reference because the value is known only once AddFrameHook has
    // returned; the hook first reads it during a later step.
    id = engine.AddFrameHook(FramePhase::Update, [&] {
        ++calls;
        engine.RemoveFrameHook(id);
    });
    Frames(3);
    EXPECT_EQ(calls, 1);
}

TEST_F(EngineTest, ClockScalesGameTimeButNotUnscaledOrRealTime) {
    Time::SetTimeScale(0.5f);
    engine.Step(0.2f);
    engine.Step(0.2f);
    // Each 0.2 step counts as 0.2 * 0.5 = 0.1 of game time, so two steps give 0.2 scaled and 0.4
    // unscaled.
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.1f);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 0.2f);
    EXPECT_FLOAT_EQ(Time::time(), 0.2f);
    EXPECT_FLOAT_EQ(Time::unscaledTime(), 0.4f);
    EXPECT_FLOAT_EQ(Time::realtimeSinceStartup(), 0.4f);
    EXPECT_EQ(Time::frameCount(), 2);
    // With a scale of 0 game time stays at 0.2, while real time goes on to 0.6.
    Time::SetTimeScale(0);
    engine.Step(0.2f);
    EXPECT_FLOAT_EQ(Time::time(), 0.2f);
    EXPECT_FLOAT_EQ(Time::realtimeSinceStartup(), 0.6f);
}

TEST_F(EngineTest, OneEngineAtATime) {
    // The fixture already holds an engine, so a second one throws and the first stays current.
    EXPECT_THROW(Engine second, std::logic_error);
    EXPECT_EQ(&Engine::Current(), &engine);
    EXPECT_EQ(engine::Screen::width(), 1080);
    EXPECT_EQ(engine::Screen::height(), 1920);
}

}  // namespace
