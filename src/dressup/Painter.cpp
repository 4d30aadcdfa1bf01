/*
 * Paints by blitting a render target onto itself through the brush's material, with the position
 * passed as a shader vector. Start() prepares the target, the brush and the base colour. After
 * that a hit, found by the painter's own ray or handed to DrawPixel(), goes to PaintAt(), which
 * picks the UV set, and on to SetPixel().
 */
#include "dressup/Painter.h"

#include <limits>

#include "engine/Resources.h"
#include "engine/SceneObject.h"
#include "engine/ui/UiEventSystem.h"
#include "engine/world/Graphics.h"
#include "engine/world/Physics.h"
#include "engine/world/Renderer.h"
#include "ui/GameUtils.h"

using engine::Color;

void Painter::Start() {
    if (!rayCamera) rayCamera = engine::Camera::main();
    // The texture has to exist before the brush and the target's material are given it below. One
    // assigned earlier is kept.
    if (!drawTexture) CreateDrawTexture();
    brush.DefaultInit();
    brush.SetDrawTexture(drawTexture);
    if (targetDraw) SetDrawTarget(*targetDraw);
    if (showTestObject && testobjs) {
        for (engine::Renderer* renderer : testobjs->GetComponentsInChildren<engine::Renderer>(true))
            renderer->material().SetMainTexture(drawTexture);
    }
    SetHairColor(HairInitColor, false);
}

void Painter::Update() {
    if (isDrawByPainterSelf && engine::UiEventSystem::Current().PrimaryPointerHeld()) DrawPixelBySelf();
    if (engine::Keyboard::GetKeyDown(engine::Key::P)) SaveDrawTexture();
}

void Painter::SetDrawTarget(engine::Transform& target) {
    auto* renderer = target.sceneObject().GetComponent<engine::Renderer>();
    if (renderer == nullptr) return;
    // Called for its side effect: the renderer gets its own material copy, so the paint layer set
    // below does not show on other objects sharing the material.
    renderer->material();
    targetDrawMaterial = renderer->sharedMaterial;
    targetDrawMaterial->SetTexture("_DrawTex", drawTexture);
}

// Only replaces the texture. After a later call, SetDrawTarget() must run again for the target's
// material to show the new one.
void Painter::CreateDrawTexture() {
    ReleseDrawTexture();
    drawTexture = std::make_shared<engine::RenderTarget>(static_cast<int>(drawTexture_Size.x),
                                                         static_cast<int>(drawTexture_Size.y), 24);
    drawTexture->SetName("drawTexture");
    drawTexture->filter = engine::FilterMode::Bilinear;
    drawTexture->wrap = engine::WrapMode::Clamp;
}

void Painter::ReleseDrawTexture() {
    drawTexture.reset();
}

void Painter::DrawPixel(bool isRaycast, const engine::RaycastHit& hit) {
    if (isRaycast) PaintAt(hit);
}

void Painter::DrawPixelBySelf() {
    if (!rayCamera) return;
    engine::Vec2 pointer = engine::UiEventSystem::Current().PrimaryPointerPosition();
    engine::RaycastHit hit;
    // The mask has only the bit of kPlayerLayer set, 1 << 8 = 256, and the ray has no length
    // limit.
    if (engine::Physics::Raycast(rayCamera->ScreenPointToRay(pointer), hit,
                                 std::numeric_limits<float>::infinity(), 1u << kPlayerLayer)) {
        PaintAt(hit);
    }
}

void Painter::PaintAt(const engine::RaycastHit& hit) {
    if (!drawTexture) return;
    SetPixel(*drawTexture, brush.brushUV == BrushUvType::UV1 ? hit.textureCoord : hit.textureCoord2, brush);
}

void Painter::SetPixel(engine::Texture& texture, engine::Vec2 uv, const Brush& brush) {
    if (!brush.brushMatarial) return;
    brush.brushMatarial->SetVector("_UV", {uv.x, uv.y, 0, 0});
    engine::Graphics::Blit(texture, texture, *brush.brushMatarial);
}

void Painter::SetHairColor(Color c, bool isthird) {
    // Kept even when there is no texture yet, so a colour chosen before Start() is applied there.
    HairInitColor = c;
    if (InitColorMat) InitColorMat->SetColor("_Color", c);
    if (!drawTexture) return;
    if (isthird) {
        ClearTexture(*drawTexture, c);
    } else if (InitColorMat) {
        engine::Graphics::Blit(*drawTexture, *drawTexture, *InitColorMat);
    }
}

void Painter::ChangeStyle(const std::string& shaderName) {
    if (!targetDrawMaterial) return;
    // The shader is loaded by path but set by its own name. If loading fails, the current shader
    // stays.
    if (auto shader = engine::Resources::Load<engine::Shader>("Shader/" + shaderName))
        targetDrawMaterial->SetShader(shader->Name());
}

void Painter::ClearTexture(engine::RenderTarget& rtt, Color color) {
    engine::Material cover("TqShader/CoverDest");
    cover.SetColor(color);
    auto clean = engine::Resources::Load<engine::Texture>("Entities/Characters/Texture/Clean");
    // The blank texture serves as the source for covering the whole target; if it cannot be
    // loaded, the target stands in as its own source.
    engine::Graphics::DrawTexture(rtt,
                                  {0, 0, static_cast<float>(rtt.Width()), static_cast<float>(rtt.Height())},
                                  clean ? *clean : rtt, cover);
}

bool Painter::SaveRenderTextureToPNG(const std::string& textureName,
                                     const engine::RenderTarget* renderTexture) {
    return GameUtils::SaveTextureToPersistent(renderTexture, textureName);
}
