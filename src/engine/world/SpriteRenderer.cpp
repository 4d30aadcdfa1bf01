/*
 * Turns a sprite into a textured quad in world space. The sprite's size, pivot and pixels per unit
 * give local corners, its rectangle in the texture gives the UVs, and the object's transform
 * places the result. Drawing and bounds start from the same corners.
 */
#include "engine/world/SpriteRenderer.h"

#include "engine/SceneObject.h"
#include "engine/world/Rasterizer.h"

namespace engine {

std::array<Vec3, 4> SpriteRenderer::LocalCorners() const {
    // A 200 x 100 sprite at 100 pixels per unit is 2 x 1 units; with pivot (0.5, 0.5) its left is
    // -1 and its bottom -0.5.
    Vec2 size = sprite->Size() / sprite->PixelsPerUnit();
    float left = -sprite->Pivot().x * size.x, bottom = -sprite->Pivot().y * size.y;
    return {Vec3{left, bottom, 0}, Vec3{left + size.x, bottom, 0}, Vec3{left + size.x, bottom + size.y, 0},
            Vec3{left, bottom + size.y, 0}};
}

void SpriteRenderer::Render(RenderContext& context) {
    if (!sprite || !sprite->GetTexture() || !sharedMaterial) return;
    const Texture& texture = *sprite->GetTexture();
    RectI r = sprite->Rect();
    float u0 = static_cast<float>(r.x) / texture.Width(),
          u1 = static_cast<float>(r.Right()) / texture.Width();
    // The rectangle is measured down from the top but v runs up, hence the subtraction from 1.
    float v0 = 1 - static_cast<float>(r.Bottom()) / texture.Height(),
          v1 = 1 - static_cast<float>(r.y) / texture.Height();
    if (flipX) std::swap(u0, u1);
    if (flipY) std::swap(v0, v1);
    if (material().mainTexture() != sprite->GetTexture()) material().SetMainTexture(sprite->GetTexture());
    Mat4 toWorld = transform().localToWorld();
    std::array<Vec3, 4> corners = LocalCorners();
    for (Vec3& c : corners) c = toWorld.MultiplyPoint(c);
    context.raster.DrawQuad(corners, {Vec2{u0, v0}, Vec2{u1, v0}, Vec2{u1, v1}, Vec2{u0, v1}},
                            *sharedMaterial, color);
}

Bounds SpriteRenderer::WorldBounds() const {
    if (!sprite) return {transform().position(), {}};
    std::array<Vec3, 4> c = LocalCorners();
    return TransformBounds(Bounds::FromMinMax(c[0], c[2]), transform().localToWorld());
}

}  // namespace engine
