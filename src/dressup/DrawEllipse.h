#pragma once
// Editor guide: an open elliptic arc of Count points in the horizontal plane, around the object.
#include <vector>

#include "dressup/GizmoPen.h"
#include "engine/Component.h"

class DrawEllipse : public engine::Cloneable<DrawEllipse> {
  public:
    float A = 5;  // semi-axis along x
    float B = 3;  // semi-axis along z
    int Count = 150;
    std::vector<engine::Vec3> mlist;  // the points last drawn

    std::vector<engine::Vec3> GetLocalPoints() const;
    std::vector<engine::Vec3> GetPoints() const;
    void OnDrawGizmos(GizmoPen& pen);
};
