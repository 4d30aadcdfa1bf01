// What the player sees: frames drawn headless and checked where a fault would show (the pictures are
// also written next to the build for a look).
#include <algorithm>
#include <filesystem>
#include <string>

#include "PlayScreenFixture.h"
#include "board/GameCore.h"
#include "board/ItemBase.h"
#include "engine/render/Image.h"
#include "engine/render/Png.h"
#include "engine/ui/UiRect.h"
#include "engine/world/Camera.h"
#include "sdk/DesktopAdsService.h"

namespace {

using engine::Image;
using engine::Pixel;

void Keep(const Image& frame, const std::string& name) {
    engine::SavePng((std::filesystem::path(ZORBLY_BINARY_DIR) / ("play-screen-" + name + ".png")).string(),
                    frame);
}

// Colours of the generated art, far from the purple backdrop, the cream tiles and white glyphs.
bool Red(Pixel p) {
    return p.r > 200 && p.g < 150 && p.b < 170;
}
bool ArrowOrange(Pixel p) {
    return p.r > 220 && p.g > 120 && p.g < 210 && p.b < 110;
}
bool DoneGreen(Pixel p) {
    return p.g > 160 && p.r < 140 && p.b < 160;
}

// The share of the pixels within the screen rectangle (y up, as the pointer sees the screen) that
// pass `test`.
template <class Test>
float ShareOf(const Image& frame, engine::Vec2 lowerLeft, engine::Vec2 upperRight, Test test) {
    const int left = std::max(0, static_cast<int>(lowerLeft.x));
    const int right = std::min(frame.Width(), static_cast<int>(upperRight.x));
    const int bottom = std::max(0, static_cast<int>(lowerLeft.y));
    const int top = std::min(frame.Height(), static_cast<int>(upperRight.y));
    int passed = 0, all = 0;
    for (int y = bottom; y < top; ++y)
        for (int x = left; x < right; ++x, ++all) passed += test(frame.At(x, frame.Height() - 1 - y)) ? 1 : 0;
    return all == 0 ? 0.0f : static_cast<float>(passed) / static_cast<float>(all);
}

template <class Test>
float ShareOfControl(const Image& frame, engine::SceneObject* control, Test test) {
    const auto corners = control->GetComponent<engine::UiRect>()->GetWorldCorners();
    return ShareOf(frame, {corners[0].x, corners[0].y}, {corners[2].x, corners[2].y}, test);
}

// Where the board's piece of that kind is drawn.
engine::Vec2 OnScreen(const GameCore& core, ItemType type) {
    const auto item = std::find_if(core.mAllItems.begin(), core.mAllItems.end(),
                                   [type](const auto& piece) { return piece->Type == type; });
    if (item == core.mAllItems.end()) return {-1, -1};
    const engine::Vec3 point = engine::Camera::main()->WorldToScreenPoint((*item)->transform().position());
    return {point.x, point.y};
}

TEST_F(PlayScreenTest, FirstLevelIsDrawn) {
    StartAtLevel(1);
    Seconds(4.2f);  // the finger is on its way, over the blue ball
    const Image& frame = Render();
    Keep(frame, "level1");
    const engine::Vec2 red = OnScreen(*game->mGameCore, ItemType::RedBall);
    EXPECT_GT(ShareOf(frame, red - engine::Vec2{10, 10}, red + engine::Vec2{10, 10}, Red), 0.4f)
        << "the red ball is drawn on its cell at " << red.x << ", " << red.y;
}

TEST_F(PlayScreenTest, HintModeIsDrawn) {
    StartAtLevel(12);
    Tap("TipsBtn");
    ads->FireRewardGiven();
    Seconds(1);
    Swipe(Direction::Up);
    Seconds(1);
    const Image& frame = Render();
    Keep(frame, "hints");
    EXPECT_GT(ShareOfControl(frame, Control("TipsItemContainer"), ArrowOrange), 0.12f) << "arrows to come";
    EXPECT_GT(ShareOfControl(frame, Control("TipsItemContainer"), DoneGreen), 0.03f) << "the arrow swiped";
}

TEST_F(PlayScreenTest, CompletionIsDrawn) {
    StartAtLevel(3);
    EXPECT_LT(ShareOfControl(Render(), Control("Complete"), Red), 0.05f) << "no ribbon before the end";
    PlayHintOrder();
    Seconds(1.2f);
    const Image& frame = Render();
    Keep(frame, "complete");
    EXPECT_GT(ShareOfControl(frame, Control("Complete"), Red), 0.25f) << "the ribbon";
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
