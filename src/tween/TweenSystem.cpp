#include "tween/TweenSystem.h"

#include <algorithm>

#include "engine/Log.h"
#include "tween/Sequence.h"

namespace tween {

Tween* ResolveTween(const TweenSystem* system, uint32_t slot, uint32_t generation) {
    return system ? system->Resolve(slot, generation) : nullptr;
}

Tween* TweenSystem::Resolve(uint32_t slot, uint32_t generation) const {
    if (slot >= slots_.size()) return nullptr;
    const Slot& entry = slots_[slot];
    if (entry.generation != generation || !entry.tween || entry.tween->IsDone()) return nullptr;
    return entry.tween.get();
}

uint32_t TweenSystem::Store(std::unique_ptr<Tween> tween) {
    uint32_t slot;
    if (freeSlots_.empty()) {
        slot = static_cast<uint32_t>(slots_.size());
        slots_.emplace_back();
    } else {
        slot = freeSlots_.back();
        freeSlots_.pop_back();
    }
    slots_[slot].tween = std::move(tween);
    active_.push_back(slot);
    return slot;
}

TweenHandle TweenSystem::Add(std::unique_ptr<Tween> tween) {
    uint32_t slot = Store(std::move(tween));
    return {this, slot, slots_[slot].generation};
}

SequenceHandle TweenSystem::NewSequence() {
    uint32_t slot = Store(std::make_unique<Sequence>());
    return {this, slot, slots_[slot].generation};
}

Tween* TweenSystem::Adopt(uint32_t sequenceSlot, const TweenHandle& child) {
    Tween* tween = Resolve(child.slot_, child.generation_);
    if (!tween) return nullptr;
    uint32_t childSlot = child.slot_;
    bool cycle = false;
    for (uint32_t s = sequenceSlot; s != kNoParent && !cycle; s = slots_[s].parent) cycle = s == childSlot;
    if (cycle || tween->IsStarted() || slots_[childSlot].parent != kNoParent) {
        engine::Log::Warning("tween: a tween that started or is placed already cannot join a sequence");
        return nullptr;
    }
    slots_[childSlot].parent = sequenceSlot;
    slots_[sequenceSlot].children.push_back(childSlot);
    return tween;
}

bool TweenSystem::IsRunningTopLevel(uint32_t slot) const {
    const Slot& entry = slots_[slot];
    return entry.tween && entry.parent == kNoParent && !entry.tween->IsDone();
}

void TweenSystem::Pulse(float scaledDt, float unscaledDt) {
    ++busy_;
    // Tweens added during the pulse (from callbacks) wait for the next one.
    size_t count = active_.size();
    for (size_t i = 0; i < count; ++i) {
        uint32_t slot = active_[i];
        if (!IsRunningTopLevel(slot)) {
            dropPending_ = true;  // ended, killed through its handle, or placed in a sequence
            continue;
        }
        Tween& tween = *slots_[slot].tween;
        tween.Advance(tween.settings.unscaled ? unscaledDt : scaledDt);
        dropPending_ = dropPending_ || tween.IsDone();
    }
    EndBusy();
}

void TweenSystem::EndBusy() {
    // Slots are freed only when no walk over them (a pulse, a kill) is under way.
    if (--busy_ == 0 && dropPending_) DropEnded();
}

void TweenSystem::DropEnded() {
    dropPending_ = false;
    std::erase_if(active_, [this](uint32_t slot) {
        Slot& entry = slots_[slot];
        if (!entry.tween) return true;               // a child freed with its sequence earlier in this pass
        if (entry.parent != kNoParent) return true;  // now driven by its sequence
        if (!entry.tween->IsDone()) return false;
        Release(slot);
        return true;
    });
}

void TweenSystem::Release(uint32_t slot) {
    Slot& entry = slots_[slot];
    for (uint32_t child : entry.children) Release(child);
    entry.tween.reset();
    entry.children.clear();
    entry.parent = kNoParent;
    ++entry.generation;
    freeSlots_.push_back(slot);
}

template <class Match>
int TweenSystem::KillMatching(Match&& match, bool complete) {
    ++busy_;
    int killed = 0;
    // Completion callbacks may add tweens: walk by index and look each slot up again.
    for (size_t i = 0; i < active_.size(); ++i) {
        uint32_t slot = active_[i];
        if (!IsRunningTopLevel(slot) || !match(slots_[slot].tween->settings)) continue;
        Tween* tween = slots_[slot].tween.get();
        if (complete) tween->Complete();
        tween->Kill();
        ++killed;
        dropPending_ = true;
    }
    EndBusy();
    return killed;
}

int TweenSystem::Kill(const void* targetOrId, bool complete) {
    return KillMatching(
        [&](const TweenSettings& s) {
            auto* id = std::get_if<const void*>(&s.Id());
            return s.target == targetOrId || (id && *id == targetOrId);
        },
        complete);
}

int TweenSystem::Kill(int id, bool complete) {
    return KillMatching(
        [&](const TweenSettings& s) {
            auto* own = std::get_if<int>(&s.Id());
            return own && *own == id;
        },
        complete);
}

int TweenSystem::Kill(std::string_view id, bool complete) {
    return KillMatching(
        [&](const TweenSettings& s) {
            auto* own = std::get_if<std::string>(&s.Id());
            return own && *own == id;
        },
        complete);
}

int TweenSystem::KillAll(bool complete) {
    return KillMatching([](const TweenSettings&) { return true; }, complete);
}

bool TweenSystem::IsTweening(const void* target) const {
    return std::any_of(active_.begin(), active_.end(), [&](uint32_t slot) {
        return IsRunningTopLevel(slot) && slots_[slot].tween->settings.target == target;
    });
}

bool TweenSystem::HasActive() const {
    return std::any_of(active_.begin(), active_.end(),
                       [&](uint32_t slot) { return IsRunningTopLevel(slot); });
}

int TweenSystem::ActiveCount() const {
    return static_cast<int>(std::count_if(active_.begin(), active_.end(),
                                          [&](uint32_t slot) { return IsRunningTopLevel(slot); }));
}

}  // namespace tween
