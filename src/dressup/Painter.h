#pragma once
// Paints straight into a render target that a target object's material shows as its paint layer:
// the brush stamps its picture, in place, at the texture coordinate under the finger.
#include <memory>
#include <string>

#include "dressup/Brush.h"
#include "engine/Component.h"
#include "engine/world/Camera.h"
#include "engine/world/Collider.h"

class Painter : public engine::Cloneable<Painter> {
  public:
    // The layer painting surfaces are on; finger rays test only it.
    static constexpr int kPlayerLayer = 8;

    Brush brush;
    engine::Ref<engine::Camera> rayCamera;  // the main camera when not set
    engine::Vec2 drawTexture_Size{512, 512};
    engine::Ref<engine::Transform> targetDraw;
    std::shared_ptr<engine::RenderTarget> drawTexture;  // created before the first frame when not set
    std::shared_ptr<engine::Material> targetDrawMaterial;
    engine::Ref<engine::SceneObject> testobjs;
    std::shared_ptr<engine::Material> InitColorMat;  // fills the layer with "_Color"
    engine::Color HairInitColor = engine::Color::White();
    bool showTestObject = true;
    bool isDrawByPainterSelf = false;  // paints every frame the primary pointer is held

    void Start() override;
    void Update() override;

    // The target's material shows the paint layer.
    void SetDrawTarget(engine::Transform& target);
    void CreateDrawTexture();
    void ReleseDrawTexture();

    void DrawPixel(bool isRaycast, const engine::RaycastHit& hit);
    // Paints under the primary pointer (the mouse or the first finger).
    void DrawPixelBySelf();
    static void SetPixel(engine::Texture& texture, engine::Vec2 uv, const Brush& brush);

    void SetBrushColor(engine::Color c) { brush.SetBrushColor(c); }
    void SetBrushSize(float size) { brush.SetBrushSize(size); }
    // Refills the layer with its base colour: covered with it (isthird) or tinted through InitColorMat.
    void SetHairColor(engine::Color c, bool isthird);
    void ChangeStyle(const std::string& shaderName);
    static void ClearTexture(engine::RenderTarget& rtt, engine::Color color);

    // PNG files in the persistent data folder ("drawTexture.png" for the first form).
    bool SaveDrawTexture() { return SaveDrawTexture("drawTexture"); }
    bool SaveDrawTexture(const std::string& name) { return SaveRenderTextureToPNG(name, drawTexture.get()); }
    static bool SaveRenderTextureToPNG(const std::string& textureName,
                                       const engine::RenderTarget* renderTexture);

  private:
    void PaintAt(const engine::RaycastHit& hit);
};
