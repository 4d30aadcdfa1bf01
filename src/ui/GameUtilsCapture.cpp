// Screen capture of GameUtils: a camera rendered into a reusable target and read into a texture.
#include "engine/Resources.h"
#include "engine/Screen.h"
#include "engine/world/Camera.h"
#include "engine/world/Mesh.h"
#include "engine/world/MeshRenderer.h"
#include "ui/GameUtils.h"
#include "ui/XMUGUITools.h"

// Captures share this target and the texture below, and callers receive that same texture object,
// so a later capture of the same size overwrites the pixels an earlier caller still holds.
std::shared_ptr<engine::RenderTarget> GameUtils::s_lastCSRender;
std::shared_ptr<engine::Texture> GameUtils::s_lastCSTexture;
bool GameUtils::isCapFullScreen = true;
// Read only while isCapFullScreen is false.
engine::Vec2 GameUtils::capSize;

namespace {

constexpr const char* kNoMainCamera = "GameUtils CaptureScreen: not found the mainCamera.";
constexpr const char* kWaterMarkTemplate = "Prefabs/WaterMark3D";

struct CaptureSize {
    int width, height;
};

CaptureSize CurrentCaptureSize() {
    if (GameUtils::isCapFullScreen) return {engine::Screen::width(), engine::Screen::height()};
    // Fractions are cut off: 640.9 gives 640, and 0.5 gives 0, which CaptureScreen rejects as
    // empty.
    return {static_cast<int>(GameUtils::capSize.x), static_cast<int>(GameUtils::capSize.y)};
}

// The watermark quad: a unit quad with an unlit transparent material, unless a scene registered its own.
void EnsureWaterMarkTemplate() {
    if (engine::Resources::Template(kWaterMarkTemplate) != nullptr) return;
    engine::Resources::RegisterTemplate(kWaterMarkTemplate, [](engine::SceneObject& root) {
        root.AddComponent<engine::MeshRenderer>()->mesh = engine::Mesh::Quad();
    });
}

}  // namespace

// The choice stays in force for later captures until the next call. The size is not checked here
// but when a capture starts.
void GameUtils::SetCaptureScreenParm(bool isfullscreen, engine::Vec2 size) {
    isCapFullScreen = isfullscreen;
    capSize = size;
}

std::shared_ptr<engine::Texture> GameUtils::CaptureScreen(bool isTransparent, int cullingMask) {
    engine::Camera* camera = engine::Camera::main();
    if (camera == nullptr) {
        engine::Log::Info(kNoMainCamera);
        return nullptr;
    }
    return CaptureScreen(*camera, isTransparent, cullingMask);
}

// Renders the camera into the shared target and copies the pixels into the shared texture. An
// empty size returns null before the camera or the cached objects are touched.
std::shared_ptr<engine::Texture> GameUtils::CaptureScreen(engine::Camera& camera, bool isTransparent,
                                                          int cullingMask) {
    CaptureSize size = CurrentCaptureSize();
    if (size.width <= 0 || size.height <= 0) {
        engine::Log::Error("GameUtils CaptureScreen: the capture size is empty.");
        return nullptr;
    }
    // Saved before the override and put back after the read, so the capture mask does not leak
    // into the camera's ordinary rendering. A cullingMask of -1 is a sentinel for the camera's own
    // mask, not a mask with all bits set.
    uint32_t cameraMask = camera.cullingMask;
    if (cullingMask != -1) camera.cullingMask = static_cast<uint32_t>(cullingMask);

    if (!s_lastCSRender || s_lastCSRender->Width() != size.width || s_lastCSRender->Height() != size.height) {
        s_lastCSRender = std::make_shared<engine::RenderTarget>(size.width, size.height, 24);
    }
    // Only this class's reference is dropped; a caller that still holds the old texture keeps it
    // alive with its old size.
    if (s_lastCSTexture &&
        (s_lastCSTexture->Width() != size.width || s_lastCSTexture->Height() != size.height)) {
        s_lastCSTexture.reset();
    }
    if (!s_lastCSTexture) {
        s_lastCSTexture = std::make_shared<engine::Texture>(
            size.width, size.height,
            isTransparent ? engine::TextureFormat::RGBA32 : engine::TextureFormat::RGB24);
        s_lastCSTexture->wrap = engine::WrapMode::Clamp;
    }
    camera.RenderInto(*s_lastCSRender);
    s_lastCSTexture->ReadPixels(s_lastCSRender->Pixels(), {0, 0, size.width, size.height}, 0, 0);

    if (cullingMask != -1) camera.cullingMask = cameraMask;
    return s_lastCSTexture;
}

// Hangs a temporary watermark quad in front of the main camera, captures through CaptureScreen and
// removes the quad. A watermark that fails to load still yields a plain capture.
std::shared_ptr<engine::Texture> GameUtils::CaptureScreenWithWaterMark3D(std::string_view texResPath,
                                                                         bool isTransparent,
                                                                         int cullingMask) {
    engine::Camera* camera = engine::Camera::main();
    if (camera == nullptr) {
        engine::Log::Info(kNoMainCamera);
        return nullptr;
    }
    float captureWidth = static_cast<float>(CurrentCaptureSize().width);
    float screenWidth = static_cast<float>(engine::Screen::width());
    float screenHeight = static_cast<float>(engine::Screen::height());
    std::shared_ptr<engine::Texture> mark = engine::Resources::Load<engine::Texture>(texResPath);
    if (!mark) {
        engine::Log::Error("GameUtils CaptureScreenWithWaterMark3D: no watermark at " +
                           std::string(texResPath));
        return CaptureScreen(isTransparent, cullingMask);
    }

    EnsureWaterMarkTemplate();
    engine::SceneObject* quad = WJUtils::InstantiatePrefab(kWaterMarkTemplate, camera->sceneObject());
    auto* renderer = quad->GetComponentInChildren<engine::MeshRenderer>(true);
    if (renderer != nullptr) renderer->material().SetMainTexture(mark);

    // One watermark pixel per UI unit, at the depth just past the near plane.
    float z = camera->nearClipPlane + 0.01f;
    const engine::Transform& view = camera->transform();
    // The screen centre lies at x = 0 in the camera's own space, so the local x of a point one UI
    // unit to its right is the width u of one unit at depth z. With u = 0.001, a 200 by 50 mark
    // gets a scale of 0.2 by 0.05.
    engine::Vec3 oneUnitRight = camera->ScreenToWorldPoint(
        {screenWidth * 0.5f + XMUGUITools::UIToPixel(1.0f), screenHeight * 0.5f, z});
    float u = view.InverseTransformPoint(oneUnitRight).x;
    quad->transform().SetLocalScale({u * mark->Width(), u * mark->Height(), 1});
    float m = XMUGUITools::UIToPixel(static_cast<float>(mark->Width()));
    float n = XMUGUITools::UIToPixel(static_cast<float>(mark->Height()));
    // x is the centre of the mark, placed so that its right edge meets the right edge of the
    // captured width, which is centred on the screen. For screen 1920, capture 1080 and m = 200, x
    // = 540 + 960 - 100 = 1400, so the mark ends at 1500 = 960 + 540. Full screen gives 1820.
    float x = isCapFullScreen ? screenWidth - m * 0.5f : captureWidth * 0.5f + screenWidth * 0.5f - m * 0.5f;
    quad->transform().SetPosition(camera->ScreenToWorldPoint({x, n * 0.5f, z}));

    // The quad has to exist while the camera renders and be gone before the next frame, so it is
    // destroyed right after the capture, even when that returned null.
    std::shared_ptr<engine::Texture> capture = CaptureScreen(isTransparent, cullingMask);
    engine::Object::DestroyNow(quad);
    return capture;
}

void GameUtils::ReleaseLastScreenshot() {
    s_lastCSRender.reset();
    s_lastCSTexture.reset();
}
