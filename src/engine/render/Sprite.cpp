/*
 * Builds sprites from given values or from a whole texture. The constructor keeps its arguments
 * unchanged, so the caller must supply a rectangle that fits the texture.
 */
#include "engine/render/Sprite.h"

namespace engine {

Sprite::Sprite(std::string name, std::shared_ptr<Texture> texture, RectI rect, Vec2 pivot,
               SpriteBorder border, float pixelsPerUnit)
    : name_(std::move(name)),
      texture_(std::move(texture)),
      rect_(rect),
      pivot_(pivot),
      border_(border),
      pixelsPerUnit_(pixelsPerUnit) {}

std::shared_ptr<Sprite> Sprite::FromTexture(std::shared_ptr<Texture> texture, std::string name) {
    // Measured before the texture is moved away below; a null texture gives an empty rectangle.
    RectI whole{0, 0, texture ? texture->Width() : 0, texture ? texture->Height() : 0};
    return std::make_shared<Sprite>(std::move(name), std::move(texture), whole);
}

}  // namespace engine
