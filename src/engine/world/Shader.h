#pragma once
// Named shaders: C++ programs that colour the pixels of a triangle span. Looked up by name
// ("Unlit/Transparent", "TqShader/CoverDest" ...); programs of the game register their own.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Image.h"

namespace engine {

class Material;
class Texture;

// Draw order buckets: opaque first, then transparent back to front.
enum RenderQueue : int { kQueueOpaque = 2000, kQueueTransparent = 3000 };

// What a draw call resolved from its material once, so spans do no lookups.
struct ShaderState {
    const Material* material = nullptr;
    const Texture* textures[3] = {};
    Pixel tint{255, 255, 255, 255};  // material colour times the draw's tint, premultiplied
    float params[4] = {};
};

// How a screen-aligned textured quad may be drawn by the 2D blitter instead of per-pixel shading.
enum class BlitMode { None, AlphaBlend, Additive };

class Shader {
  public:
    Shader(std::string name, int queue, bool depthWrite, BlitMode blit = BlitMode::None);
    virtual ~Shader() = default;

    const std::string& Name() const { return name_; }
    int Queue() const { return queue_; }
    bool DepthWrite() const { return depthWrite_; }
    // Non-None only for shaders whose span is "main texture times tint, blended".
    BlitMode Blit() const { return blit_; }
    // True when ShadeSpan reads nothing but the state and the pixels given, so that equal states and
    // coordinates always shade alike.
    virtual bool ShadesFromStateAlone() const { return false; }

    // Default: textures[0] = "_MainTex", tint = "_Color" x drawTint.
    virtual void Prepare(const Material& material, Color drawTint, ShaderState& state) const;
    // Shades `count` pixels of one row into `dst`; u[i], v[i] are their texture coordinates (v up).
    virtual void ShadeSpan(const ShaderState& state, const float* u, const float* v, Pixel* dst,
                           int count) const = 0;

    // A registered name replaces the earlier program.
    static void Register(std::shared_ptr<Shader> shader);
    // nullptr when no program has that name.
    static std::shared_ptr<Shader> Find(std::string_view name);
    static std::vector<std::shared_ptr<Shader>> All();

  private:
    std::string name_;
    int queue_;
    bool depthWrite_;
    BlitMode blit_;
};

}  // namespace engine
