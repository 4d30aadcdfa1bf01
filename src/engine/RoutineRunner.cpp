/*
 * Keeps a list of started coroutines and drives each from its first run to the destruction of its
 * frame. Start and ResumeDue both go through Run, which resumes one coroutine and hands the entry
 * to Finish once its outermost routine is done or a stop was requested meanwhile. Finish only
 * empties the slot; ResumeDue erases empty slots after its loop, so starting or stopping routines
 * does not shift the indices Run holds.
 */
#include "engine/RoutineRunner.h"

#include <algorithm>
#include <limits>

#include "engine/Component.h"

namespace engine {

namespace {
// Follows the child links down, since a parent awaiting a child can only continue after that child
// ends.
Routine::Handle Innermost(Routine::Handle top) {
    while (top.promise().child) top = top.promise().child;
    return top;
}
}  // namespace

RoutineRunner::~RoutineRunner() {
    for (Entry& e : entries_)
        if (e.top) e.top.destroy();
}

RoutineHandle RoutineRunner::Start(Component& owner, Routine routine) {
    Routine::Handle top = routine.Release();
    if (!top) return {};
    uint64_t id = nextId_++;
    entries_.push_back({id, &owner, top});
    ++owner.routineCount_;
    Run(entries_.size() - 1, top);
    return {id};
}

void RoutineRunner::Stop(Component& owner, RoutineHandle handle) {
    // Ids start at 1, so an empty handle (id 0) matches no entry.
    for (size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].id == handle.id && entries_[i].owner == &owner) StopEntry(i);
}

void RoutineRunner::StopAll(Component& owner) {
    if (owner.routineCount_ == 0) return;
    for (size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].owner == &owner) StopEntry(i);
}

void RoutineRunner::ResumeDue() {
    // The count is fixed up front, so routines started during this pass are not resumed again
    // until the next one.
    const size_t count = entries_.size();
    for (size_t i = 0; i < count; ++i) {
        if (!entries_[i].top || entries_[i].running) continue;
        Routine::Handle innermost = Innermost(entries_[i].top);
        if (innermost.promise().ReadyToResume()) Run(i, innermost);
    }
    if (!holes_) return;
    std::erase_if(entries_, [](const Entry& e) { return !e.top; });
    holes_ = false;
}

double RoutineRunner::SecondsUntilDue(const Clock& clock) const {
    double seconds = std::numeric_limits<double>::infinity();
    for (const Entry& e : entries_) {
        if (!e.top || e.running) continue;
        const detail::RoutinePromise& wait = Innermost(e.top).promise();
        switch (wait.wait) {
            case detail::WaitKind::RealTime:
                seconds = std::min(seconds, wait.waitUntil - clock.realtime);
                break;
            case detail::WaitKind::ScaledTime:
                seconds = std::min(seconds, clock.RealSecondsUntil(wait.waitUntil));
                break;
            case detail::WaitKind::Condition:
                seconds = std::min(seconds, kConditionPollSeconds);
                break;
            default:
                return 0;
        }
    }
    // An overdue wait gives a negative value: waitUntil 10.0 at realtime 10.2 is -0.2, returned as
    // 0.
    return std::max(seconds, 0.0);
}

void RoutineRunner::Run(size_t index, Routine::Handle innermost) {
    // Indices, not references: the routine may start others and grow the list.
    entries_[index].running = true;
    innermost.promise().wait = detail::WaitKind::None;
    innermost.resume();
    entries_[index].running = false;
    if (entries_[index].stopRequested || entries_[index].top.done()) Finish(index);
}

void RoutineRunner::StopEntry(size_t index) {
    Entry& e = entries_[index];
    if (!e.owner) return;
    --e.owner->routineCount_;
    // Clearing the owner keeps Finish from lowering routineCount_ a second time.
    e.owner = nullptr;
    // A running routine cannot free its own frame; Run finishes it when it suspends.
    if (e.running)
        e.stopRequested = true;
    else
        Finish(index);
}

void RoutineRunner::Finish(size_t index) {
    Entry& e = entries_[index];
    Routine::Handle top = e.top;
    if (e.owner) --e.owner->routineCount_;
    e.owner = nullptr;
    // The slot is emptied before destroy because a destructor that starts a routine may reallocate
    // entries_ and leave e dangling.
    e.top = {};
    holes_ = true;
    top.destroy();  // may run destructors that start or stop routines
}

}  // namespace engine
