#pragma once
// Routines: work that spans frames, written as C++20 coroutines returning `Routine`.
//
//   Routine Blink(Ref<SceneObject> target) {
//       for (int i = 0; i < 3; ++i) {
//           target->SetActive(!target->activeSelf());
//           co_await Seconds{0.5f};
//       }
//   }
//   component->StartRoutine(Blink(target));
//
// A started routine runs at once up to its first wait; after that it is resumed in the routines step of
// the frame, never earlier than the next frame. Awaitables: NextFrame, Seconds (scaled time), RealSeconds
// (unscaled time), Until (a condition), another Routine (run as a child; the parent continues as soon as
// it ends), and any object with `bool isDone() const` (or a pointer to one). A condition that already
// holds, a finished object or a routine that ends without waiting continue without suspending.
// Parameters are copied into the routine; lambdas that are routines must not capture by reference.
#include <concepts>
#include <coroutine>
#include <cstdint>
#include <functional>
#include <type_traits>
#include <utility>

namespace engine {

struct NextFrame {};
struct Seconds {
    float seconds = 0;
};
struct RealSeconds {
    float seconds = 0;
};
// Waits until the condition holds. The compiler we build with destroys a lambda temporary inside a
// co_await expression twice, which is harmless only when its captures are trivially destructible
// (pointers, references, `this`, numbers). A condition that owns things (a shared_ptr, a string) must
// be a named variable: `auto ready = [request] { return request->ok; }; co_await Until(ready);`.
// Passing such a temporary does not compile.
class Until {
  public:
    template <class F>
    requires std::is_invocable_r_v<bool, F&> Until(F&& condition) : condition_(std::forward<F>(condition)) {
        static_assert(
            std::is_lvalue_reference_v<F> || std::is_trivially_destructible_v<std::remove_cvref_t<F>>,
            "name a condition that owns values before awaiting it (see Until)");
    }
    const std::function<bool()>& condition() const { return condition_; }

  private:
    std::function<bool()> condition_;
};

namespace detail {
struct RoutinePromise;
struct ChildAwaiter;
}  // namespace detail

class Routine {
  public:
    using promise_type = detail::RoutinePromise;
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle handle) : handle_(handle) {}
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept;
    ~Routine();

    // Gives up ownership of the coroutine frame (the routine runner takes it over).
    Handle Release() { return std::exchange(handle_, {}); }
    bool valid() const { return static_cast<bool>(handle_); }

  private:
    friend struct detail::ChildAwaiter;
    Handle handle_;
};

namespace detail {

enum class WaitKind : uint8_t { None, Frame, ScaledTime, RealTime, Condition, Child };

// Returned by the promise's await_transform: the wait itself is recorded in the promise.
struct WaitAwaiter {
    bool ready = false;
    bool await_ready() const noexcept { return ready; }
    void await_suspend(std::coroutine_handle<>) const noexcept {}
    void await_resume() const noexcept {}
};

// Awaiting another routine: starts it at once and resumes the parent when it ends.
struct ChildAwaiter {
    Routine child;
    bool await_ready() const noexcept;
    std::coroutine_handle<> await_suspend(std::coroutine_handle<RoutinePromise> parent) noexcept;
    void await_resume() const noexcept {}
};

struct FinalAwaiter {
    bool await_ready() const noexcept { return false; }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<RoutinePromise> self) noexcept;
    void await_resume() const noexcept {}
};

template <class T>
concept DoneQueryable = requires(const T& t) {
    { t.isDone() } -> std::convertible_to<bool>;
};
template <class T>
concept DoneQueryablePointer = requires(const T& t) {
    { t->isDone() } -> std::convertible_to<bool>;
};

struct RoutinePromise {
    WaitKind wait = WaitKind::None;
    int64_t waitFrame = 0;  // frame in which the routine suspended
    double waitUntil = 0;   // end of a timed wait, in scaled or real seconds
    std::function<bool()> condition;
    std::coroutine_handle<RoutinePromise> parent;  // routine awaiting this one
    std::coroutine_handle<RoutinePromise> child;   // routine this one awaits

    Routine get_return_object() { return Routine(Routine::Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() const noexcept { return {}; }
    FinalAwaiter final_suspend() const noexcept { return {}; }
    void return_void() const noexcept {}
    void unhandled_exception();

    WaitAwaiter await_transform(NextFrame);
    WaitAwaiter await_transform(Seconds wait);
    WaitAwaiter await_transform(RealSeconds wait);
    WaitAwaiter await_transform(const Until& until) { return WaitFor(until.condition()); }
    ChildAwaiter await_transform(Routine&& routine) { return ChildAwaiter{std::move(routine)}; }
    ChildAwaiter await_transform(Routine& routine) { return ChildAwaiter{std::move(routine)}; }
    template <DoneQueryable T>
    WaitAwaiter await_transform(const T& awaited) {
        return WaitFor([&awaited] { return static_cast<bool>(awaited.isDone()); });
    }
    template <DoneQueryablePointer P>
    WaitAwaiter await_transform(P pointer) {
        return WaitFor([pointer = std::move(pointer)] { return static_cast<bool>(pointer->isDone()); });
    }

    // Whether the routine runner may resume this (innermost) routine now.
    bool ReadyToResume() const;

  private:
    WaitAwaiter WaitFor(std::function<bool()> test);
    void Suspend(WaitKind kind, double until = 0);
};

}  // namespace detail

// Identifies a started routine for StopRoutine; empty when nothing was started.
struct RoutineHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

}  // namespace engine
