/*
 * Intersects a world ray with a box by carrying it into local space and clipping it against three
 * pairs of faces. The latest entry over the axes is the hit, if it precedes the earliest exit.
 * FinishHit turns it back into world terms.
 */
#include "engine/world/BoxCollider.h"

#include <cmath>
#include <limits>

namespace engine {

bool BoxCollider::Raycast(const Ray& ray, float maxDistance, RaycastHit& hit) const {
    Vec3 origin, direction;
    ToLocal(ray, origin, direction);
    Vec3 lo = center - size * 0.5f, hi = center + size * 0.5f;
    const float o[3] = {origin.x, origin.y, origin.z}, d[3] = {direction.x, direction.y, direction.z};
    const float mins[3] = {lo.x, lo.y, lo.z}, maxs[3] = {hi.x, hi.y, hi.z};
    float enter = -std::numeric_limits<float>::infinity(), leave = std::numeric_limits<float>::infinity();
    int enterAxis = 0;
    float enterSign = -1;
    for (int axis = 0; axis < 3; ++axis) {
        if (d[axis] == 0) {
            if (o[axis] < mins[axis] || o[axis] > maxs[axis]) return false;
            continue;
        }
        float t0 = (mins[axis] - o[axis]) / d[axis], t1 = (maxs[axis] - o[axis]) / d[axis];
        float sign = -1;  // entering through the low face
        // From x = 2 heading towards -x, faces at -0.5 and 0.5 give 2.5 and 1.5; swapped, the ray
        // enters the high face at 1.5.
        if (t0 > t1) std::swap(t0, t1), sign = 1;
        if (t0 > enter) enter = t0, enterAxis = axis, enterSign = sign;
        leave = std::min(leave, t1);
    }
    // A negative entry means the ray starts inside or beyond the box.
    if (enter > leave || enter < 0 || enter > maxDistance) return false;
    Vec3 normal;
    (enterAxis == 0 ? normal.x : enterAxis == 1 ? normal.y : normal.z) = enterSign;
    FinishHit(ray, enter, normal, hit);
    return true;
}

}  // namespace engine
