#pragma once
// The engine: one per process, driven one frame at a time by Step(dt).
//
// Frame order: backend events -> UI event dispatch -> Start of new components -> Update -> due
// invocations -> routines -> tweens -> LateUpdate -> end-of-frame destruction -> pending scene loads ->
// render. Other systems plug into a phase with AddFrameHook; a phase's hooks run after the engine's own
// work for that phase, in the order they were added.
#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "engine/Screen.h"
#include "engine/Time.h"
#include "engine/UpdateList.h"

namespace engine {

class Object;
struct ObjectLife;
class Component;
class SceneManager;
class Resources;
class RoutineRunner;
class InvocationQueue;

enum class FramePhase {
    Events,
    UiEvents,
    Start,
    Update,
    Invocations,
    Routines,
    Tweens,
    LateUpdate,
    Destruction,
    SceneLoads,
    Render,
};
inline constexpr int kFramePhaseCount = static_cast<int>(FramePhase::Render) + 1;

using HookId = uint64_t;

// The platform side (window, pointer, focus, quit), polled at the start of every frame.
class Backend {
  public:
    // A quiet game still steps a frame this often, so a change nothing announced shows within it.
    static constexpr double kIdleCheckSeconds = 0.5;

    virtual ~Backend() = default;
    virtual void PollEvents(class Engine& engine) = 0;
};

class Engine {
  public:
    // A second engine while one lives throws std::logic_error.
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The living engine; throws std::logic_error when there is none.
    static Engine& Current();
    static bool Exists() { return current_ != nullptr; }

    // Runs one frame with a frame time of dt seconds (negative counts as 0).
    void Step(float dt);
    bool inFrame() const { return inFrame_; }

    HookId AddFrameHook(FramePhase phase, std::function<void()> hook);
    void RemoveFrameHook(HookId id);

    // Not owned; nullptr detaches it.
    void SetBackend(Backend* backend) { backend_ = backend; }

    // Deliver OnApplicationFocus / OnApplicationPause to every active and enabled component, on change.
    void SetFocus(bool hasFocus);
    bool hasFocus() const { return hasFocus_; }
    void SetPaused(bool paused);
    bool isPaused() const { return paused_; }

    // Asks for the next frame as soon as the frame rate allows: something is moving or input arrived.
    // Without a request a windowed loop may wait for events until the next scheduled work.
    void RequestFrame() { frameRequested_ = true; }
    // Seconds of real time from the end of the last frame until the engine has work of its own: 0 when
    // the next frame should follow at once (a frame was requested, components wait to start, a routine
    // waits for a frame or a condition, a scene is to load), the time to the next invocation, timed
    // routine or delayed destruction otherwise, infinity when nothing is scheduled.
    double SecondsUntilWork() const;

    void RequestQuit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    const Clock& clock() const { return clock_; }

  private:
    friend class Time;
    friend class Screen;
    friend class Object;
    friend class Component;
    friend class SceneObject;
    friend class SceneManager;
    friend class Resources;

    struct Hook {
        HookId id;
        std::function<void()> call;
        bool removed = false;  // erased after its phase, never while it may be running
    };
    struct DelayedDestroy {
        std::shared_ptr<ObjectLife> life;
        Object* object;
        double dueTime;
    };

    void RunHooks(FramePhase phase);
    void RunStarts();
    void RunDestructions();
    void AdvanceClock(float dt);
    template <class Deliver>
    void DeliverToLiveComponents(Deliver deliver);

    // Component lists of the frame loop.
    void Enlist(Component& component);
    void Delist(Component& component);
    // Destroyed objects are freed at the end of the frame, so code still on the stack may touch them.
    void Bury(std::unique_ptr<Object> object);
    void ScheduleDestroy(Object& object, float delay);

    static Engine* current_;

    Clock clock_;
    ScreenState screen_;
    UpdateList starts_;
    UpdateList updates_;
    UpdateList lateUpdates_;
    std::unique_ptr<RoutineRunner> routines_;
    std::unique_ptr<InvocationQueue> invocations_;
    std::unique_ptr<SceneManager> scenes_;
    std::unique_ptr<Resources> resources_;
    std::array<std::deque<Hook>, kFramePhaseCount> hooks_;  // deque: adding keeps running hooks in place
    std::vector<DelayedDestroy> delayedDestroys_;
    std::vector<std::unique_ptr<Object>> graveyard_;
    Backend* backend_ = nullptr;
    HookId nextHookId_ = 1;
    bool inFrame_ = false;
    bool hasFocus_ = true;
    bool paused_ = false;
    bool quitRequested_ = false;
    bool frameRequested_ = false;
};

}  // namespace engine
