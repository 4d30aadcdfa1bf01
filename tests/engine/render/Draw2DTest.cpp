/*
 * Checks pixel blending and the 2D drawing built on it, using pictures small enough to work out by
 * hand. The row kernels are held against the scalar blend first; images, fills and sprites then go
 * through Draw2D, which draws straight into the picture it was constructed on, and the tests read
 * that picture back. Pixels are premultiplied and y runs downwards. Where drawing may take a
 * shortcut, the expected result comes from a second route instead of fixed numbers.
 */
#include "engine/render/Draw2D.h"

#include <gtest/gtest.h>

#include "engine/render/Blend.h"
#include "engine/render/PixelAssertions.h"

namespace {

using engine::Color;
using engine::Draw2D;
using engine::Image;
using engine::Pixel;
using engine::RectF;
using engine::RectI;
using engine::Texture;

using namespace pixeltest;

// Four different texels, so that a flip or a swapped axis shows up. Point filtering keeps
// stretched copies free of mixed colours; a test that wants blending between texels sets the
// filter itself.
Texture Checker2x2() {
    Image image(2, 2);
    image.At(0, 0) = kRed, image.At(1, 0) = kGreen, image.At(0, 1) = kBlue, image.At(1, 1) = kClear;
    Texture texture(std::move(image));
    texture.filter = engine::FilterMode::Point;
    return texture;
}

TEST(BlendTest, PremultipliedOverMatchesTheFormula) {
    // Expected values follow src + dst * (255 - src.a) / 255 in every channel, alpha included. In
    // the last case blue is 100 * 155 / 255 = 61 and alpha is 100 + 61 = 161.
    struct Case {
        Pixel dst, src, expected;
    } cases[] = {
        {kBlue, kRed, kRed},                                      // opaque source replaces
        {kBlue, kClear, kBlue},                                   // transparent source keeps
        {kBlue, {128, 0, 0, 128}, {128, 0, 127, 255}},            // half red over blue
        {kClear, {64, 32, 0, 128}, {64, 32, 0, 128}},             // over nothing is the source
        {{0, 0, 100, 100}, {0, 100, 0, 100}, {0, 100, 61, 161}},  // two translucent layers
    };
    for (const Case& c : cases) EXPECT_TRUE(Near(engine::blend::Over(c.dst, c.src), c.expected));
}

TEST(BlendTest, VectorRowKernelsAgreeWithTheScalarBlendAndStopAtTheRowEnd) {
    // Rows shorter than, equal to and just past one vector step, and a long odd one: the vector body,
    // its masked end, and a guard pixel after the row that no kernel may touch.
    constexpr Pixel kGuard{1, 2, 3, 4};
    // These too are valid premultiplied colours, with no channel above alpha. Only the opaque one
    // goes to FillRow, which overwrites the row and does not blend.
    const Pixel tint{200, 100, 50, 200}, solid{90, 20, 60, 120}, opaque{90, 20, 60, 255};
    // A fixed seed gives the same rows on each run, so a failing index can be reproduced.
    srand(7);
    for (int count : {1, 3, 7, 8, 9, 15, 16, 17, 1037}) {
        SCOPED_TRACE(count);
        std::vector<Pixel> dst(count), src(count);
        for (int i = 0; i < count; ++i) {
            uint8_t a = rand() % 256, b = rand() % 256;
            // Channels are drawn from 0 to alpha, as premultiplied pixels require: alpha 100 gives
            // rand() % 101. The + 1 also avoids a modulo by zero when alpha is 0.
            src[i] = {uint8_t(rand() % (a + 1)), uint8_t(rand() % (a + 1)), uint8_t(rand() % (a + 1)), a};
            dst[i] = {uint8_t(rand() % (b + 1)), uint8_t(rand() % (b + 1)), uint8_t(rand() % (b + 1)), b};
        }
        // The kernels write in place, so each gets its own copy of the row with the guard
        // appended. dst itself stays unchanged and serves as the input for the scalar results
        // below.
        auto guarded = [&] {
            std::vector<Pixel> row = dst;
            row.push_back(kGuard);
            return row;
        };
        std::vector<Pixel> over = guarded(), overTinted = guarded(), overSolid = guarded(), fill = guarded();
        engine::blend::OverRow(over.data(), src.data(), count);
        engine::blend::OverRowTinted(overTinted.data(), src.data(), count, tint);
        engine::blend::OverSolidRow(overSolid.data(), solid, count);
        engine::blend::FillRow(fill.data(), opaque, count);
        for (int i = 0; i < count; ++i) {
            // Equality is exact here, without the tolerance of Near: row kernels and scalar blend
            // have to round alike, or a pixel's colour would depend on which of them drew it.
            ASSERT_EQ(over[i], engine::blend::Over(dst[i], src[i])) << i;
            ASSERT_EQ(overTinted[i], engine::blend::Over(dst[i], engine::blend::Tint(src[i], tint))) << i;
            ASSERT_EQ(overSolid[i], engine::blend::Over(dst[i], solid)) << i;
            ASSERT_EQ(fill[i], opaque) << i;
        }
        for (const auto* row : {&over, &overTinted, &overSolid, &fill}) EXPECT_EQ(row->back(), kGuard);
    }
}

TEST(Draw2DTest, UnscaledImageLandsOnExactPixelsAndRespectsTheClip) {
    Image target(4, 4, kClear);
    Draw2D draw(target);
    Texture texture = Checker2x2();
    draw.SetClip({0, 0, 2, 4});
    draw.DrawImage(texture, {0, 0, 2, 2}, RectF{1, 1, 2, 2});
    EXPECT_EQ(target.At(1, 1), kRed);
    EXPECT_EQ(target.At(2, 1), kClear);  // green lies outside the clip
    EXPECT_EQ(target.At(1, 2), kBlue);
    EXPECT_EQ(target.At(0, 0), kClear);
    // The picture covers four pixels, columns 1 and 2 of rows 1 and 2. The clip ends before column
    // 2, which leaves red and blue; pixels cut away must not be counted.
    EXPECT_EQ(draw.BlendedPixels(), 2u);
}

TEST(Draw2DTest, StretchedImageSamplesPointAndBilinear) {
    Image target(4, 4, kClear);
    Draw2D draw(target);
    Texture texture = Checker2x2();
    // Each texel becomes a 2 x 2 block. The centre of target column 1 maps to 1.5 / 2 = 0.75,
    // still texel 0, and that of column 2 to 1.25, texel 1.
    draw.DrawImage(texture, {0, 0, 2, 2}, RectF{0, 0, 4, 4});
    EXPECT_EQ(target.At(0, 0), kRed);
    EXPECT_EQ(target.At(1, 1), kRed);
    EXPECT_EQ(target.At(2, 0), kGreen);
    EXPECT_EQ(target.At(3, 3), kClear);

    Image smooth(4, 1, kClear);
    Draw2D drawSmooth(smooth);
    texture.filter = engine::FilterMode::Bilinear;
    // Only the top row of the texture is the source, so blue and the clear texel must not leak in.
    drawSmooth.DrawImage(texture, {0, 0, 2, 1}, RectF{0, 0, 4, 1});
    EXPECT_EQ(smooth.At(0, 0), kRed);                          // clamped edge
    // The centre of pixel 1 maps to 0.75, a quarter of the way from texel centre 0.5 to 1.5, so
    // red is 255 * 0.75 = 191 and green 64. Pixel 0 maps to 0.25, before the first centre, and is
    // clamped.
    EXPECT_TRUE(Near(smooth.At(1, 0), {191, 64, 0, 255}, 2));  // a quarter of the way to green
    EXPECT_TRUE(Near(smooth.At(2, 0), {64, 191, 0, 255}, 2));
}

TEST(Draw2DTest, TintAndTranslucentFillBlendOverTheTarget) {
    Image target(2, 1, kBlue);
    Draw2D draw(target);
    // Color holds straight alpha. Half red becomes the premultiplied {128, 0, 0, 128}, and 127 /
    // 255 of the blue below remains.
    draw.FillRect({0, 0, 1, 1}, Color(1, 0, 0, 0.5f));
    EXPECT_TRUE(Near(target.At(0, 0), {128, 0, 127, 255}));
    Texture white(Image(1, 1, {255, 255, 255, 255}));
    // A white texel takes on the tint itself, so this must blend just as a half-green fill would.
    draw.DrawImage(white, {0, 0, 1, 1}, RectF{1, 0, 1, 1}, Color(0, 1, 0, 0.5f));
    EXPECT_TRUE(Near(target.At(1, 0), {0, 128, 127, 255}));
}

TEST(Draw2DTest, PlainPicturesStretchedOverTheScreenBlendLikeAnyOther) {
    // A one-colour sprite takes the solid-fill path; the result must equal a picture with one odd pixel
    // everywhere but that pixel's share.
    Texture plain(Image(4, 4, {200, 100, 0, 200}));
    Image odd(4, 4, {200, 100, 0, 200});
    odd.At(3, 3) = {0, 0, 0, 0};
    Texture almost(std::move(odd));
    Image a(40, 20, kBlue), b(40, 20, kBlue);
    Draw2D(a).DrawImage(plain, {0, 0, 4, 4}, RectF{0, 0, 40, 20}, Color(1, 1, 1, 0.5f));
    Draw2D(b).DrawImage(almost, {0, 0, 4, 4}, RectF{0, 0, 40, 20}, Color(1, 1, 1, 0.5f));
    // The half tint turns {200, 100, 0, 200} into about {100, 50, 0, 100}, and blue keeps 255 *
    // 155 / 255 = 155.
    EXPECT_TRUE(Near(a.At(2, 2), {100, 50, 155, 255}));
    // A texel covers 10 x 5 pixels, so the odd one starts at column 30, row 15. Even bilinear
    // filtering spreads it no further than column 25, row 12, so this corner must be identical in
    // both pictures.
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x) ASSERT_EQ(a.At(x, y), b.At(x, y)) << x << "," << y;
}

TEST(Draw2DTest, StretchedPictureWithAnOpaqueMiddleBlendsExactlyAsPixelByPixel) {
    // Rounded-tile rows: clear and translucent edges around opaque texels, which are copied, not blended.
    Image picture(5, 3);
    for (int y = 0; y < 3; ++y) {
        picture.At(0, y) = kClear, picture.At(4, y) = {60, 0, 0, 60};
        for (int x = 1; x < 4; ++x) picture.At(x, y) = {static_cast<uint8_t>(50 * x), 90, 200, 255};
    }
    picture.At(2, 1) = {10, 10, 10, 100};  // a hole in the middle row
    Texture texture(std::move(picture));
    const Image background(23, 9, {30, 60, 90, 255});
    // With white, the opaque texels stay opaque and may be copied. With half alpha none of them is
    // opaque any more, so copying them would lose the background.
    for (Color tint : {Color::White(), Color(1, 1, 1, 0.5f)}) {
        Image drawn = background;
        // Fractional edges make the drawing settle on whole pixels; CoveredPixels gives the same
        // rectangle for the comparison.
        const RectF dest{1.3f, 0.6f, 20, 8};
        Draw2D(drawn).DrawImage(texture, {0, 0, 5, 3}, dest, tint);
        const RectI covered = dest.CoveredPixels();
        // Asks for the same stretched copy that the drawing works from, so a difference below can
        // only come from tinting, blending or placement, not from resampling.
        const Image& stretched = texture.Scaled({0, 0, 5, 3}, covered.w, covered.h).image;
        for (int y = 0; y < drawn.Height(); ++y) {
            for (int x = 0; x < drawn.Width(); ++x) {
                const bool inside =
                    x >= covered.x && x < covered.Right() && y >= covered.y && y < covered.Bottom();
                // Outside the covered rectangle the source is clear, and blending it must leave
                // the background as it was.
                const Pixel source = inside ? engine::blend::Tint(stretched.At(x - covered.x, y - covered.y),
                                                                  engine::ToPixel(tint))
                                            : kClear;
                ASSERT_EQ(drawn.At(x, y), engine::blend::Over(background.At(x, y), source)) << x << "," << y;
            }
        }
    }
}

TEST(Draw2DTest, SlicedSpriteKeepsCornersAndStretchesTheMiddle) {
    // 6 x 6: 2-pixel red corners, green edges, blue centre.
    Image image(6, 6);
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 6; ++x) {
            bool edgeX = x < 2 || x >= 4, edgeY = y < 2 || y >= 4;
            image.At(x, y) = edgeX && edgeY ? kRed : (edgeX || edgeY ? kGreen : kBlue);
        }
    }
    auto texture = std::make_shared<Texture>(std::move(image));
    texture->filter = engine::FilterMode::Point;
    engine::Sprite sprite("panel", texture, {0, 0, 6, 6}, {0.5f, 0.5f}, {2, 2, 2, 2});
    Image target(20, 10, kClear);
    Draw2D draw(target);
    draw.DrawSprite(sprite, {0, 0, 20, 10}, Color::White(), engine::SpriteDrawMode::Sliced);
    // With borders of 2 the middle stretches from 2 x 2 to 16 x 6: columns 2 to 17, rows 2 to 7.
    // The points below sit on both sides of those limits, such as blue at column 17 and green at
    // 18.
    EXPECT_EQ(target.At(0, 0), kRed);
    EXPECT_EQ(target.At(1, 1), kRed);
    EXPECT_EQ(target.At(2, 0), kGreen);
    EXPECT_EQ(target.At(10, 1), kGreen);
    EXPECT_EQ(target.At(10, 5), kBlue);
    EXPECT_EQ(target.At(17, 5), kBlue);
    EXPECT_EQ(target.At(18, 5), kGreen);
    EXPECT_EQ(target.At(19, 9), kRed);

    Image simple(20, 10, kClear);  // without slicing the corner grows with the stretch
    Draw2D drawSimple(simple);
    drawSimple.DrawSprite(sprite, {0, 0, 20, 10});
    // Stretched whole, a texel is 20 / 6 = 3.3 pixels wide, so the corner reaches past column 4.
    // In the sliced picture the same pixel belongs to the green edge.
    EXPECT_EQ(simple.At(4, 1), kRed);
}

TEST(Draw2DTest, RotatedSpriteMapsThroughTheAffineTransform) {
    auto texture = std::make_shared<Texture>(Checker2x2());
    engine::Sprite sprite("checker", texture, {0, 0, 2, 2});
    Image target(4, 4, kClear);
    Draw2D draw(target);
    // Quarter turn clockwise on screen (y down) around the target's centre.
    auto toPixel = engine::Affine2D::Translate(2, 2) * engine::Affine2D::Rotate(90) *
                   engine::Affine2D::Translate(-2, -2);
    // The product applies its rightmost factor first: the centre moves to the origin, the turn
    // happens there, and the last shift moves it back. In another order the sprite would swing out
    // of the target.
    draw.DrawSpriteTransformed(sprite, {4, 4}, toPixel);
    // The centre of pixel (3, 0) lies at (1.5, -1.5) from the middle. Undoing the turn gives
    // (-1.5, -1.5), the pixel at (0, 0), which is red in the unturned sprite.
    EXPECT_EQ(target.At(3, 0), kRed);    // top-left went to top-right
    EXPECT_EQ(target.At(3, 3), kGreen);  // top-right went to bottom-right
    EXPECT_EQ(target.At(0, 0), kBlue);   // bottom-left went to top-left
    EXPECT_EQ(target.At(0, 3), kClear);
}

TEST(Draw2DTest, SpriteFromAnAtlasNeverSamplesItsNeighbours) {
    Image image(4, 1);
    image.At(0, 0) = image.At(1, 0) = kRed;
    image.At(2, 0) = image.At(3, 0) = kBlue;
    auto texture = std::make_shared<Texture>(std::move(image));
    engine::Sprite red("red", texture, {0, 0, 2, 1});
    Image target(8, 1, kClear);
    Draw2D draw(target);
    // The last target pixel maps to 7.5 / 4 = 1.875, beyond the centre of the sprite's last texel
    // at 1.5. A bilinear read not limited to the sprite's rectangle would mix in 37.5% of the blue
    // neighbour.
    draw.DrawSprite(red, {0, 0, 8, 1});
    for (int x = 0; x < 8; ++x) EXPECT_EQ(target.At(x, 0), kRed) << x;
}

}  // namespace
