/*
 * Builds the standard shapes as vertex, uv and index lists and measures a mesh's extent. The
 * shapes share one winding rule: for a triangle a, b, c the cross product (b - a) x (c - a) points
 * out of the visible face.
 */
#include "engine/world/Mesh.h"

#include <cmath>

namespace engine {

namespace {

std::shared_ptr<Mesh> FourCorners(std::string name, Vec3 bl, Vec3 br, Vec3 tr, Vec3 tl) {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = std::move(name);
    mesh->vertices = {bl, br, tr, tl};
    mesh->uv = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    // Both triangles share the diagonal from bottom-left to top-right. For a quad in XY, (tr - bl)
    // x (br - bl) points to -Z.
    mesh->triangles = {0, 2, 1, 0, 3, 2};
    return mesh;
}

}  // namespace

Bounds Mesh::LocalBounds() const {
    if (vertices.empty()) return {};
    // Starting from a real vertex rather than zero keeps the origin out of the box of a mesh that
    // lies away from it.
    Vec3 lo = vertices[0], hi = vertices[0];
    for (Vec3 v : vertices) {
        lo = {std::min(lo.x, v.x), std::min(lo.y, v.y), std::min(lo.z, v.z)};
        hi = {std::max(hi.x, v.x), std::max(hi.y, v.y), std::max(hi.z, v.z)};
    }
    return Bounds::FromMinMax(lo, hi);
}

std::shared_ptr<Mesh> Mesh::Quad(float width, float height) {
    float x = width / 2, y = height / 2;
    auto mesh = FourCorners("Quad", {-x, -y, 0}, {x, -y, 0}, {x, y, 0}, {-x, y, 0});
    // The flag lets Rasterizer::DrawMesh use the first four vertices as a quad and ignore the
    // indices, so it must only be set on this corner order.
    mesh->isQuad_ = true;
    return mesh;
}

std::shared_ptr<Mesh> Mesh::Plane(float width, float depth) {
    float x = width / 2, z = depth / 2;
    auto mesh = FourCorners("Plane", {-x, 0, -z}, {x, 0, -z}, {x, 0, z}, {-x, 0, z});
    mesh->isQuad_ = true;
    return mesh;
}

std::shared_ptr<Mesh> Mesh::Disc(float radius, int segments) {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "Disc";
    mesh->vertices.push_back({0, 0, 0});
    mesh->uv.push_back({0.5f, 0.5f});
    for (int i = 0; i < segments; ++i) {
        float a = 2 * kPi * i / segments;
        float c = std::cos(a), s = std::sin(a);
        mesh->vertices.push_back({c * radius, s * radius, 0});
        mesh->uv.push_back({0.5f + c * 0.5f, 0.5f + s * 0.5f});
        // The remainder closes the rim: with 32 segments the last step, i = 31, joins vertex 32
        // back to vertex 1. Vertex 0 is the centre.
        uint32_t next = 1 + (i + 1) % segments;
        mesh->triangles.insert(mesh->triangles.end(), {0, next, static_cast<uint32_t>(1 + i)});
    }
    return mesh;
}

std::shared_ptr<Mesh> Mesh::Box(Vec3 size) {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "Box";
    Vec3 h = size * 0.5f;
    // Each face: an outward axis and the two axes spanning it.
    const Vec3 faces[6][3] = {{{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}},
                              {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
                              {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},   {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}}};
    for (const auto& face : faces) {
        // Corners are not shared between faces, because each face needs its own uv there; the box
        // has 24 vertices and the second face's indices start at 4.
        auto base = static_cast<uint32_t>(mesh->vertices.size());
        // In each row of the table the third axis crossed with the second gives the first, which
        // keeps the winding outward.
        Vec3 n = Vec3::Scale(face[0], h), u = Vec3::Scale(face[1], h), v = Vec3::Scale(face[2], h);
        mesh->vertices.insert(mesh->vertices.end(), {n - u - v, n + u - v, n + u + v, n - u + v});
        mesh->uv.insert(mesh->uv.end(), {{0, 0}, {1, 0}, {1, 1}, {0, 1}});
        mesh->triangles.insert(mesh->triangles.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
    }
    return mesh;
}

}  // namespace engine
