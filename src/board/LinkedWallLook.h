#pragma once
// The look of linked walls: a group's plates share a colour of their own, and a bar across every side
// two of them share (a hub where four meet) joins them, so each group reads as one piece, apart from
// the fixed walls and the single sliders by its pattern as well as its colour.
#include <array>
#include <cstddef>

#include "engine/Math.h"

namespace engine {
class SceneObject;
}

// Group colours by key; the first ones, which most levels use, differ in lightness as well as hue so
// that they stay apart for colour-blind players. The plates' pattern, not their colour, sets them apart
// from the wooden sliders and the grey fixed walls.
inline constexpr std::array<engine::Color, 6> kLinkedGroupTints = {{
    {0.61f, 0.48f, 1.00f},  // violet
    {0.15f, 0.70f, 0.61f},  // teal
    {0.96f, 0.86f, 0.30f},  // yellow
    {0.84f, 0.48f, 0.78f},  // orchid
    {0.38f, 0.71f, 0.94f},  // sky blue
    {0.61f, 0.85f, 0.29f},  // lime
}};

constexpr engine::Color LinkedGroupTint(int tag) {
    const int index = tag % static_cast<int>(kLinkedGroupTints.size());
    return kLinkedGroupTints[static_cast<std::size_t>(index < 0 ? -index : index)];
}

namespace LinkedWallLook {

// Gives a linked wall's object the plate picture in the colour of group `tag`.
void StylePlate(engine::SceneObject& wall, int tag);
// Turns a joint between the members at `a` and `b` (world positions) into the bar across their shared
// side, or the hub of a corner when they are diagonal neighbours, in the colour of group `tag`.
void StyleJoint(engine::SceneObject& joint, engine::Vec3 a, engine::Vec3 b, int tag);

}  // namespace LinkedWallLook
