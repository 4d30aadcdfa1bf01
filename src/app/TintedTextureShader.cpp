/*
 * Wraps the engine's "Unlit/Transparent" program under a second name and passes each span on to it
 * unchanged.
 */
#include "app/TintedTextureShader.h"

#include "engine/Log.h"

// `transparent` must not be null: ShadeSpan dereferences it unchecked, and EnsureRegistered tests
// it beforehand.
TintedTextureShader::TintedTextureShader(std::shared_ptr<engine::Shader> transparent)
    : Shader(kName, engine::kQueueTransparent, false, engine::BlitMode::AlphaBlend),
      transparent_(std::move(transparent)) {}

void TintedTextureShader::ShadeSpan(const engine::ShaderState& state, const float* u, const float* v,
                                    engine::Pixel* dst, int count) const {
    transparent_->ShadeSpan(state, u, v, dst, count);
}

void TintedTextureShader::EnsureRegistered() {
    // Makes repeated calls harmless, as BuildQuad asks for each splash.
    if (engine::Shader::Find(kName)) return;
    auto transparent = engine::Shader::Find("Unlit/Transparent");
    if (!transparent) {
        engine::Log::Error(std::string("no program Unlit/Transparent to base ") + kName + " on");
        return;
    }
    engine::Shader::Register(std::make_shared<TintedTextureShader>(std::move(transparent)));
}
