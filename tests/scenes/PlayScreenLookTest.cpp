// What the player sees: frames drawn headless, also written next to the build for a look.
#include <filesystem>
#include <string>

#include "PlayScreenFixture.h"
#include "engine/render/Image.h"
#include "engine/render/Png.h"
#include "sdk/DesktopAdsService.h"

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

TEST_F(PlayScreenTest, HouseAdsAreDrawnOverTheGame) {
    auto house = std::make_unique<sdk::DesktopAdsService>(engine::AdFillRates{1, 1, 1}, 1);
    sdk::DesktopAdsService& service = *house;
    sdk::AdsService::SetCurrent(std::move(house));
    StartAtLevel(12);
    Seconds(1.2f);
    EXPECT_TRUE(service.IsBannerShown());
    Keep(Render(), "banner");
    service.ShowRewarded("1003");
    Seconds(1);
    Keep(Render(), "rewarded");
    EXPECT_EQ(service.OpenPanel(), sdk::DesktopAdsService::Panel::Rewarded);
}

}  // namespace
