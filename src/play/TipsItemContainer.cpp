/*
 * Draws a hint order as arrows in a scroll view and follows the player through it. RefreshItems
 * comes first for a new order: it fills the arrows, and LayOut stores the spacing and first centre
 * that FocusOnItem later scrolls by. After that, RefrehItemState with an index marks one step done
 * and passes the pulse to the next arrow, while the overload without one returns the strip to its
 * start. mTempItem remembers the pulsing arrow so that StopPulse can find it.
 */
#include "play/TipsItemContainer.h"

#include <algorithm>
#include <string>

#include "engine/Resources.h"
#include "engine/SceneObject.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiScrollView.h"
#include "tween/Tweens.h"

namespace {

constexpr const char* kAtlas = "UI/UIAtlas/Game";

void SetArrow(engine::Transform& item, int direction, bool done) {
    auto atlas = engine::Resources::Load<engine::SpriteAtlas>(kAtlas);
    auto* image = item.sceneObject().GetComponent<engine::UiImage>();
    if (!atlas || !image) return;
    // Direction 2 gives the sprite "btn_arrow_2", or "btn_arrow_2_1" once the step is done.
    image->SetSprite(atlas->GetSprite("btn_arrow_" + std::to_string(direction) + (done ? "_1" : "")));
}

}  // namespace

void TipsItemContainer::Awake() {
    mScrollRect = sceneObject()->GetComponent<engine::UiScrollView>();
}

engine::Transform* TipsItemContainer::Content() const {
    engine::UiRect* content = mScrollRect ? mScrollRect->content.get() : nullptr;
    return content ? &content->transform() : nullptr;
}

void TipsItemContainer::RefreshItems(const std::vector<int>& order) {
    engine::Transform* content = Content();
    if (!content) return;
    const int count = static_cast<int>(order.size());
    for (int i = 0; i < count; ++i) {
        engine::Transform* item = i < content->childCount()
                                      ? content->GetChild(i)
                                      : &engine::Resources::Instantiate(kItemTemplate, content)->transform();
        item->SetLocalScale(engine::Vec3::One());
        item->sceneObject().SetActive(true);
        SetArrow(*item, order[i], false);
    }
    // Going from 5 arrows to 3 hides children 3 and 4 for later use, so childCount can exceed the
    // length of the order.
    for (int i = count; i < content->childCount(); ++i) content->GetChild(i)->sceneObject().SetActive(false);
    LayOut(count);
    // StartPulse overwrites mTempItem, so the old pulse has to be stopped first or its endless
    // tween could no longer be reached.
    StopPulse();
    // A level without a hint order has no arrow to pulse.
    StartPulse(count > 0 ? content->GetChild(0) : nullptr);
    FocusOnItem(0);
}

// An index outside the arrows or the order is ignored. After the last child no new pulse starts.
void TipsItemContainer::RefrehItemState(const std::vector<int>& order, int index) {
    engine::Transform* content = Content();
    if (!content || index < 0 || index >= content->childCount() || index >= static_cast<int>(order.size()))
        return;
    SetArrow(*content->GetChild(index), order[index], true);
    StopPulse();
    if (index < content->childCount() - 1) StartPulse(content->GetChild(index + 1));
    FocusOnItem(index);
}

void TipsItemContainer::RefrehItemState(const std::vector<int>& order) {
    engine::Transform* content = Content();
    if (!content) return;
    for (int i = 0; i < content->childCount(); ++i) {
        engine::Transform* item = content->GetChild(i);
        if (i == 0) {
            StopPulse();
            StartPulse(item);
        } else {
            item->SetLocalScale(engine::Vec3::One());
        }
        if (i < static_cast<int>(order.size())) SetArrow(*item, order[i], false);
    }
    FocusOnItem(0);
}

void TipsItemContainer::FocusOnItem(int index) {
    engine::UiRect* viewport = mScrollRect ? mScrollRect->viewport.get() : nullptr;
    engine::UiRect* content = mScrollRect ? mScrollRect->content.get() : nullptr;
    if (!viewport || !content) return;
    const float viewportWidth = viewport->width();
    const float contentWidth = content->width();
    // Besides having nothing to scroll, a narrower content would turn the clamp's bounds round,
    // which std::clamp does not allow.
    if (contentWidth <= viewportWidth) return;
    // Moves the arrow's centre to the middle of the viewport without showing space past either
    // end. With a viewport of 600, 30 arrows at 58.2 and a first centre of 45.1, the content is
    // 1778 wide and x stays within -1478 to -300. Arrow 10 gives -627.1; arrow 0 gives -45.1,
    // which is held at -300.
    const float x = std::clamp(-layout_.spacing * index - firstItemCentre_,
                               viewportWidth * 0.5f - contentWidth, -viewportWidth * 0.5f);
    content->SetAnchoredPosition({x, content->anchoredPosition().y});
}

// Tries one row, then two, then scrolling. In a viewport 600 by 160, 8 arrows get a spacing of 75,
// above the one-row limit of 58.2. 12 would get 50, so they go in two rows of 6 at 80, the height
// being the tighter bound. 30 would get 40 even in two rows, below 43.65, so they scroll in one
// row at 58.2. A count of 0 returns before the divisions.
TipsItemContainer::Layout TipsItemContainer::Plan(int count, float viewportWidth,
                                                  float viewportHeight) const {
    Layout plan;
    plan.perRow = count;
    if (count <= 0) return plan;
    plan.spacing = std::min(kItemSpacing, viewportWidth / count);
    if (plan.spacing < kItemSpacing * kSmallestOneRow) {
        plan.rows = 2;
        plan.perRow = (count + 1) / 2;
        plan.spacing = std::min({kItemSpacing, viewportWidth / plan.perRow, viewportHeight / 2});
        if (plan.spacing < kItemSpacing * kSmallestTwoRows) {
            // The item size of 0 is only a filler; the line after these branches works it out from
            // the spacing, here 55.2.
            plan = Layout{1, count, kItemSpacing * kSmallestOneRow, 0, true};
        }
    }
    plan.itemSize = plan.spacing * kItemSize / kItemSpacing;
    return plan;
}

void TipsItemContainer::LayOut(int count) {
    engine::UiRect* content = mScrollRect ? mScrollRect->content.get() : nullptr;
    if (!content) return;
    engine::UiRect* viewport = mScrollRect->viewport.get();
    const float viewportWidth = viewport ? viewport->width() : kItemSpacing * count;
    const float viewportHeight = viewport ? viewport->height() : content->height();
    layout_ = Plan(count, viewportWidth, viewportHeight);
    const float spacing = layout_.spacing;
    // A row that fits sits in the middle of a content as wide as the viewport; a longer one starts
    // at the content's left end and scrolls.
    firstItemCentre_ = kEndPadding + spacing * 0.5f;
    const float width = layout_.scrolls ? 2 * kEndPadding + spacing * count : viewportWidth;
    // With the pivot at the left edge, the content's x is the position of that edge, which
    // FocusOnItem and the last line here count on.
    content->SetPivot({0, 0.5f});
    content->SetSize({width, content->height()});
    for (int i = 0; i < count; ++i) {
        auto* rect = content->transform().GetChild(i)->sceneObject().GetComponent<engine::UiRect>();
        if (!rect) continue;
        const int row = i / layout_.perRow;
        const int column = i % layout_.perRow;
        // A shorter last row is centred by its own length: 13 arrows make rows of 7 and 6.
        const int inRow = std::min(layout_.perRow, count - row * layout_.perRow);
        // For a width of 600 and 6 arrows at 80, the row starts at 60 + 40 = 100, the centre of
        // its first arrow.
        const float rowStart =
            layout_.scrolls ? firstItemCentre_ : (width - spacing * inRow) * 0.5f + spacing * 0.5f;
        // Two rows lie half a spacing above and below the middle, so their centres are one spacing
        // apart.
        const float y = layout_.rows == 1 ? 0 : (row == 0 ? 0.5f : -0.5f) * spacing;
        rect->SetAnchors({0, 0.5f}, {0, 0.5f});
        rect->SetSize({layout_.itemSize, layout_.itemSize});
        rect->SetAnchoredPosition({rowStart + spacing * column, y});
    }
    content->SetAnchoredPosition({-viewportWidth * 0.5f, content->anchoredPosition().y});
}

// Killing the tween leaves the arrow at whatever size it had reached, so the scale is set back to
// 1.
void TipsItemContainer::StopPulse() {
    if (engine::Transform* item = mTempItem.get()) {
        tween::Tweens::Kill(item);
        item->SetLocalScale(engine::Vec3::One());
    }
}

// The tween swings between the present scale and 1.1 without end, so it runs until StopPulse. Null
// just records that no arrow pulses.
void TipsItemContainer::StartPulse(engine::Transform* item) {
    mTempItem = item;
    if (!item) return;
    tween::Tweens::LocalScale(*item, 1.1f, 1)
        .SetEase(tween::Ease::Linear)
        .SetLoops(-1, tween::LoopType::Yoyo);
}
