/*
 * Keeps enabled renderers in a shared list, gives each a private material on demand, and turns
 * local boxes into world boxes. OnEnable adds to the list that Enabled returns; OnDisable and the
 * destructor both remove from it.
 */
#include "engine/world/Renderer.h"

#include "engine/world/EnabledList.h"

#include <algorithm>
#include <limits>

namespace engine {

// ownsMaterial_ stays false, so the copy uses the same material object until its own material()
// call clones it.
Renderer::Renderer(const Renderer& other)
    : Component(other), sharedMaterial(other.sharedMaterial), sortingOrder(other.sortingOrder) {}

Material& Renderer::material() {
    if (!ownsMaterial_) {
        sharedMaterial = std::make_shared<Material>(sharedMaterial ? *sharedMaterial : Material());
        ownsMaterial_ = true;
    }
    return *sharedMaterial;
}

// Also here, so a component freed without OnDisable never stays listed.
Renderer::~Renderer() {
    EnabledList<Renderer>::Remove(this);
}

void Renderer::OnEnable() {
    EnabledList<Renderer>::Add(this);
}

void Renderer::OnDisable() {
    EnabledList<Renderer>::Remove(this);
}

const std::vector<Renderer*>& Renderer::Enabled() {
    return EnabledList<Renderer>::All();
}

Bounds TransformBounds(const Bounds& local, const Mat4& localToWorld) {
    Vec3 lo = local.Min(), hi = local.Max();
    constexpr float kInf = std::numeric_limits<float>::infinity();
    Vec3 wlo{kInf, kInf, kInf}, whi{-kInf, -kInf, -kInf};
    // Bits of i pick the corner: 5 takes hi.x, lo.y, hi.z. All eight are tested because a rotation
    // can make any of them the extreme.
    for (int i = 0; i < 8; ++i) {
        Vec3 corner{i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z};
        Vec3 p = localToWorld.MultiplyPoint(corner);
        wlo = {std::min(wlo.x, p.x), std::min(wlo.y, p.y), std::min(wlo.z, p.z)};
        whi = {std::max(whi.x, p.x), std::max(whi.y, p.y), std::max(whi.z, p.z)};
    }
    return Bounds::FromMinMax(wlo, whi);
}

}  // namespace engine
