#pragma once
// Sending one UI event to the handler components of an object, or of the nearest ancestor that has one.
#include <vector>

#include "engine/SceneObject.h"

namespace engine::ExecuteEvents {

// The enabled components of `object` that implement Handler, in component order.
template <class Handler>
std::vector<Ref<Component>> HandlersOn(const SceneObject& object) {
    std::vector<Ref<Component>> found;
    for (int i = 0; i < object.componentCount(); ++i) {
        Component* component = object.GetComponentAt(i);
        if (component->isActiveAndEnabled() && dynamic_cast<Handler*>(component) != nullptr)
            found.emplace_back(component);
    }
    return found;
}

// Calls `method` on every handler of `target`; false when it has none. Handlers destroyed by an
// earlier one in the same call are skipped.
template <class Handler, class Param, class Data>
bool Execute(SceneObject* target, Data& data, void (Handler::*method)(Param&)) {
    if (target == nullptr) return false;
    std::vector<Ref<Component>> handlers = HandlersOn<Handler>(*target);
    for (const Ref<Component>& handler : handlers) {
        if (Component* component = handler.get()) (dynamic_cast<Handler*>(component)->*method)(data);
    }
    return !handlers.empty();
}

// `start` or its nearest ancestor with a handler of this kind.
template <class Handler>
SceneObject* GetEventHandler(SceneObject* start) {
    for (Transform* t = start != nullptr ? &start->transform() : nullptr; t != nullptr; t = t->parent()) {
        if (!HandlersOn<Handler>(t->sceneObject()).empty()) return &t->sceneObject();
    }
    return nullptr;
}

// Sends the event to GetEventHandler(start) and returns that object (nullptr when nobody handles it).
template <class Handler, class Param, class Data>
SceneObject* ExecuteHierarchy(SceneObject* start, Data& data, void (Handler::*method)(Param&)) {
    SceneObject* target = GetEventHandler<Handler>(start);
    Ref<SceneObject> handled(target);
    Execute(target, data, method);
    return handled.get();
}

}  // namespace engine::ExecuteEvents
