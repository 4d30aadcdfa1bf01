/*
 * Paints by casting a ray at the object, turning each accepted hit's texture coordinate into a
 * brush stamp on an off-screen layer and a mark in the tile grid. Awake builds the layer, the grid
 * and the brush material, then binds the layer to the object's own material; painting needs all of
 * these. The share of marked tiles is the progress, counted apart from the pixels, so clearing the
 * layer alone leaves it standing. Saving draws the composed picture through a separate material
 * and copies the pixels out.
 */
#include "dressup/WCanvas.h"

#include <algorithm>
#include <sstream>

#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/SceneObject.h"
#include "engine/world/Camera.h"
#include "engine/world/Graphics.h"
#include "engine/world/MeshCollider.h"
#include "engine/world/Physics.h"
#include "engine/world/Renderer.h"
#include "engine/world/Shader.h"

using engine::Color;
using engine::Material;
using engine::Texture;
using engine::Vec2;

void WCanvas::Awake() {
    mNoneTexture = engine::Resources::Load<Texture>("Canvas/none_texture");
    if (!PaintBrush) PaintBrush = engine::Resources::Load<Texture>("Canvas/Brush");
    // A material already set through SetPaintBrushShader is kept, and PaintShader is then not
    // used.
    if (!mPaintMat) mPaintMat = std::make_shared<Material>(PaintShader);
    mRenderTexture = std::make_shared<engine::RenderTarget>(TextureWith, TextureHeigth, 16);
    BuildTileGrid();
    // Must follow the creation of the layer, which it binds to the material.
    TakeCanvasMaterial();
}

void WCanvas::Start() {
    // Second attempt, for a renderer that was not yet on the object during Awake.
    if (!mCanvasMaterial) TakeCanvasMaterial();
    Clear();
}

void WCanvas::OnDestroy() {
    if (mCanvasMaterial) mCanvasMaterial->SetTexture("_DrawTex", nullptr);
    mRenderTexture.reset();
}

// Whole tiles per axis, rounded down: 256 / 50 gives 5 by 5, so each tile spans 0.2 of the texture
// range, slightly more than 50 pixels. A FillTileSpace of zero or less leaves the grid empty, and
// MarkTile then returns before it uses the tile size.
void WCanvas::BuildTileGrid() {
    mFillNumU = FillTileSpace > 0 ? TextureWith / FillTileSpace : 0;
    mFillNumV = FillTileSpace > 0 ? TextureHeigth / FillTileSpace : 0;
    mFillSign.assign(static_cast<size_t>(mFillNumU * mFillNumV), false);
    mCurFillCount = 0;
    mTileLocationSize = {1.0f / static_cast<float>(mFillNumU), 1.0f / static_cast<float>(mFillNumV)};
}

void WCanvas::TakeCanvasMaterial() {
    auto* renderer = sceneObject()->GetComponent<engine::Renderer>();
    if (renderer == nullptr) return;
    // The call has to come before sharedMaterial is read, or the layer would be bound to a
    // material that other objects may share.
    renderer->material();  // this object's own copy
    mCanvasMaterial = renderer->sharedMaterial;
    mCanvasMaterial->SetTexture("_DrawTex", mRenderTexture);
}

bool WCanvas::DrawPoint(engine::Vec3 worldPos, Color color, Vec2 scale) {
    engine::Camera* camera = engine::Camera::main();
    if (camera == nullptr) return false;
    engine::Vec3 from = camera->transform().position();
    return DrawPoint(engine::Ray{from, (worldPos - from).Normalized()}, color, scale);
}

// Goes through every hit, not just the nearest, so an object in front does not block the paint,
// and a mesh crossed twice can be stamped twice. Returns false when nothing was stamped, which
// includes having no brush.
bool WCanvas::DrawPoint(const engine::Ray& ray, Color color, Vec2 scale) {
    bool drawn = false;
    for (const engine::RaycastHit& hit : engine::Physics::RaycastAll(ray)) {
        auto* mesh = dynamic_cast<engine::MeshCollider*>(hit.collider);
        if (mesh == nullptr || mesh->convex || mesh->sceneObject() != sceneObject() || !PaintBrush) continue;
        Vec2 uv = hit.textureCoord;
        // Texture v grows upwards while layer pixels count from the top, hence the flip: uv (0.25,
        // 0.25) on a 256 by 256 layer lands at pixel (64, 192).
        RenderToTexture(
            *mRenderTexture, *PaintBrush,
            {uv.x * static_cast<float>(TextureWith), (1 - uv.y) * static_cast<float>(TextureHeigth)}, color,
            scale);
        MarkTile(uv);
        drawn = true;
    }
    return drawn;
}

// Marks only the tile under the stamp's centre, whatever the brush size, and counts it once. On a
// 5 by 5 grid uv (0.5, 0.9) gives column 2, row 4 and index 22; a coordinate of exactly 1 would
// give 5 and is clamped to 4.
void WCanvas::MarkTile(Vec2 uv) {
    if (mFillSign.empty()) return;
    int column = std::clamp(static_cast<int>(uv.x / mTileLocationSize.x), 0, mFillNumU - 1);
    int row = std::clamp(static_cast<int>(uv.y / mTileLocationSize.y), 0, mFillNumV - 1);
    auto tile = mFillSign.begin() + row * mFillNumU + column;
    if (*tile) return;
    *tile = true;
    ++mCurFillCount;
}

float WCanvas::GetDrawRate() const {
    if (mFillSign.empty()) return 0;
    return static_cast<float>(mCurFillCount) / static_cast<float>(mFillSign.size());
}

// The limit is inclusive: 10 of 25 tiles give 0.4, which passes at 0.4. An empty grid rates 0, so
// no positive limit passes.
bool WCanvas::IsFinishDraw(float passingRate) const {
    float rate = GetDrawRate();
    std::ostringstream text;
    text << "Draw Rate:" << rate;
    engine::Log::Info(text.str());
    return passingRate <= rate;
}

void WCanvas::Clear() {
    ClearDrawRender();
    std::fill(mFillSign.begin(), mFillSign.end(), false);
    mCurFillCount = 0;
}

void WCanvas::ClearDrawRender(Color color) {
    if (mRenderTexture) ClearRenderTexture(*mRenderTexture, color);
}

void WCanvas::SetTargetTexture(const std::string& path) {
    SetTargetTexture(engine::Resources::Load<Texture>(path));
}

// Has no effect until a canvas material has been taken, and the texture is not remembered for
// later.
void WCanvas::SetTargetTexture(std::shared_ptr<Texture> texture) {
    if (mCanvasMaterial) mCanvasMaterial->SetTexture("_TargetTex", std::move(texture));
}

void WCanvas::SetMainTexture(const std::string& path) {
    SetMainTexture(engine::Resources::Load<Texture>(path));
}

void WCanvas::SetMainTexture(std::shared_ptr<Texture> texture) {
    if (mCanvasMaterial) mCanvasMaterial->SetTexture("_MainTex", std::move(texture));
}

void WCanvas::SetPaintBrushShader(const std::string& name) {
    mPaintMat = std::make_shared<Material>(name);
}

bool WCanvas::SaveResultToTexture(Texture& savedTexture) {
    if (!mCanvasMaterial) return false;
    std::string saveShader = mCanvasMaterial->shaderName() + "Save";
    if (!engine::Shader::Find(saveShader)) {
        engine::Log::Error("No shader " + saveShader);
        return false;
    }
    Material save(saveShader);
    // Only these three textures carry over; other properties of the object's material do not reach
    // the save material.
    for (const char* property : {"_MainTex", "_TargetTex", "_DrawTex"})
        save.SetTexture(property, mCanvasMaterial->GetTexture(property));
    return SaveResultToTexture(savedTexture, save);
}

bool WCanvas::SaveResultToTexture(Texture& savedTexture, const Material& readySaveMaterial) {
    std::shared_ptr<Texture> main = mCanvasMaterial ? mCanvasMaterial->mainTexture() : nullptr;
    if (!main) return false;
    // Sized by the main picture, not by the paint layer, so the result keeps the main picture's
    // resolution.
    engine::RenderTarget baked(main->Width(), main->Height(), 0);
    baked.Clear({});
    engine::Graphics::Blit(*main, baked, readySaveMaterial);
    savedTexture.ReadPixels(baked.Pixels(), {0, 0, baked.Width(), baked.Height()}, 0, 0);
    return true;
}

void WCanvas::ClearRenderTexture(engine::RenderTarget& rtt, Color color) {
    Material cover("TqShader/CoverDest");
    cover.SetColor(color);
    engine::Graphics::Blit(mNoneTexture ? *mNoneTexture : rtt, rtt, cover);
}

void WCanvas::RenderToTexture(Texture& dest, const Texture& src, Vec2 posInPixel, Color color, Vec2 scale) {
    mPaintMat->SetColor(color);
    // The scale multiplies the brush's own pixel size: a 64 by 64 brush at scale 0.5 centred on
    // (64, 192) fills the 32 by 32 square whose corner is (48, 176).
    float w = scale.x * static_cast<float>(src.Width()), h = scale.y * static_cast<float>(src.Height());
    engine::Graphics::DrawTexture(dest, {posInPixel.x - w / 2, posInPixel.y - h / 2, w, h}, src, *mPaintMat);
}
