/*
 * Drives one frame at a time: Step advances the clock, then runs the engine's own work and the
 * added hooks phase by phase, and frees buried objects last. A component enters through Enlist,
 * waits in starts_ until RunStarts has called its Start, and only then joins the update lists.
 * Destruction requests collect in delayedDestroys_ until they are due on the scaled clock.
 * SecondsUntilWork reads the pending work to tell a loop how long it can wait.
 */
#include "engine/Engine.h"

#include <algorithm>
#include <stdexcept>

#include "engine/Component.h"
#include "engine/InvocationQueue.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/RoutineRunner.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/SceneObject.h"

namespace engine {

namespace {
// Absorbs rounding from summing frame times, so a destruction due at 1.0 still runs when the clock
// has reached 0.9999995.
constexpr double kTimeTolerance = 1e-6;

// Clears the in-frame flag even when a hook throws, so the engine stays usable.
struct FrameScope {
    bool& inFrame;
    explicit FrameScope(bool& flag) : inFrame(flag) { inFrame = true; }
    ~FrameScope() { inFrame = false; }
};
}  // namespace

Engine* Engine::current_ = nullptr;

Engine::Engine() {
    if (current_) throw std::logic_error("An engine is already running in this process");
    current_ = this;
    routines_ = std::make_unique<RoutineRunner>();
    invocations_ = std::make_unique<InvocationQueue>();
    scenes_.reset(new SceneManager());
    resources_.reset(new Resources());
}

Engine::~Engine() {
    // Objects go first, while routines, invocations and resources still exist for their teardown
    // to use. current_ is cleared last, so Engine::Current() keeps working until then.
    scenes_->DestroyEverything();
    graveyard_.clear();
    resources_.reset();
    routines_.reset();
    invocations_.reset();
    scenes_.reset();
    current_ = nullptr;
}

Engine& Engine::Current() {
    if (!current_) throw std::logic_error("No engine is running");
    return *current_;
}

void Engine::Step(float dt) {
    if (inFrame_) {
        Log::Error("Engine::Step was called during a frame");
        return;
    }
    FrameScope frame(inFrame_);
    // Cleared before the frame's work, so a request made during this frame survives to ask for the
    // next one.
    frameRequested_ = false;
    AdvanceClock(dt);
    if (backend_) backend_->PollEvents(*this);
    RunHooks(FramePhase::Events);
    RunHooks(FramePhase::UiEvents);
    RunStarts();
    RunHooks(FramePhase::Start);
    updates_.Walk([](Component* c) { c->Update(); });
    RunHooks(FramePhase::Update);
    invocations_->RunDue(clock_);
    RunHooks(FramePhase::Invocations);
    routines_->ResumeDue();
    RunHooks(FramePhase::Routines);
    RunHooks(FramePhase::Tweens);
    lateUpdates_.Walk([](Component* c) { c->LateUpdate(); });
    RunHooks(FramePhase::LateUpdate);
    RunDestructions();
    RunHooks(FramePhase::Destruction);
    scenes_->ProcessPending();
    RunHooks(FramePhase::SceneLoads);
    RunHooks(FramePhase::Render);
    if (!graveyard_.empty()) {
        auto dead = std::move(graveyard_);  // freeing may not add to the list being cleared
        dead.clear();
    }
}

double Engine::SecondsUntilWork() const {
    if (frameRequested_ || !starts_.empty() || scenes_->HasPending()) return 0;
    double seconds = std::min(routines_->SecondsUntilDue(clock_), invocations_->SecondsUntilDue(clock_));
    for (const DelayedDestroy& d : delayedDestroys_)
        if (d.object && d.life->alive) seconds = std::min(seconds, clock_.RealSecondsUntil(d.dueTime));
    return std::max(seconds, 0.0);
}

void Engine::AdvanceClock(float dt) {
    dt = std::max(dt, 0.0f);
    ++clock_.frameCount;
    clock_.unscaledDeltaTime = dt;
    // At dt 0.02 and timeScale 0.5, time moves by 0.01 while unscaledTime and realtime move by
    // 0.02.
    clock_.deltaTime = dt * clock_.timeScale;
    clock_.time += clock_.deltaTime;
    clock_.unscaledTime += dt;
    clock_.realtime += dt;
}

HookId Engine::AddFrameHook(FramePhase phase, std::function<void()> hook) {
    const HookId id = nextHookId_++;
    hooks_[static_cast<int>(phase)].push_back({id, std::move(hook)});
    return id;
}

void Engine::RemoveFrameHook(HookId id) {
    for (auto& phase : hooks_)
        for (Hook& hook : phase)
            if (hook.id == id) hook.removed = true;
}

void Engine::RunHooks(FramePhase phase) {
    auto& hooks = hooks_[static_cast<int>(phase)];
    if (hooks.empty()) return;
    const size_t count = hooks.size();  // hooks added now first run next frame
    bool removed = false;
    // Walks by index because a hook that adds another to this deque invalidates iterators.
    for (size_t i = 0; i < count; ++i) {
        if (!hooks[i].removed) hooks[i].call();
        // Read after the call to catch a hook that removed itself. One removed by a later hook of
        // the same phase is erased on the next run at the latest.
        removed = removed || hooks[i].removed;
    }
    if (removed) std::erase_if(hooks, [](const Hook& h) { return h.removed; });
}

void Engine::Enlist(Component& c) {
    if (!c.started_) {
        starts_.Add(&c, c.startSlot_);
        return;
    }
    if (c.hooks_ & kHookUpdate) updates_.Add(&c, c.updateSlot_);
    if (c.hooks_ & kHookLateUpdate) lateUpdates_.Add(&c, c.lateUpdateSlot_);
}

void Engine::Delist(Component& c) {
    starts_.Remove(c.startSlot_);
    updates_.Remove(c.updateSlot_);
    lateUpdates_.Remove(c.lateUpdateSlot_);
}

void Engine::RunStarts() {
    starts_.Walk([this](Component* c) {
        starts_.Remove(c->startSlot_);
        // Set before Start, so an Enlist reached from inside it picks the update lists rather than
        // queueing a second start.
        c->started_ = true;
        c->Start();
        if (c->live_) Enlist(*c);
    });
}

void Engine::Bury(std::unique_ptr<Object> object) {
    graveyard_.push_back(std::move(object));
}

void Engine::ScheduleDestroy(Object& object, float delay) {
    // With delay 0 the due time is the current time, so the object goes in this frame's
    // RunDestructions, or the next frame's if that has already run.
    delayedDestroys_.push_back({object.life(), &object, clock_.time + std::max(delay, 0.0f)});
}

void Engine::RunDestructions() {
    if (delayedDestroys_.empty()) return;
    // By index over the growing list: OnDestroy may ask for more end-of-frame destruction.
    for (size_t i = 0; i < delayedDestroys_.size(); ++i) {
        DelayedDestroy& d = delayedDestroys_[i];
        if (!d.object) continue;
        // Something else destroyed it first, for instance an earlier entry for the same object.
        // The shared life can still be read after the object is freed.
        if (!d.life->alive) {
            d.object = nullptr;
            continue;
        }
        if (clock_.time + kTimeTolerance < d.dueTime) continue;
        // Emptied before the call, because destruction may append entries and move d.
        Object* object = std::exchange(d.object, nullptr);
        Object::DestroyNow(object);
    }
    std::erase_if(delayedDestroys_, [](const DelayedDestroy& d) { return !d.object; });
}

template <class Deliver>
void Engine::DeliverToLiveComponents(Deliver deliver) {
    // Collects weak handles first, since a handler may destroy or disable other components; those
    // are then skipped when their turn comes.
    std::vector<Ref<Component>> receivers;
    for (Scene* scene : scenes_->SearchOrder())
        for (SceneObject* root : scene->GetRootObjects())
            for (Component* c : root->GetComponentsInChildren<Component>()) receivers.emplace_back(c);
    for (const Ref<Component>& receiver : receivers)
        if (Component* c = receiver.get(); c && c->live_) deliver(*c);
}

void Engine::SetFocus(bool hasFocus) {
    if (hasFocus_ == hasFocus) return;
    hasFocus_ = hasFocus;
    DeliverToLiveComponents([hasFocus](Component& c) { c.OnApplicationFocus(hasFocus); });
}

void Engine::SetPaused(bool paused) {
    if (paused_ == paused) return;
    paused_ = paused;
    DeliverToLiveComponents([paused](Component& c) { c.OnApplicationPause(paused); });
}

}  // namespace engine
