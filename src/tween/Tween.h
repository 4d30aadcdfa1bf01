#pragma once
// One animation on the tween clock: delay, loops, easing, callbacks. Subclasses say what a
// point of the curve does (set a value, drive a timeline).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <variant>

#include "engine/Object.h"
#include "tween/Ease.h"
#include "tween/Pick.h"

namespace tween {

using TweenCallback = std::function<void()>;
// Identifier for kill-by-id: none, a number, a text or an object.
using TweenId = std::variant<std::monostate, int, std::string, const void*>;

enum class LoopType : uint8_t {
    Restart,      // every loop starts again from the start value
    Yoyo,         // every other loop plays backwards
    Incremental,  // every loop continues from where the previous one ended
};

// A play head's place among the loops: which loop, and how far into it (0..1).
struct LoopPoint {
    int index;
    float fraction;
};
// `position` (>= 0) seconds into loops of `length` (> 0) seconds each.
inline LoopPoint PointInLoops(float position, float length) {
    // position >= 0, so truncation is the floor.
    float loopsPlayed = position / length;
    int index = static_cast<int>(loopsPlayed);
    return {index, loopsPlayed - static_cast<float>(index)};
}
// What the ease is given at `point`: every other loop of a yoyo plays backwards. Without a branch, so
// that loops over many points vectorise.
inline float EaseInput(bool yoyo, LoopPoint point) {
    const uint32_t backwards = static_cast<uint32_t>(yoyo) & static_cast<uint32_t>(point.index) & 1u;
    return Pick(0u - backwards, 1 - point.fraction, point.fraction);
}

struct PlainTween;

// What few tweens have: a liveness test of their own, callbacks, an identifier. Kept apart so that a
// step reads only the settings below.
struct TweenExtras {
    std::function<bool()> isTargetAlive;  // any other liveness test
    TweenCallback onUpdate, onStepComplete, onComplete, onStart;
    TweenId id;
};

// What every step reads comes first, so that a step touches few cache lines.
struct TweenSettings {
    float duration = 0;
    float delay = 0;
    int loops = 1;  // -1 loops forever
    float overshoot = kDefaultOvershoot;
    float timeScale = 1;
    LoopType loopType = LoopType::Restart;
    bool relative = false;  // the end value is an offset from the start value
    bool unscaled = false;  // runs on unscaled time (keeps going while the game is paused)
    EaseCurve ease = Ease::OutQuad;
    std::shared_ptr<engine::ObjectLife> targetLife;  // set by binding to an engine object
    const void* target = nullptr;                    // the object animated, for kill-by-target
    std::unique_ptr<TweenExtras> extras;             // none until one is set

    TweenExtras& Extras() {
        if (!extras) extras = std::make_unique<TweenExtras>();
        return *extras;
    }
    const TweenId& Id() const {
        static const TweenId none;
        return extras ? extras->id : none;
    }
};

class Tween {
  public:
    explicit Tween(float duration) { settings.duration = duration; }
    virtual ~Tween() = default;
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;

    // Moves the play head by dt seconds of this tween's own clock (time scale applied).
    void Advance(float dt);
    // Puts the play head at `elapsed` seconds since play began, delay included. Callbacks fire
    // only when `fireCallbacks` is set (a sequence rewinding its children moves them silently).
    void GoTo(float elapsed, bool fireCallbacks);
    // Jumps to the end (an endless tween to the end of its current loop) and fires completion.
    void Complete();
    // Back to the start value, delay included; plays on.
    void Restart();
    // Ends without touching the target again.
    void Kill() { killed_ = true; }

    bool IsStarted() const { return started_; }
    bool IsFinished() const { return finished_; }
    bool IsKilled() const { return killed_; }
    bool IsDone() const { return finished_ || killed_; }
    float Elapsed() const { return elapsed_; }
    int CompletedLoops() const { return completedLoops_; }
    // Delay plus every loop; an endless tween counts one loop.
    float Span() const;

    // A started, playing tween without callbacks or guard whose target the system can write itself
    // fills `plain` and lets the system step it; the system hands the play head back with
    // TakePlayHead before anything else reads or changes the tween.
    bool ToPlain(PlainTween& plain) const;
    void TakePlayHead(float elapsed);

  protected:
    // Called once, when the play head first leaves the delay: capture start values here.
    virtual void Startup() = 0;
    // Shows the curve point `eased` (0..1 once eased, may overshoot) of loop `loopIndex`.
    virtual void Render(float eased, int loopIndex, bool fireCallbacks) = 0;
    // Says what `plain` writes and from which curve; false for a tween the system cannot step itself.
    virtual bool DescribeTarget(PlainTween&) const { return false; }

  private:
    struct Place {
        int loopIndex;
        float fraction;  // 0..1 within the loop
        int completedLoops;
        bool done;
    };
    Place Locate(float position) const;
    int LoopCount() const;
    void RenderLoop(int loopIndex, float fraction, bool fireCallbacks);
    bool TargetGone();
    // The common step in a few reads: a started tween without callbacks whose play head stays in
    // the loop it was in. False, with nothing changed, when the full GoTo is needed.
    bool StepWithinLoop(float elapsed);
    // Kills the tween once its target is gone; true when it is killed.
    bool StopIfTargetGone();
    void Fire(TweenCallback TweenExtras::*callback) const {
        if (settings.extras && settings.extras.get()->*callback) (settings.extras.get()->*callback)();
    }

    // The play state comes first, next to the settings' leading fields: one step reads little else.
    float elapsed_ = 0;
    int completedLoops_ = 0;
    bool started_ = false;
    bool finished_ = false;
    bool killed_ = false;

  public:
    bool paused = false;

  private:
    // The target's life as last seen alive, and the count of ended lives then (see ObjectLife).
    const engine::ObjectLife* lifeSeen_ = nullptr;
    uint64_t lifeSeenAt_ = 0;

  public:
    TweenSettings settings;
};

}  // namespace tween
