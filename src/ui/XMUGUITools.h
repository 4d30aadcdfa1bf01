#pragma once
// Static helpers of the UI layer: sprite atlases by short name, pixel / density / UI unit conversions
// on the main canvas "UI_Root", the centre of a widget, and scrolling a scroll view so that an item
// sits in the middle of its viewport.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/Math.h"
#include "engine/render/SpriteAtlas.h"

namespace engine {
class PointerEventData;
class SceneObject;
class UiRect;
class UiScrollView;
}  // namespace engine

class XMEventTrigger;

class XMUGUITools {
  public:
    XMUGUITools() = delete;

    // The resource folder of the sprite atlases.
    static std::string sSpriteAtlasPath;

    // The atlas at sSpriteAtlasPath + name ("UI/UIAtlas/Game"); none when there is no such atlas.
    static std::shared_ptr<engine::SpriteAtlas> GetSpriteAtlas(std::string_view name);
    // The event trigger of `go`, added first when it has none.
    static XMEventTrigger* GetEventTrigger(engine::SceneObject* go);
    // The current gesture no longer reaches the object that is being dragged or pressed.
    static void RemoveEventFocus(engine::PointerEventData* eventData);

    // World position of the centre of the widget's rectangle, whatever its pivot.
    static engine::Vec3 GetWidgetWorldPoint(const engine::UiRect& target);
    static engine::Vec3 GetWorldPointInWidget(const engine::UiRect& target, engine::Vec3 worldPoint);

    // The normalised scroll position (each axis 0 to 1) that brings `target` to the viewport centre.
    // An axis along which the content is not larger than the viewport keeps its position.
    static engine::Vec2 CalculateCenterOnItem(engine::UiScrollView& scrollRect, const engine::UiRect& target);
    static void ScrollRectCenterOnItem(engine::UiScrollView& scrollRect, const engine::UiRect& target);
    // Each scroll tween replaces the running ones of the same scroll view.
    static void ScrollRectMoveItemToCenter(engine::UiScrollView& scrollRect, const engine::UiRect& target,
                                           float duration, float delay = 0);
    static void ScrollRectMoveItemToCenter(engine::UiScrollView& scrollRect,
                                           const engine::UiRect& fromRectTransform,
                                           const engine::UiRect& toRectTransform, float duration,
                                           float delay = 0);
    // The same for the children of the scroll view's "Content" at those indices.
    static void ScrollRectMoveItemToCenter(engine::UiScrollView& scrollRect, int targetIndex, float duration,
                                           float delay = 0);
    static void ScrollRectMoveItemToCenter(engine::UiScrollView& scrollRect, int fromIndex, int toIndex,
                                           float duration, float delay = 0);
    static void ScrollRectMove(engine::UiScrollView& scrollRect, engine::Vec2 toNPosition, float duration,
                               float delay = 0);
    static void ScrollRectMove(engine::UiScrollView& scrollRect, engine::Vec2 fromNPosition,
                               engine::Vec2 toNPosition, float duration, float delay = 0);

    // Density: pixels = dp * dpi / 160; a screen reporting 0 dpi passes values through.
    static float Dp2Pixel(float dp);
    static engine::Vec2 Dp2Pixel(engine::Vec2 dp);
    static engine::Vec3 Dp2Pixel(engine::Vec3 dp);
    static float Pixel2Dp(float pixel);
    static engine::Vec2 Pixel2Dp(engine::Vec2 pixel);
    static engine::Vec3 Pixel2Dp(engine::Vec3 pixel);
    // Screen pixels and UI units of "UI_Root" (without it, logged and passed through).
    static float PixelToUI(float pixel);
    static engine::Vec2 PixelToUI(engine::Vec2 pixel);
    static engine::Vec3 PixelToUI(engine::Vec3 pixel);
    static float UIToPixel(float n);
    static engine::Vec2 UIToPixel(engine::Vec2 n);

  private:
    // The main canvas's scale factor, or none (logged with `message`) without "UI_Root".
    static std::optional<float> RootScale(const char* message);
    static const engine::UiRect* ContentItem(engine::UiScrollView& scrollRect, int index);
    static void StartScrollTween(engine::UiScrollView& scrollRect, engine::Vec2 end, float duration,
                                 float delay);
};
