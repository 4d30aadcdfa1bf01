// Colour, geometry and maths helpers of WJUtils.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "ui/WJUtils.h"

using engine::Color;
using engine::Vec2;
using engine::Vec3;

namespace {

// Signed area of the parallelogram spanned by the two vectors. It is positive when b lies
// anticlockwise of a with y pointing up, and zero when they are parallel; the side, angle and area
// tests below rely on that sign or size.
float Cross(Vec2 a, Vec2 b) {
    return a.x * b.y - a.y * b.x;
}
float Dot(Vec2 a, Vec2 b) {
    return a.x * b.x + a.y * b.y;
}

std::array<float, 360> BuildSineTable() {
    std::array<float, 360> table{};
    for (int degree = 0; degree < 360; ++degree) {
        double value = std::sin(degree * 3.14159265358979323846 / 180.0);
        // Rounding to five decimals turns results such as the sine of 180 degrees, which floating
        // point leaves slightly off zero, into exact values.
        table[degree] = static_cast<float>(std::round(value * 100000.0) / 100000.0);
    }
    return table;
}

}  // namespace

// Filled at run time during static initialisation, so initialisers of statics in other source
// files must not count on it being ready.
const std::array<float, 360> WJUtils::s_sin_values = BuildSineTable();

// Each 60-degree sector holds one channel at 1, one at 0 and ramps the third, up by f or down by
// g. Hue 90 gives sector 1 and g = 0.5, hence (0.5, 1, 0); 360 wraps to 0.
Color WJUtils::Hue2RGB(int hue, float alpha) {
    int h = std::abs(hue) % 360;
    int sector = h / 60;
    float f = (h % 60) / 60.0f;
    float g = 1.0f - f;
    switch (sector) {
        case 0:
            return {1, f, 0, alpha};
        case 1:
            return {g, 1, 0, alpha};
        case 2:
            return {0, 1, f, alpha};
        case 3:
            return {0, g, 1, alpha};
        case 4:
            return {f, 0, 1, alpha};
        default:
            return {1, 0, g, alpha};
    }
}

float WJUtils::RGB2Hue(Color color) {
    float max = std::max({color.r, color.g, color.b});
    float min = std::min({color.r, color.g, color.b});
    float d = max - min;
    // Greys end here, because all channels are equal, and the zero test keeps them from dividing
    // by zero. Past this line d is above zero.
    if (max == color.r && color.g >= color.b) return d == 0 ? 0.0f : 60.0f * (color.g - color.b) / d;
    // Red with more blue than green would give a negative angle, so a full turn is added: (1, 0,
    // 0.5) becomes -30 + 360 = 330.
    if (max == color.r) return 60.0f * (color.g - color.b) / d + 360.0f;
    if (max == color.g) return 60.0f * (color.b - color.r) / d + 120.0f;
    return 60.0f * (color.r - color.g) / d + 240.0f;
}

char* WJUtils::CreateAnsi(const char* str) {
    if (str == nullptr) return nullptr;
    size_t length = std::strlen(str);
    char* copy = new char[length + 1];
    // The extra byte carries the terminator along. The caller owns the array and must hand it to
    // ReleaseAnsi, which matches new[] with delete[].
    std::memcpy(copy, str, length + 1);
    return copy;
}

void WJUtils::ReleaseAnsi(char* ptr) {
    delete[] ptr;
}

std::string WJUtils::AnsiToStr(const char* ptr) {
    return ptr == nullptr ? std::string() : std::string(ptr);
}

std::string WJUtils::CreateFileName(std::string_view path, int no, std::string_view suffix, int minDigits) {
    // Widening before the negation keeps the lowest int from overflowing. The sign is added later,
    // outside the padding: -7 with three digits becomes "-007".
    std::string digits = std::to_string(no < 0 ? -static_cast<long long>(no) : no);
    if (static_cast<int>(digits.size()) < minDigits) digits.insert(0, minDigits - digits.size(), '0');
    std::string name(path);
    if (no < 0) name += '-';
    return name.append(digits).append(suffix);
}

bool WJUtils::ClosestPointOnLine(Vec2 linePt1, Vec2 linePt2, Vec2 point, Vec2& retPoint, float& d) {
    Vec2 segment = linePt2 - linePt1;
    float lengthSquared = Dot(segment, segment);
    // t is the position along the segment, 0 at linePt1 and 1 at linePt2. A segment of zero length
    // takes t = 0, so its single point is the answer and the result is true.
    float t = lengthSquared > 0 ? Dot(point - linePt1, segment) / lengthSquared : 0.0f;
    bool inside = t >= 0.0f && t <= 1.0f;
    // Clamping moves a foot beyond either end onto that end. For (0,0)-(10,0) and point (12,3), t
    // is 1.2, retPoint is (10,0) and the result is false.
    retPoint = linePt1 + segment * std::clamp(t, 0.0f, 1.0f);
    d = (point - retPoint).Length();
    return inside;
}

// Counts the edges crossed by a ray towards positive x; an odd count means inside. For an empty
// polygon j wraps round, but the loop never runs and the result is false.
bool WJUtils::IsPointInPoly(Vec2 testPoint, const std::vector<Vec2>& poly) {
    bool inside = false;
    for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        const Vec2& a = poly[i];
        const Vec2& b = poly[j];
        // The one-sided comparison counts a shared vertex consistently for both its edges, and
        // skips horizontal edges, whose zero height would be the divisor below.
        bool straddles = (a.y > testPoint.y) != (b.y > testPoint.y);
        if (straddles && testPoint.x < (b.x - a.x) * (testPoint.y - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
    }
    return inside;
}

// Returns a signed value rather than a yes or no: zero on the infinite line, positive to the left
// of start-to-end with y up. It grows with the segment's length, so it is no plain distance.
float WJUtils::IsPointOnLine(Vec2 p, Vec2 start, Vec2 end) {
    return Cross(end - start, p - start);
}

// Treats both pairs as infinite lines, so the crossing may lie outside either segment. Parallel
// and coincident lines, and pairs with two equal points, give none.
std::optional<Vec2> WJUtils::CalcLineIntersection(Vec2 p1, Vec2 p2, Vec2 p3, Vec2 p4) {
    Vec2 r = p2 - p1;
    Vec2 s = p4 - p3;
    float denominator = Cross(r, s);
    if (denominator == 0) return std::nullopt;
    float t = Cross(p3 - p1, s) / denominator;
    return p1 + r * t;
}

bool WJUtils::OptimizePolygon(const std::vector<Vec2>& inpoints, std::vector<Vec2>& outpoints,
                              float optimization) {
    // Cleared before the input is read, so outpoints must not be the same vector as inpoints.
    outpoints.clear();
    if (inpoints.empty()) return false;
    std::vector<Vector2Node> nodes(inpoints.size());
    for (size_t i = 0; i < nodes.size(); ++i) {
        nodes[i].point = inpoints[i];
        // The nodes link to each other by address, so the vector must not grow or move after this.
        nodes[i].next = &nodes[(i + 1) % nodes.size()];
    }
    std::vector<bool> removed(nodes.size(), false);
    size_t remaining = nodes.size();
    size_t unchangedSteps = 0;
    Vector2Node* previous = &nodes.back();
    // Walk the ring, testing the node after `previous`, until a whole round removes nothing.
    while (remaining > 0 && unchangedSteps < remaining) {
        Vector2Node* current = previous->next;
        Vector2Node* next = current->next;
        float doubledArea = std::abs(Cross(current->point - previous->point, next->point - previous->point));
        // The limit applies to twice the triangle's area. A point midway on a straight edge scores
        // 0 and goes for any positive limit; a limit of zero or less removes nothing.
        if (doubledArea < optimization) {
            removed[current - nodes.data()] = true;
            previous->next = next;
            --remaining;
            // A removal changes the neighbours' triangles, so the count restarts and the survivors
            // are tested again. A ring worn down to two points disappears entirely, which makes
            // the result false.
            unchangedSteps = 0;
        } else {
            previous = current;
            ++unchangedSteps;
        }
    }
    for (size_t i = 0; i < nodes.size(); ++i) {
        if (!removed[i]) outpoints.push_back(nodes[i].point);
    }
    return !outpoints.empty();
}

float WJUtils::CalcIncludedAngle(Vec2 from, Vec2 to) {
    float lengths = from.Length() * to.Length();
    // Rounding can push the quotient just past 1, where acos yields NaN. A zero-length vector
    // counts as an angle of 0.
    float cosine = lengths > 0 ? std::clamp(Dot(from, to) / lengths, -1.0f, 1.0f) : 1.0f;
    float angle = std::acos(cosine) * engine::kRad2Deg;
    // Anticlockwise turns are positive with y up: (1,0) to (0,1) is 90. Exactly opposite vectors
    // have a zero cross product and give -180.
    return Cross(from, to) > 0 ? angle : -angle;
}

float WJUtils::CalcIncludedAngle(Vec3 from, Vec3 to) {
    return CalcIncludedAngle(Vec2{from.x, from.y}, {to.x, to.y});
}

// Lets a value overshoot its range by a softened amount. With 0 to 100, bufferFactor 0.2 and
// damping 0.5, an input of 125 gives 100 + 20 * sin(45 degrees), about 114.1; from 150 on it stays
// at 120. min must not exceed max, as std::clamp demands.
float WJUtils::Clamp(float value, float min, float max, float bufferFactor, float damping) {
    float range = std::abs(max - min);
    auto softOvershoot = [&](float overshoot) {
        return range * std::abs(bufferFactor) *
               std::sin(engine::kPi / 2 * std::min(1.0f, overshoot / range / damping));
    };
    if (value < min - 0.001f) return min - softOvershoot(min - value);
    if (value > max + 0.001f) return max + softOvershoot(value - max);
    return std::clamp(value, min, max);
}

float WJUtils::HighPerformanceSin(int angle) {
    // Uses sin(-x) = -sin(x) to keep the index from going negative; widening first makes the
    // lowest int negatable.
    if (angle < 0) return -s_sin_values[(-static_cast<long long>(angle)) % 360];
    return s_sin_values[angle % 360];
}

float WJUtils::HighPerformanceCos(int angle) {
    return HighPerformanceSin(angle + 90);
}

float WJUtils::Sqrt(float number) {
    if (number == 0) return 0;
    FloatIntUnion bits;
    bits.f = number;
    // Shifting the float's bits halves its exponent and the subtraction negates it, a first guess
    // at 1 / sqrt(number). One Newton step then refines it, and multiplying by number gives an
    // approximate root, for positive input only.
    bits.i = 0x5f375a86 - (bits.i >> 1);
    float y = bits.f;
    return number * y * (1.5f - 0.5f * number * y * y);
}
