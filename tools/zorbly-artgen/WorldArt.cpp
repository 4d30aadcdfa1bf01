// Board, pieces and effect textures.
#include <algorithm>
#include <cmath>

#include "Art.h"
#include "board/LinkedWallLook.h"

namespace artgen {

namespace {

constexpr unsigned kInk = 0x3B2A4D;  // dark plum for faces and outlines

enum class Mood { Open, Blink, Happy };

// Eyes and mouth shared by both balls; the red face is round-eyed, the blue one has tall oval eyes.
void DrawEyes(Canvas& c, Vec2 left, Vec2 right, Mood mood, bool tall) {
    for (Vec2 eye : {left, right}) {
        if (mood == Mood::Blink) {
            c.Draw(Arc(eye + Vec2{0, -8}, 16, 4.5f, 40, 140), Hex(kInk));
            continue;
        }
        if (mood == Mood::Happy) {
            c.Draw(Arc(eye + Vec2{0, 10}, 16, 5, 200, 340), Hex(kInk));
            continue;
        }
        Shape white = tall ? Ellipse(eye, {17, 25}) : Circle(eye, 22);
        c.Draw(white, Hex(0xFFFFFF));
        Vec2 pupil = eye + Vec2{3, 4};
        c.Draw(tall ? Ellipse(pupil, {10, 15}) : Circle(pupil, 12), Hex(kInk));
        c.Draw(Circle(pupil + Vec2{-4, -6}, 4.5f), Hex(0xFFFFFF));
    }
}

engine::Image RedBall(Mood mood) {
    Canvas c(256, 256);
    Vec2 centre{128, 128};
    c.Draw(Circle(centre, 112), Hex(0xC22C3A));
    c.Draw(Circle(centre + Vec2{0, -4}, 106), Radial({96, 84}, 190, Hex(0xFF9A8F), Hex(0xE63946)));
    c.Draw(Ellipse({92, 64}, {34, 18}), Color(1, 1, 1, 0.45f), 3);  // gloss
    c.Draw(Ellipse({70, 150}, {16, 10}), Hex(0xFF7A9A, 0.7f), 4);   // cheeks
    c.Draw(Ellipse({186, 150}, {16, 10}), Hex(0xFF7A9A, 0.7f), 4);
    DrawEyes(c, {94, 118}, {162, 118}, mood, false);
    if (mood == Mood::Happy) {
        c.Draw(Subtract(Circle({128, 150}, 32), Circle({128, 120}, 40)), Hex(0x7A1020));
    } else {
        c.Draw(Arc({128, 140}, 36, 6, 25, 155), Hex(0x7A1020));
    }
    return c.ToImage();
}

engine::Image BlueBall(Mood mood) {
    Canvas c(256, 256);
    Vec2 centre{128, 128};
    c.Draw(Squircle(centre, 110), Hex(0x1F4FB8));
    c.Draw(Squircle(centre + Vec2{0, -4}, 104), Radial({92, 84}, 200, Hex(0x8CC2FF), Hex(0x2F6FE0)));
    c.Draw(RoundRect({96, 58}, {36, 10}, 10), Color(1, 1, 1, 0.45f), 3);  // gloss
    // Three freckles on each side instead of cheeks.
    for (float side : {-1.0f, 1.0f}) {
        for (int k = 0; k < 3; ++k)
            c.Draw(Circle({128 + side * (58 + k * 8.0f), 160.0f + (k % 2) * 6}, 3.5f), Hex(0x1F4FB8));
    }
    DrawEyes(c, {98, 114}, {158, 114}, mood, true);
    if (mood == Mood::Happy) {
        c.Draw(RoundRect({128, 168}, {22, 14}, 12), Hex(0x0E2A66));
    } else {
        c.Draw(Ring({128, 168}, 11, 5), Hex(0x0E2A66));  // a round "o" mouth
    }
    return c.ToImage();
}

engine::Image FixedWall() {
    Canvas c(256, 256);
    c.Draw(RoundRect({128, 132}, {122, 122}, 30), Hex(0x3C4453));
    c.Draw(RoundRect({128, 124}, {118, 116}, 26), Vertical(8, Hex(0x7D8A9C), 240, Hex(0x535D6E)));
    c.Draw(RoundRect({128, 124}, {84, 82}, 18), Vertical(40, Hex(0x68758A), 210, Hex(0x5B6678)));
    for (Vec2 bolt : {Vec2{34, 30}, Vec2{222, 30}, Vec2{34, 218}, Vec2{222, 218}}) {
        c.Draw(Circle(bolt + Vec2{0, 3}, 11), Hex(0x3C4453));
        c.Draw(Circle(bolt, 10), Radial(bolt + Vec2{-3, -3}, 12, Hex(0xC9D1DC), Hex(0x8893A3)));
    }
    return c.ToImage();
}

engine::Image MoveableWall() {
    Canvas c(256, 256);
    c.Draw(RoundRect({128, 132}, {122, 122}, 34), Hex(0xB8621E));
    c.Draw(RoundRect({128, 124}, {118, 116}, 30), Vertical(8, Hex(0xFFCB7A), 240, Hex(0xF29E38)));
    // Planks and a diagonal brace: a crate that can be pushed.
    for (float y : {86.0f, 162.0f}) c.Draw(Segment({24, y}, {232, y}, 3), Hex(0xD98428, 0.8f));
    c.Draw(Segment({48, 206}, {208, 44}, 9), Hex(0xE48E2E));
    c.Draw(Segment({48, 206}, {208, 44}, 4), Hex(0xFFD595, 0.8f));
    c.Draw(RoundRect({128, 26}, {88, 7}, 7), Color(1, 1, 1, 0.4f), 2);
    return c.ToImage();
}

// A linked wall is a pale metal plate that the board tints with its group's colour, so the plate
// reads apart from the grey fixed walls and the wooden sliders by its pattern as well as its colour.
Color Tinted(unsigned rgb, Color tint) {
    const Color base = Hex(rgb);
    return Color(base.r * tint.r, base.g * tint.g, base.b * tint.b, 1);
}

void DrawLinkedPlate(Canvas& c, Vec2 centre, Color tint) {
    auto tinted = [&](unsigned rgb) { return Tinted(rgb, tint); };
    c.Draw(RoundRect(centre + Vec2{0, 6}, {120, 120}, 24), tinted(0x6E6E78));
    c.Draw(RoundRect(centre + Vec2{0, -2}, {116, 114}, 20),
           Vertical(centre.y - 118, tinted(0xFFFFFF), centre.y + 112, tinted(0xCFCFD6)));
    // Two interlocked links: this plate moves with the others of its colour.
    for (float dx : {-28.0f, 28.0f})
        c.Draw(Subtract(RoundRect(centre + Vec2{dx, -2}, {44, 26}, 26),
                        RoundRect(centre + Vec2{dx, -2}, {30, 12}, 12)),
               tinted(0x8A8A96));
    c.Draw(RoundRect(centre + Vec2{0, -98}, {88, 7}, 7), Color(1, 1, 1, 0.45f), 2);
}

engine::Image LinkedWall() {
    Canvas c(256, 256);
    DrawLinkedPlate(c, {128, 128}, Color::White());
    return c.ToImage();
}

// The joint across the side two linked plates share: a riveted bar, drawn pale for the group's tint.
// It lies along the picture's width; the board turns it for plates above each other.
void DrawJointBar(Canvas& c, Vec2 centre, Color tint) {
    auto tinted = [&](unsigned rgb) { return Tinted(rgb, tint); };
    c.Draw(RoundRect(centre + Vec2{0, 4}, {74, 30}, 22), Hex(kInk));
    c.Draw(RoundRect(centre, {70, 26}, 20),
           Vertical(centre.y - 26, tinted(0xFFFFFF), centre.y + 26, tinted(0xB4B4C0)));
    for (float dx : {-44.0f, 44.0f}) {
        c.Draw(Circle(centre + Vec2{dx, 2}, 10), Hex(kInk));
        c.Draw(Circle(centre + Vec2{dx, 0}, 8),
               Radial(centre + Vec2{dx - 3, -3}, 10, Hex(0xF2F2F6), Hex(0x9A9AA8)));
    }
}

engine::Image LinkedJoint() {
    Canvas c(256, 256);
    DrawJointBar(c, {128, 128}, Color::White());
    return c.ToImage();
}

// Where four plates of a group meet at a corner: a round hub over the gap.
engine::Image LinkedJointCorner() {
    Canvas c(256, 256);
    c.Draw(Circle({128, 132}, 34), Hex(kInk));
    c.Draw(Circle({128, 128}, 30), Radial({118, 118}, 36, Hex(0xFFFFFF), Hex(0xB4B4C0)));
    c.Draw(Circle({128, 128}, 9), Hex(0x8A8A96));
    return c.ToImage();
}

// The editor's palette picture of a linked wall: two plates of a group, joined.
engine::Image LinkedWallIcon() {
    constexpr float kScale = 0.5f;
    Canvas big(512, 512);
    const Color tint = LinkedGroupTint(1);
    DrawLinkedPlate(big, {128, 256}, tint);
    DrawLinkedPlate(big, {384, 256}, tint);
    DrawJointBar(big, {256, 256}, tint);
    const engine::Image full = big.ToImage();
    engine::Image icon(static_cast<int>(512 * kScale), static_cast<int>(512 * kScale));
    for (int y = 0; y < icon.Height(); ++y)
        for (int x = 0; x < icon.Width(); ++x) {
            int sum[4] = {0, 0, 0, 0};
            for (int k = 0; k < 4; ++k) {
                engine::Pixel p = full.At(2 * x + k % 2, 2 * y + k / 2);
                sum[0] += p.r, sum[1] += p.g, sum[2] += p.b, sum[3] += p.a;
            }
            icon.At(x, y) = {uint8_t(sum[0] / 4), uint8_t(sum[1] / 4), uint8_t(sum[2] / 4),
                             uint8_t(sum[3] / 4)};
        }
    return icon;
}

engine::Image Tile(unsigned colour) {
    Canvas c(128, 128);
    c.Draw(RoundRect({64, 64}, {60, 60}, 16), Shade(Hex(colour), 0.9f));
    c.Draw(RoundRect({64, 62}, {58, 57}, 14), Hex(colour));
    return c.ToImage();
}

// Opacity across the board frame's soft edge, `fromEdge` pixels from the board in a fade `fade` wide:
// clear for a short margin of board surface, then eased in.
float FrameEdgeAlpha(float fromEdge, float fade) {
    constexpr float kClearMargin = 0.2f;
    float t = std::clamp((fromEdge / fade - kClearMargin) / (1 - kClearMargin), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

// One side of the board's frame, white for its material to colour: opaque, with the soft edge at both
// ends of its length so that either end can face the board. `downTheRows` runs the length along the
// picture's rows (the top and bottom sides), else along its columns (the left and right sides).
engine::Image BoardBorder(bool downTheRows) {
    constexpr int kLength = 320, kFade = 20, kThickness = 4;  // the fade is 1/16 of the frame's depth
    Canvas c(downTheRows ? kThickness : kLength, downTheRows ? kLength : kThickness);
    const Shape everywhere = [](Vec2) { return -1.0f; };
    c.Draw(everywhere, [=](Vec2 p) {
        float along = downTheRows ? p.y : p.x;
        return Color(1, 1, 1, FrameEdgeAlpha(std::min(along, kLength - along), kFade));
    });
    return c.ToImage();
}

engine::Image SoftShape(int size, const Shape& shape, float blur, Color color) {
    Canvas c(size, size);
    c.Draw(shape, color, blur);
    return c.ToImage();
}

engine::Image Glow(int size) {
    Canvas c(size, size);
    float h = size * 0.5f;
    c.Draw(Circle({h, h}, h), Radial({h, h}, h, Color(1, 1, 1, 1), Color(1, 1, 1, 0)));
    return c.ToImage();
}

engine::Image Streak() {
    Canvas c(128, 32);
    c.Draw(Segment({16, 16}, {112, 16}, 10), Radial({112, 16}, 110, Color(1, 1, 1, 1), Color(1, 1, 1, 0)), 6);
    return c.ToImage();
}

engine::Image HeartParticle() {
    Canvas c(96, 96);
    c.Draw(Heart({48, 50}, 80), Hex(0xD62F5B));
    c.Draw(Heart({48, 47}, 74), Radial({36, 32}, 60, Hex(0xFF9DB5), Hex(0xFF4F7B)));
    c.Draw(Ellipse({32, 30}, {9, 6}), Color(1, 1, 1, 0.7f), 2);
    return c.ToImage();
}

engine::Image StarParticle() {
    Canvas c(96, 96);
    c.Draw(Star({48, 50}, 44, 20, 5), Hex(0xF0A000));
    c.Draw(Star({48, 48}, 40, 18, 5), Radial({40, 36}, 50, Hex(0xFFF3A0), Hex(0xFFC83D)));
    return c.ToImage();
}

}  // namespace

std::vector<Picture> WorldTextures() {
    std::vector<Picture> out;
    auto add = [&](std::string name, engine::Image image) {
        out.push_back({std::move(name), std::move(image)});
    };
    add("Textures/Ball_Red", RedBall(Mood::Open));
    add("Textures/Ball_Red_Blink", RedBall(Mood::Blink));
    add("Textures/Ball_Red_Happy", RedBall(Mood::Happy));
    add("Textures/Ball_Blue", BlueBall(Mood::Open));
    add("Textures/Ball_Blue_Blink", BlueBall(Mood::Blink));
    add("Textures/Ball_Blue_Happy", BlueBall(Mood::Happy));
    add("Textures/Wall", FixedWall());
    add("Textures/MoveableWall", MoveableWall());
    add("Textures/LinkedWall", LinkedWall());
    add("Textures/LinkedJoint", LinkedJoint());
    add("Textures/LinkedJointCorner", LinkedJointCorner());
    add("Textures/LinkedWallIcon", LinkedWallIcon());
    add("Textures/Tile", Tile(0xFFF6E6));
    add("Textures/Tile_Alt", Tile(0xF4E4CA));
    add("Textures/Border", BoardBorder(true));
    add("Textures/Border_Side", BoardBorder(false));
    add("Textures/Shadow", SoftShape(128, Ellipse({64, 64}, {50, 40}), 18, Color(0, 0, 0, 0.35f)));
    add("Textures/Particles/Heart", HeartParticle());
    add("Textures/Particles/Star", StarParticle());
    add("Textures/Particles/Spark", Glow(64));
    add("Textures/Particles/Confetti", SoftShape(32, RoundRect({16, 16}, {14, 8}, 3), 1, Color::White()));
    add("Textures/Particles/Trail", Streak());
    add("Textures/Particles/Circle", SoftShape(256, Ring({128, 128}, 110, 10), 3, Color::White()));
    // Painting kit: a soft round brush, a blank source and a plain white cover.
    add("Canvas/Brush", Glow(64));
    add("Textures/brushtexture", Glow(64));
    add("Canvas/none_texture", engine::Image(4, 4));
    add("Entities/Characters/Texture/Clean", engine::Image(4, 4, {255, 255, 255, 255}));
    return out;
}

}  // namespace artgen
