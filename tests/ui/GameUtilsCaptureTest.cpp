/*
 * Renders a small scene with a real engine and reads single pixels back to check the screenshot
 * helpers. The fixture sets up one camera and one tile, whose colours tell a test whether a pixel
 * shows the tile or the background. The helpers keep their last texture, render target and size
 * settings in static state, so the fixture resets the settings before each test and releases the
 * buffers both before and after.
 */
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Screen.h"
#include "engine/world/Camera.h"
#include "engine/world/FrameRenderer.h"
#include "engine/world/Mesh.h"
#include "engine/world/MeshRenderer.h"
#include "ui/GameUtils.h"

using namespace engine;

namespace {

constexpr Color kSky{0.2f, 0.4f, 0.8f, 1};
constexpr Color kTile{0.1f, 0.9f, 0.2f, 1};
constexpr int kTileLayer = 5;

// An orthographic camera ten units tall looking at a 2 x 2 green quad on layer 5 at the origin.
class GameUtilsCaptureTest : public testing::Test {
  protected:
    void SetUp() override {
        RegisterRenderAssets();
        Screen::SetResolution(100, 200);
        GameUtils::ReleaseLastScreenshot();
        // One test switches to a fixed size; these values bring back shots of the screen's size,
        // 100 x 200.
        GameUtils::SetCaptureScreenParm(true, {0, 0});
        SceneObject* eye = SceneObject::Create("MainCamera");
        eye->transform().SetPosition({0, 0, -10});
        camera = eye->AddComponent<Camera>();
        camera->orthographic = true;
        // Half the visible height: 5 above and 5 below the centre, so 200 pixels span 10 units.
        camera->orthographicSize = 5;
        camera->backgroundColor = kSky;
        camera->isMainCamera = true;
        SceneObject* tile = SceneObject::Create("Tile");
        tile->SetLayer(kTileLayer);
        tile->transform().SetLocalScale({2, 2, 1});
        auto* renderer = tile->AddComponent<MeshRenderer>();
        renderer->mesh = Mesh::Quad();
        renderer->sharedMaterial = std::make_shared<Material>("Unlit/Color");
        renderer->sharedMaterial->SetColor(kTile);
    }
    void TearDown() override { GameUtils::ReleaseLastScreenshot(); }

    static Color At(const Texture& texture, int x, int y) { return ToColor(texture.Pixels().At(x, y)); }
    // The tolerance leaves room for rounding to 8-bit channels, whose step is about 0.004. Alpha
    // is not compared.
    static void ExpectNear(Color actual, Color expected) {
        EXPECT_NEAR(actual.r, expected.r, 0.01f);
        EXPECT_NEAR(actual.g, expected.g, 0.01f);
        EXPECT_NEAR(actual.b, expected.b, 0.01f);
    }

    // As a member it outlives TearDown, so the static buffers are released while the engine still
    // exists.
    Engine engine;
    Camera* camera = nullptr;
};

}  // namespace

TEST_F(GameUtilsCaptureTest, CapturesWhatTheMainCameraSees) {
    std::shared_ptr<Texture> shot = GameUtils::CaptureScreen(false);
    ASSERT_NE(shot, nullptr);
    ASSERT_EQ(shot->Width(), 100);
    ASSERT_EQ(shot->Height(), 200);
    // 20 pixels per unit: the 2-unit tile covers 40 x 40 pixels around the centre.
    ExpectNear(At(*shot, 50, 100), kTile);
    // The tile spans x 30 to 70 and y 80 to 120, so this is 5 pixels inside its corner and the
    // next point 5 pixels outside its left edge.
    ExpectNear(At(*shot, 35, 85), kTile);
    ExpectNear(At(*shot, 25, 100), kSky);
    ExpectNear(At(*shot, 0, 0), kSky);
    EXPECT_EQ(GameUtils::GetLastScreenshotTexture2D(), shot);
}

TEST_F(GameUtilsCaptureTest, ACullingMaskAppliesToOneCaptureOnly) {
    camera->cullingMask = 0xFFFFFFFFu;
    // Clears bit 5 alone, hiding the tile's layer; the -1 below sets every bit and brings the tile
    // back.
    std::shared_ptr<Texture> shot = GameUtils::CaptureScreen(true, ~(1 << kTileLayer));
    ExpectNear(At(*shot, 50, 100), kSky);
    EXPECT_EQ(camera->cullingMask, 0xFFFFFFFFu);
    ExpectNear(At(*GameUtils::CaptureScreen(true, -1), 50, 100), kTile);
}

TEST_F(GameUtilsCaptureTest, BuffersAreReusedUntilTheSizeChanges) {
    std::shared_ptr<Texture> first = GameUtils::CaptureScreen(false);
    std::shared_ptr<RenderTarget> target = GameUtils::s_lastCSRender;
    // Same object, not an equal copy: a shot held across another capture of the same size shows
    // the newer picture.
    EXPECT_EQ(GameUtils::CaptureScreen(false), first);
    EXPECT_EQ(GameUtils::s_lastCSRender, target);

    GameUtils::SetCaptureScreenParm(false, {64.9f, 32});
    std::shared_ptr<Texture> small = GameUtils::CaptureScreen(false);
    ASSERT_NE(small, nullptr);
    EXPECT_NE(small, first);
    EXPECT_EQ(small->Width(), 64);  // truncated
    EXPECT_EQ(small->Height(), 32);
    EXPECT_EQ(GameUtils::s_lastCSRender->Width(), 64);
    EXPECT_EQ(GameUtils::s_lastCSRender->Height(), 32);

    GameUtils::ReleaseLastScreenshot();
    EXPECT_EQ(GameUtils::GetLastScreenshotTexture2D(), nullptr);
    EXPECT_EQ(GameUtils::s_lastCSRender, nullptr);
}

TEST_F(GameUtilsCaptureTest, WithoutAMainCameraNothingIsCaptured) {
    camera->isMainCamera = false;
    camera->SetEnabled(false);
    LogCapture log;
    EXPECT_EQ(GameUtils::CaptureScreen(false), nullptr);
    EXPECT_EQ(GameUtils::CaptureScreenWithWaterMark3D("UI/WaterMark", false), nullptr);
    // One message from each call: the watermark variant reports the same missing camera.
    EXPECT_EQ(log.Count("GameUtils CaptureScreen: not found the mainCamera."), 2u);
}

TEST_F(GameUtilsCaptureTest, TheWatermarkSitsInTheBottomRightCorner) {
    Image markPixels(20, 10, ToPixel(Color(1, 0, 0)));
    Resources::RegisterAsset<Texture>("UI/WaterMark", std::make_shared<Texture>(markPixels));
    std::shared_ptr<Texture> shot = GameUtils::CaptureScreenWithWaterMark3D("UI/WaterMark", false);
    ASSERT_NE(shot, nullptr);
    // 20 x 10 screen pixels at one UI unit per pixel (no "UI_Root": scale 1).
    ExpectNear(At(*shot, 90, 195), Color(1, 0, 0));
    // The mark fills x 80 to 99 and y 190 to 199, rows counted from the top. This point lies just
    // inside its corner; the next two lie 2 pixels left of it and 2 rows above it.
    ExpectNear(At(*shot, 81, 191), Color(1, 0, 0));
    ExpectNear(At(*shot, 78, 195), kSky);
    ExpectNear(At(*shot, 90, 188), kSky);
    ExpectNear(At(*shot, 50, 100), kTile);
    // The quad is gone again.
    EXPECT_EQ(camera->transform().childCount(), 0);
    ExpectNear(At(*GameUtils::CaptureScreen(false), 90, 195), kSky);
}
