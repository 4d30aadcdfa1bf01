#pragma once
// Owns every tween and moves them once per frame. Callers hold handles; a tween lives until it
// completes or is killed, a sequence's children as long as the sequence.
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "tween/PlainTween.h"
#include "tween/TweenHandle.h"

namespace tween {

class TweenSystem {
  public:
    TweenSystem() = default;
    TweenSystem(const TweenSystem&) = delete;
    TweenSystem& operator=(const TweenSystem&) = delete;

    // Takes the tween over; it first moves on the next pulse.
    TweenHandle Add(std::unique_ptr<Tween> tween);
    SequenceHandle NewSequence();

    // One step of every playing tween: unscaled tweens take `unscaledDt`, the others `scaledDt`.
    void Pulse(float scaledDt, float unscaledDt);

    // Kill the tweens (not the children of sequences) whose target or identifier matches; with
    // `complete` each first jumps to its end. They return how many were killed.
    int Kill(const void* targetOrId, bool complete = false);
    int Kill(int id, bool complete = false);
    int Kill(std::string_view id, bool complete = false);
    int Kill(const char* id, bool complete = false) { return Kill(std::string_view(id), complete); }
    int KillAll(bool complete = false);

    bool IsTweening(const void* target) const;
    // Tweens alive outside sequences (paused ones included).
    int ActiveCount() const;
    bool HasActive() const;

    // The live tween behind a handle, for reading and changing it; null when it is gone.
    Tween* Resolve(uint32_t slot, uint32_t generation);
    // The same for a look at whether it lives and plays, which leaves a plain tween on the plain step.
    const Tween* Peek(uint32_t slot, uint32_t generation) const;
    // Makes `child` part of `sequence`; null when it cannot be (dead, started, already placed,
    // or the sequence itself or one of its parents).
    Tween* Adopt(uint32_t sequenceSlot, const TweenHandle& child);

  private:
    static constexpr uint32_t kNoParent = UINT32_MAX;
    static constexpr uint32_t kNotActive = UINT32_MAX;
    struct Slot {
        std::unique_ptr<Tween> tween;
        uint32_t generation = 0;
        uint32_t parent = kNoParent;
        uint32_t active = kNotActive;  // index in active_
        std::vector<uint32_t> children;
    };
    template <class Match>
    int KillMatching(Match&& match, bool complete);
    bool IsRunningTopLevel(uint32_t slot) const;
    void StepFull(size_t index, float scaledDt, float unscaledDt);
    // Gives a plain tween's play head back to the tween object, which takes the full step from now on.
    void HandBack(size_t index);
    uint32_t Store(std::unique_ptr<Tween> tween);
    void Release(uint32_t slot);
    void EndBusy();
    void DropEnded();

    std::vector<Slot> slots_;
    std::vector<uint32_t> freeSlots_;
    std::vector<uint32_t> active_;  // top-level tweens, in the order they were added
    PlainTweens plain_;             // the plain state of each of active_
    int busy_ = 0;                  // nesting depth of pulses and kills
    uint32_t pulses_ = 0;           // pulses begun, to notice one begun from within another
    bool dropPending_ = false;
};

}  // namespace tween
