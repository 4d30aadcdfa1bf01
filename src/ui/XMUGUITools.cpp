/*
 * Helpers for UI code: sprite atlases, event triggers, scrolling to an item and unit conversion.
 * The scroll methods reduce to two steps: CalculateCenterOnItem works out the normalised position
 * that centres an item, and StartScrollTween animates towards it, or the position is set at once.
 * Overloads taking an index first resolve it through ContentItem. These lookups need children
 * named "Viewport" and "Content". The conversions multiply or divide by one scale, from the screen
 * density or the root canvas, and fall back to 1 when there is none.
 */
#include "ui/XMUGUITools.h"

#include <algorithm>
#include <cstdio>

#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiScrollView.h"
#include "tween/Tweens.h"
#include "ui/GameUtils.h"
#include "ui/XMEventTrigger.h"

using engine::Vec2;
using engine::Vec3;

// Joined directly with the atlas name, so it must end with a slash: "Icons" loads
// "UI/UIAtlas/Icons".
std::string XMUGUITools::sSpriteAtlasPath = "UI/UIAtlas/";

namespace {

std::string VectorText(Vec3 v) {
    char text[96];
    // snprintf cuts off what does not fit, so very large coordinates shorten the text but cannot
    // overrun the buffer.
    std::snprintf(text, sizeof text, "(%.2f, %.2f, %.2f)", v.x, v.y, v.z);
    return text;
}

// Pixels per dp, or none when the screen reports no density.
std::optional<float> DensityScale() {
    float dpi = engine::Screen::dpi();
    if (dpi == 0) return std::nullopt;
    // One dp is one pixel at 160 dots per inch, so a 320 dpi screen gives 2.
    return dpi / 160.0f;
}

}  // namespace

std::shared_ptr<engine::SpriteAtlas> XMUGUITools::GetSpriteAtlas(std::string_view name) {
    return engine::Resources::Load<engine::SpriteAtlas>(sSpriteAtlasPath + std::string(name));
}

XMEventTrigger* XMUGUITools::GetEventTrigger(engine::SceneObject* go) {
    return GameUtils::GetComponent<XMEventTrigger>(go);
}

void XMUGUITools::RemoveEventFocus(engine::PointerEventData* eventData) {
    if (eventData == nullptr) return;
    eventData->pointerDrag.Reset();
    eventData->pointerPress.Reset();
}

// Finds the centre of the rectangle, wherever its pivot is. With pivot (0,0) and size 100 by 40
// the centre lies (50,20) from the local position. That position is in the parent's space, hence
// the parent's transform; a root needs none.
Vec3 XMUGUITools::GetWidgetWorldPoint(const engine::UiRect& target) {
    Vec3 local = target.transform().localPosition();
    Vec2 size = target.size();
    Vec2 pivot = target.pivot();
    Vec3 center = local + Vec3{(0.5f - pivot.x) * size.x, (0.5f - pivot.y) * size.y, 0};
    engine::Transform* parent = target.transform().parent();
    return parent != nullptr ? parent->TransformPoint(center) : center;
}

Vec3 XMUGUITools::GetWorldPointInWidget(const engine::UiRect& target, Vec3 worldPoint) {
    return target.transform().InverseTransformPoint(worldPoint);
}

// Shifts the current position by the item's distance from the viewport centre, as a share of the
// hidden length. With content 1000 and viewport 200 wide, an item 80 to the right gives d.x = -80
// and delta -0.1, so 0.3 becomes 0.4.
Vec2 XMUGUITools::CalculateCenterOnItem(engine::UiScrollView& scrollRect, const engine::UiRect& target) {
    engine::SceneObject* view = scrollRect.sceneObject();
    auto* viewport = GameUtils::FindComponentInChildren<engine::UiRect>(view, "Viewport");
    auto* content = GameUtils::FindComponentInChildren<engine::UiRect>(view, "Content");
    if (viewport == nullptr || content == nullptr) {
        engine::Log::Error("CalculateCenterOnItem: the scroll view needs a \"Viewport\" and a \"Content\".");
        // Returning the current position makes a scroll to the result leave the view where it is.
        return scrollRect.normalizedPosition();
    }
    const engine::Transform& scrollSpace = scrollRect.transform();
    // Both centres are brought into the scroll view's space, so that their difference does not
    // depend on where the view sits in the world.
    Vec3 itemPos = scrollSpace.InverseTransformPoint(GetWidgetWorldPoint(target));
    engine::Log::Info("Item Anchor Pos In Scroll: " + VectorText(itemPos));
    Vec3 viewPos = scrollSpace.InverseTransformPoint(GetWidgetWorldPoint(*viewport));
    engine::Log::Info("Target Anchor Pos In Scroll: " + VectorText(viewPos));
    Vec3 d = viewPos - itemPos;
    Vec2 hidden = content->size() - viewport->size();
    // An axis whose content fits the viewport has nothing to scroll; its delta is 0, which also
    // avoids dividing by zero.
    Vec2 delta{hidden.x > 0 ? d.x / hidden.x : 0.0f, hidden.y > 0 ? d.y / hidden.y : 0.0f};
    Vec2 current = scrollRect.normalizedPosition();
    // Items near either end cannot be centred fully; the clamp stops at the edge of the content.
    return {std::clamp(current.x - delta.x, 0.0f, 1.0f), std::clamp(current.y - delta.y, 0.0f, 1.0f)};
}

void XMUGUITools::ScrollRectCenterOnItem(engine::UiScrollView& scrollRect, const engine::UiRect& target) {
    scrollRect.SetNormalizedPosition(CalculateCenterOnItem(scrollRect, target));
}

void XMUGUITools::StartScrollTween(engine::UiScrollView& scrollRect, Vec2 end, float duration, float delay) {
    engine::Transform& key = scrollRect.transform();
    // The transform is the key for both Kill and Bind, so a new scroll replaces the running one.
    // Otherwise two tweens would write the same position. The old one stops at once, even when the
    // new one has a delay.
    tween::Tweens::Kill(&key);
    // The tween can outlive this call, so the lambdas capture a Ref they can test, not the
    // reference parameter, which would dangle if the view were destroyed.
    engine::Ref<engine::UiScrollView> view(&scrollRect);
    tween::Tweens::To([view] { return view ? view->normalizedPosition() : Vec2{}; },
                      [view](Vec2 position) {
                          if (view) view->SetNormalizedPosition(position);
                      },
                      end, duration)
        .SetDelay(delay)
        .Bind(key)
        .SetGuard([view] { return static_cast<bool>(view); });
}

void XMUGUITools::ScrollRectMoveItemToCenter(engine::UiScrollView& scrollRect, const engine::UiRect& target,
                                             float duration, float delay) {
    // The goal is worked out now, before the delay, so later changes to the content do not move
    // it.
    StartScrollTween(scrollRect, CalculateCenterOnItem(scrollRect, target), duration, delay);
}

void XMUGUITools::ScrollRectMoveItemToCenter(engine::UiScrollView& scrollRect,
                                             const engine::UiRect& fromRectTransform,
                                             const engine::UiRect& toRectTransform, float duration,
                                             float delay) {
    // The jump must come first, because the second calculation starts from the position the view
    // then has.
    ScrollRectCenterOnItem(scrollRect, fromRectTransform);
    StartScrollTween(scrollRect, CalculateCenterOnItem(scrollRect, toRectTransform), duration, delay);
}

const engine::UiRect* XMUGUITools::ContentItem(engine::UiScrollView& scrollRect, int index) {
    auto* content = GameUtils::FindComponentInChildren<engine::UiRect>(scrollRect.sceneObject(), "Content");
    engine::Transform* item = content != nullptr ? content->transform().GetChild(index) : nullptr;
    const engine::UiRect* rect =
        item != nullptr ? item->sceneObject().GetComponent<engine::UiRect>() : nullptr;
    // A missing "Content", a missing child and a child without a UiRect all end in this one
    // message and a null result.
    if (rect == nullptr) engine::Log::Error("ScrollRectMoveItemToCenter: no item " + std::to_string(index));
    return rect;
}

void XMUGUITools::ScrollRectMoveItemToCenter(engine::UiScrollView& scrollRect, int targetIndex,
                                             float duration, float delay) {
    if (const engine::UiRect* target = ContentItem(scrollRect, targetIndex)) {
        ScrollRectMoveItemToCenter(scrollRect, *target, duration, delay);
    }
}

void XMUGUITools::ScrollRectMoveItemToCenter(engine::UiScrollView& scrollRect, int fromIndex, int toIndex,
                                             float duration, float delay) {
    const engine::UiRect* from = ContentItem(scrollRect, fromIndex);
    const engine::UiRect* to = ContentItem(scrollRect, toIndex);
    // Both items are looked up before this test, so each bad index is logged and the view does not
    // jump when only one exists.
    if (from != nullptr && to != nullptr) ScrollRectMoveItemToCenter(scrollRect, *from, *to, duration, delay);
}

// Passes the position on unchanged; it is not clamped to 0..1 here, unlike the results of
// CalculateCenterOnItem.
void XMUGUITools::ScrollRectMove(engine::UiScrollView& scrollRect, Vec2 toNPosition, float duration,
                                 float delay) {
    StartScrollTween(scrollRect, toNPosition, duration, delay);
}

void XMUGUITools::ScrollRectMove(engine::UiScrollView& scrollRect, Vec2 fromNPosition, Vec2 toNPosition,
                                 float duration, float delay) {
    // Set immediately, so the view already rests at the start position while the delay runs.
    scrollRect.SetNormalizedPosition(fromNPosition);
    StartScrollTween(scrollRect, toNPosition, duration, delay);
}

// At 320 dpi 10 dp become 20 pixels; without a reported density the value comes back unchanged.
float XMUGUITools::Dp2Pixel(float dp) {
    return dp * DensityScale().value_or(1.0f);
}
Vec2 XMUGUITools::Dp2Pixel(Vec2 dp) {
    return dp * DensityScale().value_or(1.0f);
}
Vec3 XMUGUITools::Dp2Pixel(Vec3 dp) {
    return dp * DensityScale().value_or(1.0f);
}
// Divides by the factor that Dp2Pixel multiplies by, so the two undo each other, rounding aside.
float XMUGUITools::Pixel2Dp(float pixel) {
    return pixel / DensityScale().value_or(1.0f);
}
Vec2 XMUGUITools::Pixel2Dp(Vec2 pixel) {
    return pixel / DensityScale().value_or(1.0f);
}
Vec3 XMUGUITools::Pixel2Dp(Vec3 pixel) {
    return pixel / DensityScale().value_or(1.0f);
}

// Searches for "UI_Root" by name on every call, so a changed scale factor takes effect at once, at
// the price of a lookup per conversion. The message names the calling conversion in the log.
std::optional<float> XMUGUITools::RootScale(const char* message) {
    engine::SceneObject* root = engine::SceneObject::Find("UI_Root");
    engine::Canvas* canvas = root != nullptr ? root->GetComponent<engine::Canvas>() : nullptr;
    if (canvas == nullptr) {
        engine::Log::Info(message);
        return std::nullopt;
    }
    return canvas->scaleFactor();
}

// With a scale factor of 2, 100 pixels are 50 UI units. Without a root canvas the value stays as
// it is.
float XMUGUITools::PixelToUI(float pixel) {
    return pixel / RootScale("PixelToUI: not found UIRoot.").value_or(1.0f);
}
Vec2 XMUGUITools::PixelToUI(Vec2 pixel) {
    return pixel / RootScale("PixelToUI: not found UIRoot.").value_or(1.0f);
}
Vec3 XMUGUITools::PixelToUI(Vec3 pixel) {
    return pixel / RootScale("PixelToUI: not found UIRoot.").value_or(1.0f);
}
// The reverse of PixelToUI: 50 units at a factor of 2 are 100 pixels.
float XMUGUITools::UIToPixel(float n) {
    return n * RootScale("UIToPixel: not found UIRoot.").value_or(1.0f);
}
Vec2 XMUGUITools::UIToPixel(Vec2 n) {
    return n * RootScale("UIToPixel: not found UIRoot.").value_or(1.0f);
}
