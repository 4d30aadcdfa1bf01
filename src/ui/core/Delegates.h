#pragma once
// Multicast callbacks (the ED_ family). Calling one calls every target in the order they were
// added; one with a result yields the last target's result. Targets are removed by value:
//
//   core.OnStartMove += MakeHandler(this, &MiniGame::OnStartMove);   // object + member function
//   core.OnStartMove -= MakeHandler(this, &MiniGame::OnStartMove);   // removes that same target
//   auto ticket = core.OnFinish.Add([this] { ... });                 // a closure has no identity:
//   core.OnFinish.Remove(ticket);                                    // keep its ticket to remove it
//
// Free functions are their own identity (`+= &OnAnyMove`, `-= &OnAnyMove`). A callback is a value:
// copying one copies its current targets. Test it before calling (`if (OnFinish) OnFinish();`); an
// empty callback with a result returns a default value.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

namespace engine {
class SceneObject;
}

template <class Signature>
class Handler;

// A callable with an identity (object and member function, or a free function) that compares
// equal to another handler made from the same pair.
template <class R, class... P>
class Handler<R(P...)> {
  public:
    template <class C, class Method>
    Handler(C* object, Method method)
        : call_([object, method](P... args) -> R { return (object->*method)(std::forward<P>(args)...); }),
          object_(object),
          methodType_(&typeid(Method)) {
        static_assert(sizeof(Method) <= sizeof(methodBytes_), "member function pointer too large");
        std::memcpy(methodBytes_.data(), &method, sizeof(Method));
    }
    explicit Handler(R (*function)(P...))
        : call_(function), object_(reinterpret_cast<const void*>(function)), methodType_(&typeid(function)) {}

    bool operator==(const Handler& other) const {
        return object_ == other.object_ && *methodType_ == *other.methodType_ &&
               methodBytes_ == other.methodBytes_;
    }
    const std::function<R(P...)>& call() const { return call_; }
    R operator()(P... args) const { return call_(args...); }

  private:
    std::function<R(P...)> call_;
    const void* object_;
    const std::type_info* methodType_;
    std::array<std::byte, 2 * sizeof(void*)> methodBytes_{};
};

template <class C, class R, class... P>
Handler<R(P...)> MakeHandler(C* object, R (C::*method)(P...)) {
    return {object, method};
}
template <class C, class R, class... P>
Handler<R(P...)> MakeHandler(const C* object, R (C::*method)(P...) const) {
    return {object, method};
}

template <class Signature>
class Multicast;

template <class R, class... P>
class Multicast<R(P...)> {
  public:
    using Function = std::function<R(P...)>;
    using Target = Handler<R(P...)>;
    using Ticket = uint64_t;

    Multicast() = default;
    Multicast(std::nullptr_t) {}
    // A single target, so that a closure passes where a callback is expected.
    template <class F>
    requires(std::is_invocable_r_v<R, std::decay_t<F>&, P...> && !std::is_same_v<std::decay_t<F>, Multicast>)
        Multicast(F&& target) {
        Add(std::forward<F>(target));
    }

    // Adds a handler, a free function or a closure; the ticket removes this very entry later.
    template <class F>
    requires std::is_invocable_r_v < R, std::decay_t<F>
    &, P... > Ticket Add(F&& target) {
        using D = std::decay_t<F>;
        if constexpr (std::is_same_v<D, Target>) {
            return Insert(target.call(), std::make_shared<const Target>(target));
        } else if constexpr (std::is_same_v<D, R (*)(P...)>) {
            return Add(Target(target));
        } else {
            Function call(std::forward<F>(target));
            return call ? Insert(std::move(call), nullptr) : 0;
        }
    }

    bool Remove(Ticket ticket) {
        return RemoveLast([&](const Entry& e) { return e.ticket == ticket; });
    }
    // Removes the most recently added target equal to `target`; false if there is none.
    bool Remove(const Target& target) {
        return RemoveLast([&](const Entry& e) { return e.identity && *e.identity == target; });
    }
    bool Remove(R (*function)(P...)) { return Remove(Target(function)); }

    template <class F>
    Multicast& operator+=(F&& target) {
        Add(std::forward<F>(target));
        return *this;
    }
    Multicast& operator-=(const Target& target) {
        Remove(target);
        return *this;
    }
    Multicast& operator-=(R (*function)(P...)) {
        Remove(function);
        return *this;
    }

    bool IsEmpty() const { return !targets_ || targets_->empty(); }
    explicit operator bool() const { return !IsEmpty(); }
    size_t Count() const { return targets_ ? targets_->size() : 0; }
    void Clear() { targets_.reset(); }

    // Targets added or removed during the call take effect from the next call.
    R operator()(P... args) const {
        std::shared_ptr<const std::vector<Entry>> targets = targets_;
        if constexpr (std::is_void_v<R>) {
            if (!targets) return;
            for (const Entry& e : *targets) e.call(args...);
        } else {
            R result{};
            if (targets)
                for (const Entry& e : *targets) result = e.call(args...);
            return result;
        }
    }

  private:
    struct Entry {
        Function call;
        std::shared_ptr<const Target> identity;  // null for a closure
        Ticket ticket;
    };

    Ticket Insert(Function call, std::shared_ptr<const Target> identity) {
        Ticket ticket = ++lastTicket_;
        auto copy = targets_ ? std::make_shared<std::vector<Entry>>(*targets_)
                             : std::make_shared<std::vector<Entry>>();
        copy->push_back({std::move(call), std::move(identity), ticket});
        targets_ = std::move(copy);
        return ticket;
    }
    template <class Match>
    bool RemoveLast(Match&& match) {
        if (!targets_) return false;
        for (size_t i = targets_->size(); i-- > 0;) {
            if (!match((*targets_)[i])) continue;
            auto copy = std::make_shared<std::vector<Entry>>(*targets_);
            copy->erase(copy->begin() + static_cast<std::ptrdiff_t>(i));
            targets_ = std::move(copy);
            return true;
        }
        return false;
    }

    // Shared until changed, so that a call in progress keeps the list it started with.
    std::shared_ptr<const std::vector<Entry>> targets_;
    Ticket lastTicket_ = 0;
};

using ED_Void = Multicast<void()>;
using ED_Void_I = Multicast<void(int)>;
using ED_Void_B = Multicast<void(bool)>;
using ED_Void_F = Multicast<void(float)>;
using ED_Void_S = Multicast<void(std::string)>;
using ED_Bool_I = Multicast<bool(int)>;
using ED_Void_Go = Multicast<void(engine::SceneObject*)>;
using ED_Void_Go_I = Multicast<void(engine::SceneObject*, int)>;

template <class T>
using ED_0Param_Return = Multicast<T()>;
template <class T, class P1>
using ED_1Param_Return = Multicast<T(P1)>;
template <class T, class P1, class P2>
using ED_2Param_Return = Multicast<T(P1, P2)>;
template <class T, class P1, class P2, class P3>
using ED_3Param_Return = Multicast<T(P1, P2, P3)>;
template <class T, class P1, class P2, class P3, class P4>
using ED_4Param_Return = Multicast<T(P1, P2, P3, P4)>;

template <class P1>
using ED_1Param = Multicast<void(P1)>;
template <class P1, class P2>
using ED_2Param = Multicast<void(P1, P2)>;
template <class P1, class P2, class P3>
using ED_3Param = Multicast<void(P1, P2, P3)>;
template <class P1, class P2, class P3, class P4>
using ED_4Param = Multicast<void(P1, P2, P3, P4)>;
