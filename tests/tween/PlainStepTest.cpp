// Transform tweens without callbacks are stepped by the tween system itself; anything that reaches
// such a tween through its handle, and the tween's own end, hands it back to the full step. These
// tests pin what must not change across that hand-over.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/SceneObject.h"
#include "tween/Tweens.h"

using namespace tween;
using engine::Quat;
using engine::Transform;
using engine::Vec3;

namespace {

class PlainStepTest : public testing::Test {
  protected:
    Transform& NewTransform(Transform* parent = nullptr) {
        return engine::SceneObject::Create("piece", parent)->transform();
    }
    void Step(float dt, int frames = 1) {
        for (int i = 0; i < frames; ++i) engine.Step(dt);
    }

    engine::Engine engine;
};

struct Pose {
    Vec3 position, scale;
    Quat rotation;
    bool operator==(const Pose&) const = default;
};

Pose PoseOf(const Transform& t) {
    return {t.localPosition(), t.localScale(), t.localRotation()};
}

}  // namespace

// The same tween on twin transforms, one of them kept on the full step by a callback, must show the
// same pose at every frame: through delays, loop ends, every loop kind, world positions under a
// turned parent, and the last frame.
TEST_F(PlainStepTest, PlainAndFullStepsShowTheSamePoses) {
    using Start = std::function<TweenHandle(Transform&)>;
    struct Case {
        const char* name;
        Start start;
        bool endless;
    };
    const Case cases[] = {
        {"move",
         [](Transform& t) {
             return Tweens::LocalMove(t, {2, -1, 3}, 0.5f).SetEase(Ease::InOutCubic);
         },
         false},
        {"move x, yoyo",
         [](Transform& t) { return Tweens::LocalMoveX(t, 4, 0.4f).SetLoops(3, LoopType::Yoyo); }, false},
        {"move y, incremental",
         [](Transform& t) {
             return Tweens::LocalMoveY(t, 1, 0.3f).SetLoops(-1, LoopType::Incremental).SetEase(Ease::OutBack);
         },
         true},
        {"world move",
         [](Transform& t) {
             return Tweens::Move(t, {5, 5, 0}, 0.6f).SetDelay(0.2f);
         },
         false},
        {"scale, restart",
         [](Transform& t) { return Tweens::LocalScale(t, 2.0f, 0.25f).SetLoops(4).SetTimeScale(1.5f); },
         false},
        {"rotate, endless yoyo",
         [](Transform& t) {
             return Tweens::LocalRotate(t, {0, 0, 120}, 0.35f)
                 .SetLoops(-1, LoopType::Yoyo)
                 .SetEase(Ease::InSine);
         },
         true},
        {"relative move, elastic",
         [](Transform& t) {
             return Tweens::LocalMove(t, {1, 1, 0}, 0.5f).SetRelative().SetEase(Ease::OutElastic);
         },
         false},
    };
    const float frames[] = {0.05f, 0.13f, 0.3f, 0.01f, 0.45f, 0.2f, 0.6f, 0.07f, 0.9f, 0.33f, 1.2f};
    for (const Case& c : cases) {
        Transform& parent = NewTransform();
        parent.SetLocalPosition({1, 2, 0});
        parent.SetLocalRotation(Quat::Euler({0, 0, 30}));
        parent.SetLocalScale({2, 2, 2});
        Transform& plain = NewTransform(&parent);
        Transform& full = NewTransform(&parent);
        for (Transform* t : {&plain, &full}) t->SetLocalPosition({0.5f, 0.25f, 0});
        TweenHandle plainTween = c.start(plain);
        c.start(full).OnUpdate([] {});
        for (float dt : frames) {
            Step(dt);
            ASSERT_EQ(PoseOf(plain), PoseOf(full)) << c.name << " after a frame of " << dt;
        }
        EXPECT_EQ(plainTween.IsAlive(), c.endless) << c.name;
        Tweens::KillAll();
    }
}

TEST_F(PlainStepTest, HandleCallsAfterTheStartSeeTheTweenWhereItStands) {
    struct Case {
        const char* name;
        std::function<void(TweenHandle)> change;
        float xAfterOneMoreTenth;  // 1 s linear move from 0 to 10, changed at 0.3 s
    };
    const Case cases[] = {
        {"set ease", [](TweenHandle h) { h.SetEase(Ease::InQuad); }, 10 * 0.4f * 0.4f},
        {"time scale", [](TweenHandle h) { h.SetTimeScale(2); }, 5},
        {"pause", [](TweenHandle h) { h.Pause(); }, 3},
        {"pause and play", [](TweenHandle h) { h.Pause(), h.Play(); }, 4},
        {"restart", [](TweenHandle h) { h.Restart(); }, 1},
        {"delay", [](TweenHandle h) { h.SetDelay(0.5f); }, 0},  // back before its start
    };
    for (const Case& c : cases) {
        Transform& t = NewTransform();
        TweenHandle move = Tweens::LocalMoveX(t, 10, 1).SetEase(Ease::Linear);
        Step(0.1f, 3);
        ASSERT_NEAR(t.localPosition().x, 3, 1e-5f) << c.name;
        EXPECT_NEAR(move.Get()->Elapsed(), 0.3f, 1e-6f) << c.name;
        c.change(move);
        Step(0.1f);
        EXPECT_NEAR(t.localPosition().x, c.xAfterOneMoreTenth, 1e-4f) << c.name;
        Tweens::KillAll();
    }
}

TEST_F(PlainStepTest, CallbacksAddedAfterTheStartFire) {
    Transform& t = NewTransform();
    int updates = 0, steps = 0, completed = 0;
    TweenHandle move = Tweens::LocalMoveX(t, 1, 0.5f).SetLoops(3);
    Step(0.125f, 5);  // into the second loop
    move.OnUpdate([&] { ++updates; }).OnStepComplete([&] { ++steps; }).OnComplete([&] { ++completed; });
    Step(0.125f, 8);
    EXPECT_EQ(updates, 7);  // 0.75 s to 1.5 s
    EXPECT_EQ(steps, 2);    // the second and third loops end
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(move.IsAlive());
    EXPECT_FLOAT_EQ(t.localPosition().x, 1);
}

TEST_F(PlainStepTest, EndsCompletionsAndKillsThroughTheFullStep) {
    struct Case {
        const char* name;
        std::function<void(TweenHandle, Transform&)> end;  // at 0.35 s of a 1 s move to x 10
        float x;
    };
    const Case cases[] = {
        {"runs out", [](TweenHandle, Transform&) {}, 10},
        {"complete", [](TweenHandle h, Transform&) { h.Complete(); }, 10},
        {"kill", [](TweenHandle h, Transform&) { h.Kill(); }, 3.5f},
        {"kill by target, completing", [](TweenHandle, Transform& t) { Tweens::Kill(&t, true); }, 10},
    };
    for (const Case& c : cases) {
        Transform& t = NewTransform();
        TweenHandle move = Tweens::LocalMoveX(t, 10, 1).SetEase(Ease::Linear);
        Step(0.35f);
        c.end(move, t);
        Step(0.35f, 2);
        EXPECT_FLOAT_EQ(t.localPosition().x, c.x) << c.name;
        Step(0.35f);
        EXPECT_FALSE(move.IsAlive()) << c.name;
        EXPECT_FLOAT_EQ(t.localPosition().x, c.x) << c.name;
        EXPECT_EQ(Tweens::System().ActiveCount(), 0) << c.name;
    }
}

// Another tween's callback kills a plain tween, or destroys its target, before or after the plain
// tween's turn in the frame: the plain tween must not write again.
TEST_F(PlainStepTest, ACallbackCanStopAPlainTweenWithinTheFrame) {
    for (bool destroy : {false, true}) {
        for (bool stopperFirst : {true, false}) {
            Transform& t = NewTransform();
            TweenHandle plain;
            int frames = 0;
            auto stop = [&] {
                if (++frames != 3) return;
                if (destroy) {
                    engine::Object::DestroyNow(&t.sceneObject());
                } else {
                    plain.Kill();
                }
            };
            if (stopperFirst) Tweens::Interval(10).OnUpdate(stop);
            plain = Tweens::LocalMoveX(t, 10, 1).SetEase(Ease::Linear);
            if (!stopperFirst) Tweens::Interval(10).OnUpdate(stop);
            Step(0.1f, 2);
            EXPECT_NEAR(t.localPosition().x, 2, 1e-5f);
            Step(0.1f);  // the stop; a destroyed target is not looked at again
            std::string name =
                std::string(destroy ? "destroyed" : "killed") + (stopperFirst ? " before" : " after");
            if (destroy) {
                Step(0.1f);
            } else {
                float x = t.localPosition().x;
                EXPECT_NEAR(x, stopperFirst ? 2 : 3, 1e-5f) << name;
                Step(0.1f);
                EXPECT_FLOAT_EQ(t.localPosition().x, x) << name;
            }
            EXPECT_FALSE(plain.IsAlive()) << name;
            EXPECT_EQ(Tweens::System().ActiveCount(), 1) << name;
            Tweens::KillAll();
        }
    }
}

// The newest tween of a property wins, whichever of them is on the plain step.
TEST_F(PlainStepTest, LaterTweensOfTheSamePropertyWin) {
    Transform& t = NewTransform();
    Tweens::LocalMoveX(t, 10, 1).SetEase(Ease::Linear);
    Tweens::LocalMove(t, {0, 5, 0}, 1).SetEase(Ease::Linear).OnUpdate([] {});
    Tweens::LocalMoveX(t, -10, 1).SetEase(Ease::Linear);
    // Each starts from what the ones before it showed in its first frame.
    Step(0.25f, 2);
    EXPECT_FLOAT_EQ(t.localPosition().x, 1.875f - 11.875f / 2);
    EXPECT_FLOAT_EQ(t.localPosition().y, 2.5f);
    Step(0.5f);
    EXPECT_EQ(t.localPosition(), Vec3(-10, 5, 0));
}

// Long runs of plain tweens, spanning the blocks the system prepares at once, next to full ones.
TEST_F(PlainStepTest, ManyTweensMatchTheirTwinsOnTheFullStep) {
    constexpr int kTwins = 600;
    const LoopType loopTypes[] = {LoopType::Restart, LoopType::Yoyo, LoopType::Incremental};
    std::vector<Transform*> plain, full;
    for (int i = 0; i < kTwins; ++i) plain.push_back(&NewTransform());
    for (int i = 0; i < kTwins; ++i) full.push_back(&NewTransform());
    auto start = [&](Transform& t, int i) {
        float duration = 0.2f + 0.01f * static_cast<float>(i % 97);
        return Tweens::LocalMove(t, {1, static_cast<float>(i % 7), 2}, duration)
            .SetLoops(i % 5 == 0 ? 2 : -1, loopTypes[i % 3])
            .SetEase(static_cast<Ease>(i % 31));
    };
    for (int i = 0; i < kTwins; ++i) start(*plain[i], i);
    for (int i = 0; i < kTwins; ++i) start(*full[i], i).OnUpdate([] {});
    for (int frame = 0; frame < 40; ++frame) {
        Step(0.05f + 0.01f * static_cast<float>(frame % 4));
        for (int i = 0; i < kTwins; ++i)
            ASSERT_EQ(plain[i]->localPosition(), full[i]->localPosition())
                << "tween " << i << ", frame " << frame;
    }
}

// A pulse begun from a callback steps every tween once more, plain ones after the callback included.
TEST_F(PlainStepTest, APulseFromACallbackStepsThePlainTweensAfterIt) {
    bool nest = false;
    Tweens::Interval(10).OnUpdate([&] {
        if (!nest) return;
        nest = false;
        Tweens::System().Pulse(0.1f, 0.1f);
    });
    Transform& plain = NewTransform();
    Transform& full = NewTransform();
    Tweens::LocalMoveX(plain, 10, 1).SetEase(Ease::Linear);
    Tweens::LocalMoveX(full, 10, 1).SetEase(Ease::Linear).OnUpdate([] {});
    Step(0.1f);
    nest = true;
    Step(0.1f);
    EXPECT_NEAR(plain.localPosition().x, 3, 1e-5f);
    EXPECT_EQ(plain.localPosition(), full.localPosition());
}
