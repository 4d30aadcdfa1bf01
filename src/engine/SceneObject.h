#pragma once
// A node of the scene tree: name, activity, layer, a Transform and an ordered list of components.
// The tree owns objects and components; hold Ref<T> to keep a handle on them.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Transform.h"

namespace engine {

class Scene;

class SceneObject : public Object {
  public:
    // A new active object: a root of the active scene (or of the scene being built), or the last child
    // of `parent`.
    static SceneObject* Create(std::string name, Transform* parent = nullptr);
    // The first object active in the hierarchy with exactly this name, across loaded scenes (then the
    // objects kept across scenes): roots in order, each root's subtree depth-first.
    static SceneObject* Find(std::string_view name);
    // The first T on an object active in the hierarchy, searched in Find's order; nullptr if none.
    template <class T>
    static T* FindFirstComponent();

    ~SceneObject() override;
    SceneObject(const SceneObject&) = delete;

    void SetName(std::string name) { name_ = std::move(name); }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    // OnEnable/OnDisable of components (and of those below) follow the activity in the hierarchy.
    void SetActive(bool active);

    int layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Scene* scene() const;
    // Moves this root object to the set that survives single scene loads.
    void KeepAcrossScenes();

    template <class T, class... A>
    T* AddComponent(A&&... args);
    // Attaches an already built component (a clone, or one made without its static type).
    Component* AddComponent(std::unique_ptr<Component> component);

    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    // Self first, then the subtree depth-first in sibling order; inactive objects are skipped unless asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    // Self first, then each ancestor up to the root.
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;
    int componentCount() const { return static_cast<int>(components_.size()); }
    Component* GetComponentAt(int index) const { return components_[index].get(); }

    // Calls `method` on every component of this object that registered it; false if none did.
    bool SendMessage(std::string_view method);

  private:
    friend class Object;
    friend class Transform;
    friend class Component;
    friend class Scene;
    friend class SceneManager;
    friend class Resources;

    explicit SceneObject(std::string name);
    static std::unique_ptr<SceneObject> MakeDetached(std::string name);
    // Places a detached object under `parent` or as a root of `scene`, then runs the hooks its new
    // activity calls for.
    static SceneObject* Adopt(std::unique_ptr<SceneObject> object, Transform* parent, Scene& scene);
    static SceneObject* FindIn(SceneObject& object, std::string_view name);
    // Roots of the loaded scenes in order, then those kept across scenes.
    static std::vector<SceneObject*> RootsInSearchOrder();
    // Removes this object from the list that owns it (its parent's children or its scene's roots).
    std::unique_ptr<SceneObject> TakeFromOwner();

    void AttachComponent(std::unique_ptr<Component> component);
    void RemoveComponent(Component& component);  // to the engine's graveyard
    void RefreshActivity();                      // recomputes activeInHierarchy here and below
    void RunDestroy();  // hooks and Refs of this subtree; memory goes to the graveyard
    template <class T, class Visit>
    bool VisitSubtree(bool includeInactive, Visit& visit) const;

    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
    Scene* scene_ = nullptr;  // set on roots; children use their root's
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool destroying_ = false;
};

template <class T, class... A>
T* SceneObject::AddComponent(A&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "components derive from engine::Component");
    auto component = std::make_unique<T>(std::forward<A>(args)...);
    T* added = component.get();
    component->hooks_ = Component::HooksOf<T>();
    AttachComponent(std::move(component));
    return added;
}

template <class T>
T* SceneObject::FindFirstComponent() {
    for (SceneObject* root : RootsInSearchOrder())
        if (T* found = root->GetComponentInChildren<T>()) return found;
    return nullptr;
}

template <class T>
T* SceneObject::GetComponent() const {
    if constexpr (std::is_same_v<T, Transform>) {
        return const_cast<Transform*>(&transform_);
    } else {
        for (const auto& c : components_)
            if (auto* found = dynamic_cast<T*>(c.get())) return found;
        return nullptr;
    }
}

template <class T>
std::vector<T*> SceneObject::GetComponents() const {
    std::vector<T*> found;
    for (const auto& c : components_)
        if (auto* match = dynamic_cast<T*>(c.get())) found.push_back(match);
    return found;
}

// `visit(T*)` returns false to stop the walk; VisitSubtree then returns false as well.
template <class T, class Visit>
bool SceneObject::VisitSubtree(bool includeInactive, Visit& visit) const {
    if (!includeInactive && !activeInHierarchy_) return true;
    for (const auto& c : components_)
        if (auto* match = dynamic_cast<T*>(c.get()))
            if (!visit(match)) return false;
    for (const auto& child : transform_.children_)
        if (!child->VisitSubtree<T>(includeInactive, visit)) return false;
    return true;
}

template <class T>
T* SceneObject::GetComponentInChildren(bool includeInactive) const {
    T* found = nullptr;
    auto visit = [&found](T* match) {
        found = match;
        return false;
    };
    VisitSubtree<T>(includeInactive, visit);
    return found;
}

template <class T>
std::vector<T*> SceneObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> found;
    auto visit = [&found](T* match) {
        found.push_back(match);
        return true;
    };
    VisitSubtree<T>(includeInactive, visit);
    return found;
}

template <class T>
T* SceneObject::GetComponentInParent(bool includeInactive) const {
    for (const Transform* t = &transform_; t; t = t->parent()) {
        const SceneObject& object = t->sceneObject();
        if (!includeInactive && !object.activeInHierarchy_) continue;
        if (T* found = object.GetComponent<T>()) return found;
    }
    return nullptr;
}

}  // namespace engine
