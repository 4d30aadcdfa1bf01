// The application icon: the two balls side by side on the game's purple, drawn at each size so small
// icons stay sharp.
#include "Art.h"

namespace artgen {

engine::Image AppIcon(int size) {
    const float s = size / 256.0f;
    auto at = [s](float x, float y) { return Vec2{x * s, y * s}; };
    Canvas c(size, size);
    c.Draw(RoundRect(at(128, 132), at(120, 120), 52 * s), Hex(0x3B2A6B));
    c.Draw(RoundRect(at(128, 126), at(118, 116), 50 * s),
           Vertical(10 * s, Hex(0x9A7BE8), 240 * s, Hex(0x6A4FC4)));
    // The red ball, round; the blue one, a rounded square: told apart by shape as well as colour.
    c.Draw(Circle(at(86, 140), 50 * s), Hex(0xC22C3A));
    c.Draw(Circle(at(86, 137), 47 * s), Radial(at(70, 116), 90 * s, Hex(0xFF9A8F), Hex(0xE63946)));
    c.Draw(Squircle(at(172, 140), 49 * s), Hex(0x1F4FB8));
    c.Draw(Squircle(at(172, 137), 46 * s), Radial(at(156, 116), 90 * s, Hex(0x8CC2FF), Hex(0x2F6FE0)));
    if (size >= 32) {
        for (Vec2 eye : {at(72, 132), at(100, 132), at(158, 130), at(186, 130)}) {
            c.Draw(Circle(eye, 9 * s), Hex(0xFFFFFF));
            c.Draw(Circle(eye + at(1.5f, 2), 5 * s), Hex(0x3B2A4D));
        }
    }
    return c.ToImage();
}

}  // namespace artgen
