/*
 * Turns the stored points into one camera-facing ribbon each time it is rendered, and pads every
 * point by the width for the bounds.
 */
#include "dressup/TrackLine.h"

#include "engine/world/Ribbon.h"

void TrackLine::Render(engine::RenderContext& context) {
    if (positions_.size() < 2) return;
    std::vector<engine::RibbonPoint> points;
    const float last = static_cast<float>(positions_.size() - 1);
    // Walks backwards so the ribbon starts at the head: three points get parameters 0, 0.5 and 1.
    // The two-point minimum keeps the divisor above zero.
    for (size_t i = positions_.size(); i-- > 0;)
        points.push_back({positions_[i], 1 - static_cast<float>(i) / last});
    engine::DrawRibbon(context, points, engine::Curve::Linear(width, 0),
                       engine::Gradient::Between(engine::Color::White(), engine::Color(1, 1, 1, 0)),
                       engine::Color::White(), material());
}

engine::Bounds TrackLine::WorldBounds() const {
    if (positions_.empty()) return {};
    engine::Bounds box{positions_.front(), {}};
    for (engine::Vec3 p : positions_) box = box.Encapsulate({p, {width, width, width}});
    return box;
}
