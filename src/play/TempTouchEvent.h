#pragma once
// The swipe detector on the swipe surface: turns a press and a drag into one Direction per swipe,
// once the drag has gone further than MoveDis pixels from where the measurement started.
#include <optional>

#include "board/level/Direction.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/ui/UiHandlers.h"
#include "ui/core/Delegates.h"

class TempTouchEvent : public engine::Component,
                       public engine::IPointerDownHandler,
                       public engine::IDragHandler {
  public:
    std::optional<engine::Vec2> TouchPos;  // start of the swipe being measured, screen pixels
    ED_1Param<Direction> OnDragCallBack;
    // The next drag event restarts measuring from the pointer's current point.
    bool NeedResetTouchPos = true;
    float MoveDis = 50;
    bool mCanMove = true;

    void OnPointerDown(engine::PointerEventData& e) override;
    void OnDrag(engine::PointerEventData& e) override;

    // A swipe made with a key: it passes the same guards as a drag (the surface shown, swipes
    // accepted) and reaches the same callback. False when it was refused.
    bool SwipeByKey(Direction direction);

    // The direction of a drag by (dx, dy) screen pixels, y up; ties are vertical.
    static Direction DirectionOf(engine::Vec2 delta);
};
