// Renderer, layer and collider helpers of WJUtils.
#include <charconv>

#include "engine/Log.h"
#include "engine/world/MeshCollider.h"
#include "engine/world/MeshRenderer.h"
#include "engine/world/SkinnedMeshRenderer.h"
#include "ui/WJUtils.h"

using engine::SceneObject;

namespace {

// "Default", "UI" or a layer number written out; -1 for anything else.
int NameToLayer(std::string_view name) {
    if (name == "Default") return 0;
    if (name == "UI") return 5;
    int layer = -1;
    auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), layer);
    bool number = error == std::errc() && end == name.data() + name.size();
    // The range keeps the later shift of a 32-bit mask defined: "7" gives 7, while "32" and "7a"
    // give -1.
    return number && layer >= 0 && layer < 32 ? layer : -1;
}

template <class MeshKind>
void EncapsulateMeshes(const SceneObject& go, std::optional<engine::Bounds>& bounds) {
    for (MeshKind* renderer : go.GetComponentsInChildren<MeshKind>()) {
        // A renderer without a mesh has no extent to add and is passed over.
        if (!renderer->mesh) continue;
        engine::Bounds box = renderer->WorldBounds();
        // The first box becomes the bounds as it is; starting from an empty box at the origin
        // would stretch the result to include the origin.
        bounds = bounds ? bounds->Encapsulate(box) : box;
    }
}

}  // namespace

// Both passes grow the same optional, so plain and skinned meshes end up in one world-space box.
// It stays none when no renderer has a mesh.
std::optional<engine::Bounds> WJUtils::CalcGamaObjectBoundsInWorld(const SceneObject* go) {
    if (go == nullptr) return std::nullopt;
    std::optional<engine::Bounds> bounds;
    EncapsulateMeshes<engine::MeshRenderer>(*go, bounds);
    EncapsulateMeshes<engine::SkinnedMeshRenderer>(*go, bounds);
    return bounds;
}

// Sets one bit for each known layer: "Default" and "UI" give 1 | 32 = 33. Unknown names are logged
// and skipped, repeated names change nothing, and an empty list gives 0.
uint32_t WJUtils::CalcLayer(const std::vector<std::string>& layers) {
    uint32_t mask = 0;
    for (const std::string& name : layers) {
        int layer = NameToLayer(name);
        if (layer < 0) {
            engine::Log::Warning("CalcLayer: no layer named " + name);
            continue;
        }
        mask |= 1u << layer;
    }
    return mask;
}

void WJUtils::SetAllRenderersLayer(SceneObject* go, std::string_view layerName) {
    int layer = NameToLayer(layerName);
    // An unknown layer name leaves the hierarchy untouched and, unlike in CalcLayer, without a
    // warning.
    if (go == nullptr || layer < 0) return;
    for (engine::Renderer* renderer : go->GetComponentsInChildren<engine::Renderer>(true)) {
        // The layer is set on objects that carry a renderer; others in the hierarchy keep theirs.
        renderer->sceneObject()->SetLayer(layer);
    }
}

void WJUtils::SetShader(SceneObject* go, std::string_view shader) {
    if (go == nullptr) return;
    for (engine::Renderer* renderer : go->GetComponentsInChildren<engine::Renderer>(true)) {
        renderer->material().SetShader(std::string(shader));
    }
}

// Works in three stages: copy the geometry into one mesh, destroy the colliders it came from, then
// give the target a single collider for the result.
void WJUtils::CombineMeshCollidersToTarget(SceneObject* target, bool destroyRigidbody) {
    if (target == nullptr) return;
    auto combined = std::make_shared<engine::Mesh>();
    combined->name = target->name() + " (combined)";
    engine::Mat4 toTarget = target->transform().worldToLocal();
    std::vector<engine::MeshCollider*> merged;
    for (engine::MeshCollider* collider : target->GetComponentsInChildren<engine::MeshCollider>(true)) {
        const engine::MeshRenderer* renderer = collider->sceneObject()->GetComponent<engine::MeshRenderer>();
        // The collider's own mesh takes precedence over the one its renderer draws. With neither,
        // the collider is skipped and also survives, since it never enters `merged`.
        const engine::Mesh* mesh = collider->sharedMesh  ? collider->sharedMesh.get()
                                   : renderer != nullptr ? renderer->mesh.get()
                                                         : nullptr;
        if (mesh == nullptr) continue;
        // Applied right to left: from the collider's space to the world, then into the target's
        // space, where the new collider will live.
        engine::Mat4 toLocal = toTarget * collider->transform().localToWorld();
        // Taken before this mesh's vertices are appended, because its triangle indices count from
        // zero. After a first mesh of 8 vertices, index 2 of the second becomes 10.
        uint32_t first = static_cast<uint32_t>(combined->vertices.size());
        for (size_t i = 0; i < mesh->vertices.size(); ++i) {
            combined->vertices.push_back(toLocal.MultiplyPoint(mesh->vertices[i]));
            // Missing texture coordinates are filled with a default so that uv stays as long as
            // vertices.
            combined->uv.push_back(i < mesh->uv.size() ? mesh->uv[i] : engine::Vec2{});
        }
        for (uint32_t index : mesh->triangles) combined->triangles.push_back(first + index);
        merged.push_back(collider);
    }
    // Waits until the gathering loop has finished reading the colliders' meshes and transforms. A
    // collider on the target itself goes too, before its replacement is added.
    for (engine::MeshCollider* collider : merged) engine::Object::DestroyNow(collider);
    target->AddComponent<engine::MeshCollider>()->sharedMesh = combined;
}
