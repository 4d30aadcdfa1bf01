#pragma once
// The stamping brush of a Painter: its picture, colour and size, and the material that stamps it
// into the paint layer at a texture coordinate.
#include <memory>

#include "engine/Math.h"
#include "engine/render/Texture.h"
#include "engine/world/Material.h"
#include "engine/world/Shader.h"

// Which texture coordinate set of a hit the brush paints at.
enum class BrushUvType { UV1 = 0, UV2 = 1 };

class Brush {
  public:
    float size = 0;  // "_Size", in texture units
    std::shared_ptr<engine::Texture> cursor;
    engine::Color brushColor{0, 0, 0, 0};
    BrushUvType brushUV = BrushUvType::UV2;
    std::shared_ptr<engine::Material> brushMatarial;
    std::shared_ptr<engine::Shader> brushShader;
    std::shared_ptr<engine::RenderTarget> drawTexture;

    // Loads the default picture, material and shader, and applies picture, colour and size.
    void DefaultInit();

    void SetBrushTexture(std::shared_ptr<engine::Texture> brushTexture);
    void SetBrushColor(engine::Color color);
    void SetBrushSize(float brushSize);
    void SetDrawTexture(std::shared_ptr<engine::RenderTarget> texture);
};
