/*
 * Computes points on a horizontal circle and uses them to draw an outline, place marker clones or
 * pick a point. GetCircle is the shared source of these points, so radius and step affect all
 * three uses alike.
 */
#include "dressup/DrawCircle.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/Resources.h"
#include "engine/SceneObject.h"

void DrawCircle::Start() {
    if (!m_Transform) throw std::logic_error("Transform is NULL.");
}

// Points at whole multiples of the step, so the count does not drift with summed rounding; a step
// below the minimum would never reach the full turn.
std::vector<engine::Vec3> DrawCircle::GetCircle() const {
    float step = std::max(m_Theta, kMinTheta);
    std::vector<engine::Vec3> points;
    // With a step of 0.1, i runs from 0 to 62, as 6.2 is within the full turn and 6.3 is not,
    // giving 63 points. Point 0 is always produced, so the result is never empty.
    for (int i = 0;; ++i) {
        float theta = static_cast<float>(i) * step;
        if (theta > kFullTurn) break;
        points.push_back({m_Radius * std::cos(theta), 0, m_Radius * std::sin(theta)});
    }
    return points;
}

void DrawCircle::GetDrawCircle() {
    if (!cub) return;
    for (engine::Vec3 point : GetCircle()) {
        // Clones become children of this object and are not tracked, so a second call adds a
        // second set.
        engine::SceneObject* marker = engine::Resources::Instantiate(cub->sceneObject(), &transform());
        marker->transform().SetLocalPosition(point);
    }
}

engine::Vec2 DrawCircle::GetRandomPoint(engine::Vec2 point) {
    random.seed(1000);
    std::vector<engine::Vec3> circle = GetCircle();
    // The upper bound is inclusive, hence size() - 1; it cannot wrap because GetCircle returns at
    // least one point.
    std::uniform_int_distribution<size_t> pick(0, circle.size() - 1);
    engine::Vec3 sum = circle[pick(random)] + engine::Vec3{point.x, 0, point.y};
    return {sum.x, sum.y};
}

void DrawCircle::OnDrawGizmos(GizmoPen& pen) {
    if (!m_Transform) return;
    // Writes the minimum back into the field, whereas GetCircle only clamps a local copy.
    m_Theta = std::max(m_Theta, kMinTheta);
    // The pen belongs to the caller, so its colour and matrix are saved here and put back at the
    // end.
    const engine::Color previousColor = pen.color;
    const engine::Mat4 previousMatrix = pen.matrix;
    pen.color = m_Color;
    pen.matrix = m_Transform->localToWorld();
    std::vector<engine::Vec3> points = GetCircle();
    for (size_t i = 0; i + 1 < points.size(); ++i) pen.DrawLine(points[i], points[i + 1]);
    // The last point usually falls short of the full turn, at 6.2 radians for a step of 0.1, so
    // this line closes the gap.
    if (points.size() > 1) pen.DrawLine(points.back(), points.front());
    pen.color = previousColor;
    pen.matrix = previousMatrix;
}
