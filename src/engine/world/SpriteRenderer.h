#pragma once
// Draws a sprite as a quad in its object's XY plane, sized by the sprite's pixels per unit and placed
// by its pivot, tinted by `color`.
#include <memory>

#include "engine/render/Sprite.h"
#include "engine/world/Renderer.h"
#include "engine/world/SpriteTarget.h"

namespace engine {

class SpriteRenderer : public Cloneable<SpriteRenderer, Renderer>, public SpriteTarget {
  public:
    std::shared_ptr<Sprite> sprite;
    Color color = Color::White();
    bool flipX = false;
    bool flipY = false;

    void SetAnimatedSprite(std::shared_ptr<Sprite> s) override { sprite = std::move(s); }
    void Render(RenderContext& context) override;
    Bounds WorldBounds() const override;

  private:
    // Local corners bottom-left, bottom-right, top-right, top-left.
    std::array<Vec3, 4> LocalCorners() const;
};

}  // namespace engine
