#include "engine/world/SkeletonAnimation.h"

#include <gtest/gtest.h>

#include "WorldScene.h"

namespace {

using namespace worldtest;
using engine::SkeletonAnimation;

// A root that turns a quarter in "aniIn", an arm 10 pixels along it showing a 2 x 2 red sprite.
constexpr const char* kSkeleton = R"({
  "bones": [{"name": "root"}, {"name": "arm", "parent": "root", "x": 10}],
  "slots": [{"name": "hand", "bone": "arm", "attachment": "dot"}],
  "animations": {
    "aniIn": {"bones": {"root": {"rotate": [[0, 0], [0.5, 90]]}}},
    "aniIdle": {"bones": {"arm": {"translate": [[0, 0, 0], [0.25, 0, 4]]}}},
    "aniOut": {"slots": {"hand": {"attachment": [[0, "dot"], [0.2, null]]}}}}})";

class SkeletonAnimationTest : public WorldTest {
  protected:
    SkeletonAnimation* Make() {
        auto atlas = std::make_shared<engine::SpriteAtlas>(
            "Loading", std::make_shared<engine::Texture>(engine::Image(2, 2, kRed)));
        atlas->Add(std::make_shared<engine::Sprite>("dot", atlas->GetTexture(), engine::RectI{0, 0, 2, 2}));
        auto* player = engine::SceneObject::Create("LoadingAnimation")->AddComponent<SkeletonAnimation>();
        player->skeletonData = engine::SkeletonData::Parse(kSkeleton, atlas);
        return player;
    }
};

TEST_F(SkeletonAnimationTest, CompletionCallbackCanStartTheNextAnimationOnTheSameTrack) {
    // The loading cover's pattern: play "aniIn" once, and when it completes loop "aniIdle".
    auto* player = Make();
    ASSERT_TRUE(player->skeletonData);
    int inDone = 0, idleLoops = 0;
    auto* in = player->SetAnimation(0, "aniIn", false);
    ASSERT_TRUE(in);
    in->complete.push_back([&](engine::TrackEntry&) {
        ++inDone;
        player->SetAnimation(0, "aniIdle", true)->complete.push_back([&](engine::TrackEntry&) {
            ++idleLoops;
        });
    });
    player->Advance(0.4f);
    EXPECT_EQ(inDone, 0);
    player->Advance(0.2f);
    EXPECT_EQ(inDone, 1);
    EXPECT_EQ(player->GetCurrent(0)->animation, "aniIdle");
    player->Advance(0.6f);  // 2.4 loops of 0.25 s
    EXPECT_EQ(idleLoops, 2);
    EXPECT_EQ(inDone, 1);
}

TEST_F(SkeletonAnimationTest, QueuedAnimationFollowsWhenTheCurrentOneCompletes) {
    auto* player = Make();
    player->SetAnimation(0, "aniIn", false);
    bool ended = false;
    player->AddAnimation(0, "aniOut", false)->end.push_back([&](engine::TrackEntry&) { ended = true; });
    player->Advance(0.3f);
    EXPECT_EQ(player->GetCurrent(0)->animation, "aniIn");
    player->Advance(0.3f);
    EXPECT_EQ(player->GetCurrent(0)->animation, "aniOut");
    EXPECT_NEAR(player->GetCurrent(0)->time, 0.1f, 1e-5);  // carries the time past the end
    player->ClearTrack(0);
    EXPECT_TRUE(ended);
    EXPECT_EQ(player->GetCurrent(0), nullptr);
    EXPECT_EQ(player->SetAnimation(0, "missing", false), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "SkeletonAnimation: no animation missing"));
}

TEST_F(SkeletonAnimationTest, BonesFollowTheirParentsAndSlotsDrawAtTheirBone) {
    auto* player = Make();
    player->SetAnimation(0, "aniIn", false);
    player->Advance(0.5f);
    engine::Vec2 hand = player->BoneWorld(1).Apply({0, 0});
    EXPECT_NEAR(hand.x, 0, 1e-4);  // the root turned a quarter, counter-clockwise with y up
    EXPECT_NEAR(hand.y, 10, 1e-4);

    engine::Image target(32, 32);
    engine::Draw2D draw(target);
    // Skeleton origin at pixel (16, 16), y flipped to point up.
    player->Draw(draw, engine::Affine2D{1, 0, 0, -1, 16, 16});
    // The dot's 2 x 2 box is centred on the hand, 10 pixels up: pixels 15..16 by 5..6.
    EXPECT_EQ(target.At(15, 5), kRed);
    EXPECT_EQ(target.At(16, 6), kRed);
    EXPECT_EQ(target.At(14, 6), kClear);
    EXPECT_EQ(target.At(16, 7), kClear);
    EXPECT_EQ(target.At(16, 16), kClear);

    player->SetAnimation(0, "aniOut", false);
    player->Advance(0.25f);
    EXPECT_EQ(player->SlotAttachment(0), "");  // hidden from 0.2 s on
    EXPECT_EQ(engine::SkeletonData::Parse(R"({"bones": [{"name": "a", "parent": "b"}]})", nullptr), nullptr);
}

}  // namespace
