// Scene lookups and template cloning of WJUtils.
#include "ui/WJUtils.h"

#include "engine/Log.h"
#include "engine/Resources.h"

using engine::SceneObject;

std::optional<std::string> WJUtils::s_deviceType;

SceneObject* WJUtils::FindGameObjectByName(const SceneObject* parent, std::string_view name) {
    if (parent == nullptr) return nullptr;
    const engine::Transform& t = parent->transform();
    for (int i = 0; i < t.childCount(); ++i) {
        SceneObject& child = t.GetChild(i)->sceneObject();
        if (child.name() == name) return &child;
    }
    return nullptr;
}

// Never matches `parent` itself. The search is not breadth-first below the first level: if child A
// holds the name three levels down and the later child B holds it directly, the deeper one under A
// is returned.
SceneObject* WJUtils::FindGameObjectByNameInAllChildren(const SceneObject* parent, std::string_view name) {
    if (parent == nullptr) return nullptr;
    if (SceneObject* child = FindGameObjectByName(parent, name)) return child;
    const engine::Transform& t = parent->transform();
    for (int i = 0; i < t.childCount(); ++i) {
        if (SceneObject* found = FindGameObjectByNameInAllChildren(&t.GetChild(i)->sceneObject(), name))
            return found;
    }
    return nullptr;
}

SceneObject* WJUtils::InstantiatePrefab(std::string_view prefabFullpath) {
    return engine::Resources::Instantiate(prefabFullpath);
}

SceneObject* WJUtils::InstantiatePrefab(std::string_view prefabFullpath, SceneObject* parent) {
    // The parent is dereferenced below, so null is turned away here; cloning at the scene root is
    // the job of the overload without a parent.
    if (parent == nullptr) {
        engine::Log::Error("InstantiatePrefab: no parent for " + std::string(prefabFullpath));
        return nullptr;
    }
    return engine::Resources::Instantiate(prefabFullpath, &parent->transform());
}

SceneObject* WJUtils::InstantiatePrefab(std::string_view prefabFullpath, engine::Vec3 pos,
                                        engine::Quat rotation, SceneObject* parent) {
    SceneObject* clone = InstantiatePrefab(prefabFullpath, parent);
    // Null here means a null parent or a failed clone, and it is passed on to the caller.
    if (clone != nullptr) {
        clone->transform().SetPosition(pos);
        clone->transform().SetRotation(rotation);
    }
    return clone;
}

// Both pointers are dereferenced, so neither may be null when the layer is to follow the parent.
SceneObject* WJUtils::AddChild(SceneObject* parent, SceneObject* child, bool layerFollowParent) {
    if (layerFollowParent) child->SetLayer(parent->layer());
    child->transform().SetParent(&parent->transform());
    // The local values are reset after SetParent(), so the identity placement is relative to the
    // new parent whatever the attachment did to the old values.
    child->transform().SetLocalScale(engine::Vec3::One());
    child->transform().SetLocalRotation(engine::Quat::Identity());
    child->transform().SetLocalPosition({0, 0, 0});
    return child;
}
