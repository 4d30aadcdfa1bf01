/*
 * Keeps pending calls in one flat list that RunDue scans once per frame. Cancelling, a dead target
 * and a completed single call just mark an entry finished; RunDue erases marked entries after its
 * scan, so indexes stay valid while called methods add or cancel.
 */
#include "engine/InvocationQueue.h"

#include <algorithm>
#include <limits>

namespace engine {

namespace {
constexpr double kTimeTolerance = 1e-6;
}

void InvocationQueue::Add(Component& target, std::string name, double dueTime, double every, int64_t frame) {
    entries_.push_back({Ref<Component>(&target), std::move(name), dueTime, every, frame});
}

bool InvocationQueue::Matches(const Entry& entry, const Component& target, std::string_view name) {
    return !entry.finished && entry.target.get() == &target && (name.empty() || entry.name == name);
}

void InvocationQueue::Cancel(const Component& target, std::string_view name) {
    for (Entry& e : entries_)
        if (Matches(e, target, name)) e.finished = true;
}

bool InvocationQueue::Has(const Component& target, std::string_view name) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const Entry& e) { return Matches(e, target, name); });
}

double InvocationQueue::SecondsUntilDue(const Clock& clock) const {
    double seconds = std::numeric_limits<double>::infinity();
    for (const Entry& e : entries_)
        if (!e.finished && e.target) seconds = std::min(seconds, clock.RealSecondsUntil(e.dueTime));
    return seconds;
}

void InvocationQueue::RunDue(const Clock& clock) {
    if (entries_.empty()) return;
    const size_t count = entries_.size();
    for (size_t i = 0; i < count; ++i) {
        Entry& e = entries_[i];
        Component* target = e.target.get();
        if (!target) e.finished = true;
        // The frame test keeps an entry added in frame 10 from running before frame 11, even with
        // no delay.
        if (e.finished || e.frame >= clock.frameCount || clock.time + kTimeTolerance < e.dueTime) continue;
        // A repeat counts from its due time, not from now, so it does not drift. Due at 1.0 every
        // 0.5 and reached at 2.2, it runs now, and the next two frames make the overdue 1.5 and
        // 2.0 calls.
        if (e.every < 0)
            e.finished = true;
        else
            e.dueTime += e.every;
        e.frame = clock.frameCount;
        std::string name = e.name;  // the call may add entries and move this one
        target->CallMethod(name);
    }
    std::erase_if(entries_, [](const Entry& e) { return e.finished; });
}

}  // namespace engine
