/*
 * Stores the brush settings and mirrors them into a material once there is one. Each setter
 * updates its field first and skips a null material, so values may be set before DefaultInit,
 * which then applies picture, colour and size.
 */
#include "dressup/Brush.h"

#include "engine/Log.h"
#include "engine/Resources.h"

void Brush::DefaultInit() {
    if (!cursor) {
        engine::Log::Error("请设置画笔贴图");
        cursor = engine::Resources::Load<engine::Texture>("Textures/brushtexture");
    }
    brushMatarial = engine::Resources::Load<engine::Material>("Materails/BrushMaterial");
    brushShader = engine::Resources::Load<engine::Shader>("Shader/Brush");
    if (!brushShader) {
        engine::Log::Info("画笔shader丢失: path ‘Resources/Shader/Brush’ 创建失败");
        // Leaves before the brush gets a material of its own, so the stored picture, colour and
        // size are not applied.
        return;
    }
    // The loaded material is shared; this brush paints with its own.
    brushMatarial = std::make_shared<engine::Material>(brushShader->Name());
    brushMatarial->name = "brushMat";
    // Passes the stored values to the new material. drawTexture is not among them, so
    // SetDrawTexture has to be called after DefaultInit for "_MainTex" to reach this material.
    SetBrushTexture(cursor);
    SetBrushColor(brushColor);
    SetBrushSize(size);
}

void Brush::SetBrushTexture(std::shared_ptr<engine::Texture> brushTexture) {
    cursor = std::move(brushTexture);
    if (brushMatarial) brushMatarial->SetTexture("_BrushTex", cursor);
}

void Brush::SetBrushColor(engine::Color color) {
    brushColor = color;
    if (brushMatarial) brushMatarial->SetColor("_Color", color);
}

void Brush::SetBrushSize(float brushSize) {
    size = brushSize;
    if (brushMatarial) brushMatarial->SetFloat("_Size", size);
}

void Brush::SetDrawTexture(std::shared_ptr<engine::RenderTarget> texture) {
    drawTexture = std::move(texture);
    if (brushMatarial) brushMatarial->SetTexture("_MainTex", drawTexture);
}
