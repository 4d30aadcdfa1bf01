#pragma once
// Handles to tweens owned by a TweenSystem. A handle is a small value that reads as dead once its
// tween has finished or was killed; every call on a dead handle does nothing.
#include <cstdint>
#include <string>
#include <utility>

#include "engine/Object.h"
#include "tween/Tween.h"

namespace tween {

class TweenSystem;
class Sequence;

// The live tween behind (system, slot, generation), or null. Peek only looks: it leaves the tween
// where the system steps it.
Tween* ResolveTween(TweenSystem* system, uint32_t slot, uint32_t generation);
const Tween* PeekTween(const TweenSystem* system, uint32_t slot, uint32_t generation);

// Fluent settings shared by tween and sequence handles; each returns the handle itself so that
// calls chain: Tweens::LocalMove(t, to, 0.3f).SetEase(Ease::OutBack).OnComplete(done).
template <class Self>
class BasicHandle {
  public:
    BasicHandle() = default;
    BasicHandle(TweenSystem* system, uint32_t slot, uint32_t generation)
        : system_(system), slot_(slot), generation_(generation) {}

    Tween* Get() const { return ResolveTween(system_, slot_, generation_); }
    bool IsAlive() const { return PeekTween(system_, slot_, generation_) != nullptr; }
    explicit operator bool() const { return IsAlive(); }
    bool IsPlaying() const {
        const Tween* tween = PeekTween(system_, slot_, generation_);
        return tween && !tween->paused;
    }

    Self SetEase(Ease ease, float overshoot = kDefaultOvershoot) const {
        return Set([&](TweenSettings& s) {
            s.ease = ease;
            s.overshoot = overshoot;
        });
    }
    Self SetDelay(float seconds) const {
        return Set([&](TweenSettings& s) { s.delay = seconds; });
    }
    // `loops` -1 loops forever.
    Self SetLoops(int loops, LoopType type = LoopType::Restart) const {
        return Set([&](TweenSettings& s) {
            s.loops = loops;
            s.loopType = type;
        });
    }
    Self SetRelative(bool relative = true) const {
        return Set([&](TweenSettings& s) { s.relative = relative; });
    }
    Self SetUpdate(bool unscaled) const {
        return Set([&](TweenSettings& s) { s.unscaled = unscaled; });
    }
    Self SetTimeScale(float scale) const {
        return Set([&](TweenSettings& s) { s.timeScale = scale; });
    }
    Self SetId(int id) const { return SetIdValue(id); }
    Self SetId(std::string id) const { return SetIdValue(std::move(id)); }
    Self SetId(const char* id) const { return SetIdValue(std::string(id)); }
    Self SetId(const void* id) const { return SetIdValue(id); }
    Self SetTarget(const void* target) const {
        return Set([&](TweenSettings& s) { s.target = target; });
    }
    // The tween ends, untouched and without callbacks, on the first step at which this says false.
    Self SetGuard(std::function<bool()> isTargetAlive) const {
        return Set([&](TweenSettings& s) { s.Extras().isTargetAlive = std::move(isTargetAlive); });
    }
    // Ties the tween to an engine object: its target for kill-by-target, and its guard.
    Self Bind(engine::Object& target) const {
        return Set([&](TweenSettings& s) {
            s.target = &target;
            s.targetLife = target.life();
        });
    }

    Self OnStart(TweenCallback callback) const { return SetCallback(&TweenExtras::onStart, callback); }
    Self OnUpdate(TweenCallback callback) const { return SetCallback(&TweenExtras::onUpdate, callback); }
    Self OnStepComplete(TweenCallback callback) const {
        return SetCallback(&TweenExtras::onStepComplete, callback);
    }
    Self OnComplete(TweenCallback callback) const { return SetCallback(&TweenExtras::onComplete, callback); }

    void Pause() const { SetPaused(true); }
    void Play() const { SetPaused(false); }
    void Restart() const {
        if (Tween* tween = Get()) tween->Restart();
    }
    // Jumps to the end: final values set, completion callbacks fired.
    void Complete() const {
        if (Tween* tween = Get()) tween->Complete();
    }
    // Ends the tween; with `complete` it first jumps to the end.
    void Kill(bool complete = false) const {
        Tween* tween = Get();
        if (!tween) return;
        if (complete) tween->Complete();
        tween->Kill();
    }

  protected:
    friend class TweenSystem;

    template <class Change>
    Self Set(Change&& change) const {
        if (Tween* tween = Get()) change(tween->settings);
        return static_cast<const Self&>(*this);
    }
    Self SetIdValue(TweenId id) const {
        return Set([&](TweenSettings& s) { s.Extras().id = std::move(id); });
    }
    Self SetCallback(TweenCallback TweenExtras::*slot, TweenCallback& callback) const {
        return Set([&](TweenSettings& s) { s.Extras().*slot = std::move(callback); });
    }
    void SetPaused(bool paused) const {
        if (Tween* tween = Get()) tween->paused = paused;
    }

    TweenSystem* system_ = nullptr;
    uint32_t slot_ = 0;
    uint32_t generation_ = 0;
};

class TweenHandle : public BasicHandle<TweenHandle> {
  public:
    using BasicHandle::BasicHandle;
};

class SequenceHandle : public BasicHandle<SequenceHandle> {
  public:
    using BasicHandle::BasicHandle;
    operator TweenHandle() const { return {system_, slot_, generation_}; }

    // Children must be configured (delay, loops) before they are placed: their length is fixed
    // then. Placing a started tween, or changing a started sequence, does nothing.
    SequenceHandle Append(const TweenHandle& child) const;
    SequenceHandle Join(const TweenHandle& child) const;  // at the start of the last placed tween
    SequenceHandle Insert(float time, const TweenHandle& child) const;
    SequenceHandle AppendInterval(float seconds) const;
    SequenceHandle PrependInterval(float seconds) const;
    SequenceHandle AppendCallback(TweenCallback callback) const;
    SequenceHandle InsertCallback(float time, TweenCallback callback) const;

  private:
    // The sequence while it may still be changed, else null.
    Sequence* Editable() const;
    template <class Place>
    SequenceHandle Adopt(const TweenHandle& child, Place&& place) const;
};

}  // namespace tween
