/*
 * Steps particle effects, trails and lines by fixed times and checks counts, positions and pixels.
 * The particle tests mostly call Simulate themselves, which keeps the timing independent of the
 * engine's frames, while the trail test moves its object and steps the engine. The pixel tests
 * render through a camera with a 2 x 2 unit view onto 8 x 8 pixels, so one unit is four pixels.
 */
#include <gtest/gtest.h>

#include "WorldScene.h"
#include "engine/world/LineRenderer.h"
#include "engine/world/ParticleEffect.h"
#include "engine/world/TrailRenderer.h"

namespace {

using namespace worldtest;
using engine::ParticleEffect;

class ParticleEffectTest : public WorldTest {
  protected:
    // Returns an effect that emits nothing and starts only on Play(): no steady rate, no start
    // speed. A test then adds just the emission it wants to count.
    ParticleEffect* Effect() {
        auto* effect = engine::SceneObject::Create("Effect")->AddComponent<ParticleEffect>();
        effect->playOnAwake = false;
        effect->rateOverTime = 0;
        effect->startSpeed = 0;
        return effect;
    }
    // The small margin absorbs rounding in the summed time. Without it, five steps of 0.1 could
    // add up to slightly less than 0.5 and cause a sixth step.
    static void Run(ParticleEffect& effect, float seconds, float dt = 0.1f) {
        for (float t = 0; t < seconds - 1e-4f; t += dt) effect.Simulate(dt);
    }
};

TEST_F(ParticleEffectTest, BurstParticlesLiveTheirLifetimeAndPlayingEndsWithTheCycle) {
    auto* effect = Effect();
    effect->bursts = {{0, 5}};
    effect->startLifetime = 0.5f;
    effect->Play();
    effect->Simulate(0.1f);
    EXPECT_EQ(effect->particleCount(), 5);
    // The total is now 0.6 s, past the 0.5 s lifetime; the next run brings it to 1.1 s, past the
    // end of the cycle.
    Run(*effect, 0.5f);
    EXPECT_EQ(effect->particleCount(), 0);
    EXPECT_TRUE(effect->isPlaying());  // the one-second cycle is not over
    Run(*effect, 0.5f);
    EXPECT_FALSE(effect->isPlaying());
    EXPECT_FALSE(effect->isEmitting());
}

TEST_F(ParticleEffectTest, SteadyRateAndLoopingBurstsEmitPerCycle) {
    auto* effect = Effect();
    // A lifetime of 100 s keeps particles from dying during the run, so the count equals the
    // number emitted.
    effect->startLifetime = 100;
    effect->rateOverTime = 10;
    effect->Play();
    Run(*effect, 1.5f);
    EXPECT_EQ(effect->particleCount(), 10);  // one second of emission, then it stops

    auto* looping = Effect();
    looping->startLifetime = 100;
    looping->loop = true;
    looping->bursts = {{0.25f, 3}};
    looping->Play();
    Run(*looping, 2.5f);
    EXPECT_EQ(looping->particleCount(), 9);  // bursts at 0.25, 1.25 and 2.25
    EXPECT_TRUE(looping->isPlaying());
}

TEST_F(ParticleEffectTest, StopLetsParticlesPlayOutAndClearEndsThemNow) {
    auto* effect = Effect();
    effect->bursts = {{0, 4}};
    effect->startLifetime = 1;
    // A five-second cycle would still be running after 1.1 s, so the effect can end that early
    // only because Stop() ended emission and the last particles died.
    effect->duration = 5;
    effect->Play();
    effect->Simulate(0.1f);
    effect->Stop();
    EXPECT_TRUE(effect->isPlaying());
    EXPECT_EQ(effect->particleCount(), 4);
    Run(*effect, 1);
    EXPECT_FALSE(effect->isPlaying());

    effect->Play();
    effect->Simulate(0.1f);
    // With true, the living particles are removed at once, so playing ends without another step.
    effect->Stop(true);
    EXPECT_EQ(effect->particleCount(), 0);
    EXPECT_FALSE(effect->isPlaying());
}

TEST_F(ParticleEffectTest, GravityPullsParticlesInWorldSpace) {
    auto* effect = Effect();
    effect->bursts = {{0, 1}};
    effect->startLifetime = 10;
    effect->gravity = {0, -10, 0};
    effect->transform().SetPosition({3, 0, 0});
    effect->Play();
    Run(*effect, 1.0f);
    // Born in the first step, then nine steps of 0.1 s: 10 * 0.01 * (1 + 2 + ... + 9) = 4.5 units.
    engine::Vec3 p = effect->ParticlePosition(0);
    // Velocity grows before the position moves, so the first of the nine steps already covers 10 *
    // 0.1 * 0.1 = 0.1 units.
    EXPECT_NEAR(p.y, -4.5f, 1e-4);
    EXPECT_NEAR(p.x, 3, 1e-5);
    effect->transform().SetPosition({0, 0, 0});  // world-space particles stay where they are
    EXPECT_NEAR(effect->ParticlePosition(0).x, 3, 1e-5);
}

TEST_F(ParticleEffectTest, ColourAndSizeOverLifetimeShowInThePixels) {
    auto* camera = MakeCamera();
    auto* effect = Effect();
    effect->sharedMaterial->SetMainTexture(Plain({255, 255, 255, 255}));
    effect->bursts = {{0, 1}};
    effect->startLifetime = 1;
    effect->startSize = 2;  // the whole 2 x 2 view
    effect->startColor = {1, 0, 0, 1};
    effect->colorOverLifetime = engine::Gradient::Between({1, 1, 1, 1}, {1, 1, 1, 0});
    effect->sizeOverLifetime = engine::Curve::Linear(1, 0.5f);
    effect->Play();
    // A tiny step gives birth to the particle while its age is almost zero, so it still has nearly
    // full size and colour.
    effect->Simulate(0.001f);
    engine::RenderTarget target(8, 8);
    camera->RenderInto(target);
    EXPECT_TRUE(Near(target.Pixels().At(0, 0), kRed, 2));
    // At about half its life the size is 2 * 0.75 = 1.5 units, or 6 of the 8 pixels. Columns and
    // rows 0 and 7 are free again, and red at half alpha over black is about 127.
    Run(*effect, 0.5f);
    camera->RenderInto(target);
    EXPECT_EQ(target.Pixels().At(0, 0), kBlack);                       // shrunk to three quarters
    EXPECT_TRUE(Near(target.Pixels().At(4, 4), {127, 0, 0, 255}, 3));  // half faded
}

TEST_F(ParticleEffectTest, TrailPointsExpireAfterTheTrailTime) {
    auto* trail = engine::SceneObject::Create("Ball")->AddComponent<engine::TrailRenderer>();
    trail->time = 0.25f;
    for (int i = 0; i < 5; ++i) {
        trail->transform().SetPosition({i * 1.0f, 0, 0});
        engine.Step(0.1f);
    }
    // After the fifth step the points are 0, 0.1, 0.2, 0.3 and 0.4 s old, and those older than
    // 0.25 s are dropped.
    EXPECT_EQ(trail->positionCount(), 3);  // laid at 0.3, 0.4, 0.5; older ones are gone
    trail->time = 0;
    engine.Step(0.1f);
    EXPECT_EQ(trail->positionCount(), 1);  // only the point laid this frame
}

TEST_F(ParticleEffectTest, LineRendererDrawsAStripThroughItsPoints) {
    auto* camera = MakeCamera();
    auto* line = engine::SceneObject::Create("Track")->AddComponent<engine::LineRenderer>();
    line->sharedMaterial->SetMainTexture(Plain({255, 255, 255, 255}));
    line->colorGradient = engine::Gradient::Constant({1, 0, 0, 1});
    // 0.5 units are 2 pixels, so the strip around y = 0 fills rows 3 and 4; rows 1 and 6 must stay
    // black.
    line->startWidth = line->endWidth = 0.5f;
    line->SetPositions({{-1, 0, 0}, {0, 0, 0}, {1, 0, 0}});  // across the middle of the 2 x 2 view
    engine::RenderTarget target(8, 8);
    camera->RenderInto(target);
    EXPECT_EQ(target.Pixels().At(1, 3), kRed);
    EXPECT_EQ(target.Pixels().At(6, 4), kRed);
    EXPECT_EQ(target.Pixels().At(4, 1), kBlack);
    EXPECT_EQ(target.Pixels().At(4, 6), kBlack);
}

}  // namespace
