// The level select over the play screen with the shipped levels: pages of reached levels, their
// marks, the keys, and playing an earlier level.
#include "PlayScreenFixture.h"
#include "engine/data/Prefs.h"
#include "engine/render/Sprite.h"
#include "engine/ui/UiEventSystem.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiLabel.h"
#include "play/LevelSelect.h"
#include "play/TempTouchEvent.h"
#include "services/GameProgressData.h"
#include "services/LevelRecords.h"

namespace {

// Opens the level select over a running board and reads back what it shows: the chosen level, the
// page text, and the number, counts and stars on the tiles. Each screen test first starts a level,
// which fixes how many levels count as reached and on which page the select opens. The expected
// numbers rest on pages of twenty tiles in rows of four, with tile indices beginning at 0 again on
// each page, so level 23 is tile 2 of page 2. The last two tests cover the hand-over between the
// select and the board.
class LevelSelectTest : public PlayScreenTest {
  protected:
    LevelSelect& Select() const { return *Control("LevelSelect")->GetComponent<LevelSelect>(); }
    engine::SceneObject* Tile(int index) const { return Control("LevelTile_" + std::to_string(index)); }
    std::string TileText(int index, const char* part) const {
        return GameUtils::FindComponentInChildren<engine::UiLabel>(Tile(index), part)->text;
    }
    // Name and sprite both count: a tile may hold other images, and a star that is shown but not
    // earned has a sprite other than star_on.
    int EarnedStars(int index) const {
        int earned = 0;
        for (auto* star : Tile(index)->GetComponentsInChildren<engine::UiImage>())
            if (star->sceneObject()->name() == "Star" && star->sceneObject()->activeSelf() &&
                star->sprite()->Name() == "star_on")
                ++earned;
        return earned;
    }
};

// With a shortest of 3, up to three moves earn three stars, four to six earn two, and seven earn
// one. A best of 0 falls outside the first rule: it earns one star although 0 is below 3.
TEST(LevelSelectStars, ThreeWithinTheShortestTwoWithinTwiceItElseOne) {
    struct Case {
        int best, shortest, stars;
    };
    for (Case c : {Case{3, 3, 3}, Case{2, 3, 3}, Case{4, 3, 2}, Case{6, 3, 2}, Case{7, 3, 1}, Case{0, 3, 1},
                   Case{5, 0, 1}})
        EXPECT_EQ(LevelSelect::Stars(c.best, c.shortest), c.stars) << c.best << " of " << c.shortest;
}

TEST_F(LevelSelectTest, OpensOnThePageOfTheLevelPlayedWithATilePerReachedLevel) {
    StartAtLevel(23);
    engine::Prefs::SetInt(LevelRecords::BestMovesKey(21), 1);  // shorter than any order: three stars
    engine::Prefs::SetInt(LevelRecords::BestMovesKey(22), 99);
    EXPECT_FALSE(Shown("Panel"));
    Tap("LevelsBtn");
    ASSERT_TRUE(Select().IsOpen());
    EXPECT_EQ(Select().Selected(), 23);
    EXPECT_EQ(GameUtils::FindComponentInChildren<engine::UiLabel>(Control("Panel"), "Page")->text, "2 / 2");
    EXPECT_TRUE(Shown("LevelTile_2"));
    EXPECT_FALSE(Shown("LevelTile_3"));  // level 24 is not reached
    EXPECT_EQ(TileText(0, "Number"), "21");
    EXPECT_EQ(EarnedStars(0), 3);
    EXPECT_EQ(TileText(0, "Counts").substr(0, 4), "1 / ");
    EXPECT_EQ(EarnedStars(1), 1);
    // rfind from position 0 can match at the very start alone, so this is a starts-with test that
    // needs no count of the dash's bytes.
    EXPECT_EQ(TileText(2, "Counts").rfind("– / ", 0), 0u);  // the level to play: no solve yet
    EXPECT_EQ(EarnedStars(2), 0);
}

TEST_F(LevelSelectTest, ArrowsCrossPagesWithinTheReachedLevelsAndEscapeCloses) {
    StartAtLevel(23);
    Key(engine::Key::L);
    ASSERT_TRUE(Select().IsOpen());
    Key(engine::Key::Right);
    EXPECT_EQ(Select().Selected(), 23);  // nothing beyond the level reached
    // Up goes back one row of four, 23 to 19, and so crosses to page 1; Down from 18 crosses back
    // to 22.
    Key(engine::Key::Up);
    EXPECT_EQ(Select().Selected(), 19);
    EXPECT_EQ(GameUtils::FindComponentInChildren<engine::UiLabel>(Control("Panel"), "Page")->text, "1 / 2");
    EXPECT_EQ(TileText(18, "Number"), "19");
    Key(engine::Key::Left);
    EXPECT_EQ(Select().Selected(), 18);
    // While open the keys are the screen's: no swipe reaches the board.
    Key(engine::Key::Down);
    EXPECT_EQ(Select().Selected(), 22);
    EXPECT_TRUE(game->mTouch->mCanMove);
    Key(engine::Key::Escape);
    EXPECT_FALSE(Select().IsOpen());
    EXPECT_EQ(game->mCurrentLevel, 23);
}

TEST_F(LevelSelectTest, TheMouseWheelTurnsThePages) {
    StartAtLevel(45);
    Tap("LevelsBtn");
    auto page = [this] {
        return GameUtils::FindComponentInChildren<engine::UiLabel>(Control("Panel"), "Page")->text;
    };
    ASSERT_EQ(page(), "3 / 3");
    // A positive step turns towards page 1. The event is just queued, so a frame has to run before
    // the page text can change.
    auto wheel = [this](float steps) {
        engine::PointerInput input;
        input.phase = engine::PointerPhase::Scroll;
        input.position = {270, 480};  // over a tile
        input.scrollDelta = {0, steps};
        engine::UiEventSystem::Current().QueuePointer(input);
        Frames(1);
    };
    wheel(1);
    EXPECT_EQ(page(), "2 / 3");
    wheel(1);
    wheel(1);
    EXPECT_EQ(page(), "1 / 3");  // no page before the first
    wheel(-1);
    EXPECT_EQ(page(), "2 / 3");
}

TEST_F(LevelSelectTest, AnEarlierLevelIsPlayedAndItsSolveGoesOnWithoutLoweringTheLevelReached) {
    StartAtLevel(7);
    Key(engine::Key::L);
    for (int i = 0; i < 5; ++i) Key(engine::Key::Left);
    ASSERT_EQ(Select().Selected(), 2);
    Key(engine::Key::Enter);
    ASSERT_TRUE(StepUntil([this] { return IsPlayable(); }));
    EXPECT_FALSE(Select().IsOpen());
    EXPECT_EQ(game->mCurrentLevel, 2);
    EXPECT_EQ(SpriteOf("TipsBtn"), "btn_tips_1");  // hints are free again on an early level
    EXPECT_EQ(SpriteOf("SlideTipsText"), "T_6");
    SolveByHints();
    // The level in play and the level reached differ from here: play goes on from 2 to 3 while the
    // stored 7 stays.
    EXPECT_EQ(game->mCurrentLevel, 3);
    EXPECT_EQ(GameProgressData::GetLevelID(), 7);
    EXPECT_EQ(LevelRecords::BestMoves(2), 2);
}

TEST_F(LevelSelectTest, ItDoesNotOpenWhileAMoveSlidesOrTheLevelIsSolved) {
    StartAtLevel(2);
    Swipe(Direction::Down);
    ASSERT_FALSE(game->mTouch->mCanMove);
    Tap("LevelsBtn");
    EXPECT_FALSE(Select().IsOpen());
    ASSERT_TRUE(WaitForMoveEnd());
    // With the Down above, Up and Left solve level 2, and from then on mFinish is what keeps the
    // select closed.
    for (Direction d : {Direction::Up, Direction::Left}) {
        Swipe(d);
        ASSERT_TRUE(WaitForMoveEnd());
    }
    ASSERT_TRUE(game->mFinish);
    Key(engine::Key::L);
    EXPECT_FALSE(Select().IsOpen());
}

}  // namespace
