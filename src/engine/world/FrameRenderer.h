#pragma once
// Draws each frame into the screen image: every enabled camera without a target texture, in depth
// order, then the overlays (the UI canvases) on top. The window presents Picture(); headless it is
// there for captures and tests.
//
// A frame is kept as a list of draw calls first (see DrawList) and drawn again only in the tiles whose
// calls changed since the frame before; it is drawn whole after a resize, after anything else wrote
// into the screen image, and as it comes when some drawing cannot be kept (depth written, an overlay
// that writes pixels itself).
#include <cstdint>
#include <functional>
#include <variant>
#include <vector>

#include "engine/Engine.h"
#include "engine/render/DirtyTiles.h"
#include "engine/render/DrawList.h"
#include "engine/render/Texture.h"

namespace engine {

class Camera;
class Draw2D;

class FrameRenderer {
  public:
    // Writes into the screen image as it likes: the frame is then drawn whole every time.
    using Overlay = std::function<void(Image& screen)>;
    // Draws only through `draw` (which may keep its calls): redrawn only where it changed.
    using DrawnOverlay = std::function<void(Draw2D& draw)>;

    // Attaches to the render phase of the current engine and registers the render asset loaders.
    FrameRenderer();
    ~FrameRenderer();
    FrameRenderer(const FrameRenderer&) = delete;
    FrameRenderer& operator=(const FrameRenderer&) = delete;

    // The attached renderer, or nullptr.
    static FrameRenderer* Current();

    // Sized to the screen at the start of every frame. Writing into it makes the next frame whole.
    RenderTarget& ScreenImage() { return screen_; }
    // The last frame.
    const Image& Picture() const { return screen_.Pixels(); }
    // What the last frame changed in Picture().
    const FrameChanges& Changes() const { return changes_; }
    // Overlays run after the cameras, in the order added.
    int AddOverlay(Overlay overlay);
    int AddOverlay(DrawnOverlay overlay);
    void RemoveOverlay(int id);

    void RenderFrame();
    // Draws the next frame whole.
    void RedrawAll() { redrawAll_ = true; }
    // Pixels shaded or blended in the last frame.
    uint64_t lastShadedPixels() const { return lastShadedPixels_; }

  private:
    void Record(const std::vector<Camera*>& cameras);
    void DrawDirectly(const std::vector<Camera*>& cameras);
    bool HasWritingOverlay() const;

    RenderTarget screen_;
    std::vector<std::pair<int, std::variant<Overlay, DrawnOverlay>>> overlays_;
    int nextOverlayId_ = 1;
    HookId hook_ = 0;
    uint64_t lastShadedPixels_ = 0;
    DrawList recording_;
    std::vector<uint64_t> tileKeys_;  // of the last frame drawn from a recording; empty: none
    uint64_t drawnVersion_ = 0;       // the screen image's version when that frame was done
    bool redrawAll_ = true;
    FrameChanges changes_;
};

// Loaders for ".png" (textures and sprites), ".atlas" (sprite atlases), ".ttf"/".ttc" (fonts),
// ".skel" (skeletons), and
// every shader as an asset under its name. The frame renderer calls it; without one, call it once per engine.
void RegisterRenderAssets();

}  // namespace engine
