/*
 * Computes an elliptic arc around the object and draws it as connected lines. GetLocalPoints makes
 * the shape, GetPoints moves it to the object, and OnDrawGizmos keeps the result in mlist.
 */
#include "dressup/DrawEllipse.h"

#include <cmath>

#include "engine/Transform.h"

// The arc spans 160 degrees, starting just past 10 / (Count - 1) degrees.
std::vector<engine::Vec3> DrawEllipse::GetLocalPoints() const {
    std::vector<engine::Vec3> points;
    // Count - 1 is a divisor below, so a single point has no defined step.
    if (Count < 2) return points;
    const float step = 160.0f / static_cast<float>(Count - 1);
    const float start = 10.0f / static_cast<float>(Count - 1);
    for (int i = 0; i < Count; ++i) {
        // With Count 150 the first angle is 170 / 149, about 1.14 degrees, and the last is 24010 /
        // 149, about 161.14.
        float theta = (start + static_cast<float>(i + 1) * step) * engine::kDeg2Rad;
        points.push_back({A * std::cos(theta), 0, B * std::sin(theta)});
    }
    return points;
}

std::vector<engine::Vec3> DrawEllipse::GetPoints() const {
    std::vector<engine::Vec3> points = GetLocalPoints();
    const engine::Vec3 origin = transform().position();
    // Only the position is added, so the object's rotation and scale do not affect the arc.
    for (engine::Vec3& point : points) point = point + origin;
    return points;
}

void DrawEllipse::OnDrawGizmos(GizmoPen& pen) {
    const engine::Color previousColor = pen.color;
    pen.color = engine::Color::Red();
    mlist = GetPoints();
    // The last point is left open.
    for (size_t i = 0; i + 2 < mlist.size(); ++i) pen.DrawLine(mlist[i], mlist[i + 1]);
    pen.color = previousColor;
}
