// The play screen on the shipped levels: the start, swipes and moves, hints and resets, the
// solved level and its timeline.
#include "PlayScreenFixture.h"
#include "app/HotfixManager.h"
#include "engine/data/Prefs.h"
#include "engine/render/Sprite.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiScrollView.h"
#include "play/PopupMenu.h"
#include "play/TempTouchEvent.h"
#include "play/TipsItemContainer.h"
#include "play/Vibration.h"
#include "services/GameProgressData.h"
#include "services/TelemetryServer.h"
#include "tween/Tweens.h"

namespace {

// Plays shipped levels from the start to the solve and checks the board, the pictures and the
// timing after each input. Swipes, taps and keys go in through the fixture, and the tests then
// step frames until the move or the fade is over, because input is ignored while either runs.
// Positions are compared as copied cells, since a ball goes on moving and a reset replaces it.
// Hint mode, the mask and the solved level each have their own order of events, held in
// mTipsState, mIndex and CanDrag. The last test replaces the mask fades by script and goes through
// the same solve.
struct Cell {
    int row, column;
    bool operator==(const Cell&) const = default;
};

// IndexX is the row and IndexY the column, not the other way round, and rows grow upwards: a move
// Up raises the row. The result is a copy, so it stays valid after the ball has moved or the board
// has been rebuilt.
Cell CellOf(const GameCore::ItemRef& ball) {
    return {ball->IndexX, ball->IndexY};
}

class MiniGameTest : public PlayScreenTest {
  protected:
    // Returned by reference because tweens are looked up by the address of what they animate.
    engine::Transform& TipsButton() { return game->TipsBtn->transform(); }
    // The arrows are the children of the scroll content, in step order. Their sprites are named
    // btn_arrow_ and the direction's number, with _1 added once the step is played: btn_arrow_8
    // becomes btn_arrow_8_1.
    std::string ArrowSprite(int index) {
        engine::Transform* arrow =
            game->mTipsItemContainer->mScrollRect->content->transform().GetChild(index);
        auto* image = arrow->sceneObject().GetComponent<engine::UiImage>();
        return image->sprite() ? image->sprite()->Name() : "";
    }
    // A swipe in the first of these directions that moves something.
    void MoveSomething(std::initializer_list<Direction> tries) {
        // The count tells a real move from a swipe against a wall; the wait below has to succeed
        // after either.
        const int before = game->mMoveCount;
        for (Direction d : tries) {
            Swipe(d);
            ASSERT_TRUE(WaitForMoveEnd());
            if (game->mMoveCount > before) return;
        }
        FAIL() << "nothing moved";
    }
};

TEST_F(MiniGameTest, LevelOneShowsTheSwipeDemonstrationEvery8Point1SecondsUntilTheFirstSwipe) {
    StartAtLevel(1);
    engine::SceneObject* finger = Control("Finger");
    std::vector<float> shownAt;
    bool wasShown = false;
    for (float t = 0; t < 20; t += 1.0f / 60) {
        Frames(1);
        // Records just the frame in which the finger appears, not each frame it is visible.
        if (finger->activeSelf() && !wasShown) shownAt.push_back(t);
        wasShown = finger->activeSelf();
    }
    ASSERT_GE(shownAt.size(), 4u);  // three swipes per cycle
    // Three swipes make a cycle, so entries 0 and 3 are the same swipe one cycle apart. The
    // tolerance of 0.05 s is three frames.
    EXPECT_NEAR(shownAt[3] - shownAt[0], 8.1f, 0.05f);

    const engine::Vec2 home = game->mOriginPos;
    Swipe(Direction::Right);
    EXPECT_FALSE(finger->activeSelf());
    EXPECT_FALSE(tween::Tweens::IsTweening(game->mFinger.get()));
    // The swipe can cut the demonstration off halfway, so the finger has to be put back as well as
    // hidden, or the next run would begin from where it stopped.
    const engine::Vec2 resting = game->mFinger->anchoredPosition();
    EXPECT_FLOAT_EQ(resting.x, home.x);
    EXPECT_FLOAT_EQ(resting.y, home.y);
}

TEST_F(MiniGameTest, LaterLevelsKeepTheScenePicturesAndHideTheSlideCaptionAfterAMove) {
    StartAtLevel(7);
    EXPECT_FALSE(Shown("Finger"));
    EXPECT_EQ(SpriteOf("SlideTipsText"), "T_2");
    EXPECT_EQ(SpriteOf("TipsBtn"), "btn_tips_2");
    EXPECT_TRUE(Shown("SlideTipsText"));
    MoveSomething({Direction::Up, Direction::Down, Direction::Left, Direction::Right});
    EXPECT_FALSE(Shown("SlideTipsText"));
    EXPECT_TRUE(Shown("ResetBtn"));
    EXPECT_FLOAT_EQ(game->ResetBtn->anchoredPosition().y, -185);  // under the hint button
}

TEST_F(MiniGameTest, EarlyLevelsUseTheFreeHintFaceAndTheSwipeCaption) {
    StartAtLevel(2);
    EXPECT_EQ(SpriteOf("TipsBtn"), "btn_tips_1");
    EXPECT_EQ(SpriteOf("SlideTipsText"), "T_6");
}

// From the fifth move on the pulse keeps running, and the sixth must not add another: Kill returns
// the number of tweens it ended, and that has to be 1.
TEST_F(MiniGameTest, TheFifthMoveStartsOnePulseOnTheHintButton) {
    StartAtLevel(12);
    for (int move = 1; move <= 6; ++move) {
        // Odd moves try Left first and even ones Right, so that a ball just pushed to one side has
        // room to go back and the move counts.
        MoveSomething({move % 2 ? Direction::Left : Direction::Right, Direction::Up, Direction::Down});
        ASSERT_FALSE(game->mFinish);
        EXPECT_EQ(tween::Tweens::IsTweening(&TipsButton()), move >= 5) << "move " << move;
    }
    EXPECT_EQ(tween::Tweens::Kill(&TipsButton()), 1);
}

TEST_F(MiniGameTest, TheLevelNumberShowsItsFirstFourDigits) {
    StartAtLevel(12345);  // no such file: an empty board, but the number is shown
    // The pictures are named T_4_ and the digit, so 12345 fills the four places with 1, 2, 3 and 4
    // and drops the 5.
    EXPECT_EQ(SpriteOf("LevelText_01"), "T_4_1");
    EXPECT_EQ(SpriteOf("LevelText_02"), "T_4_2");
    EXPECT_EQ(SpriteOf("LevelText_03"), "T_4_3");
    EXPECT_EQ(SpriteOf("LevelText_04"), "T_4_4");
    EXPECT_TRUE(Shown("LevelText_04"));
}

TEST_F(MiniGameTest, InHintModeAnySwipePlaysTheNextStep) {
    StartAtLevel(2);  // hint order Up, Left
    // The order holds direction numbers: 8 is Up and 4 is Left. The test relies on Up being first,
    // since it then swipes Left and expects the ball to rise.
    ASSERT_EQ(game->mGameCore->CurrentTipsOrder, (std::vector<int>{8, 4}));
    Tap("TipsBtn");
    ASSERT_TRUE(StepUntil([this] { return game->CanDrag; }));
    EXPECT_TRUE(game->mTipsState);
    EXPECT_TRUE(Shown("TipsItemContainer"));
    EXPECT_TRUE(Shown("TipsText"));
    EXPECT_FALSE(Shown("TipsBtn"));
    EXPECT_FALSE(Shown("SlideTipsText"));

    const Cell blue = CellOf(game->mGameCore->BlueBall);
    Swipe(Direction::Left);
    ASSERT_TRUE(WaitForMoveEnd());
    const Cell moved = CellOf(game->mGameCore->BlueBall);
    EXPECT_EQ(moved.column, blue.column);
    EXPECT_GT(moved.row, blue.row);  // up, not left
    EXPECT_EQ(game->mIndex, 1);
    EXPECT_EQ(ArrowSprite(0), "btn_arrow_8_1");
    EXPECT_EQ(ArrowSprite(1), "btn_arrow_4");
}

TEST_F(MiniGameTest, AResetInHintModeKeepsHintModeFromTheFirstStep) {
    StartAtLevel(12);
    Tap("TipsBtn");
    ads->FireRewardGiven();
    ASSERT_TRUE(StepUntil([this] { return game->CanDrag && game->mTipsState; }));
    const Cell start = CellOf(game->mGameCore->RedBall);
    Swipe(Direction::Down);
    ASSERT_TRUE(WaitForMoveEnd());
    ASSERT_EQ(game->mIndex, 1);
    // Past level ten a reset would wait for an interstitial, but the reward for the hint has
    // started the cool-down, so this one runs at once and can be checked straight away.
    Tap("ResetBtn");
    EXPECT_TRUE(game->mTipsState);
    EXPECT_EQ(game->mIndex, 0);
    EXPECT_EQ(CellOf(game->mGameCore->RedBall), start);
    EXPECT_FALSE(Shown("SlideTipsText"));
    EXPECT_FALSE(Shown("ResetBtn"));
    engine::Transform* content = game->mTipsItemContainer->mScrollRect->content->transform().GetChild(0);
    EXPECT_EQ(game->mTipsItemContainer->mTempItem.get(), content);  // the pulse is back on the first arrow
}

TEST_F(MiniGameTest, ASwipePastTheLastHintStepIsIgnored) {
    StartAtLevel(12);
    Tap("TipsBtn");
    ads->FireRewardGiven();
    ASSERT_TRUE(StepUntil([this] { return game->CanDrag && game->mTipsState; }));
    // Puts the index one past the last step, where reading the order would run off its end; a
    // swipe must notice this and do nothing.
    game->mIndex = static_cast<int>(game->mGameCore->CurrentTipsOrder.size());
    const Cell red = CellOf(game->mGameCore->RedBall);
    const Cell blue = CellOf(game->mGameCore->BlueBall);
    for (Direction d : {Direction::Up, Direction::Down, Direction::Left, Direction::Right}) {
        Swipe(d);
        // Leaves time between the swipes, so that none is ignored merely because the one before it
        // still slides.
        Seconds(0.6f);
    }
    EXPECT_EQ(CellOf(game->mGameCore->RedBall), red);
    EXPECT_EQ(CellOf(game->mGameCore->BlueBall), blue);
    EXPECT_EQ(game->mMoveCount, 0);
}

TEST_F(MiniGameTest, SwipesWaitWhileAMoveAnimatesAndWhileTheMaskIsUp) {
    StartAtLevel(12);
    Swipe(Direction::Left);
    ASSERT_FALSE(game->mTouch->mCanMove);  // the move is under way
    // Taken during the slide, so the check after the second swipe shows whether that swipe changed
    // the target.
    const Cell during = CellOf(game->mGameCore->RedBall);
    Swipe(Direction::Right);
    EXPECT_EQ(CellOf(game->mGameCore->RedBall), during);
    ASSERT_TRUE(WaitForMoveEnd());

    // No delay and no callback: nothing in this test takes the mask away again before the swipes.
    game->ShowMask(0, nullptr);
    const Cell masked = CellOf(game->mGameCore->RedBall);
    Swipe(Direction::Up);
    Swipe(Direction::Down);
    EXPECT_EQ(CellOf(game->mGameCore->RedBall), masked);
}

TEST_F(MiniGameTest, ASolvedLevelFollowsItsTimelineAndIsStoredAndReported) {
    TelemetryServer telemetry;
    UseSettings(R"({"telemetryBase": ")" + telemetry.BaseUrl() + R"("})");
    int vibrations = 0;
    // The lambda counts the call and returns true in one expression, as the count is above 0 after
    // the increment.
    Vibration::SetRumble([&] { return ++vibrations > 0; });
    StartAtLevel(3);
    MoveSomething({Direction::Right, Direction::Left, Direction::Up, Direction::Down});
    Tap("ResetBtn");  // one reset: two tries
    ASSERT_EQ(game->mResetCount, 1);

    PlayHintOrder();
    // Solved now (t = 0): stored at once, buttons and detector hidden, confetti on.
    EXPECT_EQ(GameProgressData::GetLevelID(), 4);
    EXPECT_EQ(game->mCurrentLevel, 4);
    EXPECT_FALSE(Shown("TipsBtn"));
    EXPECT_FALSE(Shown("ResetBtn"));
    EXPECT_FALSE(Shown("TempEvent"));
    EXPECT_TRUE(Shown("confettiLeft"));
    EXPECT_EQ(vibrations, 1);
    EXPECT_FALSE(game->bluePs);  // the first swipe took the hearts away

    // The steps add up from the solve. The Complete picture comes between 0.9 and 1.1 s, the mask
    // is part faded at 2.1 s, opaque by 2.35 s and clear by 2.65 s. Each check sits close to a
    // change, so a changed delay or fade length means moving these waits too.
    Seconds(0.9f);
    EXPECT_FALSE(Shown("Complete"));
    Seconds(0.2f);  // 1.1 s
    EXPECT_TRUE(Shown("Complete"));
    EXPECT_FLOAT_EQ(MaskAlpha(), 0);
    EXPECT_FALSE(game->CanDrag);
    Seconds(1.0f);  // 2.1 s: fading in
    EXPECT_GT(MaskAlpha(), 0);
    EXPECT_LT(MaskAlpha(), 1);
    // mCurrentLevel is already 4, but the number picture still says 3: it changes behind the
    // opaque mask, where the swap can't be seen.
    EXPECT_EQ(SpriteOf("LevelText_01"), "T_4_3");
    Seconds(0.25f);  // 2.35 s: opaque, the next level built behind it
    EXPECT_EQ(SpriteOf("LevelText_01"), "T_4_4");
    EXPECT_FALSE(Shown("Complete"));
    EXPECT_FALSE(game->CanDrag);
    Seconds(0.3f);  // 2.65 s: clear again
    EXPECT_FLOAT_EQ(MaskAlpha(), 0);
    EXPECT_TRUE(game->CanDrag);
    EXPECT_TRUE(game->bluePs && game->redPs);

    ASSERT_TRUE(StepUntilServed([&] { return telemetry.Count() == 1; }));
    const ReceivedReport report = telemetry.Reports()[0];
    EXPECT_EQ(report.path, "/api/services/app/GUser/UpdateCheckpoint");
    // The report names the level just solved, not the stored next one, and counts the one reset
    // plus the final try as 2.
    EXPECT_EQ(report.body["Checkpoint"], 3);
    EXPECT_EQ(report.body["TryTimes"], 2);
    EXPECT_EQ(report.body["UserId"], GameProgressData::Instance().GetUserID());
}

TEST_F(MiniGameTest, NoVibrationOnASolvedLevelWhenSwitchedOff) {
    int vibrations = 0;
    Vibration::SetRumble([&] { return ++vibrations > 0; });
    // The stored value works the other way round from its name: 1 switches vibration off.
    engine::Prefs::SetInt("VibrateEnable", 1);
    StartAtLevel(2);
    PlayHintOrder();
    EXPECT_EQ(vibrations, 0);
}

TEST_F(MiniGameTest, SwipesAndButtonsCloseTheSettingsMenu) {
    StartAtLevel(4);
    Tap("MianBtn");
    Seconds(0.4f);
    ASSERT_TRUE(PopupMenu::Current->isOpen);
    Swipe(Direction::Left);
    // Checked without a wait: isOpen changes as soon as the swipe is taken, while the menu's
    // animation needs the 0.4 s given below before the next tap.
    EXPECT_FALSE(PopupMenu::Current->isOpen);
    ASSERT_TRUE(WaitForMoveEnd());
    Seconds(0.4f);
    Tap("MianBtn");
    Seconds(0.4f);
    Tap("TipsBtn");
    EXPECT_FALSE(PopupMenu::Current->isOpen);
}

TEST_F(MiniGameTest, DesktopKeysSwipeAndPressTheButtons) {
    StartAtLevel(2);  // hint order Up, Left
    const Cell blue = CellOf(game->mGameCore->BlueBall);
    Key(engine::Key::W);
    ASSERT_TRUE(WaitForMoveEnd());
    EXPECT_GT(CellOf(game->mGameCore->BlueBall).row, blue.row);
    EXPECT_TRUE(Shown("ResetBtn"));

    Key(engine::Key::R);
    // The ball is fetched from the core again, because the reset has replaced the one read before.
    EXPECT_EQ(CellOf(game->mGameCore->BlueBall), blue);
    EXPECT_EQ(game->mResetCount, 1);

    Key(engine::Key::Escape);
    Seconds(0.4f);
    EXPECT_TRUE(PopupMenu::Current->isOpen);
    Key(engine::Key::Escape);
    Seconds(0.4f);
    EXPECT_FALSE(PopupMenu::Current->isOpen);

    Key(engine::Key::H);
    ASSERT_TRUE(StepUntil([this] { return game->CanDrag; }));
    EXPECT_TRUE(game->mTipsState);
    Key(engine::Key::Down);  // in hint mode any key plays the next step: Up
    ASSERT_TRUE(WaitForMoveEnd());
    EXPECT_GT(CellOf(game->mGameCore->BlueBall).row, blue.row);
    EXPECT_EQ(game->mIndex, 1);
}

// Overrides of the mask fades get the callback as a function: calling it goes on to the next level.
TEST_F(MiniGameTest, MaskOverridesReceiveTheCallbackAndCanGoOnToTheNextLevel) {
    // A failed ASSERT leaves the test early, so the clearing is done in a destructor. The slots
    // are reached through a static list and would otherwise keep the overrides for later tests.
    struct ClearSlots {
        ~ClearSlots() {
            for (scripting::OverrideSlot* slot : scripting::OverrideSlot::All()) slot->Clear();
        }
    } clearSlots;
    auto lua = scripting::LuaState::Create(HotfixManager::ScriptBindings());
    // Each override notes its name, delay and the type of the callback, then calls it at once in
    // place of fading. The one for HideMaks also sets CanDrag, since IsPlayable below waits for
    // the screen to take input again. The pieces join without line breaks, so a Lua line comment
    // in one would swallow all that follows.
    ASSERT_TRUE(lua->Run(
        "calls = {}"
        "hotfix(MiniGame, 'ShowMask', function(self, delay, done)"
        "  calls[#calls + 1] = 'show ' .. delay .. ' ' .. type(done); done() end)"
        "hotfix(MiniGame, 'HideMaks', function(self, delay, done)"
        "  calls[#calls + 1] = 'hide ' .. delay .. ' ' .. type(done); self.CanDrag = true; done() end)",
        "chunk"));
    StartAtLevel(3);
    PlayHintOrder();
    ASSERT_TRUE(StepUntil([this] { return IsPlayable() && SpriteOf("LevelText_01") == "T_4_4"; }));
    // One call each, show before hide. The delays arrive as floats, hence 1.0 and 0.0, and the
    // second argument of assert prints the real list on a failure.
    EXPECT_TRUE(
        lua->Run("assert(table.concat(calls, ', ') == 'show 1.0 function, hide 0.0 function',"
                 "  table.concat(calls, ', '))",
                 "chunk"));
    EXPECT_FALSE(log.Contains(engine::LogLevel::Error, "script"));
}

}  // namespace
