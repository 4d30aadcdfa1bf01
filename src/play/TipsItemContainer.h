#pragma once
// The hint strip: a horizontal scroll view that shows a level's hint order as a row of arrows,
// marks steps done as the player follows them, pulses the current step and keeps it in view.
// Arrows are children of the scroll view's content, reused across levels (extra ones are hidden).
//
// An order is shown whole whenever it can be: centred at full size when it fits, else with arrows
// drawn closer and smaller, else in two rows. Only an order too long for two rows of the smallest
// arrows scrolls, keeping the current step in view.
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"

namespace engine {
class Transform;
class UiScrollView;
}  // namespace engine

class TipsItemContainer : public engine::Component {
  public:
    static constexpr const char* kItemTemplate = "UI/UIPrefabs/TipsItem";
    static constexpr float kItemSpacing = 97;          // UI units between arrow centres
    static constexpr float kFirstItemCentre = 160.5f;  // from the content's left edge
    static constexpr float kEndPadding = 16;           // after the last arrow
    static constexpr float kItemSize = 92;             // an arrow's side at full size
    static constexpr float kSmallestOneRow = 0.6f;     // of the full spacing, before two rows
    static constexpr float kSmallestTwoRows = 0.45f;   // of the full spacing, before scrolling

    engine::Ref<engine::UiScrollView> mScrollRect;
    engine::Ref<engine::Transform> mTempItem;  // the arrow that pulses, or none

    void Awake() override;

    void RefreshItems(const std::vector<int>& order);
    void RefrehItemState(const std::vector<int>& order, int index);
    void RefrehItemState(const std::vector<int>& order);
    void FocusOnItem(int index);

  private:
    engine::Transform* Content() const;
    struct Layout {
        int rows = 1;
        int perRow = 0;
        float spacing = kItemSpacing;
        float itemSize = kItemSize;
        bool scrolls = false;
    };
    Layout Plan(int count, float viewportWidth, float viewportHeight) const;
    // Places the first `count` arrows on the content and sizes it to hold them.
    void LayOut(int count);
    void StopPulse();
    void StartPulse(engine::Transform* item);

    Layout layout_;
    float firstItemCentre_ = kFirstItemCentre;  // from the content's left edge, when it scrolls
};
