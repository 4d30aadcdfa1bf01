/*
 * Measures the active children that have a UiRect, then walks them from left to right and moves
 * only their x.
 */
#include "scenes/CenteredRow.h"

#include <vector>

#include "engine/SceneObject.h"
#include "engine/ui/UiRect.h"

void CenteredRow::LateUpdate() {
    std::vector<engine::UiRect*> shown;
    float width = 0;
    engine::Transform& row = transform();
    for (int i = 0; i < row.childCount(); ++i) {
        engine::SceneObject& child = row.GetChild(i)->sceneObject();
        auto* rect = child.GetComponent<engine::UiRect>();
        if (!rect || !child.activeSelf()) continue;
        width += rect->width() + (shown.empty() ? 0 : spacing);
        shown.push_back(rect);
    }
    // Two children 60 wide with spacing -8 total 112, so left starts at -56 and centred pivots
    // land at -26 and 26.
    float left = -width * 0.5f;
    for (engine::UiRect* rect : shown) {
        const float x = left + rect->width() * rect->pivot().x;
        rect->SetAnchoredPosition({x, rect->anchoredPosition().y});
        left += rect->width() + spacing;
    }
}
