#pragma once
// A paintable 3D object: an off-screen paint layer that brush stamps land in wherever a ray hits the
// object's mesh, a coarse tile grid measuring how much of the surface has been painted, and baking of
// the composed picture into an ordinary texture. The object's material shows the layer as "_DrawTex".
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/render/Texture.h"
#include "engine/world/Geometry3D.h"
#include "engine/world/Material.h"

class WCanvas : public engine::Cloneable<WCanvas> {
  public:
    int TextureWith = 256;
    int TextureHeigth = 256;
    int FillTileSpace = 50;  // tile edge in paint-layer pixels
    float FillRate = 1.0f;
    std::shared_ptr<engine::Texture> PaintBrush;
    std::string PaintShader = "TqShader/Draw Texture";
    engine::Color ClearColor{0, 0, 0, 0};

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Stamps the brush where the ray from the main camera towards worldPos hits this object's mesh.
    bool DrawPoint(engine::Vec3 worldPos, engine::Color color, engine::Vec2 scale);
    bool DrawPoint(const engine::Ray& ray, engine::Color color, engine::Vec2 scale);

    float GetDrawRate() const;
    bool IsFinishDraw() const { return IsFinishDraw(FillRate); }
    bool IsFinishDraw(float passingRate) const;

    // Clears the paint layer and the progress.
    void Clear();
    // Clears the paint layer only.
    void ClearDrawRender() { ClearDrawRender(ClearColor); }
    void ClearDrawRender(engine::Color color);

    void SetTargetTexture(const std::string& path);
    void SetTargetTexture(std::shared_ptr<engine::Texture> texture);
    void SetMainTexture(const std::string& path);
    void SetMainTexture(std::shared_ptr<engine::Texture> texture);
    void SetPaintBrushShader(const std::string& name);

    // Bakes main picture, reference and paint into savedTexture (at least the main texture's size)
    // through the shader named like the object's plus "Save"; false when there is nothing to bake.
    bool SaveResultToTexture(engine::Texture& savedTexture);
    // The same through a ready material, used as it is.
    bool SaveResultToTexture(engine::Texture& savedTexture, const engine::Material& readySaveMaterial);

    void ClearRenderTexture(engine::RenderTarget& rtt, engine::Color color);
    // Draws src through the brush material, tinted `color`, centred on posInPixel (origin top-left).
    void RenderToTexture(engine::Texture& dest, const engine::Texture& src, engine::Vec2 posInPixel,
                         engine::Color color, engine::Vec2 scale);

    engine::Material* CanvasMaterial() const { return mCanvasMaterial.get(); }
    const std::shared_ptr<engine::RenderTarget>& RenderTexture() const { return mRenderTexture; }

  protected:
    std::shared_ptr<engine::RenderTarget> mRenderTexture;
    std::shared_ptr<engine::Texture> mNoneTexture;
    std::shared_ptr<engine::Material> mPaintMat;
    int mFillNumU = 0;
    int mFillNumV = 0;
    std::vector<bool> mFillSign;
    int mCurFillCount = 0;
    engine::Vec2 mTileLocationSize;
    std::shared_ptr<engine::Material> mCanvasMaterial;

  private:
    void BuildTileGrid();
    void TakeCanvasMaterial();
    void MarkTile(engine::Vec2 uv);
};
