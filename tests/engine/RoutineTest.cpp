/*
 * Checks when engine routines resume, nest and end. The routines call Mark, which appends the
 * current frame number to a list owned by the fixture, so a test compares that list with the
 * frames it expects. StartRoutine runs a body at once up to its first wait, and stepping the
 * engine then drives the later resumes. Routines that loop forever report through shared counters
 * and flags instead, which stay readable after their component is gone.
 */
#include <memory>

#include "EngineFixture.h"
#include "engine/Routine.h"
#include "engine/Time.h"

namespace {

using engine::Component;
using engine::NextFrame;
using engine::Object;
using engine::RealSeconds;
using engine::Routine;
using engine::SceneObject;
using engine::Seconds;
using engine::Time;
using engine::Until;
using enginetest::EngineTest;

class Host : public engine::Cloneable<Host> {};

// Points at the running fixture's list, because the routines are free functions and cannot see it.
// The fixture's constructor sets it anew for each test, so Mark may run only while a RoutineTest
// exists.
std::vector<int>* gFrames = nullptr;
void Mark() {
    gFrames->push_back(Time::frameCount());
}

class RoutineTest : public EngineTest {
  protected:
    RoutineTest() { gFrames = &frames; }
    Host* host = SceneObject::Create("Host")->AddComponent<Host>();
    std::vector<int> frames;
};

Routine WaitFrames() {
    Mark();
    co_await NextFrame{};
    Mark();
    co_await NextFrame{};
    Mark();
}

Routine WaitScaled(float seconds) {
    co_await Seconds{seconds};
    Mark();
}

Routine WaitReal(float seconds) {
    co_await RealSeconds{seconds};
    Mark();
}

TEST_F(RoutineTest, FrameAndTimedWaits) {
    struct Case {
        const char* label;
        float timeScale;
        Routine (*make)(float);
        float seconds;
        int expectedFrame;  // at 0.1 s per frame
    };
    // With 0.1 s per frame, 0.3 s takes 3 frames. At half speed a frame adds only 0.05 s of scaled
    // time, so the same wait takes 6.
    const Case cases[] = {
        {"scaled", 1, WaitScaled, 0.3f, 3},
        {"scaled at half speed", 0.5f, WaitScaled, 0.3f, 6},
        {"zero seconds is the next frame", 1, WaitScaled, 0, 1},
        {"real while time is stopped", 0, WaitReal, 0.3f, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        frames.clear();
        Time::SetTimeScale(c.timeScale);
        // The frame count runs on from case to case, so the expected frame is measured from here.
        const int start = Time::frameCount();
        host->StartRoutine(c.make(c.seconds));
        Frames(8);
        ASSERT_EQ(frames.size(), 1u);
        EXPECT_EQ(frames[0] - start, c.expectedFrame);
    }

    frames.clear();
    Time::SetTimeScale(1);
    const int start = Time::frameCount();
    host->StartRoutine(WaitFrames());
    EXPECT_EQ(frames, (std::vector<int>{start}));  // runs at once up to its first wait
    Frames(3);
    EXPECT_EQ(frames, (std::vector<int>{start, start + 1, start + 2}));
}

struct Request {
    bool done = false;
    bool isDone() const { return done; }
};

Routine WaitConditions(std::shared_ptr<bool> flag, std::shared_ptr<Request> request) {
    auto flagged = [flag] { return *flag; };  // owns a shared_ptr: named, see Until
    co_await Until(flagged);
    // The lambda may hold a raw pointer because `flag` is a parameter, which the coroutine's frame
    // keeps alive across the wait.
    co_await Until{[raw = flag.get()] { return *raw; }};
    Mark();
    co_await request;
    Mark();
    Request finished{true};
    co_await finished;  // already done: no suspension
    Mark();
}

TEST_F(RoutineTest, ConditionsAndDoneObjects) {
    auto flag = std::make_shared<bool>(false);
    auto request = std::make_shared<Request>();
    host->StartRoutine(WaitConditions(flag, request));
    Frames(2);
    EXPECT_TRUE(frames.empty());
    *flag = true;
    // This is frame 3. Both Until waits pass within it, the second finding its condition already
    // true, so 3 is recorded once. In frame 4 the request is done and `finished` does not suspend,
    // which records 4 twice.
    engine.Step(0.1f);
    EXPECT_EQ(frames, (std::vector<int>{3}));
    request->done = true;
    engine.Step(0.1f);
    EXPECT_EQ(frames, (std::vector<int>{3, 4, 4}));
}

Routine Child() {
    co_await NextFrame{};
    Mark();
    co_await NextFrame{};
    Mark();
}

Routine Parent() {
    co_await Child();
    Mark();  // same frame as the child's end
    co_await Child();
    Mark();
}

TEST_F(RoutineTest, AwaitedRoutineRunsAsAChild) {
    host->StartRoutine(Parent());
    Frames(5);
    // The first child marks 1 and 2, and its end resumes the parent in frame 2. The second child
    // starts in that same frame, so its marks fall on 3 and 4, followed by the parent's last mark
    // in 4.
    EXPECT_EQ(frames, (std::vector<int>{1, 2, 2, 3, 4, 4}));
}

// Counts frames until it is stopped; `ended` tells that its frame was freed.
Routine Forever(std::shared_ptr<int> ticks, std::shared_ptr<bool> ended) {
    // The loop has no exit, so this destructor runs only when the suspended coroutine is
    // destroyed. That makes the flag proof that the frame was freed and not merely left unresumed.
    struct SetOnExit {
        std::shared_ptr<bool> flag;
        ~SetOnExit() { *flag = true; }
    } onExit{ended};
    for (;;) {
        ++*ticks;
        co_await NextFrame{};
    }
}

TEST_F(RoutineTest, RoutinesEndWithTheirComponentOrItsObjectsActivity) {
    struct Case {
        const char* label;
        void (*end)(Host&);
        bool stops;
    };
    const Case cases[] = {
        {"destroyed", [](Host& h) { Object::Destroy(&h); }, true},
        {"object destroyed now", [](Host& h) { Object::DestroyNow(h.sceneObject()); }, true},
        {"object deactivated", [](Host& h) { h.sceneObject()->SetActive(false); }, true},
        {"stopped", [](Host& h) { h.StopAllRoutines(); }, true},
        {"only disabled", [](Host& h) { h.SetEnabled(false); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Host* owner = SceneObject::Create(c.label)->AddComponent<Host>();
        auto ticks = std::make_shared<int>(0);
        auto ended = std::make_shared<bool>(false);
        owner->StartRoutine(Forever(ticks, ended));
        engine.Step(0.1f);
        c.end(*owner);
        // Gives an end that is put off to a later point of the frame time to take effect before
        // the count is sampled. `owner` may be gone by now, so only the shared values are read.
        engine.Step(0.1f);
        const int afterEnd = *ticks;
        Frames(2);
        EXPECT_EQ(*ended, c.stops);
        EXPECT_EQ(*ticks == afterEnd, c.stops);
    }
}

TEST_F(RoutineTest, StopRoutineEndsOnlyThatOneAndInactiveObjectsStartNone) {
    auto ticksA = std::make_shared<int>(0), ticksB = std::make_shared<int>(0);
    auto ended = std::make_shared<bool>(false);
    auto a = host->StartRoutine(Forever(ticksA, ended));
    host->StartRoutine(Forever(ticksB, std::make_shared<bool>(false)));
    host->StopRoutine(a);
    Frames(2);
    EXPECT_TRUE(*ended);
    // A ticked once at its start and was stopped at its first wait. B has that first tick plus one
    // for each of the two frames.
    EXPECT_EQ(*ticksA, 1);
    EXPECT_EQ(*ticksB, 3);

    host->sceneObject()->SetActive(false);
    EXPECT_FALSE(host->StartRoutine(WaitFrames()));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Routine couldn't be started"));
}

Routine DestroyOwnComponent(Host* self) {
    Mark();
    // The component goes away while its own routine is still running. The body may carry on to its
    // next wait but must not touch `self` again, and the second Mark is not reached.
    Object::DestroyNow(self);
    co_await NextFrame{};
    Mark();
}

TEST_F(RoutineTest, RoutineThatDestroysItsComponentEndsAtItsNextWait) {
    host->StartRoutine(DestroyOwnComponent(host));
    Frames(2);
    EXPECT_EQ(frames, (std::vector<int>{0}));
}

}  // namespace
