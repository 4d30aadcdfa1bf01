/*
 * Renders small scenes into targets of a few pixels and compares single pixels with values worked
 * out by hand. Most tests place quads before a camera and call RenderInto; others draw through the
 * rasterizer directly, or step the engine so that a FrameRenderer composes the screen cameras and
 * then the overlays. Pixel rows count from the top, whereas world y and the camera's screen points
 * count upwards.
 */
#include <gtest/gtest.h>

#include "WorldScene.h"
#include "engine/render/Draw2D.h"
#include "engine/world/FrameRenderer.h"
#include "engine/world/Rasterizer.h"
#include "engine/world/SpriteRenderer.h"

namespace {

using namespace worldtest;
using engine::Pixel;
using engine::RenderTarget;

// Adds nothing to the base fixture; it only gives these tests a suite name of their own.
class CameraRenderTest : public WorldTest {};

TEST_F(CameraRenderTest, TexturedQuadLandsOnTheRightPixelsThroughBothPaths) {
    // "Unlit/Transparent" takes the 2D blitter, "Unlit/Texture" the triangle rasterizer: same picture.
    for (const char* shader : {"Unlit/Transparent", "Unlit/Texture"}) {
        SCOPED_TRACE(shader);
        auto* camera = MakeCamera();
        auto* quad = MakeQuad("Quad", Checker(), shader);
        RenderTarget target(4, 4);
        camera->RenderInto(target);
        const auto& image = target.Pixels();
        EXPECT_EQ(image.At(0, 0), kRed);
        EXPECT_EQ(image.At(1, 1), kRed);
        EXPECT_EQ(image.At(3, 0), kGreen);
        EXPECT_EQ(image.At(0, 3), kBlue);
        EXPECT_EQ(image.At(3, 3), kBlack);  // the clear texel shows the background
        // 4 x 4 pixels, each shaded once; the pixels under the clear texel count as well.
        EXPECT_EQ(camera->lastShadedPixels(), 16u);
        // Both objects must go before the next pass, or the second shader would be judged on a
        // picture that still holds the first quad.
        engine::Object::DestroyNow(camera->sceneObject());
        engine::Object::DestroyNow(quad->sceneObject());
    }
}

TEST_F(CameraRenderTest, TranslucentQuadBlendsOverWhatIsBehind) {
    auto* camera = MakeCamera("Camera", {0, 0, 1, 1});
    // Half-transparent red over blue gives 0.5 * 255 = 127.5 in both channels, hence 128 and 127,
    // and the result stays opaque.
    MakeQuad("Glass", Plain({255, 255, 255, 255}), "Unlit/Transparent", {1, 0, 0, 0.5f});
    RenderTarget target(2, 2);
    camera->RenderInto(target);
    EXPECT_TRUE(Near(target.Pixels().At(0, 0), {128, 0, 127, 255}));
}

TEST_F(CameraRenderTest, RotatedTranslucentQuadCoversEveryPixelOnce) {
    // Two triangles share the diagonal; a pixel drawn twice would be darker than its neighbours.
    auto* camera = MakeCamera("Camera", {0, 0, 0, 0});
    auto* quad = MakeQuad("Glass", Plain({255, 255, 255, 255}), "Unlit/Transparent", {1, 1, 1, 0.5f});
    quad->transform().SetLocalRotation(engine::Quat::AngleAxis(30, {0, 0, 1}));
    quad->transform().SetLocalScale({0.6f, 0.6f, 1});
    RenderTarget target(64, 64);
    camera->RenderInto(target);
    int covered = 0;
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            uint8_t a = target.Pixels().At(x, y).a;
            ASSERT_TRUE(a == 0 || a == 128) << x << "," << y << " alpha " << int(a);
            covered += a == 128;
        }
    }
    // 0.36 * 4096 is about 1475 pixels; the margin of 40 allows for pixels cut by the slanted
    // edges.
    EXPECT_NEAR(covered, 0.36 * 64 * 64, 40);  // the quad's area: 1.2 x 1.2 of 2 x 2 units
}

TEST_F(CameraRenderTest, TurnedQuadsCopiedInStepsMatchTheExactDrawing) {
    // Clip space is world space here: the 64 x 64 target spans -1..1.
    engine::Material material("Unlit/Transparent");
    material.SetMainTexture(std::make_shared<engine::Texture>(engine::Image(8, 8, kRed)));
    // Draws one turned square into a new target and returns a copy of its pixels, so the picture
    // outlives the target. The two calls for an angle differ only in the fit.
    auto draw = [&](float degrees, engine::QuadFit fit) {
        RenderTarget target(64, 64);
        engine::Rasterizer raster(target);
        raster.SetViewProjection(engine::Mat4::Identity());
        float r = degrees * engine::kDeg2Rad;
        // Half-edges of the square, turned by r: at 30 degrees right is about (0.433, 0.25) and up
        // is (-0.25, 0.433). Each is 0.5 long, so the side is 1 unit, or 32 of the 64 pixels.
        engine::Vec3 right{0.5f * std::cos(r), 0.5f * std::sin(r), 0},
            up{-0.5f * std::sin(r), 0.5f * std::cos(r), 0};
        engine::Vec3 c{0.1f, -0.2f, 0.5f};
        // The corners run bottom-left, bottom-right, top-right, top-left, and the texture
        // coordinates must follow the same order.
        raster.DrawQuad({c - right - up, c + right - up, c + right + up, c - right + up},
                        {engine::Vec2{0, 0}, engine::Vec2{1, 0}, engine::Vec2{1, 1}, engine::Vec2{0, 1}},
                        material, engine::Color::White(), fit);
        return target.Pixels();
    };
    for (float degrees : {30.0f, 32.0f, 200.0f}) {
        SCOPED_TRACE(degrees);
        engine::Image exact = draw(degrees, engine::QuadFit::Exact);
        engine::Image stepped = draw(degrees, engine::QuadFit::TurnInSteps);
        int exactCount = 0, steppedCount = 0, disagree = 0;
        for (int y = 0; y < 64; ++y) {
            for (int x = 0; x < 64; ++x) {
                bool a = exact.At(x, y).a > 128, b = stepped.At(x, y).a > 128;
                exactCount += a, steppedCount += b, disagree += a != b;
            }
        }
        EXPECT_NEAR(exactCount, 32 * 32, 40);
        // The two areas may differ by 4 percent, about 40 of 1024 pixels. The next check compares
        // pixel by pixel, since equal areas could still lie in different places.
        EXPECT_NEAR(steppedCount, exactCount, exactCount / 25);
        EXPECT_LT(disagree, exactCount / 8);  // only along the edges
        // Column (0.1 + 1) * 32 = 35.2 and row (1 + 0.2) * 32 = 38.4, the row being measured from
        // the top.
        EXPECT_EQ(stepped.At(35, 38), kRed);  // the centre, (0.1, -0.2) in clip space
    }
}

TEST_F(CameraRenderTest, NearerOpaqueQuadHidesAFartherOneWhateverTheOrder) {
    auto* camera = MakeCamera();
    auto* near = MakeQuad("Near", Plain(kRed), "Unlit/Texture");
    auto* far = MakeQuad("Far", Plain(kGreen), "Unlit/Texture");
    // The camera looks towards growing z, so -1 is the nearer quad. It was also created first, so
    // drawing in creation order without a depth test would leave green on top.
    near->transform().SetPosition({0, 0, -1});
    far->transform().SetPosition({0, 0, 1});
    RenderTarget target(2, 2);
    camera->RenderInto(target);
    EXPECT_EQ(target.Pixels().At(0, 0), kRed);

    // Transparent quads are drawn far to near, so the near one ends on top.
    near->sharedMaterial->SetShader("Unlit/Transparent");
    far->sharedMaterial->SetShader("Unlit/Transparent");
    near->sharedMaterial->SetColor({1, 1, 1, 0.5f});
    camera->RenderInto(target);
    // Half red over full green. Drawn the other way round, the opaque green quad would hide the
    // red one completely.
    EXPECT_TRUE(Near(target.Pixels().At(0, 0), {128, 127, 0, 255}));
}

TEST_F(CameraRenderTest, CullingMaskSkipsLayersOutsideIt) {
    auto* camera = MakeCamera();
    auto* quad = MakeQuad("OnLayer5", Plain(kRed));
    quad->sceneObject()->SetLayer(5);
    RenderTarget target(2, 2);
    // Layer n belongs to bit n of the mask, so this one admits every layer except 5 and the next
    // one admits layer 5 alone.
    camera->cullingMask = ~(1u << 5);
    camera->RenderInto(target);
    EXPECT_EQ(target.Pixels().At(0, 0), kBlack);
    camera->cullingMask = 1u << 5;
    camera->RenderInto(target);
    EXPECT_EQ(target.Pixels().At(0, 0), kRed);
}

TEST_F(CameraRenderTest, TargetTextureIsRenderedAndReadBackWhileTheScreenKeepsItsCameras) {
    engine::Screen::SetResolution(8, 8);
    engine::FrameRenderer frame;
    auto* screenCamera = MakeCamera("Screen", {0, 1, 0, 1});
    screenCamera->depth = 1;
    auto* offscreen = MakeCamera("Capture", {0, 0, 1, 1});
    // A camera with a target texture draws there and not on the screen, which is why the screen
    // below shows green, not this camera's blue.
    offscreen->targetTexture = std::make_shared<RenderTarget>(4, 2);
    // The quad is 2 units wide, so centred at x = 1 it spans 0 to 2. That is the right half both
    // of the square screen view and of the 4 x 2 target, whose view is twice as wide.
    MakeQuad("Half", Plain(kRed))->transform().SetPosition({1, 0, 0});  // right half of the view
    engine.Step(0.016f);
    EXPECT_EQ(frame.ScreenImage().Pixels().At(0, 0), kGreen);
    EXPECT_EQ(frame.ScreenImage().Pixels().At(7, 0), kRed);

    offscreen->Render();
    engine::Texture readable(4, 2, engine::TextureFormat::RGB24);
    // Copies the whole 4 x 2 target to the texture's origin, so the same pixel coordinates apply
    // on both sides.
    readable.ReadPixels(offscreen->targetTexture->Pixels(), {0, 0, 4, 2}, 0, 0);
    EXPECT_EQ(readable.Pixels().At(0, 1), kBlue);
    EXPECT_EQ(readable.Pixels().At(3, 1), kRed);
}

TEST_F(CameraRenderTest, UiOverlayImagesBlendOverTheWorldInOrder) {
    engine::Screen::SetResolution(4, 4);
    engine::FrameRenderer frame;
    MakeCamera("Camera", {0, 0, 1, 1});
    MakeQuad("Floor", Plain(kRed))->transform().SetPosition({1, 0, 0});  // the right half
    // A translucent white picture over the top half of the screen, as the UI canvas draws it.
    auto panel =
        std::make_shared<engine::Sprite>("panel", Plain({128, 128, 128, 128}), engine::RectI{0, 0, 1, 1});
    // The sprite is captured by reference and must stay alive for every step that runs this
    // overlay.
    frame.AddOverlay([&](engine::Image& screen) { engine::Draw2D(screen).DrawSprite(*panel, {0, 0, 4, 2}); });
    int marker = frame.AddOverlay([](engine::Image& screen) { screen.At(0, 3) = kGreen; });
    engine.Step(0.016f);
    const auto& image = frame.ScreenImage().Pixels();
    EXPECT_TRUE(Near(image.At(0, 0), {128, 128, 255, 255}));  // over the blue background
    EXPECT_TRUE(Near(image.At(3, 0), {255, 128, 128, 255}));  // over the red world quad
    EXPECT_EQ(image.At(3, 3), kRed);                          // below the picture the world shows
    EXPECT_EQ(image.At(0, 3), kGreen);
    // The number from AddOverlay identifies the overlay to remove. The next step composes the
    // screen anew, so the green mark gives way to the background.
    frame.RemoveOverlay(marker);
    engine.Step(0.016f);
    EXPECT_EQ(frame.ScreenImage().Pixels().At(0, 3), kBlue);
}

TEST_F(CameraRenderTest, PerspectiveProjectionAndScreenPointsAgree) {
    auto* camera = MakeCamera();
    camera->orthographic = false;
    camera->fieldOfView = 90;
    camera->targetTexture = std::make_shared<RenderTarget>(100, 100);
    // At distance 10 with a 90 degree view, half the height is 10 units.
    engine::Vec3 screen = camera->WorldToScreenPoint({5, 5, 0});
    EXPECT_NEAR(screen.x, 75, 1e-3);
    EXPECT_NEAR(screen.y, 75, 1e-3);
    EXPECT_NEAR(screen.z, 10, 1e-4);
    engine::Vec3 back = camera->ScreenToWorldPoint(screen);
    EXPECT_NEAR(back.x, 5, 1e-3);
    EXPECT_NEAR(back.z, 0, 1e-3);
    engine::Ray ray = camera->ScreenPointToRay({75, 75});
    // Solves origin.z + t * direction.z = 0 for the point where the ray meets the plane z = 0; the
    // direction must not be parallel to that plane.
    engine::Vec3 onPlane = ray.GetPoint((0 - ray.origin.z) / ray.direction.z);
    EXPECT_NEAR(onPlane.x, 5, 1e-3);
    EXPECT_NEAR(onPlane.y, 5, 1e-3);

    // A 2 x 2 quad at distance 10 covers a tenth of the view's width.
    MakeQuad("Far", Plain(kRed));
    camera->Render();
    // The view is 20 units wide there, so the quad takes 2 / 20 * 100 = 10 pixels, columns 45 to
    // 54; the checks sit on both sides of each edge.
    const auto& image = camera->targetTexture->Pixels();
    EXPECT_EQ(image.At(50, 50), kRed);
    EXPECT_EQ(image.At(45, 50), kRed);
    EXPECT_EQ(image.At(54, 50), kRed);
    EXPECT_EQ(image.At(44, 50), kBlack);
    EXPECT_EQ(image.At(55, 50), kBlack);
}

TEST_F(CameraRenderTest, SpriteRendererDrawsItsAtlasRectAroundThePivot) {
    auto* camera = MakeCamera();
    auto* renderer = engine::SceneObject::Create("Sprite")->AddComponent<engine::SpriteRenderer>();
    // The right column of the checker (green over clear), 1 x 2 pixels at 2 pixels per unit, pivot
    // bottom-left: world x 0..0.5, y 0..1, which is pixel column 2, rows 0 and 1.
    renderer->sprite = std::make_shared<engine::Sprite>("right", Checker(), engine::RectI{1, 0, 1, 2},
                                                        engine::Vec2{0, 0}, engine::SpriteBorder{}, 2.0f);
    RenderTarget target(4, 4);
    camera->RenderInto(target);
    const auto& image = target.Pixels();
    EXPECT_EQ(image.At(2, 0), kGreen);
    EXPECT_EQ(image.At(2, 1), kBlack);
    EXPECT_EQ(image.At(1, 0), kBlack);
    EXPECT_EQ(image.At(3, 0), kBlack);
    // The flip mirrors the picture within its own rectangle: the sprite still fills rows 0 and 1,
    // but green is now in the lower one, at half strength over black.
    renderer->flipY = true;
    renderer->color = {1, 1, 1, 0.5f};
    camera->RenderInto(target);
    EXPECT_EQ(target.Pixels().At(2, 0), kBlack);
    EXPECT_TRUE(Near(target.Pixels().At(2, 1), {0, 128, 0, 255}));
}

}  // namespace
