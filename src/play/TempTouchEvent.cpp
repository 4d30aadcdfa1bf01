/*
 * Measures a drag from the start point in TouchPos and reports one direction, then clears that
 * point, so nothing more is reported until a new press or NeedResetTouchPos sets it again.
 */
#include "play/TempTouchEvent.h"

#include <cmath>

#include "engine/SceneObject.h"
#include "engine/ui/UiEventData.h"

void TempTouchEvent::OnPointerDown(engine::PointerEventData& e) {
    TouchPos = e.position;
    NeedResetTouchPos = false;
}

void TempTouchEvent::OnDrag(engine::PointerEventData& e) {
    if (NeedResetTouchPos) {
        TouchPos = e.position;
        NeedResetTouchPos = false;
    }
    if (!mCanMove || !TouchPos) return;
    const engine::Vec2 delta = e.position - *TouchPos;
    // With MoveDis at 50, a drag of (30, 40) measures exactly 50 and is not yet a swipe.
    if (std::hypot(delta.x, delta.y) <= MoveDis || !OnDragCallBack) return;
    OnDragCallBack(DirectionOf(delta));
    TouchPos.reset();  // one swipe per measurement
}

bool TempTouchEvent::SwipeByKey(Direction direction) {
    if (!isActiveAndEnabled() || !mCanMove || !OnDragCallBack) return false;
    OnDragCallBack(direction);
    return true;
}

Direction TempTouchEvent::DirectionOf(engine::Vec2 delta) {
    if (std::fabs(delta.x) > std::fabs(delta.y)) return delta.x >= 0 ? Direction::Right : Direction::Left;
    return delta.y >= 0 ? Direction::Up : Direction::Down;
}
