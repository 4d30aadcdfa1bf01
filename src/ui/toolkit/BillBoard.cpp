#include "ui/toolkit/BillBoard.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/SceneObject.h"
#include "engine/world/Camera.h"

namespace {

// The rotation that turns +Z onto `direction` keeping +Y as close to the world's up as it can.
engine::Quat LookRotation(engine::Vec3 direction) {
    const engine::Vec3 f = direction.Normalized();
    constexpr float kDegrees = 180 / std::numbers::pi_v<float>;
    const float pitch = -std::asin(std::clamp(f.y, -1.0f, 1.0f)) * kDegrees;
    const float yaw = std::atan2(f.x, f.z) * kDegrees;
    return engine::Quat::Euler({pitch, yaw, 0});
}

}  // namespace

void BillBoard::OnUpdate() {
    const engine::Camera* camera = engine::Camera::main();
    if (camera == nullptr) return;
    const engine::Vec3 forward = camera->forward();
    transform().SetRotation(LookRotation(LookIn ? -forward : forward));
}
