// The first ten shipped levels played through swipes, each by its own hint order, to level 11.
#include "PlayScreenFixture.h"
#include "play/TempTouchEvent.h"
#include "services/GameProgressData.h"

namespace {

TEST_F(PlayScreenTest, TheFirstTenLevelsArePlayedThroughToLevelEleven) {
    StartAtLevel(1);
    for (int level = 1; level <= 10; ++level) {
        ASSERT_EQ(game->mCurrentLevel, level);
        ASSERT_FALSE(game->mGameCore->CurrentTipsOrder.empty()) << "level " << level;
        if (level == 10) {
            // From the solving of level 10 an interstitial comes before the next level.
            PlayHintOrder();
            ASSERT_TRUE(StepUntil([this] { return ads->Count("Interstitial:1002") == 1; }));
            EXPECT_FALSE(Shown("Complete"));
            ads->FireInterstitialShown();
            Seconds(3);  // the guard was stopped: the game waits for the player to close it
            EXPECT_FALSE(Shown("Complete"));
            ads->FireInterstitialClosed();
            ASSERT_TRUE(StepUntil([this] { return IsPlayable(); }));
        } else {
            SolveByHints();
        }
        EXPECT_EQ(GameProgressData::GetLevelID(), level + 1);
    }

    // Everything the player sees on level 11.
    EXPECT_EQ(game->mCurrentLevel, 11);
    EXPECT_EQ(SpriteOf("LevelText_01"), "T_4_1");
    EXPECT_EQ(SpriteOf("LevelText_02"), "T_4_1");
    EXPECT_FALSE(Shown("LevelText_03"));
    EXPECT_FALSE(Shown("LevelText_04"));
    ASSERT_TRUE(game->mGameCore->RedBall && game->mGameCore->BlueBall);
    EXPECT_FALSE(game->mGameCore->CurrentTipsOrder.empty());
    EXPECT_TRUE(Shown("TipsBtn"));
    EXPECT_EQ(SpriteOf("TipsBtn"), "btn_tips_2");
    EXPECT_FALSE(Shown("ResetBtn"));
    EXPECT_TRUE(Shown("SlideTipsText"));
    EXPECT_EQ(SpriteOf("SlideTipsText"), "T_2");
    EXPECT_FALSE(Shown("Complete"));
    EXPECT_FALSE(Shown("TipsItemContainer"));
    EXPECT_FALSE(Shown("TipsText"));
    EXPECT_FALSE(Shown("Finger"));
    EXPECT_FALSE(Shown("confettiLeft"));
    EXPECT_FALSE(Shown("confettiRight"));
    EXPECT_TRUE(game->bluePs && game->redPs);  // hearts over both balls again
    EXPECT_TRUE(Shown("TempEvent"));
    EXPECT_FLOAT_EQ(MaskAlpha(), 0);
    EXPECT_TRUE(game->CanDrag);
    EXPECT_TRUE(game->mTouch->mCanMove);
    EXPECT_EQ(game->mResetCount, 0);
    EXPECT_FALSE(game->mTipsState);
    EXPECT_EQ(ads->Count("Banner:1001"), 1);

    // And it still plays: a swipe moves something.
    for (Direction d : {Direction::Up, Direction::Down, Direction::Left, Direction::Right}) {
        Swipe(d);
        ASSERT_TRUE(WaitForMoveEnd());
        if (game->mMoveCount > 0) break;
    }
    EXPECT_EQ(game->mMoveCount, 1);
    EXPECT_TRUE(Shown("ResetBtn"));
}

}  // namespace
