#pragma once
// Editor guide: a circle in the horizontal plane, optionally laid out with clones of a marker object.
#include <random>
#include <vector>

#include "dressup/GizmoPen.h"
#include "engine/Component.h"
#include "engine/Transform.h"

class DrawCircle : public engine::Cloneable<DrawCircle> {
  public:
    static constexpr float kFullTurn = 6.2831855f;
    static constexpr float kMinTheta = 0.0001f;

    engine::Ref<engine::Transform> cub;          // marker cloned at each circle point
    engine::Ref<engine::Transform> m_Transform;  // space the guide is drawn in
    float m_Radius = 1;
    float m_Theta = 0.1f;  // radians between points
    engine::Color m_Color{0, 1, 0, 1};
    std::mt19937 random{1000};

    // Throws std::logic_error "Transform is NULL." without m_Transform.
    void Start() override;
    void OnDrawGizmos(GizmoPen& pen);

    std::vector<engine::Vec3> GetCircle() const;
    void GetDrawCircle();
    // A circle point picked by the generator (re-seeded each call), moved by (point.x, 0, point.y).
    engine::Vec2 GetRandomPoint(engine::Vec2 point);
};
