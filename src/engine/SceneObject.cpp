/*
 * Builds the object tree and keeps ownership, activity and component hooks in step. A parent's
 * transform owns its children and a scene owns its roots, so creating or moving an object means
 * placing its unique_ptr in one of those lists. RefreshActivity derives the effective state from
 * the object's own flag, its destruction and its parent, then passes changes to components and
 * children. Hooks can re-enter these methods, which is why state is updated before they run.
 */
#include "engine/SceneObject.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/RoutineRunner.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"

namespace engine {

SceneObject::SceneObject(std::string name) : Object(std::move(name)), transform_(*this) {}

SceneObject::~SceneObject() = default;

std::unique_ptr<SceneObject> SceneObject::MakeDetached(std::string name) {
    return std::unique_ptr<SceneObject>(new SceneObject(std::move(name)));
}

SceneObject* SceneObject::Adopt(std::unique_ptr<SceneObject> object, Transform* parent, Scene& scene) {
    SceneObject* adopted = object.get();
    adopted->transform_.parent_ = parent;
    if (parent) {
        parent->children_.push_back(std::move(object));
    } else {
        // Only roots record their scene here; for a child, scene() climbs to the root, so a
        // subtree changes scene by moving its root alone.
        adopted->scene_ = &scene;
        scene.roots_.push_back(std::move(object));
    }
    // Activity comes last, so hooks that run now already find the object in its place in the tree.
    adopted->RefreshActivity();
    return adopted;
}

SceneObject* SceneObject::Create(std::string name, Transform* parent) {
    Scene& scene = parent ? *parent->sceneObject().scene() : SceneManager::current().CreationScene();
    return Adopt(MakeDetached(std::move(name)), parent, scene);
}

// Searches depth first, an object before its children and children in order. An inactive object
// ends the search of its whole branch, since nothing below it can be active.
SceneObject* SceneObject::FindIn(SceneObject& object, std::string_view name) {
    if (!object.activeInHierarchy_) return nullptr;
    if (object.name_ == name) return &object;
    for (const auto& child : object.transform_.children_)
        if (SceneObject* found = FindIn(*child, name)) return found;
    return nullptr;
}

SceneObject* SceneObject::Find(std::string_view name) {
    for (SceneObject* root : RootsInSearchOrder())
        if (SceneObject* found = FindIn(*root, name)) return found;
    return nullptr;
}

std::vector<SceneObject*> SceneObject::RootsInSearchOrder() {
    std::vector<SceneObject*> roots;
    for (Scene* scene : SceneManager::current().SearchOrder())
        for (const auto& root : scene->roots_) roots.push_back(root.get());
    return roots;
}

std::unique_ptr<SceneObject> SceneObject::TakeFromOwner() {
    auto& owners = transform_.OwningList();
    auto it =
        std::find_if(owners.rbegin(), owners.rend(), [&](const auto& owned) { return owned.get() == this; });
    if (it == owners.rend()) return nullptr;
    std::unique_ptr<SceneObject> self = std::move(*it);
    // The base of a reverse iterator lies one element after the one it refers to, so it is
    // advanced first. In the list A, B, C with B found, it.base() is at C and std::next(it).base()
    // is at B.
    owners.erase(std::next(it).base());
    return self;
}

Scene* SceneObject::scene() const {
    const Transform* t = &transform_;
    while (t->parent_) t = t->parent_;
    return t->owner_.scene_;
}

void SceneObject::KeepAcrossScenes() {
    if (transform_.parent_) {
        Log::Warning("KeepAcrossScenes only applies to root objects: \"" + name_ + "\"");
        return;
    }
    Scene& kept = SceneManager::current().keptScene();
    if (scene_ == &kept) return;
    std::unique_ptr<SceneObject> self = TakeFromOwner();
    scene_ = &kept;
    kept.roots_.push_back(std::move(self));
}

void SceneObject::SetActive(bool active) {
    // Under an inactive parent only the flag changes; RefreshActivity then finds the effective
    // state unchanged, and the flag takes effect once the parent becomes active.
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    RefreshActivity();
}

void SceneObject::RefreshActivity() {
    const Transform* parent = transform_.parent_;
    const bool active = activeSelf_ && !destroying_ && (!parent || parent->owner_.activeInHierarchy_);
    // Stopping here also spares the children, whose state depends on this object only through
    // activeInHierarchy_.
    if (active == activeInHierarchy_) return;
    activeInHierarchy_ = active;
    // Indices, not iterators: hooks may add components or change activity again.
    for (size_t i = 0; i < components_.size() && activeInHierarchy_ == active; ++i) {
        Component& c = *components_[i];
        if (active) {
            c.BecomeActive();
        } else {
            c.BecomeInactive();
            Engine::Current().routines_->StopAll(c);
        }
    }
    // If a hook flipped the activity, the nested call has already handled the components and the
    // loop above stops. Children read the current state of their parent, so visiting them again
    // changes nothing.
    for (size_t i = 0; i < transform_.children_.size(); ++i) transform_.children_[i]->RefreshActivity();
}

Component* SceneObject::AddComponent(std::unique_ptr<Component> component) {
    Component* added = component.get();
    if (added) AttachComponent(std::move(component));
    return added;
}

void SceneObject::AttachComponent(std::unique_ptr<Component> component) {
    Component& added = *component;
    added.sceneObject_ = this;
    components_.push_back(std::move(component));
    // On an inactive object the component waits for RefreshActivity to activate it. The owner and
    // list entry are set first, so its hooks can reach the object.
    if (activeInHierarchy_) added.BecomeActive();
}

void SceneObject::RemoveComponent(Component& component) {
    auto it = std::find_if(components_.begin(), components_.end(),
                           [&](const auto& owned) { return owned.get() == &component; });
    if (it == components_.end()) return;
    // Ownership is moved out before the erase, which would otherwise delete the component on the
    // spot, and then passes to the engine.
    std::unique_ptr<Object> dead = std::move(*it);
    components_.erase(it);
    Engine::Current().Bury(std::move(dead));
}

void SceneObject::RunDestroy() {
    if (destroying_) return;
    // Set first, this flag turns a repeated call into a no-op and makes RefreshActivity compute
    // inactive, so no hook can switch the object on again. The components are all turned off
    // before the first one is destroyed, and the children follow after them.
    destroying_ = true;
    for (size_t i = 0; i < components_.size(); ++i) components_[i]->BecomeInactive();
    activeInHierarchy_ = false;
    for (size_t i = 0; i < components_.size(); ++i) components_[i]->RunDestroy();
    for (size_t i = 0; i < transform_.children_.size(); ++i) transform_.children_[i]->RunDestroy();
    MarkDestroyed();
}

bool SceneObject::SendMessage(std::string_view method) {
    // Receivers are collected before the first call, because a called method may add or remove
    // components and upset a walk over components_. One destroyed by an earlier call is skipped
    // through its Ref.
    std::vector<Ref<Component>> receivers;
    for (const auto& c : components_)
        if (c->HasMethod(method)) receivers.emplace_back(c.get());
    bool received = false;
    // The call stands left of the or, so later receivers are still called after one has returned
    // true.
    for (const Ref<Component>& receiver : receivers)
        if (Component* c = receiver.get()) received = c->CallMethod(method) || received;
    return received;
}

}  // namespace engine
