// The static splash: the launch image chosen for the screen, drawn over the world by its own camera,
// kept until hidden and faded out after the given delay.
#include <filesystem>

#include "AppWorld.h"
#include "app/StaticSplash.h"
#include "engine/SceneObject.h"
#include "engine/Screen.h"
#include "engine/render/Png.h"
#include "engine/world/Camera.h"
#include "engine/world/FrameRenderer.h"
#include "engine/world/MeshRenderer.h"

namespace apptest {
namespace {

using engine::SceneObject;

TEST(StaticSplashChoice, MatchesTheAspectThenTheWidth) {
    struct Case {
        int width, height;
        const char* expected;
    };
    const Case cases[] = {
        {1125, 2436, "Default-Portrait"},      // no entry within 0.05 of 0.46: portrait fallback
        {2436, 1125, "Default-Landscape@4x"},  // exact
        {750, 1334, "Default-667h@2x"},        // three candidates, the width decides
        {1536, 2048, "Default-Portrait@2x"},
        {640, 960, "Default@2x"},           // "Default" has the same aspect but is further away
        {3000, 1000, "Default-Landscape"},  // landscape fallback
    };
    for (const Case& c : cases)
        EXPECT_EQ(StaticSplash::ChooseLaunchImage(c.width, c.height).Name, c.expected)
            << c.width << " x " << c.height;
}

class StaticSplashTest : public AppWorld {
  protected:
    StaticSplashTest() {
        StaticSplash::sLastStaticSplash = nullptr;
        engine::Screen::SetResolution(768, 1024);  // "Default-Portrait"
        SceneObject::Create("WorldCamera")->AddComponent<engine::Camera>()->backgroundColor =
            engine::Color::Blue();
    }

    void WriteLaunchImage(const std::string& name, int width, int height) {
        std::filesystem::create_directories(packaged + "/Splash");
        engine::Image image(width, height, {255, 0, 0, 255});
        ASSERT_TRUE(engine::SavePng(packaged + "/Splash/" + name + ".png", image));
    }
    static SceneObject* Quad() { return SceneObject::Find(StaticSplash::kQuadName); }
    engine::Pixel Middle() { return frames.ScreenImage().Pixels().At(384, 512); }

    engine::FrameRenderer frames;
};

TEST_F(StaticSplashTest, CoversTheViewWithTheChosenImageUntilHiddenThenFades) {
    WriteLaunchImage("Default-Portrait", 96, 64);  // wider than the screen: it overflows sideways
    StaticSplash::Show("Splash");
    SceneObject* splash = SceneObject::Find(StaticSplash::kObjectName);
    ASSERT_NE(splash, nullptr);
    auto* camera = splash->GetComponent<engine::Camera>();
    EXPECT_EQ(camera->clearFlags, engine::CameraClearFlags::Depth);
    EXPECT_EQ(camera->depth, 99);
    // The view at distance 1 is 2 tan(30°) high; the image's height fills it, keeping its aspect.
    const float viewHeight = 2 * std::tan(30.0f * engine::kDeg2Rad);
    engine::Vec3 scale = Quad()->transform().localScale();
    EXPECT_NEAR(scale.y, viewHeight, 1e-4f);
    EXPECT_NEAR(scale.x, viewHeight * 96 / 64, 1e-4f);

    Step();
    EXPECT_EQ(Middle(), (engine::Pixel{255, 0, 0, 255}));  // drawn over the world camera

    StaticSplash::Hide(2.0f);
    EXPECT_FALSE(StaticSplash::sLastStaticSplash);
    Step(static_cast<int>(1.95f / kFrame));
    EXPECT_EQ(Middle(), (engine::Pixel{255, 0, 0, 255}));
    Step(static_cast<int>(0.2f / kFrame));
    engine::Pixel fading = Middle();
    EXPECT_GT(fading.b, 0);
    EXPECT_GT(fading.r, 0);
    Step(static_cast<int>(0.2f / kFrame));
    EXPECT_EQ(SceneObject::Find(StaticSplash::kObjectName), nullptr);
}

TEST_F(StaticSplashTest, WithoutAnImageTheUntexturedQuadFillsTheView) {
    StaticSplash::Show("NoSuchFolder");
    auto* renderer = Quad()->GetComponent<engine::MeshRenderer>();
    EXPECT_EQ(renderer->sharedMaterial->mainTexture(), nullptr);
    EXPECT_EQ(renderer->sharedMaterial->shaderName(), "WShader/Color");
    const float viewHeight = 2 * std::tan(30.0f * engine::kDeg2Rad);
    engine::Vec3 scale = Quad()->transform().localScale();
    EXPECT_NEAR(scale.y, viewHeight, 1e-4f);
    EXPECT_NEAR(scale.x, viewHeight * 768 / 1024, 1e-4f);
}

TEST_F(StaticSplashTest, OneSplashAtATimeAndHideNeedsOne) {
    StaticSplash::Hide(0);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "需要先调用StaticSplash.Show"));
    StaticSplash::Show("Splash");
    StaticSplash::Show("Splash");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "仅能存在一个静态Splash!"));
    StaticSplash::Hide(0);
    StaticSplash::Show("Splash");  // accepted while the first one fades
    EXPECT_TRUE(StaticSplash::sLastStaticSplash);
    EXPECT_EQ(log.Count("仅能存在一个静态Splash!"), 1u);
}

}  // namespace
}  // namespace apptest
