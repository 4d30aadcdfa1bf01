#include "board/LinkedWallLook.h"

#include <cmath>

#include "engine/Resources.h"
#include "engine/SceneObject.h"
#include "engine/render/Texture.h"
#include "engine/world/Renderer.h"

namespace {

// Joints lie just above the plates they join and below the balls.
constexpr float kJointLift = 0.01f;

void Paint(engine::SceneObject& object, const char* texture, engine::Color tint) {
    const auto picture = engine::Resources::Load<engine::Texture>(texture);
    for (engine::Renderer* renderer : object.GetComponents<engine::Renderer>()) {
        if (picture) renderer->material().SetMainTexture(picture);
        renderer->material().SetColor(tint);
    }
}

}  // namespace

namespace LinkedWallLook {

void StylePlate(engine::SceneObject& wall, int tag) {
    Paint(wall, "Textures/LinkedWall", LinkedGroupTint(tag));
}

void StyleJoint(engine::SceneObject& joint, engine::Vec3 a, engine::Vec3 b, int tag) {
    const bool acrossRows = std::abs(a.z - b.z) > std::abs(a.x - b.x) * 0.5f;
    const bool acrossColumns = std::abs(a.x - b.x) > std::abs(a.z - b.z) * 0.5f;
    Paint(joint, acrossRows && acrossColumns ? "Textures/LinkedJointCorner" : "Textures/LinkedJoint",
          LinkedGroupTint(tag));
    // The bar lies along the columns; plates above each other get it turned a quarter.
    if (acrossRows && !acrossColumns) joint.transform().SetEulerAngles({0, 90, 0});
    engine::Vec3 position = joint.transform().position();
    position.y += kJointLift;
    joint.transform().SetPosition(position);
}

}  // namespace LinkedWallLook
