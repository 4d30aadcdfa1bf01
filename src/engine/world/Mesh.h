#pragma once
// Triangle meshes with one or two sets of texture coordinates, and the standard shapes.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/world/Geometry3D.h"

namespace engine {

class Mesh {
  public:
    std::string name;
    std::vector<Vec3> vertices;
    std::vector<Vec2> uv;             // first texture coordinates (v up), one per vertex
    std::vector<Vec2> uv2;            // second set; empty means "same as uv"
    std::vector<uint32_t> triangles;  // three indices per triangle

    size_t TriangleCount() const { return triangles.size() / 3; }
    Vec2 SecondUv(uint32_t index) const { return uv2.empty() ? uv[index] : uv2[index]; }
    Bounds LocalBounds() const;
    // Four vertices in the order bottom-left, bottom-right, top-right, top-left, as two triangles.
    bool IsQuad() const { return isQuad_; }

    // A w x h quad in the XY plane facing -Z (towards a default camera), centred on the origin.
    static std::shared_ptr<Mesh> Quad(float width = 1, float height = 1);
    // A w x d quad in the XZ plane facing +Y (seen from above), v growing towards +Z.
    static std::shared_ptr<Mesh> Plane(float width = 1, float depth = 1);
    // A disc in the XY plane facing -Z; uv maps the disc's square.
    static std::shared_ptr<Mesh> Disc(float radius = 0.5f, int segments = 32);
    // A box centred on the origin; every face maps the whole texture.
    static std::shared_ptr<Mesh> Box(Vec3 size = {1, 1, 1});

  private:
    bool isQuad_ = false;
};

}  // namespace engine
