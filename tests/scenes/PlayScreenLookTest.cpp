// What the player sees: frames drawn headless, also written next to the build for a look.
#include <filesystem>
#include <string>

#include "PlayScreenFixture.h"
#include "engine/render/Image.h"
#include "engine/render/Png.h"

namespace {

void Keep(const engine::Image& frame, const std::string& name) {
    engine::SavePng((std::filesystem::path(ZORBLY_BINARY_DIR) / ("play-screen-" + name + ".png")).string(),
                    frame);
}

TEST_F(PlayScreenTest, FirstLevelIsDrawn) {
    StartAtLevel(1);
    Seconds(4.2f);  // the finger is on its way
    const engine::Image& frame = Render();
    Keep(frame, "level1");
    EXPECT_EQ(frame.Width(), 540);
}

TEST_F(PlayScreenTest, HintModeIsDrawn) {
    StartAtLevel(12);
    Tap("TipsBtn");
    ads->FireRewardGiven();
    Seconds(1);
    Swipe(Direction::Up);
    Seconds(1);
    Keep(Render(), "hints");
}

TEST_F(PlayScreenTest, CompletionIsDrawn) {
    StartAtLevel(3);
    PlayHintOrder();
    Seconds(1.2f);
    Keep(Render(), "complete");
}

}  // namespace
