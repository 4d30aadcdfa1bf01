/*
 * Checks methods that are called by name, either on a timer or through SendMessage. A component
 * registers the name in its constructor; Pinger then schedules the call from Start and notes the
 * frame number of each run, so the timing can be compared as a list of frames. Due times are in
 * scaled game time, counted from the moment of scheduling.
 */
#include "EngineFixture.h"
#include "engine/Time.h"

namespace {

using engine::Component;
using engine::Object;
using engine::SceneObject;
using engine::Time;
using enginetest::EngineTest;

// Records the frames in which "Ping" runs; schedules it from Start (frame 1, time 0.1).
class Pinger : public engine::Cloneable<Pinger> {
  public:
    Pinger(float first, float every) : first_(first), every_(every) { RegisterMethod("Ping", &Pinger::Ping); }
    void Start() override {
        // A negative interval selects a single call. Zero is a valid interval and repeats every
        // frame.
        if (every_ < 0)
            InvokeLater("Ping", first_);
        else
            InvokeRepeat("Ping", first_, every_);
    }
    void Ping() { frames.push_back(Time::frameCount()); }
    std::vector<int> frames;

  private:
    float first_, every_;
};

struct InvokeCase {
    const char* label;
    float first, every, timeScale;
    std::vector<int> expectedFrames;
};

TEST_F(EngineTest, InvocationsFireInTheFrameTheirTimeHasPassed) {
    // Frames are counted from 1, where Start runs at time 0.1. A delay of 0.25 is due at 0.35,
    // which frame 4 passes at 0.4. At half speed a delay of 0.2 is due at 0.3, and steps of 0.05
    // get there in frame 5.
    const InvokeCase cases[] = {
        {"delay 0 is the next frame", 0, -1, 1, {2}},
        {"delay 0.25 at 0.1 s frames", 0.25f, -1, 1, {4}},
        {"repeat every 0.2 s", 0.1f, 0.2f, 1, {2, 4, 6, 8}},
        {"repeat every frame", 0, 0, 1, {2, 3, 4, 5, 6, 7, 8}},
        {"delay 0 with time stopped", 0, -1, 0, {2}},
        {"delay with time stopped", 0.1f, -1, 0, {}},
        {"half speed", 0.2f, -1, 0.5f, {5}},
    };
    for (const InvokeCase& c : cases) {
        SCOPED_TRACE(c.label);
        // The previous case may have left the clock slowed or stopped; the frame that runs Start
        // is always stepped at full speed.
        Time::SetTimeScale(1);
        auto* pinger = SceneObject::Create(c.label)->AddComponent<Pinger>(c.first, c.every);
        // All cases share one engine whose frame count keeps growing, so results are taken
        // relative to this frame.
        const int startFrame = Time::frameCount();
        engine.Step(0.1f);
        Time::SetTimeScale(c.timeScale);
        Frames(7);
        std::vector<int> relative;
        for (int f : pinger->frames) relative.push_back(f - startFrame);
        EXPECT_EQ(relative, c.expectedFrames);
        // A repeating pinger would otherwise keep running during the later cases.
        Object::DestroyNow(pinger->sceneObject());
    }
}

TEST_F(EngineTest, CancelledOrDestroyedInvocationsStopAndDisabledOnesRun) {
    auto* repeating = SceneObject::Create("R")->AddComponent<Pinger>(0.1f, 0.1f);
    auto* single = SceneObject::Create("S")->AddComponent<Pinger>(0.3f, -1);
    auto* doomed = SceneObject::Create("D")->AddComponent<Pinger>(0.1f, 0.1f);
    engine.Step(0.1f);
    // Disabling comes after Start has scheduled the call, and the call still fires.
    single->SetEnabled(false);
    EXPECT_TRUE(repeating->IsInvoking("Ping"));
    EXPECT_FALSE(repeating->IsInvoking("Pong"));
    engine::Ref<Pinger> doomedRef(doomed);
    // Only the component is destroyed here, not its object, and that alone ends its repeating
    // call.
    Object::DestroyNow(doomed);
    Frames(2);
    repeating->CancelInvoke("Ping");
    EXPECT_FALSE(repeating->IsInvoking());
    Frames(3);
    // The repeats at 0.2 and 0.3 fall in frames 2 and 3, before the cancel. The single call, due
    // at 0.1 + 0.3 = 0.4, runs in frame 4.
    EXPECT_EQ(repeating->frames, (std::vector<int>{2, 3}));
    EXPECT_EQ(single->frames, (std::vector<int>{4}));
    EXPECT_FALSE(doomedRef);
}

TEST_F(EngineTest, UnregisteredMethodIsReportedAndNotScheduled) {
    auto* pinger = SceneObject::Create("P")->AddComponent<Pinger>(0, -1);
    pinger->InvokeLater("Pong", 0);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Method \"Pong\" is not registered on \"P\""));
    // The error is the only effect: nothing is left pending under the unknown name.
    EXPECT_FALSE(pinger->IsInvoking("Pong"));
}

class Greeter : public engine::Cloneable<Greeter> {
  public:
    Greeter() {
        RegisterMethod("Hello", [this] { ++hellos; });
    }
    int hellos = 0;
};

TEST_F(EngineTest, SendMessageReachesEveryComponentThatRegisteredTheMethod) {
    SceneObject* host = SceneObject::Create("_Host_");
    auto* pinger = host->AddComponent<Pinger>(0, -1);
    auto* first = host->AddComponent<Greeter>();
    auto* second = host->AddComponent<Greeter>();
    EXPECT_TRUE(host->SendMessage("Hello"));
    EXPECT_TRUE(host->SendMessage("Ping"));
    EXPECT_FALSE(host->SendMessage("Nothing"));
    EXPECT_EQ(first->hellos, 1);
    EXPECT_EQ(second->hellos, 1);
    // No step has run, so Start has scheduled nothing and the one entry comes from the message.
    EXPECT_EQ(pinger->frames.size(), 1u);
}

}  // namespace
