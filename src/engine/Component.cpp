/*
 * Drives a component through its life and lets it be called by name, on a timer or as a routine.
 * Activity of the object and the enabled flag meet in BecomeActive and BecomeInactive, which call
 * the hooks and enter or remove the component in the engine's frame lists; live_ records which
 * side it is on. RunDestroy ends everything once. Named calls go through the method table, while
 * timers and routines are kept by the engine's own queues, so these calls need a running engine.
 */
#include "engine/Component.h"

#include <algorithm>
#include <typeinfo>

#include "engine/Engine.h"
#include "engine/InvocationQueue.h"
#include "engine/Log.h"
#include "engine/RoutineRunner.h"
#include "engine/SceneObject.h"

namespace engine {

// The remaining lifecycle fields keep their defaults, so the copy goes through Awake and Start
// itself. Closures are dropped because they would still act on the original.
Component::Component(const Component& other) : Object(other), enabled_(other.enabled_), hooks_(other.hooks_) {
    for (const Method& m : other.methods_)
        if (!m.boundToInstance) methods_.push_back(m);
}

Component::~Component() = default;

const std::string& Component::name() const {
    return sceneObject_ ? sceneObject_->name() : name_;
}

Transform& Component::transform() const {
    return sceneObject_->transform();
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && sceneObject_ && sceneObject_->activeInHierarchy();
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // On an inactive object only the flag changes; BecomeActive reads it when the object becomes
    // active.
    if (destroying_ || !sceneObject_ || !sceneObject_->activeInHierarchy()) return;
    if (enabled)
        BecomeActive();
    else
        BecomeInactive();
}

std::unique_ptr<Component> Component::Clone() const {
    Log::Error(std::string("Component cannot be cloned (derive it from Cloneable): ") + typeid(*this).name());
    return nullptr;
}

void Component::RegisterMethod(std::string name, std::function<void()> fn) {
    AddMethod({std::move(name), [fn = std::move(fn)](Component&) { fn(); }, true});
}

// Registering a name again replaces the earlier method, so names stay unique in the table.
void Component::AddMethod(Method method) {
    auto same = [&](const Method& m) { return m.name == method.name; };
    if (auto it = std::find_if(methods_.begin(), methods_.end(), same); it != methods_.end())
        *it = std::move(method);
    else
        methods_.push_back(std::move(method));
}

const Component::Method* Component::FindMethod(std::string_view name) const {
    for (const Method& m : methods_)
        if (m.name == name) return &m;
    return nullptr;
}

bool Component::HasMethod(std::string_view name) const {
    return FindMethod(name) != nullptr;
}

bool Component::CallMethod(std::string_view name) {
    const Method* method = FindMethod(name);
    if (!method) return false;
    auto call = method->call;  // the method may register others and move the table
    call(*this);
    return true;
}

void Component::InvokeLater(std::string_view name, float delay) {
    // The interval of -1 stands for a single call.
    InvokeRepeat(name, delay, -1);
}

void Component::InvokeRepeat(std::string_view name, float first, float every) {
    if (destroying_) return;
    if (!HasMethod(name)) {
        Log::Error("Method \"" + std::string(name) + "\" is not registered on \"" + this->name() + "\"");
        return;
    }
    Engine& engine = Engine::Current();
    const Clock& clock = engine.clock();
    engine.invocations_->Add(*this, std::string(name), clock.time + first, every, clock.frameCount);
}

void Component::CancelInvoke(std::string_view name) {
    // An empty name is ignored here because the queue takes it to mean all invocations, as the
    // overload without a name uses it.
    if (!name.empty()) Engine::Current().invocations_->Cancel(*this, name);
}

void Component::CancelInvoke() {
    Engine::Current().invocations_->Cancel(*this, {});
}

bool Component::IsInvoking(std::string_view name) const {
    return !name.empty() && Engine::Current().invocations_->Has(*this, name);
}

bool Component::IsInvoking() const {
    return Engine::Current().invocations_->Has(*this, {});
}

RoutineHandle Component::StartRoutine(Routine routine) {
    // The enabled flag is not tested: a disabled component on an active object can start routines.
    if (destroying_ || !sceneObject_ || !sceneObject_->activeInHierarchy()) {
        Log::Error("Routine couldn't be started because the object \"" + name() + "\" is inactive");
        return {};
    }
    return Engine::Current().routines_->Start(*this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) {
    if (handle) Engine::Current().routines_->Stop(*this, handle);
}

void Component::StopAllRoutines() {
    Engine::Current().routines_->StopAll(*this);
}

// Awake runs once, even for a disabled component; OnEnable waits until it is enabled.
void Component::BecomeActive() {
    if (destroying_) return;
    if (!awoken_) {
        awoken_ = true;
        Awake();
        // Awake may have destroyed the component or deactivated its object, so both are checked
        // again.
        if (destroying_ || !sceneObject_->activeInHierarchy()) return;
    }
    if (!enabled_ || live_) return;
    live_ = true;  // before OnEnable, so disabling from inside it runs OnDisable
    OnEnable();
    // OnEnable may have disabled the component, and then it must not enter the frame lists.
    if (live_) Engine::Current().Enlist(*this);
}

void Component::BecomeInactive() {
    if (!live_) return;
    // Cleared before OnDisable, so a nested call from that hook returns at once.
    live_ = false;
    Engine::Current().Delist(*this);
    OnDisable();
}

void Component::RunDestroy() {
    if (destroying_) return;
    // Comes before destroying_ is set and before the cancelling below, so timers that OnDisable
    // starts are dropped too. From then on InvokeRepeat, StartRoutine and BecomeActive refuse, and
    // OnDestroy cannot revive the component.
    BecomeInactive();
    destroying_ = true;
    Engine& engine = Engine::Current();
    engine.invocations_->Cancel(*this, {});
    engine.routines_->StopAll(*this);
    // A component that never woke gets no OnDestroy.
    if (awoken_) OnDestroy();
    MarkDestroyed();
}

}  // namespace engine
