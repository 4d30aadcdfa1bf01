/*
 * Checks the drawing calls that work on a render target without a camera: Blit, which runs a
 * material over the whole target, and DrawTexture, which fills a pixel rectangle. Each test
 * prepares a target, sets the material's colour or named properties, draws, and reads pixels
 * inside and just outside the affected area.
 */
#include "engine/world/Graphics.h"

#include <gtest/gtest.h>

#include "WorldScene.h"
#include "engine/world/Material.h"

namespace {

using namespace worldtest;
using engine::Graphics;
using engine::Material;
using engine::RenderTarget;

constexpr engine::Pixel kWhite{255, 255, 255, 255};

TEST(GraphicsTest, CoverShaderReplacesEveryPixelWithItsColour) {
    RenderTarget layer(4, 4);
    layer.Clear(kRed);
    Material cover("TqShader/CoverDest");
    cover.SetColor({0, 0, 0, 0});
    // The colour is fully transparent, so ordinary blending would leave the red untouched; the
    // layer turns clear only because the shader overwrites it.
    Graphics::Blit(*Plain(kClear), layer, cover);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) ASSERT_EQ(layer.Pixels().At(x, y), kClear);
    cover.SetColor({0, 0, 1, 1});
    Graphics::Blit(*Plain(kClear), layer, cover);
    EXPECT_EQ(layer.Pixels().At(3, 3), kBlue);
}

TEST(GraphicsTest, DrawTextureStampsIntoATopLeftPixelRectangle) {
    RenderTarget layer(8, 4);
    layer.Clear(kClear);
    Material stamp("TqShader/Draw Texture");
    stamp.SetColor({1, 0, 0, 1});
    // The rectangle is x, y, width, height: columns 2 and 3, rows 0 and 1. Pixels (1, 0) and (2,
    // 2) lie just outside it.
    Graphics::DrawTexture(layer, {2, 0, 2, 2}, *Plain(kWhite), stamp);
    EXPECT_EQ(layer.Pixels().At(2, 0), kRed);
    EXPECT_EQ(layer.Pixels().At(3, 1), kRed);
    EXPECT_EQ(layer.Pixels().At(1, 0), kClear);
    EXPECT_EQ(layer.Pixels().At(2, 2), kClear);
    // Half-transparent stamps blend over what is there.
    stamp.SetColor({0, 0, 1, 0.5f});
    Graphics::DrawTexture(layer, {2, 0, 2, 2}, *Plain(kWhite), stamp);
    EXPECT_TRUE(Near(layer.Pixels().At(2, 0), {127, 0, 128, 255}));
}

TEST(GraphicsTest, BrushShaderAddsOneStampToTheLayerInPlace) {
    RenderTarget layer(16, 16);
    layer.Clear(kWhite);
    Material brush("Shader/Brush");
    brush.SetTexture("_BrushTex", Plain(kWhite));
    brush.SetColor({0, 0, 1, 1});
    brush.SetVector("_UV", {0.25f, 0.75f, 0, 0});
    brush.SetFloat("_Size", 0.25f);
    // Source and target are the same layer, so pixels outside the stamp must keep their old white.
    Graphics::Blit(layer, layer, brush);
    // The stamp covers u 0.125..0.375, v 0.625..0.875: pixels x 2..5, y 2..5.
    EXPECT_EQ(layer.Pixels().At(2, 2), kBlue);
    EXPECT_EQ(layer.Pixels().At(5, 5), kBlue);
    EXPECT_EQ(layer.Pixels().At(6, 4), kWhite);
    // v counts from the bottom, so 0.75 is centred on row 4. Counted from the top, the stamp would
    // cover rows 10 to 13 and this pixel would be blue.
    EXPECT_EQ(layer.Pixels().At(4, 10), kWhite);
}

TEST(GraphicsTest, CanvasSaveComposesThePaintLayerOverTheBasePicture) {
    engine::Image paint(2, 1);
    paint.At(1, 0) = {0, 0, 128, 128};  // half-covering blue on the right
    Material save("TqShader/CanvasSave");
    save.SetTexture("_DrawTex", std::make_shared<engine::Texture>(std::move(paint)));
    auto base = Plain(kRed);
    RenderTarget result(2, 1);
    // The base is the blit source and the paint comes from _DrawTex. The left paint pixel was
    // never set and is clear, so the base shows through there.
    Graphics::Blit(*base, result, save);
    EXPECT_EQ(result.Pixels().At(0, 0), kRed);
    EXPECT_TRUE(Near(result.Pixels().At(1, 0), {127, 0, 128, 255}, 2));
}

}  // namespace
