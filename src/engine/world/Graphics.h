#pragma once
// Whole-texture passes through a material's shader, outside any camera: copying a texture into a
// render target through a shader, and stamping a texture into a pixel rectangle of a target.
#include "engine/render/Geometry2D.h"
#include "engine/render/Texture.h"

namespace engine {

class Material;

class Graphics {
  public:
    // dest becomes the shader's output over all of dest, with `source` as "_MainTex" (stretched to
    // fit). `source` may be `dest` itself.
    static void Blit(const Texture& source, Texture& dest, const Material& material);
    // dest becomes a stretched copy of `source`.
    static void Blit(const Texture& source, Texture& dest);
    // Draws `texture` (as "_MainTex") through the material into `pixelRect` of dest (origin top-left,
    // y down), blended as the shader blends.
    static void DrawTexture(Texture& dest, RectF pixelRect, const Texture& texture, const Material& material);
};

}  // namespace engine
