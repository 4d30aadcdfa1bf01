#pragma once
// Anti-aliased vector painting for the art generator: shapes are signed distance functions in
// pixels (negative inside), filled with solid colours or gradients, composited premultiplied.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/render/Font.h"
#include "engine/render/Image.h"

namespace artgen {

using engine::Color;
using engine::Vec2;

using Shape = std::function<float(Vec2)>;
using Fill = std::function<Color(Vec2)>;

// Shapes.
Shape Circle(Vec2 centre, float radius);
Shape Ellipse(Vec2 centre, Vec2 radii);
Shape RoundRect(Vec2 centre, Vec2 halfSize, float radius);
// A superellipse of exponent 4: between a circle and a square.
Shape Squircle(Vec2 centre, float radius);
Shape Segment(Vec2 a, Vec2 b, float halfWidth);
Shape Ring(Vec2 centre, float radius, float halfWidth);
Shape Polygon(std::vector<Vec2> points);
Shape Heart(Vec2 centre, float size);
Shape Star(Vec2 centre, float outer, float inner, int points, float rotationDegrees = -90);
// An arc of a ring from `fromDegrees` to `toDegrees` (y down, clockwise), with round caps.
Shape Arc(Vec2 centre, float radius, float halfWidth, float fromDegrees, float toDegrees);
Shape Union(Shape a, Shape b);
Shape Subtract(Shape a, Shape b);
Shape Offset(Shape shape, Vec2 by);
Shape Grow(Shape shape, float by);

// Fills.
Fill Solid(Color c);
Fill Vertical(float top, Color topColor, float bottom, Color bottomColor);
Fill Radial(Vec2 centre, float radius, Color inner, Color outer);

Color Hex(unsigned rgb, float alpha = 1.0f);
Color Shade(Color c, float factor);  // < 1 darker, > 1 lighter (towards white)

class Canvas {
  public:
    Canvas(int width, int height);

    int Width() const { return width_; }
    int Height() const { return height_; }

    void Draw(const Shape& shape, const Fill& fill, float feather = 1.0f);
    void Draw(const Shape& shape, Color color, float feather = 1.0f) { Draw(shape, Solid(color), feather); }
    // A blurred, offset silhouette in translucent black.
    void Shadow(const Shape& shape, Vec2 offset, float blur, float opacity);
    // Text centred on `centre`, with an outline `outline` pixels wide and an optional drop shadow.
    void Text(const engine::Font& font, const std::string& utf8, float size, Vec2 centre, const Fill& fill,
              Color outlineColor, float outline, float shadowOffset = 0);

    engine::Image ToImage() const;

  private:
    void Composite(int x, int y, Color premultiplied);
    std::vector<float> TextMask(const engine::Font& font, const std::u32string& text, float size,
                                Vec2 centre) const;

    int width_, height_;
    std::vector<Color> pixels_;  // premultiplied
};

}  // namespace artgen
