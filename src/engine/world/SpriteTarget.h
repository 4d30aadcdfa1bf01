#pragma once
// Anything whose picture a sprite animation can swap (sprite renderers; UI images may take part).
#include <memory>

namespace engine {

class Sprite;

class SpriteTarget {
  public:
    virtual ~SpriteTarget() = default;
    virtual void SetAnimatedSprite(std::shared_ptr<Sprite> sprite) = 0;
};

}  // namespace engine
