#pragma once
// The hint strip: a horizontal scroll view that shows a level's hint order as a row of arrows,
// marks steps done as the player follows them, pulses the current step and keeps it in view.
// Arrows are children of the scroll view's content, reused across levels (extra ones are hidden).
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

    engine::Ref<engine::UiScrollView> mScrollRect;
    engine::Ref<engine::Transform> mTempItem;  // the arrow that pulses, or none

    void Awake() override;

    void RefreshItems(const std::vector<int>& order);
    void RefrehItemState(const std::vector<int>& order, int index);
    void RefrehItemState(const std::vector<int>& order);
    void FocusOnItem(int index);

  private:
    engine::Transform* Content() const;
    // Places the first `count` arrows along the content and sizes it to hold them.
    void LayOut(int count);
    void StopPulse();
    void StartPulse(engine::Transform* item);
};
