#pragma once
// A camera: looks along its object's +Z with +Y up, orthographic or perspective, and renders the
// renderers of the layers in its culling mask into its target texture or the screen image.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/render/Texture.h"
#include "engine/world/Geometry3D.h"

namespace engine {

class DrawList;

enum class CameraClearFlags { SolidColor, Depth, Nothing };

class Camera : public Cloneable<Camera> {
  public:
    bool orthographic = false;
    float orthographicSize = 5;  // half the view height in world units
    float fieldOfView = 60;      // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    float depth = 0;  // cameras render in increasing depth
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    Color backgroundColor{0.19f, 0.3f, 0.47f, 1};
    uint32_t cullingMask = 0xFFFFFFFFu;  // bit n draws layer n
    // Where Render() draws; none means the screen image of the frame renderer.
    std::shared_ptr<RenderTarget> targetTexture;
    // The first enabled camera with this set is Camera::main().
    bool isMainCamera = false;

    Camera() = default;
    Camera(const Camera&) = default;
    ~Camera() override;

    void OnEnable() override;
    void OnDisable() override;

    static Camera* main();
    // Enabled cameras on active objects, by depth (equal depths keep their enabling order).
    static std::vector<Camera*> allCameras();

    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;

    Mat4 worldToCameraMatrix() const;
    Mat4 projectionMatrix() const;
    Vec3 forward() const;

    // Screen points are pixels from the bottom-left corner, z the distance along the view direction.
    Vec3 WorldToScreenPoint(Vec3 world) const;
    Vec3 ScreenToWorldPoint(Vec3 screen) const;
    // A ray from the near plane through the screen point.
    Ray ScreenPointToRay(Vec2 screen) const;

    // Renders once into the target texture, or the screen image when there is none (nothing headless
    // without a frame renderer).
    void Render();
    // Renders into `target` whatever this camera's own target is; with `recording`, keeps the drawing
    // there (see DrawList) and leaves `target` as it is.
    void RenderInto(RenderTarget& target, DrawList* recording = nullptr) const;
    // Pixels shaded by the last render.
    uint64_t lastShadedPixels() const { return lastShadedPixels_; }

  private:
    Mat4 ProjectionFor(float aspect) const;

    mutable uint64_t lastShadedPixels_ = 0;
};

}  // namespace engine
