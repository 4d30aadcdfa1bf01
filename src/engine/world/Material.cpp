/*
 * Keeps a material's shader and its named inputs, with one map for each kind of value. The setters
 * go through Store and the getters through Lookup, so a property that was not set reads as the
 * caller's fallback. The same name can exist in several maps at once without conflict, since each
 * getter searches only its own.
 */
#include "engine/world/Material.h"

#include "engine/world/Shader.h"

namespace engine {

namespace {

template <class Map, class T>
T Lookup(const Map& map, std::string_view key, T fallback) {
    // The maps compare with std::less<>, so a string_view is looked up without building a
    // std::string.
    auto it = map.find(key);
    return it == map.end() ? fallback : it->second;
}

template <class Map, class T>
void Store(Map& map, std::string_view key, T value) {
    auto it = map.find(key);
    if (it == map.end()) {
        // The key is copied into a string only on first use; later calls overwrite the value in
        // place.
        map.emplace(std::string(key), std::move(value));
    } else {
        it->second = std::move(value);
    }
}

}  // namespace

Material::Material(std::string shaderName) {
    SetShader(std::move(shaderName));
}

void Material::SetShader(std::string shaderName) {
    shaderName_ = std::move(shaderName);
    // The name stays even when no shader results, so shader() can be null while shaderName() still
    // tells what was asked for.
    shader_ = Shader::Find(shaderName_);
}

int Material::RenderQueueValue() const {
    // Zero counts as an explicit queue; only negative values defer to the shader, or to the opaque
    // queue without one.
    if (renderQueue >= 0) return renderQueue;
    return shader_ ? shader_->Queue() : kQueueOpaque;
}

void Material::SetColor(std::string_view property, Color c) {
    Store(colors_, property, c);
}
Color Material::GetColor(std::string_view property, Color fallback) const {
    return Lookup(colors_, property, fallback);
}
void Material::SetFloat(std::string_view property, float value) {
    Store(floats_, property, value);
}
float Material::GetFloat(std::string_view property, float fallback) const {
    return Lookup(floats_, property, fallback);
}
void Material::SetVector(std::string_view property, Vec4 value) {
    Store(vectors_, property, value);
}
Vec4 Material::GetVector(std::string_view property, Vec4 fallback) const {
    return Lookup(vectors_, property, fallback);
}
void Material::SetTexture(std::string_view property, std::shared_ptr<Texture> texture) {
    Store(textures_, property, std::move(texture));
}
std::shared_ptr<Texture> Material::GetTexture(std::string_view property) const {
    return Lookup(textures_, property, std::shared_ptr<Texture>());
}

}  // namespace engine
