#pragma once
// A material: a shader by name and the named inputs it reads (colours, numbers, vectors, textures).
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/Math.h"
#include "engine/world/Geometry3D.h"

namespace engine {

class Shader;
class Texture;

class Material {
  public:
    // An unknown shader name is kept (and logged when drawing); such a material draws nothing.
    explicit Material(std::string shaderName = "Unlit/Transparent");

    std::string name;
    // -1 takes the shader's queue.
    int renderQueue = -1;

    const std::string& shaderName() const { return shaderName_; }
    void SetShader(std::string shaderName);
    const Shader* shader() const { return shader_.get(); }
    int RenderQueueValue() const;

    // "_Color", white unless set.
    Color color() const { return GetColor("_Color"); }
    void SetColor(Color c) { SetColor("_Color", c); }
    // "_MainTex".
    std::shared_ptr<Texture> mainTexture() const { return GetTexture("_MainTex"); }
    void SetMainTexture(std::shared_ptr<Texture> texture) { SetTexture("_MainTex", std::move(texture)); }

    void SetColor(std::string_view property, Color c);
    Color GetColor(std::string_view property, Color fallback = Color::White()) const;
    void SetFloat(std::string_view property, float value);
    float GetFloat(std::string_view property, float fallback = 0) const;
    void SetVector(std::string_view property, Vec4 value);
    Vec4 GetVector(std::string_view property, Vec4 fallback = {}) const;
    void SetTexture(std::string_view property, std::shared_ptr<Texture> texture);
    std::shared_ptr<Texture> GetTexture(std::string_view property) const;
    bool HasTexture(std::string_view property) const { return textures_.count(property) > 0; }

  private:
    std::string shaderName_;
    std::shared_ptr<Shader> shader_;
    std::map<std::string, Color, std::less<>> colors_;
    std::map<std::string, float, std::less<>> floats_;
    std::map<std::string, Vec4, std::less<>> vectors_;
    std::map<std::string, std::shared_ptr<Texture>, std::less<>> textures_;
};

}  // namespace engine
