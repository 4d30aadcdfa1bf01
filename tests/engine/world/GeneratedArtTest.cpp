// The art the build generates: every sprite the screens ask for by name, and the looks the game
// relies on. Runs against <build>/Resources, made by the zorbly-art build step.
#include <gtest/gtest.h>

#include <filesystem>

#include "WorldScene.h"
#include "engine/Resources.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/world/FrameRenderer.h"
#include "engine/world/SkeletonData.h"

namespace {

using namespace worldtest;

// Points the resource loader at the built art before each test, so the tests load files by the
// same kind of path, without extension, that is used below.
class GeneratedArtTest : public WorldTest {
  protected:
    void SetUp() override {
        std::filesystem::path root = std::filesystem::path(ZORBLY_BINARY_DIR) / "Resources";
        // The game atlas stands for the whole art build. When it is missing, the skip leaves SetUp
        // at once and gtest doesn't run the test body, so a build without art reports skipped
        // tests, not failures.
        if (!std::filesystem::exists(root / "UI" / "UIAtlas" / "Game.atlas")) {
            GTEST_SKIP() << "the art is not built (target zorbly-art)";
        }
        engine::Resources::SetRoot(root);
        engine::RegisterRenderAssets();
    }
};

TEST_F(GeneratedArtTest, GameAtlasHasEverySpriteTheScreensName) {
    auto atlas = engine::Resources::Load<engine::SpriteAtlas>("UI/UIAtlas/Game");
    ASSERT_TRUE(atlas);
    std::vector<std::string> names = {"T_6",       "T_2",          "btn_tips_1", "btn_tips_2",
                                      "btn_sound", "btn_soundOff", "btn_shake",  "btn_shakeOff"};
    // Adds T_4_0 to T_4_9, one sprite for each digit.
    for (int digit = 0; digit <= 9; ++digit) names.push_back("T_4_" + std::to_string(digit));
    // Each arrow needs two sprites, such as btn_arrow_2 and btn_arrow_2_1.
    for (int arrow : {2, 4, 6, 8}) {
        names.push_back("btn_arrow_" + std::to_string(arrow));
        names.push_back("btn_arrow_" + std::to_string(arrow) + "_1");
    }
    for (const std::string& name : names) {
        auto sprite = atlas->GetSprite(name);
        // A missing sprite must stop the test here, because the next line dereferences it; the
        // streamed name tells which one it was.
        ASSERT_TRUE(sprite) << name;
        EXPECT_GT(sprite->Rect().w, 8) << name;
    }
    EXPECT_TRUE(atlas->GetSprite("panel")->Border().Any());  // sliced panels
}

TEST_F(GeneratedArtTest, RedAndBlueBallsDifferInShapeNotOnlyInColour) {
    auto red = engine::Resources::Load<engine::Texture>("Textures/Ball_Red");
    auto blue = engine::Resources::Load<engine::Texture>("Textures/Ball_Blue");
    ASSERT_TRUE(red && blue);
    ASSERT_EQ(red->Width(), blue->Width());
    // Compare silhouettes only: a reader who cannot tell the hues apart still sees this difference.
    int differing = 0, total = red->Width() * red->Height();
    // A pixel belongs to the shape when its alpha is above 128, so faint edge pixels count as
    // outside. The comparison yields 1 where just one of the balls covers the pixel.
    for (int y = 0; y < red->Height(); ++y)
        for (int x = 0; x < red->Width(); ++x)
            differing += (red->Pixels().At(x, y).a > 128) != (blue->Pixels().At(x, y).a > 128);
    // The shapes must differ in more than a thirtieth of the picture: for 128 x 128 pixels that
    // means over 546 of 16384.
    EXPECT_GT(differing, total / 30);
}

TEST_F(GeneratedArtTest, PiecesTilesAndEffectsAreThere) {
    for (const char* path :
         {"Textures/Ball_Red_Blink", "Textures/Ball_Red_Happy", "Textures/Ball_Blue_Blink",
          "Textures/Ball_Blue_Happy", "Textures/Wall", "Textures/MoveableWall", "Textures/LinkedWall",
          "Textures/Tile", "Textures/Tile_Alt", "Textures/Border", "Textures/Particles/Heart",
          "Textures/Particles/Confetti", "Textures/Particles/Trail", "Textures/Particles/Circle",
          "Canvas/Brush", "Canvas/none_texture"}) {
        // EXPECT lets the loop go on, so one run lists every missing texture.
        EXPECT_TRUE(engine::Resources::Load<engine::Texture>(path)) << path;
    }
    auto cover = engine::Resources::Load<engine::SkeletonData>("UI/Loading/LoadingAnimation");
    ASSERT_TRUE(cover);
    for (const char* animation : {"aniIn", "aniIdle", "aniOut"})
        EXPECT_TRUE(cover->FindAnimation(animation)) << animation;
    // The skeleton brings its own atlas, which has to be present before the logo can be looked up
    // in it.
    ASSERT_TRUE(cover->atlas);
    EXPECT_TRUE(cover->atlas->GetSprite("logo"));
}

}  // namespace
