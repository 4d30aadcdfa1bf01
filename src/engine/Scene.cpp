#include "engine/Scene.h"

#include "engine/SceneObject.h"

namespace engine {

Scene::Scene(std::string name) : name_(std::move(name)) {}

Scene::~Scene() = default;

SceneObject* Scene::GetRoot(int index) const {
    if (index < 0 || index >= rootCount()) return nullptr;
    return roots_[index].get();
}

std::vector<SceneObject*> Scene::GetRootObjects() const {
    std::vector<SceneObject*> roots;
    roots.reserve(roots_.size());
    for (const auto& r : roots_) roots.push_back(r.get());
    return roots;
}

void Scene::DestroyAllObjects() {
    // From the back: each destruction then finds its object at once. OnDestroy may create new roots;
    // they go as well.
    while (!roots_.empty()) Object::DestroyNow(roots_.back().get());
}

}  // namespace engine
