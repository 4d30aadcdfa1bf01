/*
 * Carries timeline edits from a handle to the sequence behind it. Each call resolves the handle
 * through Editable, which yields null for a dead or already started sequence; placing a child also
 * goes through Adopt, where the system must accept the child before the lambda places it. The
 * handle is returned in either case, so a chain carries on after a refused step.
 */
#include "tween/TweenHandle.h"

#include "engine/Log.h"
#include "tween/Sequence.h"
#include "tween/TweenSystem.h"

namespace tween {

Sequence* SequenceHandle::Editable() const {
    Tween* tween = Get();
    if (!tween) return nullptr;
    if (tween->IsStarted()) {
        engine::Log::Warning("tween: a sequence cannot change once it has started");
        return nullptr;
    }
    // The cast is unchecked: a SequenceHandle must only be made for a slot that holds a Sequence.
    return static_cast<Sequence*>(tween);
}

template <class Place>
SequenceHandle SequenceHandle::Adopt(const TweenHandle& child, Place&& place) const {
    // The sequence is tested before the child is adopted, so a refused edit leaves the child as it
    // was.
    if (Sequence* sequence = Editable()) {
        if (Tween* tween = system_->Adopt(slot_, child)) place(*sequence, *tween);
    }
    return *this;
}

SequenceHandle SequenceHandle::Append(const TweenHandle& child) const {
    return Adopt(child, [](Sequence& s, Tween& t) { s.Append(t); });
}

SequenceHandle SequenceHandle::Join(const TweenHandle& child) const {
    return Adopt(child, [](Sequence& s, Tween& t) { s.Join(t); });
}

SequenceHandle SequenceHandle::Insert(float time, const TweenHandle& child) const {
    return Adopt(child, [time](Sequence& s, Tween& t) { s.Insert(time, t); });
}

SequenceHandle SequenceHandle::AppendInterval(float seconds) const {
    if (Sequence* sequence = Editable()) sequence->AppendInterval(seconds);
    return *this;
}

SequenceHandle SequenceHandle::PrependInterval(float seconds) const {
    if (Sequence* sequence = Editable()) sequence->PrependInterval(seconds);
    return *this;
}

SequenceHandle SequenceHandle::AppendCallback(TweenCallback callback) const {
    if (Sequence* sequence = Editable()) sequence->AppendCallback(std::move(callback));
    return *this;
}

SequenceHandle SequenceHandle::InsertCallback(float time, TweenCallback callback) const {
    if (Sequence* sequence = Editable()) sequence->InsertCallback(time, std::move(callback));
    return *this;
}

}  // namespace tween
