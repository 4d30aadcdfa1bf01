/*
 * Runs the render phase of a frame: cameras draw into one screen image, then overlays paint on its
 * pixels. The constructor makes the object current, registers the asset loaders and hooks
 * RenderFrame into the engine; the destructor undoes the hook and the current pointer.
 */
#include "engine/world/FrameRenderer.h"

#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Screen.h"
#include "engine/render/Font.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/world/Camera.h"
#include "engine/world/Shader.h"
#include "engine/world/SkeletonData.h"

namespace engine {

namespace {

FrameRenderer* current = nullptr;

}  // namespace

FrameRenderer::FrameRenderer() : screen_(Screen::width(), Screen::height()) {
    if (current) Log::Error("FrameRenderer: a second renderer replaces the first");
    current = this;
    RegisterRenderAssets();
    // The hook captures this, so it must be removed before the object goes away.
    hook_ = Engine::Current().AddFrameHook(FramePhase::Render, [this] { RenderFrame(); });
}

FrameRenderer::~FrameRenderer() {
    // The engine may already be gone at this point, and its hooks with it.
    if (Engine::Exists()) Engine::Current().RemoveFrameHook(hook_);
    // A later renderer may have taken over; its registration must survive this one's end.
    if (current == this) current = nullptr;
}

FrameRenderer* FrameRenderer::Current() {
    return current;
}

int FrameRenderer::AddOverlay(Overlay overlay) {
    overlays_.emplace_back(nextOverlayId_, std::move(overlay));
    // Ids count up from 1 and are not reused after removal, so an old id cannot remove a newer
    // overlay.
    return nextOverlayId_++;
}

void FrameRenderer::RemoveOverlay(int id) {
    std::erase_if(overlays_, [id](const auto& entry) { return entry.first == id; });
}

void FrameRenderer::RenderFrame() {
    if (screen_.Width() != Screen::width() || screen_.Height() != Screen::height()) {
        screen_.Resize(Screen::width(), Screen::height());
    }
    std::vector<Camera*> cameras = Camera::allCameras();
    // Cameras with their own texture are not drawn here; they draw when Render() is called on
    // them.
    std::erase_if(cameras, [](Camera* camera) { return camera->targetTexture != nullptr; });
    // Black under everything, unless the first camera covers the screen with its own colour anyway.
    if (cameras.empty() || cameras.front()->clearFlags != CameraClearFlags::SolidColor) {
        screen_.Clear({0, 0, 0, 255});
    }
    lastShadedPixels_ = 0;
    for (Camera* camera : cameras) {
        camera->RenderInto(screen_);
        // Added up straight after each camera's render, since the camera keeps just its latest
        // count.
        lastShadedPixels_ += camera->lastShadedPixels();
    }
    // An overlay must not add or remove overlays while it runs, as that would change the vector
    // being walked.
    for (auto& [id, overlay] : overlays_) overlay(screen_.Pixels());
}

void RegisterRenderAssets() {
    Resources::RegisterLoader<Texture>(
        ".png", [](const std::filesystem::path& file) { return Texture::LoadPng(file.string()); });
    // The same extension serves two asset types, so the type asked for selects the loader.
    Resources::RegisterLoader<Sprite>(".png", [](const std::filesystem::path& file) {
        return Sprite::FromTexture(Texture::LoadPng(file.string()), file.stem().string());
    });
    Resources::RegisterLoader<SpriteAtlas>(
        ".atlas", [](const std::filesystem::path& file) { return SpriteAtlas::Load(file.string()); });
    for (const char* extension : {".ttf", ".ttc"}) {
        Resources::RegisterLoader<Font>(
            extension, [](const std::filesystem::path& file) { return Font::Load(file.string()); });
    }
    Resources::RegisterLoader<SkeletonData>(
        ".skel", [](const std::filesystem::path& file) { return SkeletonData::Load(file.string()); });
    for (const auto& shader : Shader::All()) Resources::RegisterAsset<Shader>(shader->Name(), shader);
}

}  // namespace engine
