#pragma once
// Draws triangles into a render target through a view-projection: depth test, perspective-correct
// texture coordinates, and the named shader of the material per span. Screen-aligned textured quads
// go through the 2D blitter, which is several times faster.
#include <array>
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/Math.h"
#include "engine/render/Draw2D.h"
#include "engine/render/Texture.h"
#include "engine/world/Mesh.h"
#include "engine/world/Shader.h"

namespace engine {

class Material;

// How closely a turned quad must be drawn: exactly, or (for small, short-lived things such as
// particles) as a cached copy turned to the nearest of a fixed set of angles, which is far cheaper.
enum class QuadFit { Exact, TurnInSteps };

class Rasterizer {
  public:
    static constexpr int kTurnSteps = 72;  // 5 degrees apart

    // With `recording`, calls are kept there (see DrawList) instead of drawn; drawing that cannot be
    // kept marks it incomplete.
    explicit Rasterizer(RenderTarget& target, DrawList* recording = nullptr);

    // Clip space: x, y in [-w, w], depth z in [0, w] (0 at the near plane).
    void SetViewProjection(const Mat4& viewProjection) { viewProjection_ = viewProjection; }

    void DrawMesh(const Mesh& mesh, const Mat4& model, const Material& material, Color tint = Color::White());
    // A world-space quad: corners and texture coordinates bottom-left, bottom-right, top-right, top-left.
    void DrawQuad(const std::array<Vec3, 4>& corners, const std::array<Vec2, 4>& uvs,
                  const Material& material, Color tint = Color::White(), QuadFit fit = QuadFit::Exact);

    // Pixels shaded or blended so far.
    uint64_t ShadedPixels() const { return shaded_ + blitter_.BlendedPixels(); }
    // Draws only within these tiles (null: everywhere).
    void LimitTo(const DirtyTiles* tiles) { blitter_.LimitTo(tiles); }

  private:
    struct Vertex {
        float x, y, z, w;
        float u, v;
    };

    bool Prepare(const Material& material, Color tint, ShaderState& state) const;
    void DrawClipQuad(const std::array<Vertex, 4>& quad, const Shader& shader, const ShaderState& state,
                      QuadFit fit);
    bool TryBlit(const std::array<Vertex, 4>& quad, const Shader& shader, const ShaderState& state,
                 QuadFit fit);
    void DrawClipTriangle(const Vertex& a, const Vertex& b, const Vertex& c, const Shader& shader,
                          const ShaderState& state);
    void RasterTriangle(const Vertex* screen, const Shader& shader, const ShaderState& state);
    void RecordTriangle(const Vertex* screen, RectI bounds, const Shader& shader, const ShaderState& state);
    void ShadeRow(int y, int x0, int x1, const float* plane, bool depthFree, const Shader& shader,
                  const ShaderState& state);
    void ShadeRun(int y, int x0, int x1, const float* plane, bool depthFree, const Shader& shader,
                  const ShaderState& state);
    Vertex ToScreen(const Vertex& clip) const;

    RenderTarget& target_;
    DrawList* recording_;
    Mat4 viewProjection_;
    Draw2D blitter_;
    std::vector<float> us_, vs_;
    float nearestDepthWritten_ = std::numeric_limits<float>::infinity();
    uint64_t shaded_ = 0;
};

}  // namespace engine
