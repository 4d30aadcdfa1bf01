// Sprites of the "Game" UI atlas: digits, captions, buttons, icons, panels.
#include <cmath>

#include "Art.h"

namespace artgen {

namespace {

// Outline colour of the digits, captions, logo and pointing hand. The unearned star spells out the
// same value, so change both together.
constexpr unsigned kPlum = 0x4A2F7A;

// A glossy round button with a darker lip below; icons are drawn on top in white.
void RoundButton(Canvas& c, unsigned colour) {
    // Expects a square canvas, as only the width is read. The radius leaves a margin of 6, and the
    // centre sits 3 above the middle to make room for the lip. At 128 pixels: h = 64, r = 58,
    // centre {64, 61}, with the face from 3 to 119 and the lip down to 123.
    float h = c.Width() * 0.5f, r = h - 6;
    Vec2 centre{h, h - 3};
    c.Shadow(Circle(centre, r), {0, 5}, 5, 0.25f);
    // Drawn before the face and 4 lower, so only a crescent of it stays visible below.
    c.Draw(Circle(centre + Vec2{0, 4}, r), Shade(Hex(colour), 0.72f));
    c.Draw(Circle(centre, r), Vertical(centre.y - r, Shade(Hex(colour), 1.25f), centre.y + r, Hex(colour)));
    // The highlight must stay within the face: for r = 58 it is centred 31.9 above the middle and
    // is 34.8 wide to each side, so its ends lie about 47 from the centre.
    c.Draw(Ellipse(centre + Vec2{0, -r * 0.55f}, {r * 0.6f, r * 0.22f}), Color(1, 1, 1, 0.3f), 2);
}

// Same margins and lip as the round button, with corners of radius 20 and no highlight. At 96
// pixels the face is centred at {48, 45} and reaches 42 to each side.
void SquareButton(Canvas& c, unsigned colour) {
    float h = c.Width() * 0.5f, r = h - 6;
    Vec2 centre{h, h - 3};
    c.Shadow(RoundRect(centre, {r, r}, 20), {0, 4}, 4, 0.22f);
    c.Draw(RoundRect(centre + Vec2{0, 4}, {r, r}, 20), Shade(Hex(colour), 0.72f));
    c.Draw(RoundRect(centre, {r, r}, 20),
           Vertical(centre.y - r, Shade(Hex(colour), 1.25f), centre.y + r, Hex(colour)));
}

Color IconWhite() {
    return Color(1, 1, 1, 1);
}

// Like the other icons, drawn around `o` in units of `s`, with y pointing down. The glass spans
// -30 to 14 and the cap 4 to 24, so they overlap and join; the base starts at 26, which leaves a
// thin gap under the cap.
void Bulb(Canvas& c, Vec2 o, float s) {
    c.Draw(Circle(o + Vec2{0, -8 * s}, 22 * s), IconWhite());
    c.Draw(RoundRect(o + Vec2{0, 14 * s}, {11 * s, 10 * s}, 4 * s), IconWhite());
    c.Draw(RoundRect(o + Vec2{0, 30 * s}, {9 * s, 4 * s}, 4 * s), IconWhite());
    // Angles start at the right and grow clockwise because y points down, so 200 to 260 degrees
    // puts the glint at the upper left of the glass.
    c.Draw(Arc(o + Vec2{0, -8 * s}, 12 * s, 2.5f * s, 200, 260), Hex(0xFFB020, 0.8f));
}

void Gear(Canvas& c, Vec2 o, float s) {
    std::vector<Vec2> teeth;
    for (int i = 0; i < 32; ++i) {
        float a = i * engine::kPi / 16;
        // Two neighbouring points share a radius, which gives the teeth flat tops: i = 0, 1 lie at
        // 34, i = 2, 3 at 26, i = 4, 5 at 34 again. The 32 points make 8 teeth.
        float r = (i / 2) % 2 == 0 ? 34 * s : 26 * s;
        teeth.push_back({o.x + std::cos(a + engine::kPi / 32) * r, o.y + std::sin(a + engine::kPi / 32) * r});
    }
    // The hole is cut out of the shape, not painted, so the button's colour shows through whatever
    // it is.
    c.Draw(Subtract(Polygon(teeth), Circle(o, 11 * s)), IconWhite());
}

void Speaker(Canvas& c, Vec2 o, float s, bool waves) {
    // The points run around one outline, from the small box at the left to the cone that opens to
    // the right.
    c.Draw(Polygon({o + Vec2{-30 * s, -10 * s}, o + Vec2{-16 * s, -10 * s}, o + Vec2{2 * s, -26 * s},
                    o + Vec2{2 * s, 26 * s}, o + Vec2{-16 * s, 10 * s}, o + Vec2{-30 * s, 10 * s}}),
           IconWhite());
    if (!waves) return;
    // Both waves share the cone's mouth as their centre and reach 50 degrees above and below the
    // horizontal.
    c.Draw(Arc(o + Vec2{2 * s, 0}, 16 * s, 3.5f * s, -50, 50), IconWhite());
    c.Draw(Arc(o + Vec2{2 * s, 0}, 28 * s, 3.5f * s, -50, 50), IconWhite());
}

void Phone(Canvas& c, Vec2 o, float s, bool buzzing) {
    // The screen is cut out so that the button shows through. It sits 2 higher than the body,
    // which leaves a rim of 6 above and 10 below.
    c.Draw(Subtract(RoundRect(o, {16 * s, 28 * s}, 6 * s),
                    RoundRect(o + Vec2{0, -2 * s}, {11 * s, 20 * s}, 2 * s)),
           IconWhite());
    if (!buzzing) return;
    for (float side : {-1.0f, 1.0f}) {
        // `side` mirrors the mark: its ends lie 27 from the middle and its elbow 6 further out, so
        // the two marks bulge away from the phone.
        float x = o.x + side * 27 * s;
        c.Draw(Union(Segment({x, o.y - 16 * s}, {x + side * 6 * s, o.y - 6 * s}, 3 * s),
                     Segment({x + side * 6 * s, o.y - 6 * s}, {x, o.y + 4 * s}, 3 * s)),
               IconWhite());
    }
}

void Slash(Canvas& c, Vec2 o, float s) {
    // The wider red line goes first; the thinner white one on top leaves a red edge along both
    // sides, which keeps the slash apart from the white icon below it.
    c.Draw(Segment(o + Vec2{-30 * s, -30 * s}, o + Vec2{30 * s, 30 * s}, 7 * s), Hex(0xFF5A5F));
    c.Draw(Segment(o + Vec2{-30 * s, -30 * s}, o + Vec2{30 * s, 30 * s}, 4 * s), Hex(0xFFFFFF));
}

void ShareIcon(Canvas& c, Vec2 o, float s) {
    // One dot at the left linked to two at the right.
    Vec2 a = o + Vec2{18 * s, -20 * s}, b = o + Vec2{-18 * s, 0}, d = o + Vec2{18 * s, 20 * s};
    c.Draw(Union(Segment(a, b, 4 * s), Segment(b, d, 4 * s)), IconWhite());
    for (Vec2 p : {a, b, d}) c.Draw(Circle(p, 10 * s), IconWhite());
}

void ResetIcon(Canvas& c, Vec2 o, float s) {
    // A clockwise circular arrow ending at the upper right, its head along the direction of travel.
    constexpr float kEnd = 320;
    // The sweep from 50 to 320 degrees leaves a quarter turn open at the right, where the head
    // goes.
    c.Draw(Arc(o, 24 * s, 6 * s, 50, kEnd), IconWhite());
    float a = kEnd * engine::kDeg2Rad;
    // The normal points outwards at the arc's end, and the tangent is the direction of growing
    // angle, clockwise on screen. At 320 degrees they are about {0.77, -0.64} and {0.64, 0.77}, so
    // the head points down and to the right.
    Vec2 normal{std::cos(a), std::sin(a)}, tangent{-std::sin(a), std::cos(a)};
    Vec2 end = o + normal * (24 * s);
    // The tip lies 16 ahead of the arc's end and the base 4 behind it, so the head overlaps the
    // stroke and no gap opens between them.
    c.Draw(Polygon({end + tangent * (16 * s), end + normal * (15 * s) - tangent * (4 * s),
                    end - normal * (15 * s) - tangent * (4 * s)}),
           IconWhite());
}

// A hooked arrow going back: over the top from the right and down into its head on the left.
void UndoIcon(Canvas& c, Vec2 o, float s) {
    Vec2 centre = o + Vec2{2 * s, 6 * s};
    float r = 18 * s;
    Vec2 left = centre + Vec2{-r, 0}, right = centre + Vec2{r, 0};
    // With y down, 180 to 360 degrees is the upper half of the circle. The segment lengthens the
    // right end downwards into a short tail.
    c.Draw(Union(Arc(centre, r, 5.5f * s, 180, 360), Segment(right, right + Vec2{0, 12 * s}, 5.5f * s)),
           IconWhite());
    // The base starts 2 above the arc's left end so that head and stroke overlap; the tip points
    // straight down.
    c.Draw(Polygon({left + Vec2{0, 20 * s}, left + Vec2{-15 * s, -2 * s}, left + Vec2{15 * s, -2 * s}}),
           IconWhite());
}

// Four rounded tiles: the way to every level.
void LevelsIcon(Canvas& c, Vec2 o, float s) {
    // Centres 13 out and half sizes of 10 leave a gap of 6 between tiles, all times `s`.
    for (float dx : {-1.0f, 1.0f})
        for (float dy : {-1.0f, 1.0f})
            c.Draw(RoundRect(o + Vec2{dx * 13 * s, dy * 13 * s}, {10 * s, 10 * s}, 4 * s), IconWhite());
}

// An arrow pointing up, rotated to face `degrees` (0 up, 90 right; y down).
void Arrow(Canvas& c, Vec2 o, float s, float degrees, Color colour) {
    // With y down this rotation turns clockwise: at 90 degrees the tip {0, -30} becomes {30, 0},
    // which points right.
    float a = degrees * engine::kDeg2Rad;
    auto rot = [&](Vec2 p) {
        return Vec2{o.x + p.x * std::cos(a) - p.y * std::sin(a), o.y + p.x * std::sin(a) + p.y * std::cos(a)};
    };
    c.Draw(Polygon({rot({0, -30 * s}), rot({26 * s, -2 * s}), rot({10 * s, -2 * s}), rot({10 * s, 28 * s}),
                    rot({-10 * s, 28 * s}), rot({-10 * s, -2 * s}), rot({-26 * s, -2 * s})}),
           colour, 1.2f);
}

Picture Make(std::string name, Canvas& c, engine::SpriteBorder border = {}) {
    return {std::move(name), c.ToImage(), border};
}

// A caption in English as `name` and in Chinese as `name` + "cn". Both have the same size, so that the
// play screen's image keeps its size when the Chinese one is swapped in.
void Caption(std::vector<Picture>& out, const engine::Font& bold, const std::string& name,
             const std::string& english, const std::string& chinese) {
    constexpr float kSize = 40;
    // Measuring needs decoded code points, while Canvas::Text below takes the UTF-8 string as it
    // is.
    auto width = [&](const std::string& text) { return bold.MeasureWidth(engine::DecodeUtf8(text), kSize); };
    // The wider of the two texts decides, plus 16 at each side to leave room for the outline.
    // Widths of 300.7 and 210 give 300 + 32 = 332, as the cast drops the fraction first.
    const int canvasWidth = static_cast<int>(std::max(width(english), width(chinese))) + 32;
    for (const auto& [spriteName, text] : {std::pair{name, english}, std::pair{name + "cn", chinese}}) {
        Canvas c(canvasWidth, 84);
        c.Text(bold, text, kSize, {canvasWidth * 0.5f, 42}, Vertical(20, Hex(0xFFFFFF), 64, Hex(0xFFF1C9)),
               Hex(kPlum), 5, 4);
        out.push_back(Make(spriteName, c));
    }
}

}  // namespace

// Draws each sprite on a canvas of its own and collects the images by name. The font also draws
// the Chinese captions, so it has to contain their characters.
std::vector<Picture> GameAtlasSprites(const engine::Font& bold) {
    std::vector<Picture> out;
    for (int digit = 0; digit <= 9; ++digit) {
        // One canvas size for all ten digits, so a narrow 1 takes up as much room as an 8.
        Canvas c(72, 96);
        c.Text(bold, std::to_string(digit), 72, {36, 46}, Vertical(14, Hex(0xFFFFFF), 82, Hex(0xFFE08A)),
               Hex(kPlum), 6, 5);
        out.push_back(Make("T_4_" + std::to_string(digit), c));
    }
    Caption(out, bold, "T_6", "Swipe to bring the balls together", "滑动屏幕，让两个球靠在一起");
    Caption(out, bold, "T_2", "Stuck? Tap the bulb for a hint", "卡住了？点灯泡看提示");
    Caption(out, bold, "T_tips", "Follow the arrows", "按箭头的方向滑动");
    Caption(out, bold, "T_level", "LEVEL", "关卡");

    for (int face = 1; face <= 2; ++face) {
        Canvas c(128, 128);
        RoundButton(c, 0xFFB83D);
        Bulb(c, {64, 60}, 1.1f);
        if (face == 2) {  // a film badge: this hint is paid for with a video
            // The badge covers 76 to 120 across and 82 to 114 down, over the lower right of the
            // button and still inside the 128 pixels.
            c.Draw(RoundRect({98, 98}, {22, 16}, 6), Hex(0xFF5A5F));
            c.Draw(Polygon({{92, 89}, {92, 107}, {107, 98}}), IconWhite());
        }
        out.push_back(Make("btn_tips_" + std::to_string(face), c));
    }
    {
        Canvas c(128, 128);
        RoundButton(c, 0x3CC6B0);
        ResetIcon(c, {64, 62}, 1.1f);
        out.push_back(Make("btn_reset", c));
    }
    {
        Canvas c(112, 112);
        RoundButton(c, 0x7C8CF8);
        // The face's centre on a 112 pixel button: half of 112 is 56, and RoundButton puts the
        // centre 3 higher, at 53.
        UndoIcon(c, {56, 53}, 1.0f);
        out.push_back(Make("btn_undo", c));
    }
    {
        Canvas c(112, 112);
        RoundButton(c, 0xFF7EB6);
        LevelsIcon(c, {56, 53}, 1.0f);
        out.push_back(Make("btn_levels", c));
    }
    // The values lie as on a numeric keypad: 2 down, 4 left, 6 right, 8 up. The second number is
    // the clockwise turn that Arrow expects.
    const std::pair<int, float> arrows[] = {{2, 180}, {4, 270}, {6, 90}, {8, 0}};
    for (auto [value, degrees] : arrows) {
        for (bool done : {false, true}) {
            Canvas c(96, 96);
            SquareButton(c, done ? 0x5CCB74 : 0xFF9F43);
            Arrow(c, {48, 46}, 1.0f, degrees, done ? Color(1, 1, 1, 0.75f) : IconWhite());
            // The value goes into the name and a done arrow gets a suffix, as in "btn_arrow_2" and
            // "btn_arrow_2_1", which makes eight sprites.
            out.push_back(Make("btn_arrow_" + std::to_string(value) + (done ? "_1" : ""), c));
        }
    }
    // Shared frame for the menu's icon buttons: paints the button, then hands `icon` the canvas
    // and the centre of the face. The icon must come second, or the button would cover it.
    auto iconButton = [&](std::string name, unsigned colour, auto&& icon) {
        Canvas c(112, 112);
        RoundButton(c, colour);
        icon(c, Vec2{56, 53});
        out.push_back(Make(std::move(name), c));
    };
    iconButton("btn_menu", 0x8C6CF2, [](Canvas& c, Vec2 o) { Gear(c, o, 1.0f); });
    iconButton("btn_sound", 0x4DA3FF, [](Canvas& c, Vec2 o) { Speaker(c, o, 1.0f, true); });
    iconButton("btn_soundOff", 0xA0A7B4, [](Canvas& c, Vec2 o) {
        // The slash is drawn last so that it crosses the speaker, which moves 4 to the left
        // because it has no waves to balance it.
        Speaker(c, o + Vec2{-4, 0}, 1.0f, false);
        Slash(c, o, 0.8f);
    });
    iconButton("btn_shake", 0xFF8FB1, [](Canvas& c, Vec2 o) { Phone(c, o, 1.0f, true); });
    iconButton("btn_shakeOff", 0xA0A7B4, [](Canvas& c, Vec2 o) {
        Phone(c, o, 1.0f, false);
        Slash(c, o, 0.8f);
    });
    iconButton("btn_share", 0x4C6EF5, [](Canvas& c, Vec2 o) { ShareIcon(c, o, 1.0f); });
    iconButton("btn_close", 0xFF6B6B, [](Canvas& c, Vec2 o) {
        c.Draw(Union(Segment(o + Vec2{-18, -18}, o + Vec2{18, 18}, 6),
                     Segment(o + Vec2{18, -18}, o + Vec2{-18, 18}, 6)),
               IconWhite());
    });

    {
        Canvas c(96, 96);  // white rounded panel, tinted and sliced by the UI
        c.Draw(RoundRect({48, 48}, {46, 46}, 30), Hex(0xFFFFFF));
        // The rounding of 30 starts 2 pixels in and so ends at 32; a border of 34 keeps it whole
        // inside the corners that are not stretched. The 28 pixels in between stretch.
        out.push_back(Make("panel", c, {34, 34, 34, 34}));
    }
    {
        Canvas c(96, 96);  // a rounded outline, sliced: the level select's selection
        // The inner rectangle is cut out, which leaves a ring 46 - 38 = 8 wide with a transparent
        // middle. The border is the panel's, since the outer corners are the same.
        c.Draw(Subtract(RoundRect({48, 48}, {46, 46}, 30), RoundRect({48, 48}, {38, 38}, 23)), Hex(0xFFFFFF));
        out.push_back(Make("panel_ring", c, {34, 34, 34, 34}));
    }
    for (bool earned : {true, false}) {  // the marks of a solved level
        Canvas c(48, 48);
        // Both marks use the same shape on the same canvas size, so one can replace the other
        // without a shift.
        Shape star = Star({24, 25}, 22, 9.5f, 5);
        if (earned) {
            // The grown star lies underneath and shows as a darker edge around the golden one.
            c.Draw(Grow(star, 2.5f), Hex(0xC77A12));
            c.Draw(star, Vertical(4, Hex(0xFFE680), 44, Hex(0xFFB020)));
        } else {
            c.Draw(star, Hex(0x4A2F7A, 0.18f));
        }
        out.push_back(Make(earned ? "star_on" : "star_off", c));
    }
    {
        Canvas c(96, 96);  // the hint strip's backing
        c.Draw(RoundRect({48, 48}, {46, 46}, 30), Hex(0x2A1B4A, 0.35f));
        out.push_back(Make("panel_strip", c, {34, 34, 34, 34}));
    }
    {
        Canvas c(600, 190);
        c.Shadow(RoundRect({300, 96}, {250, 58}, 30), {0, 8}, 10, 0.3f);
        for (float side : {-1.0f, 1.0f}) {  // ribbon tails
            // The left or right edge of the ribbon's body, 50 or 550. The tails reach 44 further,
            // to 6 and 594, inside the 600 pixel canvas, with a notch cut back to 26 at mid
            // height.
            float x = 300 + side * 250;
            c.Draw(
                Polygon({{x, 70}, {x + side * 44, 70}, {x + side * 26, 104}, {x + side * 44, 138}, {x, 138}}),
                Hex(0xD94A64));
        }
        // The same shape as the ribbon's front but 6 lower, so a dark lip shows below it.
        c.Draw(RoundRect({300, 100}, {250, 56}, 28), Hex(0xC93A55));
        c.Draw(RoundRect({300, 94}, {250, 56}, 28), Vertical(38, Hex(0xFF8A9B), 150, Hex(0xFF5A76)));
        for (int k = -1; k <= 1; ++k) {
            Vec2 p{300 + k * 56.0f, k == 0 ? 22.0f : 30.0f};
            c.Draw(Star(p, k == 0 ? 26.0f : 20.0f, k == 0 ? 11.0f : 8.5f, 5), Hex(0xFFD23F));
        }
        c.Text(bold, "Level Complete!", 50, {300, 98}, Vertical(70, Hex(0xFFFFFF), 124, Hex(0xFFF1C9)),
               Hex(0x9E2440), 4, 3);
        out.push_back(Make("banner_complete", c));
    }
    {
        Canvas c(520, 110);
        c.Draw(RoundRect({260, 55}, {252, 48}, 24), Hex(0x2A1B4A, 0.85f));
        // An outline colour with alpha 0 and a width of 0 leaves this text plain, unlike the
        // captions.
        c.Text(bold, "No video available right now", 30, {260, 55}, Solid(Hex(0xFFFFFF)), Hex(0x000000, 0),
               0);
        out.push_back(Make("notice_noads", c));
    }
    {
        Canvas c(120, 150);  // a pointing hand for the swipe demonstration
        // Index finger up on the left, the other three curled over the palm, thumb at the side.
        Shape fingers = Union(Union(Circle({66, 74}, 12), Circle({86, 78}, 11)), Circle({102, 88}, 10));
        // The parts are merged into one shape before drawing. Drawn one by one, the grown plum
        // edge would also run between the fingers and across the palm.
        Shape hand = Union(Union(RoundRect({70, 108}, {34, 30}, 20), Segment({46, 22}, {46, 90}, 13)),
                           Union(fingers, Segment({34, 118}, {22, 96}, 10)));
        c.Shadow(hand, {4, 6}, 6, 0.3f);
        // Grown by 4 and drawn below the hand, it shows as an even outline.
        c.Draw(Grow(hand, 4), Hex(kPlum));
        c.Draw(hand, Vertical(10, Hex(0xFFFFFF), 140, Hex(0xFFE3CF)));
        c.Draw(RoundRect({46, 20}, {7, 5}, 4), Hex(0xFFD0DA));
        // Merging hid the borders between the curled fingers, so faint arcs over the tops of two
        // of them, from 200 to 340 degrees, bring them out again.
        for (Vec2 k : {Vec2{66, 74}, Vec2{86, 78}}) c.Draw(Arc(k, 12, 1.5f, 200, 340), Hex(kPlum, 0.5f));
        out.push_back(Make("finger", c));
    }
    {
        Canvas c(8, 8);
        // A half size of 5 around the centre of an 8 pixel canvas runs 1 past each side, so the
        // edge pixels lie wholly inside the shape and are solid white.
        c.Draw(RoundRect({4, 4}, {5, 5}, 0), Hex(0xFFFFFF));
        out.push_back(Make("mask", c));
    }
    {
        Canvas c(72, 160);  // full-screen backdrop, stretched
        // Runs 4 past the canvas on each side for the same reason as the mask: a soft edge would
        // show at the borders of the screen. The gradient still spans exactly the 160 visible
        // rows.
        c.Draw(RoundRect({36, 80}, {40, 84}, 0), Vertical(0, Hex(0x9AD8FF), 160, Hex(0xC4B5FF)));
        out.push_back(Make("bg", c));
    }
    {
        Canvas c(64, 64);
        c.Draw(Heart({32, 33}, 56), Hex(0xFF4F7B));
        out.push_back(Make("heart", c));
    }
    {
        Canvas c(520, 180);
        c.Text(bold, "Zorbly", 128, {260, 88}, Vertical(30, Hex(0xFFFFFF), 150, Hex(0xFFD166)), Hex(kPlum), 9,
               7);
        out.push_back(Make("logo", c));
    }
    return out;
}

}  // namespace artgen
