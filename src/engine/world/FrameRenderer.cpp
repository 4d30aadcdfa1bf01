/*
 * Builds each frame either from a recorded draw list, whole or only in changed tiles, or by
 * drawing straight into the screen image. RenderFrame runs as an engine hook: Record gathers the
 * cameras' and overlays' calls, and if the list is complete its tile keys are compared with the
 * previous ones to find what to redraw. Otherwise DrawDirectly does the work and the keys are
 * dropped. The redraw flag and the stored image version tell whether the old picture can still be
 * built upon.
 */
#include "engine/world/FrameRenderer.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Screen.h"
#include "engine/render/Draw2D.h"
#include "engine/render/Font.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/world/Camera.h"
#include "engine/world/Shader.h"
#include "engine/world/SkeletonData.h"

namespace engine {

namespace {

// Not owning: the constructor sets it, and the destructor clears it.
FrameRenderer* current = nullptr;

}  // namespace

FrameRenderer::FrameRenderer() : screen_(Screen::width(), Screen::height()) {
    if (current) Log::Error("FrameRenderer: a second renderer replaces the first");
    current = this;
    RegisterRenderAssets();
    // The hook captures this, so it must be removed before the object goes away, as the destructor
    // does.
    hook_ = Engine::Current().AddFrameHook(FramePhase::Render, [this] { RenderFrame(); });
}

FrameRenderer::~FrameRenderer() {
    if (Engine::Exists()) Engine::Current().RemoveFrameHook(hook_);
    // A renderer that was already replaced must not clear the pointer to its successor.
    if (current == this) current = nullptr;
}

FrameRenderer* FrameRenderer::Current() {
    return current;
}

// Both overloads share one counter, starting at 1, and ids are not reused, so an old id cannot
// remove a newer overlay. Do not add or remove overlays from inside one: Record and DrawDirectly
// are walking this vector while they call them.
int FrameRenderer::AddOverlay(Overlay overlay) {
    overlays_.emplace_back(nextOverlayId_, std::move(overlay));
    redrawAll_ = true;
    return nextOverlayId_++;
}

int FrameRenderer::AddOverlay(DrawnOverlay overlay) {
    overlays_.emplace_back(nextOverlayId_, std::move(overlay));
    redrawAll_ = true;
    return nextOverlayId_++;
}

void FrameRenderer::RemoveOverlay(int id) {
    std::erase_if(overlays_, [id](const auto& entry) { return entry.first == id; });
    redrawAll_ = true;
}

bool FrameRenderer::HasWritingOverlay() const {
    return std::any_of(overlays_.begin(), overlays_.end(),
                       [](const auto& entry) { return std::holds_alternative<Overlay>(entry.second); });
}

void FrameRenderer::RenderFrame() {
    // Drawing since the last frame that was not this renderer's leaves pixels no call accounts for.
    bool whole = redrawAll_ || screen_.Version() != drawnVersion_;
    // Reset before any drawing, so a RedrawAll() made while this frame is being drawn still counts
    // for the next.
    redrawAll_ = false;
    if (screen_.Width() != Screen::width() || screen_.Height() != Screen::height()) {
        screen_.Resize(Screen::width(), Screen::height());
        // Needed besides the key count check below, as two screen sizes could give the same number
        // of tiles.
        whole = true;
    }
    std::vector<Camera*> cameras = Camera::allCameras();
    std::erase_if(cameras, [](Camera* camera) { return camera->targetTexture != nullptr; });
    ++changes_.frame;
    // Assume everything changed; only the tile path below narrows this, so direct drawing is
    // reported as whole.
    changes_.whole = true;
    changes_.areas.clear();
    recording_.Clear();
    if (HasWritingOverlay()) {
        recording_.MarkIncomplete();
    } else {
        Record(cameras);
    }
    // Recording can turn out incomplete halfway through. The cameras and overlays then run again
    // from the start in DrawDirectly, so a drawn overlay must cope with being called twice in one
    // frame.
    if (!recording_.Complete()) {
        DrawDirectly(cameras);
        // With no keys kept, the next recorded frame finds a different count and is drawn whole.
        tileKeys_.clear();
    } else {
        std::vector<uint64_t> keys = recording_.TileKeys(screen_.Width(), screen_.Height());
        if (whole || keys.size() != tileKeys_.size()) {
            lastShadedPixels_ = recording_.Draw(screen_.Pixels(), nullptr);
        } else {
            // Needs the old and new keys side by side, so it has to come before the new ones are
            // moved into tileKeys_. When no tile differs nothing is drawn and the count is 0.
            DirtyTiles tiles(screen_.Width(), screen_.Height(), tileKeys_, keys);
            lastShadedPixels_ = tiles.Empty() ? 0 : recording_.Draw(screen_.Pixels(), &tiles);
            changes_.whole = false;
            changes_.areas = tiles.Areas();
        }
        tileKeys_ = std::move(keys);
    }
    // Read after all drawing, so this frame's own writes are not taken for foreign ones next time.
    drawnVersion_ = screen_.Version();
}

void FrameRenderer::Record(const std::vector<Camera*>& cameras) {
    // Black under everything, unless the first camera covers the screen with its own colour anyway.
    if (cameras.empty() || cameras.front()->clearFlags != CameraClearFlags::SolidColor)
        recording_.AddClear(screen_.Width(), screen_.Height(), {0, 0, 0, 255});
    for (Camera* camera : cameras) camera->RenderInto(screen_, &recording_);
    Draw2D draw(screen_.Pixels(), recording_);
    // std::get throws if the entry is a writing overlay; RenderFrame calls Record only after
    // ruling those out.
    for (auto& [id, overlay] : overlays_) std::get<DrawnOverlay>(overlay)(draw);
}

void FrameRenderer::DrawDirectly(const std::vector<Camera*>& cameras) {
    if (cameras.empty() || cameras.front()->clearFlags != CameraClearFlags::SolidColor) {
        screen_.Clear({0, 0, 0, 255});
    }
    // Reset here because the cameras and drawn overlays below add to it. Pixels written by a
    // writing overlay are not counted.
    lastShadedPixels_ = 0;
    for (Camera* camera : cameras) {
        camera->RenderInto(screen_);
        lastShadedPixels_ += camera->lastShadedPixels();
    }
    for (auto& [id, overlay] : overlays_) {
        if (auto* writes = std::get_if<Overlay>(&overlay)) {
            (*writes)(screen_.Pixels());
            continue;
        }
        // A new Draw2D for each overlay, so its blended count covers that overlay alone.
        Draw2D draw(screen_.Pixels());
        std::get<DrawnOverlay>(overlay)(draw);
        lastShadedPixels_ += draw.BlendedPixels();
    }
}

void RegisterRenderAssets() {
    Resources::RegisterLoader<Texture>(
        ".png", [](const std::filesystem::path& file) { return Texture::LoadPng(file.string()); });
    // Shares ".png" with the texture loader; the requested type decides which one runs. The sprite
    // is named after the file without folder or extension, so "ui/coin.png" becomes "coin".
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
    // Registers the shaders known at this moment; one added later is not picked up by this loop.
    for (const auto& shader : Shader::All()) Resources::RegisterAsset<Shader>(shader->Name(), shader);
}

}  // namespace engine
