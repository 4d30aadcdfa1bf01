/*
 * Turns JSON descriptions into trees of scene objects in two passes: Validate walks the whole tree
 * and throws on a wrong type, then Create walks it again and makes the objects. Both passes read
 * vectors and child lists through the same helpers, so what the first accepts the second can
 * convert. Build turns a validation exception into a log entry and a null result, and BuildAll
 * carries on with the next entry after such a result.
 */
#include "bundles/ObjectDescription.h"

#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "engine/SceneObject.h"

namespace {

using nlohmann::json;

// An absent member yields the fallback, but a present one must be an array of exactly three: [1,
// 2] throws here, and a text among the three throws in get<float>.
engine::Vec3 Vec3Member(const json& description, const char* name, engine::Vec3 fallback) {
    auto member = description.find(name);
    if (member == description.end()) return fallback;
    if (!member->is_array() || member->size() != 3)
        throw json::type_error::create(302, std::string(name) + " needs three numbers", &*member);
    return {member->at(0).get<float>(), member->at(1).get<float>(), member->at(2).get<float>()};
}

const json& Children(const json& description) {
    // The function returns a reference, so the empty list needs static storage; a local one would
    // be gone by the time the caller iterates it.
    static const json kNone = json::array();
    auto member = description.find("children");
    if (member == description.end()) return kNone;
    if (!member->is_array()) throw json::type_error::create(302, "\"children\" needs a list", &*member);
    return *member;
}

// Checks the whole tree first, so that a fault creates nothing.
void Validate(const json& description) {
    // The order of these tests matters: operator[] on a const json requires the key to exist, so
    // contains has to come before it.
    if (!description.is_object() || !description.contains("name") || !description["name"].is_string()) {
        throw json::type_error::create(302, "an object needs a \"name\" text", &description);
    }
    // The results of these calls are dropped on purpose; they run for the exceptions they throw on
    // wrong types. The fallback is therefore irrelevant here, although Create uses one for scale.
    Vec3Member(description, "position", {});
    Vec3Member(description, "rotation", {});
    Vec3Member(description, "scale", {});
    description.value("active", true);
    description.value("layer", 0);
    for (const json& child : Children(description)) Validate(child);
}

// Expects a description that Validate has accepted, since it reads "name" without checking for it.
// Calls itself for each child with this object's transform as the parent, so a parent exists
// before its children.
engine::SceneObject* Create(const json& description, engine::Transform* parent) {
    engine::SceneObject* object = engine::SceneObject::Create(description["name"].get<std::string>(), parent);
    engine::Transform& transform = object->transform();
    transform.SetLocalPosition(Vec3Member(description, "position", {}));
    transform.SetLocalEulerAngles(Vec3Member(description, "rotation", {}));
    // The fallback is one, not zero, because a zero scale would collapse an object whose
    // description leaves scale out.
    transform.SetLocalScale(Vec3Member(description, "scale", engine::Vec3::One()));
    object->SetLayer(description.value("layer", 0));
    for (const json& child : Children(description)) Create(child, &transform);
    // The active flag is applied once the whole subtree has been created, so an object described
    // as inactive is switched off with its children already in place.
    object->SetActive(description.value("active", true));
    return object;
}

}  // namespace

engine::SceneObject* ObjectDescription::Build(const json& description, engine::Transform* parent) {
    try {
        Validate(description);
    } catch (const json::exception& error) {
        engine::Log::Error(std::string("bad object description: ") + error.what());
        return nullptr;
    }
    // Runs outside the try block: only validation errors become a null result, and an exception
    // raised while creating objects reaches the caller.
    return Create(description, parent);
}

std::vector<engine::SceneObject*> ObjectDescription::BuildAll(const json& descriptions,
                                                              engine::Transform* parent) {
    std::vector<engine::SceneObject*> roots;
    if (!descriptions.is_array()) {
        engine::Log::Error("bad object description: expected a list of objects");
        return roots;
    }
    for (const json& description : descriptions) {
        // Rejected entries leave no gap in the result: three descriptions with a malformed second
        // one give two roots, so result positions need not match input positions.
        if (engine::SceneObject* object = Build(description, parent)) roots.push_back(object);
    }
    return roots;
}
