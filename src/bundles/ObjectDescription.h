#pragma once
// Scene objects described as data, the form model and scene bundles carry:
//   {"name": "Hero", "active": true, "layer": 0, "position": [x, y, z], "rotation": [x, y, z]
//    (Euler degrees), "scale": [x, y, z], "children": [ ...same form... ]}
// Every member but "name" may be left out.
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

namespace engine {
class SceneObject;
class Transform;
}  // namespace engine

class ObjectDescription {
  public:
    // Creates the object and its children under parent (or as a root of the scene being built or the
    // active scene). A malformed description logs an error and creates nothing.
    static engine::SceneObject* Build(const nlohmann::json& description, engine::Transform* parent = nullptr);
    // Builds each description of an array in order; returns the roots that were made.
    static std::vector<engine::SceneObject*> BuildAll(const nlohmann::json& descriptions,
                                                      engine::Transform* parent = nullptr);
};
