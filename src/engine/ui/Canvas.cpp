/*
 * Fits canvases to the screen and keeps the list of enabled ones. ApplyLayout turns the scale
 * factor into a rectangle size and a transform scale, then updates the whole tree below. OnEnable
 * and OnDisable maintain one list shared by all canvases, and RootCanvases filters and sorts it
 * for its callers.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/SceneObject.h"
#include "engine/Screen.h"
#include "engine/ui/UiRect.h"

namespace engine {
namespace {

// A child is updated before its own children, so each FollowParent sees a parent that is already
// placed. Objects without a UiRect are still passed through.
void FollowParentsBelow(Transform& parent) {
    for (int i = 0; i < parent.childCount(); ++i) {
        Transform& child = *parent.GetChild(i);
        if (UiRect* rect = child.sceneObject().GetComponent<UiRect>()) rect->FollowParent();
        FollowParentsBelow(child);
    }
}

// Enabled canvases in the order they were enabled; destroyed ones read as none and are dropped.
std::vector<Ref<Canvas>>& EnabledCanvases() {
    static std::vector<Ref<Canvas>> canvases;
    return canvases;
}

bool HasCanvasAbove(const SceneObject& object) {
    for (Transform* t = object.transform().parent(); t != nullptr; t = t->parent()) {
        if (t->sceneObject().GetComponent<Canvas>() != nullptr) return true;
    }
    return false;
}

}  // namespace

void Canvas::Awake() {
    if (sceneObject()->GetComponent<UiRect>() == nullptr) sceneObject()->AddComponent<UiRect>();
    ApplyLayout();
}

void Canvas::OnEnable() {
    EnabledCanvases().emplace_back(this);
    ApplyLayout();
}

void Canvas::OnDisable() {
    std::erase(EnabledCanvases(), Ref<Canvas>(this));
}

UiRect& Canvas::rectTransform() const {
    return *sceneObject()->GetComponent<UiRect>();
}

float Canvas::scaleFactor() const {
    if (scaleMode == CanvasScaleMode::ConstantPixelSize) return constantScaleFactor;
    // A reference without a size would make the divisions below meaningless, so nothing is scaled.
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1;
    float logWidth = std::log2(Screen::width() / referenceResolution.x);
    float logHeight = std::log2(Screen::height() / referenceResolution.y);
    // Reference 1080x1920 on a 2160x1920 screen: the logarithms are 1 and 0, so a match of 0.5
    // gives 2^0.5, about 1.41.
    return std::exp2(Lerp(logWidth, logHeight, Clamp01(matchWidthOrHeight)));
}

void Canvas::ApplyLayout() {
    UiRect* rect = sceneObject()->GetComponent<UiRect>();
    if (rect == nullptr) return;
    float scale = scaleFactor();
    float screenWidth = static_cast<float>(Screen::width());
    float screenHeight = static_cast<float>(Screen::height());
    rect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rect->SetPivot({0.5f, 0.5f});
    // Dividing here and scaling the transform by the same factor cancel out: 2160 pixels at scale
    // 2 are 1080 units wide.
    rect->SetSizeDelta({screenWidth / scale, screenHeight / scale});
    Transform& t = transform();
    t.SetPosition({screenWidth / 2, screenHeight / 2, 0});
    t.SetRotation(Quat::Identity());
    t.SetLocalScale({scale, scale, 1});
    FollowParentsBelow(t);
}

std::vector<Canvas*> Canvas::RootCanvases() {
    std::vector<Ref<Canvas>>& enabled = EnabledCanvases();
    // Must come before the loop, which dereferences every entry.
    std::erase(enabled, nullptr);
    std::vector<Canvas*> canvases;
    for (const Ref<Canvas>& canvas : enabled) {
        if (canvas->isActiveAndEnabled() && !HasCanvasAbove(*canvas->sceneObject()))
            canvases.push_back(canvas.get());
    }
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
    return canvases;
}
}  // namespace engine
