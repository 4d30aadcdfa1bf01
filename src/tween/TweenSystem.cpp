/*
 * Keeps tweens in reusable slots and steps the top-level ones once per pulse. active_ lists their
 * slots, and plain_ holds the plain state at the same index, so the two must grow, move and shrink
 * together. A pulse lets plain_ show the tweens it can and sends the others through StepFull,
 * which makes a tween plain again when ToPlain allows it. While a tween is plain its own play head
 * is stale, so HandBack must run before the tween is changed. Ended tweens stay in place until the
 * outermost pulse or kill is over, and DropEnded then frees them.
 */
#include "tween/TweenSystem.h"

#include <algorithm>

#include "engine/Log.h"
#include "tween/Sequence.h"

namespace tween {

Tween* ResolveTween(TweenSystem* system, uint32_t slot, uint32_t generation) {
    return system ? system->Resolve(slot, generation) : nullptr;
}

const Tween* PeekTween(const TweenSystem* system, uint32_t slot, uint32_t generation) {
    return system ? system->Peek(slot, generation) : nullptr;
}

const Tween* TweenSystem::Peek(uint32_t slot, uint32_t generation) const {
    if (slot >= slots_.size()) return nullptr;
    const Slot& entry = slots_[slot];
    // Release raises the generation, so a handle to a slot's former tween fails here even after
    // the slot is reused.
    if (entry.generation != generation || !entry.tween || entry.tween->IsDone()) return nullptr;
    return entry.tween.get();
}

Tween* TweenSystem::Resolve(uint32_t slot, uint32_t generation) {
    if (!Peek(slot, generation)) return nullptr;
    Slot& entry = slots_[slot];
    // The caller may change the tween through the pointer, and the plain copy would not see that.
    if (entry.active != kNotActive) HandBack(entry.active);
    return entry.tween.get();
}

void TweenSystem::HandBack(size_t index) {
    if (!plain_.IsPlain(index)) return;
    // Read the play head before Unset gives up the plain entry.
    slots_[active_[index]].tween->TakePlayHead(plain_.Elapsed(index));
    plain_.Unset(index);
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
    // The index is taken before the push, so it is the place the slot is about to get in active_.
    slots_[slot].active = static_cast<uint32_t>(active_.size());
    active_.push_back(slot);
    plain_.Append();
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
    // Walks from the sequence up through its parents. If A is already in B, placing B into A meets
    // B on the second step and is refused; Release recurses through children and relies on there
    // being no such ring.
    for (uint32_t s = sequenceSlot; s != kNoParent && !cycle; s = slots_[s].parent) cycle = s == childSlot;
    if (cycle || tween->IsStarted() || slots_[childSlot].parent != kNoParent) {
        engine::Log::Warning("tween: a tween that started or is placed already cannot join a sequence");
        return nullptr;
    }
    // The child stays in active_ until the next DropEnded; until then IsRunningTopLevel keeps it
    // from being stepped or killed on its own.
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
    const size_t count = active_.size();
    uint32_t pulse = ++pulses_;
    const uint64_t endedAtStart = engine::ObjectLife::EndedCount();
    for (size_t block = 0; block < count; block += PlainTweens::kBlock) {
        const size_t blockEnd = std::min(block + PlainTweens::kBlock, count);
        plain_.Prepare(block, blockEnd, scaledDt, unscaledDt);
        // A result of blockEnd means that no tween in the block is left for a full step.
        for (size_t i = plain_.ShowUntilFull(block, blockEnd); i < blockEnd;
             i = plain_.ShowUntilFull(i + 1, blockEnd)) {
            StepFull(i, scaledDt, unscaledDt);
            // A pulse from within a callback stepped every tween once more: prepare the rest again.
            if (pulses_ != pulse) {
                plain_.Prepare(i + 1, blockEnd, scaledDt, unscaledDt);
                // Taking the new number means the rest is prepared again only if yet another pulse
                // begins.
                pulse = pulses_;
            }
        }
    }
    plain_.Finish(endedAtStart);
    EndBusy();
}

void TweenSystem::StepFull(size_t index, float scaledDt, float unscaledDt) {
    HandBack(index);
    uint32_t slot = active_[index];
    if (!IsRunningTopLevel(slot)) {
        dropPending_ = true;  // ended, killed through its handle, or placed in a sequence
        return;
    }
    // Callbacks may add tweens and so reallocate slots_, but the tween itself is on the heap and
    // is not freed while busy_ is above zero, so this reference stays valid.
    Tween& tween = *slots_[slot].tween;
    tween.Advance(tween.settings.unscaled ? unscaledDt : scaledDt);
    if (tween.IsDone()) {
        dropPending_ = true;
        return;
    }
    PlainTween plain;
    // A tween that ToPlain refuses, such as a paused one or one with callbacks, comes back here on
    // the next pulse.
    if (tween.ToPlain(plain)) plain_.Set(index, plain);
}

void TweenSystem::EndBusy() {
    // Slots are freed only when no walk over them (a pulse, a kill) is under way.
    if (--busy_ == 0 && dropPending_) DropEnded();
}

// Compacts active_ in place, keeping its order. With slots 4, 7, 2 and 7 ended, slot 2 moves from
// index 2 to 1 and its entry's active index follows. kept never passes i, so no unread entry is
// overwritten.
void TweenSystem::DropEnded() {
    dropPending_ = false;
    size_t kept = 0;
    for (size_t i = 0; i < active_.size(); ++i) {
        uint32_t slot = active_[i];
        Slot& entry = slots_[slot];
        if (!entry.tween) continue;  // a child freed with its sequence earlier in this pass
        if (entry.parent != kNoParent) {
            entry.active = kNotActive;  // now driven by its sequence
            continue;
        }
        if (entry.tween->IsDone()) {
            Release(slot);
            continue;
        }
        active_[kept] = slot;
        plain_.Move(i, kept);
        entry.active = static_cast<uint32_t>(kept++);
    }
    active_.resize(kept);
    plain_.Resize(kept);
}

void TweenSystem::Release(uint32_t slot) {
    Slot& entry = slots_[slot];
    // Children may be sequences themselves, so the whole tree is freed with its root.
    for (uint32_t child : entry.children) Release(child);
    entry.tween.reset();
    entry.children.clear();
    entry.parent = kNoParent;
    entry.active = kNotActive;
    // From here on, handles to the old tween no longer resolve.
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
        // Complete needs the current play head, and unsetting the plain entry also stops the plain
        // step from writing the target of a killed tween.
        HandBack(i);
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
            // get_if gives null when the identifier is of another kind, so a number or text never
            // matches a pointer.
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
            // Texts are compared by content, not by address.
            return own && *own == id;
        },
        complete);
}

int TweenSystem::KillAll(bool complete) {
    return KillMatching([](const TweenSettings&) { return true; }, complete);
}

bool TweenSystem::IsTweening(const void* target) const {
    return std::any_of(active_.begin(), active_.end(), [&](uint32_t slot) {
        // The settings stay in the tween object while it is plain, so reading them needs no
        // HandBack. Paused tweens count, children of sequences do not.
        return IsRunningTopLevel(slot) && slots_[slot].tween->settings.target == target;
    });
}

bool TweenSystem::HasActive() const {
    return std::any_of(active_.begin(), active_.end(),
                       [&](uint32_t slot) { return IsRunningTopLevel(slot); });
}

int TweenSystem::ActiveCount() const {
    // The size of active_ would be too high while ended or newly placed tweens wait in it to be
    // dropped.
    return static_cast<int>(std::count_if(active_.begin(), active_.end(),
                                          [&](uint32_t slot) { return IsRunningTopLevel(slot); }));
}

}  // namespace tween
