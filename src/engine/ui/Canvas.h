#pragma once
// The root of a UI tree drawn over the screen. Its rectangle covers the screen; UI units become screen
// pixels through the scale factor, so a layout made for the reference resolution fits any screen.
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

class UiRect;

enum class CanvasScaleMode {
    ConstantPixelSize,    // the scale factor is set by hand
    ScaleWithScreenSize,  // from the reference resolution, matching width, height or between
};

class Canvas : public Cloneable<Canvas> {
  public:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    CanvasScaleMode scaleMode = CanvasScaleMode::ScaleWithScreenSize;
    Vec2 referenceResolution{1080, 1920};
    // 0 matches the width, 1 the height; between, a logarithmic blend of the two.
    float matchWidthOrHeight = 0;
    // Used as it is in ConstantPixelSize mode.
    float constantScaleFactor = 1;
    // Canvases with a higher order are drawn later (on top) and hit first.
    int sortOrder = 0;

    float scaleFactor() const;
    UiRect& rectTransform() const;

    // Places the canvas over the screen and lets every element below follow its anchors.
    void ApplyLayout();

    // The enabled canvases on active objects that have no canvas above them, sorted for drawing:
    // lowest order first, equal orders in the order they were enabled.
    static std::vector<Canvas*> RootCanvases();
};

}  // namespace engine
