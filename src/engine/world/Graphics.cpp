/*
 * Draws textures into textures on the CPU, without a camera. The material versions let the shader
 * prepare its state, put the source in texture slot 0 and shade row by row through ShadeArea; the
 * plain Blit uses Draw2D instead. A material without a shader draws nothing.
 */
#include "engine/world/Graphics.h"

#include <vector>

#include "engine/render/Draw2D.h"
#include "engine/world/Material.h"
#include "engine/world/Shader.h"

namespace engine {

namespace {

// Shades every pixel of `area` in dest; texture coordinates run over `frame` (y down, v up).
void ShadeArea(Texture& dest, RectI area, RectF frame, const Shader& shader, const ShaderState& state,
               bool replace) {
    std::vector<float> us(area.w), vs(area.w);
    // Samples at pixel centres: in a frame 4 wide starting at 0, the first u is 0.125. The values
    // suit every row, so they are computed once.
    for (int i = 0; i < area.w; ++i) us[i] = (area.x + i + 0.5f - frame.x) / frame.w;
    for (int y = area.y; y < area.Bottom(); ++y) {
        float v = 1 - (y + 0.5f - frame.y) / frame.h;
        std::fill(vs.begin(), vs.end(), v);
        Pixel* row = dest.Pixels().Row(y) + area.x;
        // Shaders may blend with what is there, so a replacing blit empties the row first.
        if (replace) std::fill(row, row + area.w, Pixel{});
        shader.ShadeSpan(state, us.data(), vs.data(), row, area.w);
    }
}

}  // namespace

void Graphics::Blit(const Texture& source, Texture& dest, const Material& material) {
    const Shader* shader = material.shader();
    if (!shader || dest.Width() == 0) return;
    Texture copy;
    const Texture* input = &source;
    if (&source == &dest) {
        // Shading writes rows while still sampling the source, so drawing a texture onto itself
        // must read from a copy.
        copy = source;
        input = &copy;
    }
    ShaderState state;
    shader->Prepare(material, Color::White(), state);
    // Set after Prepare, so the source wins over a main texture from the material.
    state.textures[0] = input;
    RectF frame{0, 0, static_cast<float>(dest.Width()), static_cast<float>(dest.Height())};
    ShadeArea(dest, {0, 0, dest.Width(), dest.Height()}, frame, *shader, state, true);
}

void Graphics::Blit(const Texture& source, Texture& dest) {
    // The fill below would erase the source if both were the same texture.
    if (&source == &dest) return;
    dest.Pixels().Fill({});
    Draw2D draw(dest.Pixels());
    draw.DrawImage(source, {0, 0, source.Width(), source.Height()},
                   {0, 0, static_cast<float>(dest.Width()), static_cast<float>(dest.Height())});
}

void Graphics::DrawTexture(Texture& dest, RectF pixelRect, const Texture& texture, const Material& material) {
    const Shader* shader = material.shader();
    if (!shader || pixelRect.w <= 0 || pixelRect.h <= 0) return;
    RectI area = pixelRect.CoveredPixels().Intersect({0, 0, dest.Width(), dest.Height()});
    if (area.Empty()) return;
    ShaderState state;
    shader->Prepare(material, Color::White(), state);
    state.textures[0] = &texture;
    // Coordinates span the unclipped rectangle, so clipping crops the picture without squeezing
    // it: with x = -50 and width 100, the first visible pixel has u = 0.505.
    ShadeArea(dest, area, pixelRect, *shader, state, false);
}

}  // namespace engine
