// The house ads over the play screen, driven by keys as a desktop player does.
#include <memory>

#include "PlayScreenFixture.h"
#include "play/PopupMenu.h"
#include "sdk/DesktopAdsService.h"
#include "sdk/ShortNotice.h"

namespace {

// Plays the desktop ads service's rewarded video over a level and closes it with Escape, once
// early and once after the countdown. The fixture installs the service as the current one and
// keeps a pointer to it for reading the open panel.
class HouseAdsKeysTest : public PlayScreenTest {
  protected:
    HouseAdsKeysTest() {
        auto house = std::make_unique<sdk::DesktopAdsService>(engine::AdFillRates{1, 1, 1}, 1);
        // Taken before the move below gives up ownership, so it is valid only while this service
        // exists.
        houseAds = house.get();
        sdk::AdsService::SetCurrent(std::move(house));
    }
    sdk::DesktopAdsService* houseAds = nullptr;
};

TEST_F(HouseAdsKeysTest, EscapeClosesTheVideoWithoutOpeningTheSettingsMenuAndAnEarlyCloseGrantsNothing) {
    StartAtLevel(12);
    Key(engine::Key::H);
    ASSERT_EQ(houseAds->OpenPanel(), sdk::DesktopAdsService::Panel::Rewarded);
    Seconds(1);
    Key(engine::Key::Escape);
    EXPECT_EQ(houseAds->OpenPanel(), sdk::DesktopAdsService::Panel::None);
    EXPECT_FALSE(PopupMenu::Current->isOpen);
    EXPECT_FALSE(game->mTipsState);
    EXPECT_EQ(sdk::ShortNotice::Shown(), "No reward: the video was closed early");

    Key(engine::Key::H);
    ASSERT_EQ(houseAds->OpenPanel(), sdk::DesktopAdsService::Panel::Rewarded);
    // Slightly past the countdown, so Escape now closes a video that has earned its hint.
    Seconds(sdk::DesktopAdsService::kRewardCountdown + 0.2f);
    Key(engine::Key::Escape);
    EXPECT_FALSE(PopupMenu::Current->isOpen);
    ASSERT_TRUE(StepUntil([this] { return game->mTipsState && game->CanDrag; }));  // the hint, paid for
}

}  // namespace
