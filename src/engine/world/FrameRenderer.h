#pragma once
// Draws each frame into the screen image: every enabled camera without a target texture, in depth
// order, then the overlays (the UI canvases) on top. The window presents ScreenImage(); headless it
// is there for captures and tests.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/Engine.h"
#include "engine/render/Texture.h"

namespace engine {

class FrameRenderer {
  public:
    using Overlay = std::function<void(Image& screen)>;

    // Attaches to the render phase of the current engine and registers the render asset loaders.
    FrameRenderer();
    ~FrameRenderer();
    FrameRenderer(const FrameRenderer&) = delete;
    FrameRenderer& operator=(const FrameRenderer&) = delete;

    // The attached renderer, or nullptr.
    static FrameRenderer* Current();

    // Sized to the screen at the start of every frame.
    RenderTarget& ScreenImage() { return screen_; }
    // Overlays run after the cameras, in the order added.
    int AddOverlay(Overlay overlay);
    void RemoveOverlay(int id);

    void RenderFrame();
    // Pixels the cameras shaded in the last frame.
    uint64_t lastShadedPixels() const { return lastShadedPixels_; }

  private:
    RenderTarget screen_;
    std::vector<std::pair<int, Overlay>> overlays_;
    int nextOverlayId_ = 1;
    HookId hook_ = 0;
    uint64_t lastShadedPixels_ = 0;
};

// Loaders for ".png" (textures and sprites), ".atlas" (sprite atlases), ".ttf"/".ttc" (fonts),
// ".skel" (skeletons), and
// every shader as an asset under its name. The frame renderer calls it; without one, call it once per engine.
void RegisterRenderAssets();

}  // namespace engine
