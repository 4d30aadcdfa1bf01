#pragma once
// Base of all behaviour attached to a SceneObject, with the hooks the frame loop calls.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/Object.h"
#include "engine/Routine.h"

namespace engine {

class SceneObject;
class Transform;

// Which per-frame hooks a component class overrides; the frame loop never calls the others.
enum HookMask : uint8_t { kHookNone = 0, kHookUpdate = 1, kHookLateUpdate = 2, kHookAll = 3 };

class Component : public Object {
  public:
    ~Component() override;

    const std::string& name() const override;
    SceneObject* sceneObject() const { return sceneObject_; }
    Transform& transform() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled and on an object that is active in the hierarchy.
    bool isActiveAndEnabled() const;

    // Hooks. Awake and OnEnable run inside AddComponent when the object is active in the hierarchy,
    // else when it first becomes active; Start runs before the first Update, in the frame after the
    // component was added (or enabled for the first time).
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationFocus(bool hasFocus) {}
    virtual void OnApplicationPause(bool paused) {}

    // A copy of this component for instantiating object templates; see Cloneable. The base cannot
    // copy the derived state, so it logs an error and returns nullptr.
    virtual std::unique_ptr<Component> Clone() const;

    // Methods callable by name (invocations, SendMessage). A member function is bound at call time, so
    // clones call their own copy; a closure is bound to this instance and is not carried over to clones.
    template <class D>
    void RegisterMethod(std::string name, void (D::*method)());
    void RegisterMethod(std::string name, std::function<void()> fn);
    bool HasMethod(std::string_view name) const;
    // Calls the registered method; false when there is none by that name.
    bool CallMethod(std::string_view name);

    // Timed invocations on scaled time, due in the frame where their time has passed (delay 0: the next
    // frame), at most once per frame. They run while the component is disabled or its object inactive
    // and end when the component is destroyed.
    void InvokeLater(std::string_view name, float delay);
    void InvokeRepeat(std::string_view name, float first, float every);
    void CancelInvoke(std::string_view name);
    void CancelInvoke();
    bool IsInvoking(std::string_view name) const;
    bool IsInvoking() const;

    // Routines end when the component is destroyed or its object stops being active in the hierarchy
    // (disabling the component alone does not stop them). Starting one on an inactive object logs an
    // error and starts nothing.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

    // Which of Update/LateUpdate class T overrides (a hidden or overloaded hook counts as overridden).
    template <class T>
    static constexpr HookMask HooksOf();

  protected:
    Component() = default;
    // Copies the derived state for Clone; the copy is detached, enabled as the original, not yet awake.
    Component(const Component& other);

  private:
    friend class Object;
    friend class SceneObject;
    friend class Engine;
    friend class RoutineRunner;

    struct Method {
        std::string name;
        std::function<void(Component&)> call;
        bool boundToInstance = false;
    };
    void AddMethod(Method method);
    const Method* FindMethod(std::string_view name) const;

    // Lifecycle steps driven by the object's activity and destruction.
    void BecomeActive();
    void BecomeInactive();
    void RunDestroy();

    SceneObject* sceneObject_ = nullptr;
    std::vector<Method> methods_;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool live_ = false;  // OnEnable ran and OnDisable has not
    bool destroying_ = false;
    HookMask hooks_ = kHookAll;
    int startSlot_ = -1;
    int updateSlot_ = -1;
    int lateUpdateSlot_ = -1;
    int routineCount_ = 0;
};

template <class D>
void Component::RegisterMethod(std::string name, void (D::*method)()) {
    static_assert(std::is_base_of_v<Component, D>);
    AddMethod({std::move(name), [method](Component& self) { (static_cast<D&>(self).*method)(); }, false});
}

namespace detail {
template <class MemberPointer>
concept ComponentsOwnHook = std::is_same_v<MemberPointer, void (Component::*)()>;
}  // namespace detail

template <class T>
constexpr HookMask Component::HooksOf() {
    // A hook T does not declare (nor any class between) names Component's own, empty one.
    constexpr bool inheritsUpdate = requires {
        requires detail::ComponentsOwnHook<decltype(&T::Update)>;
    };
    constexpr bool inheritsLateUpdate = requires {
        requires detail::ComponentsOwnHook<decltype(&T::LateUpdate)>;
    };
    return static_cast<HookMask>((inheritsUpdate ? 0 : kHookUpdate) |
                                 (inheritsLateUpdate ? 0 : kHookLateUpdate));
}

// Gives a component class Clone() through its copy constructor:
//   class Spinner : public Cloneable<Spinner> { ... };
//   class FancyButton : public Cloneable<FancyButton, UiButton> { ... };
template <class D, class Base = Component>
class Cloneable : public Base {
  public:
    using Base::Base;
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<D>(static_cast<const D&>(*this));
    }
};

}  // namespace engine
