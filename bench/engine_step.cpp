// One engine frame over 5,000 updating components, alone and with 1,000 running tweens, against a bare
// loop of virtual Update calls over the same components. The frame path should cost at most 3x the
// bare loop, and 2x with the tweens.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "goal_report.h"
#include "tween/Tweens.h"

namespace {

constexpr int kObjects = 5000;
constexpr int kTweens = 1000;

// Trivial per-frame work the compiler cannot drop: the state lives in the component.
class Ticker : public engine::Cloneable<Ticker> {
  public:
    void Update() override { state_ = state_ * 1664525u + 1013904223u; }

  private:
    uint32_t state_ = 1;
};

// An engine holding the scene both benchmarks use.
struct World {
    explicit World(int tweens = 0) {
        components.reserve(kObjects);
        for (int i = 0; i < kObjects; ++i)
            components.push_back(engine::SceneObject::Create("Ticker")->AddComponent<Ticker>());
        // Endless back-and-forth moves, so every measured frame steps all of them.
        for (int i = 0; i < tweens; ++i)
            tween::Tweens::LocalMove(components[i]->transform(), {1, 2, 0}, 0.5f)
                .SetLoops(-1, tween::LoopType::Yoyo);
        engine.Step(1.0f / 60);  // Start runs once, outside the measured frames
    }
    engine::Engine engine;
    std::vector<engine::Component*> components;
};

void BM_EngineStep(benchmark::State& state) {
    World world;
    for (auto _ : state) world.engine.Step(1.0f / 60);
    state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_EngineStep);

void BM_EngineStepWithTweens(benchmark::State& state) {
    World world(kTweens);
    for (auto _ : state) world.engine.Step(1.0f / 60);
    // What the tweens wrote is read, so none of their work can be left out.
    float moved = 0;
    for (int i = 0; i < kTweens; ++i) moved += world.components[i]->transform().localPosition().y;
    benchmark::DoNotOptimize(moved);
    state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_EngineStepWithTweens);

void BM_BareVirtualLoop(benchmark::State& state) {
    World world;
    for (auto _ : state) {
        for (engine::Component* c : world.components) c->Update();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_BareVirtualLoop);

}  // namespace

int main(int argc, char** argv) {
    engine::Log::SetPrinting(false);
    return bench::RunWithGoals(
        argc, argv,
        {{"engine step", "BM_EngineStep", "BM_BareVirtualLoop", 3.0},
         {"engine step, 1,000 tweens", "BM_EngineStepWithTweens", "BM_BareVirtualLoop", 2.0}});
}
