/*
 * Records in a coroutine's promise what it waits for, and later tests that record against the
 * engine clock. Awaiting another routine enters it directly, and its end passes control straight
 * back to the parent, so the runner tests and resumes just the innermost routine. Ownership of a
 * coroutine frame moves with its Routine object.
 */
#include "engine/Routine.h"

#include <exception>
#include <string>

#include "engine/Engine.h"
#include "engine/Log.h"

namespace engine {

namespace {
// Frame times are sums of float steps; this keeps a wait of 0.3 s over three 0.1 s steps from slipping
// a frame.
constexpr double kTimeTolerance = 1e-6;
}  // namespace

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle_) handle_.destroy();
        handle_ = std::exchange(other.handle_, {});
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

namespace detail {

bool ChildAwaiter::await_ready() const noexcept {
    return !child.handle_ || child.handle_.done();
}

std::coroutine_handle<> ChildAwaiter::await_suspend(std::coroutine_handle<RoutinePromise> parent) noexcept {
    RoutinePromise& waiting = parent.promise();
    // The child link lets the runner walk from the started routine down to the one it should
    // resume; the parent link is the way back when the child ends.
    waiting.wait = WaitKind::Child;
    waiting.child = child.handle_;
    child.handle_.promise().parent = parent;
    return child.handle_;
}

std::coroutine_handle<> FinalAwaiter::await_suspend(std::coroutine_handle<RoutinePromise> self) noexcept {
    std::coroutine_handle<RoutinePromise> parent = self.promise().parent;
    // With no parent the routine stays suspended at its end, where done() is true, until its owner
    // destroys the frame.
    if (!parent) return std::noop_coroutine();
    parent.promise().child = {};
    parent.promise().wait = WaitKind::None;
    return parent;
}

// Returning after the log lets the coroutine reach its final suspend, so a parent awaiting it
// continues as after a normal end.
void RoutinePromise::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("Routine ended by an exception: ") + e.what());
    } catch (...) {
        Log::Error("Routine ended by an exception");
    }
}

void RoutinePromise::Suspend(WaitKind kind, double until) {
    wait = kind;
    waitFrame = Engine::Current().clock().frameCount;
    waitUntil = until;
}

WaitAwaiter RoutinePromise::await_transform(NextFrame) {
    Suspend(WaitKind::Frame);
    return {};
}

WaitAwaiter RoutinePromise::await_transform(Seconds wait) {
    Suspend(WaitKind::ScaledTime, Engine::Current().clock().time + wait.seconds);
    return {};
}

WaitAwaiter RoutinePromise::await_transform(RealSeconds wait) {
    Suspend(WaitKind::RealTime, Engine::Current().clock().realtime + wait.seconds);
    return {};
}

WaitAwaiter RoutinePromise::WaitFor(std::function<bool()> test) {
    // An empty test counts as already true, so the routine goes on without suspending.
    if (!test || test()) return {true};
    condition = std::move(test);
    Suspend(WaitKind::Condition);
    return {};
}

bool RoutinePromise::ReadyToResume() const {
    const Clock& clock = Engine::Current().clock();
    if (wait == WaitKind::None) return true;
    // A wait begun in frame 10 is first tested in frame 11, even for zero seconds.
    if (wait == WaitKind::Child || clock.frameCount <= waitFrame) return false;
    switch (wait) {
        case WaitKind::ScaledTime:
            // A wait until 1.3 ends at a clock time of 1.2999999, because adding the tolerance
            // gives 1.3000009.
            return clock.time + kTimeTolerance >= waitUntil;
        case WaitKind::RealTime:
            return clock.realtime + kTimeTolerance >= waitUntil;
        case WaitKind::Condition:
            return condition();
        default:
            return true;
    }
}

}  // namespace detail
}  // namespace engine
