#pragma once
// "WShader/Color": the main texture tinted by the material colour and blended by its alpha, so
// that fading the colour's alpha fades the picture. It shades as the engine's transparent program.
#include <memory>

#include "engine/world/Shader.h"

class TintedTextureShader : public engine::Shader {
  public:
    static constexpr const char* kName = "WShader/Color";

    explicit TintedTextureShader(std::shared_ptr<engine::Shader> transparent);
    void ShadeSpan(const engine::ShaderState& state, const float* u, const float* v, engine::Pixel* dst,
                   int count) const override;
    bool ShadesFromStateAlone() const override { return transparent_->ShadesFromStateAlone(); }

    // Registers the program under its name when it is not there yet.
    static void EnsureRegistered();

  private:
    std::shared_ptr<engine::Shader> transparent_;
};
