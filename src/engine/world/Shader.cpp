/*
 * Holds the process-wide list of shader programs, found by exact name, and fills the default
 * per-draw state from a material. The list starts with the built-in programs; Register swaps or
 * appends, while Find and All hand out shared pointers.
 */
#include "engine/world/Shader.h"

#include <algorithm>

#include "engine/world/BuiltInShaders.h"
#include "engine/world/Material.h"

namespace engine {

namespace {

std::vector<std::shared_ptr<Shader>>& Registry() {
    // Filled on first use, so the built-ins are present before any Register or Find reaches the
    // list.
    static std::vector<std::shared_ptr<Shader>> shaders = BuiltInShaders();
    return shaders;
}

}  // namespace

Shader::Shader(std::string name, int queue, bool depthWrite, BlitMode blit)
    : name_(std::move(name)), queue_(queue), depthWrite_(depthWrite), blit_(blit) {}

void Shader::Prepare(const Material& material, Color drawTint, ShaderState& state) const {
    Color c = material.color();
    // The state keeps raw pointers, so the material and its texture must outlive the draw.
    state.material = &material;
    state.textures[0] = material.mainTexture().get();
    state.tint = ToPixel({c.r * drawTint.r, c.g * drawTint.g, c.b * drawTint.b, c.a * drawTint.a});
}

void Shader::Register(std::shared_ptr<Shader> shader) {
    auto& shaders = Registry();
    auto same = std::find_if(shaders.begin(), shaders.end(),
                             [&](const auto& s) { return s->Name() == shader->Name(); });
    // Replacing keeps the list position; holders of the old shared pointer keep the old program.
    if (same != shaders.end()) {
        *same = std::move(shader);
    } else {
        shaders.push_back(std::move(shader));
    }
}

std::shared_ptr<Shader> Shader::Find(std::string_view name) {
    for (const auto& shader : Registry())
        if (shader->Name() == name) return shader;
    return nullptr;
}

std::vector<std::shared_ptr<Shader>> Shader::All() {
    return Registry();
}

}  // namespace engine
