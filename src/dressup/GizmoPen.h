#pragma once
// What editor guide shapes draw with: a colour and a space (local-to-world matrix) that a shape may
// change and must restore, and the world-space lines drawn so far, for the editor view to show.
#include <vector>

#include "engine/Math.h"

class GizmoPen {
  public:
    struct Line {
        engine::Vec3 from, to;
        engine::Color color;
    };

    engine::Color color = engine::Color::White();
    engine::Mat4 matrix = engine::Mat4::Identity();

    void DrawLine(engine::Vec3 from, engine::Vec3 to) {
        lines_.push_back({matrix.MultiplyPoint(from), matrix.MultiplyPoint(to), color});
    }
    const std::vector<Line>& lines() const { return lines_; }

  private:
    std::vector<Line> lines_;
};
