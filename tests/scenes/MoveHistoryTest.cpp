// Undo and the move counter on the play screen with the shipped levels.
#include "PlayScreenFixture.h"
#include "board/BoardRows.h"
#include "engine/render/Sprite.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiLabel.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiScrollView.h"
#include "play/MoveHistory.h"
#include "play/TempTouchEvent.h"
#include "play/TipsItemContainer.h"
#include "services/LevelRecords.h"

namespace {

// Makes moves, takes them back and compares the whole board, drawn as rows of text, with what it
// was before. The undo holds a single step, so a further one needs a new move first. Two counts
// run side by side: History().Moves(), which an undo lowers, and the screen's mMoveCount, which it
// leaves alone. The tests also cross the undo with what else can be going on: a slide, a reset,
// hint mode and the solve with its stored record.
class MoveHistoryTest : public PlayScreenTest {
  protected:
    // The top row comes first, with R and B for the balls and a dot for a free cell. The strings
    // are copies, so a drawing can be kept and compared after later moves.
    std::vector<std::string> Board() const { return DrawBoardRows(*game->mGameCore); }
    MoveHistory& History() const { return *game->sceneObject()->GetComponent<MoveHistory>(); }
    std::string CounterText() const { return Control("MoveCounter")->GetComponent<engine::UiLabel>()->text; }
    std::string ArrowSprite(int index) const {
        engine::Transform* arrow =
            game->mTipsItemContainer->mScrollRect->content->transform().GetChild(index);
        auto* image = arrow->sceneObject().GetComponent<engine::UiImage>();
        return image->sprite() ? image->sprite()->Name() : "";
    }
    void Move(Direction direction) {
        Swipe(direction);
        ASSERT_TRUE(WaitForMoveEnd());
    }
};

TEST_F(MoveHistoryTest, TheButtonTakesBackOneMoveBesideTheResetButton) {
    StartAtLevel(2);
    const std::vector<std::string> start = Board();
    EXPECT_FALSE(Shown("UndoBtn"));
    EXPECT_EQ(CounterText(), "Moves 0");

    Move(Direction::Down);
    Move(Direction::Up);
    ASSERT_TRUE(Shown("UndoBtn"));
    const engine::Vec2 undo = Control("UndoBtn")->GetComponent<engine::UiRect>()->anchoredPosition();
    EXPECT_FLOAT_EQ(undo.y, game->ResetBtn->anchoredPosition().y);
    EXPECT_LT(undo.x, game->ResetBtn->anchoredPosition().x);
    EXPECT_EQ(CounterText(), "Moves 2");

    Tap("UndoBtn");
    ASSERT_TRUE(WaitForMoveEnd());
    EXPECT_EQ(Board(), (std::vector<std::string>{"....", "....", "....", "R..B"}));  // back after Down
    EXPECT_EQ(CounterText(), "Moves 1");
    // One step: the button waits for the next move, and the reset keeps its place.
    EXPECT_FALSE(Shown("UndoBtn"));
    EXPECT_TRUE(Shown("ResetBtn"));
    // The single step is used up, so the key must leave the board as it is; no slide starts and
    // none is waited for.
    Key(engine::Key::Z);
    EXPECT_EQ(Board(), (std::vector<std::string>{"....", "....", "....", "R..B"}));

    Move(Direction::Up);
    EXPECT_TRUE(Shown("UndoBtn"));
    Tap("ResetBtn");
    EXPECT_EQ(Board(), start);
    EXPECT_FALSE(Shown("UndoBtn"));
    EXPECT_EQ(CounterText(), "Moves 0");
}

TEST_F(MoveHistoryTest, AnUndoIsNeitherATryNorAMoveForTheHintPulse) {
    StartAtLevel(2);
    Move(Direction::Down);
    Key(engine::Key::Backspace);
    ASSERT_TRUE(WaitForMoveEnd());
    // The move stays counted for the hint pulse although it was taken back, while the history is
    // at 0 again.
    EXPECT_EQ(game->mMoveCount, 1);
    EXPECT_EQ(game->mResetCount, 0);
    EXPECT_EQ(History().Moves(), 0);
}

TEST_F(MoveHistoryTest, NothingIsTakenBackWhileAMoveSlides) {
    StartAtLevel(2);
    Move(Direction::Down);
    Swipe(Direction::Up);
    ASSERT_FALSE(game->mTouch->mCanMove);  // still sliding
    Key(engine::Key::Z);
    ASSERT_TRUE(WaitForMoveEnd());
    EXPECT_EQ(Board(), (std::vector<std::string>{"R..B", "....", "....", "...."}));
    EXPECT_EQ(History().Moves(), 2);
}

TEST_F(MoveHistoryTest, AResetWhileAnUndoSlidesBackLeavesTheBoardPlayable) {
    StartAtLevel(2);
    const std::vector<std::string> start = Board();
    Move(Direction::Down);
    Key(engine::Key::Z);
    ASSERT_FALSE(game->mTouch->mCanMove);  // sliding back
    Tap("ResetBtn");
    EXPECT_EQ(Board(), start);
    // Lets the time of the cut-off slide pass: its end must neither disturb the rebuilt board nor
    // leave mCanMove false.
    Seconds(1);
    EXPECT_TRUE(game->mTouch->mCanMove);
    Move(Direction::Up);
    EXPECT_EQ(History().Moves(), 1);
}

TEST_F(MoveHistoryTest, InHintModeTheHintStepGoesBackWithTheBoard) {
    StartAtLevel(4);  // hint order Left, Down, Left
    Tap("TipsBtn");
    ASSERT_TRUE(StepUntil([this] { return game->CanDrag && game->mTipsState; }));
    Move(Direction::Up);
    const std::vector<std::string> afterFirstStep = Board();
    Move(Direction::Up);
    ASSERT_EQ(game->mIndex, 2);

    // The index goes from 2 to 1, so the second arrow gets its unplayed picture and the pulse
    // back, while the first stays marked as played.
    Key(engine::Key::Z);
    ASSERT_TRUE(WaitForMoveEnd());
    EXPECT_EQ(game->mIndex, 1);
    EXPECT_EQ(Board(), afterFirstStep);
    EXPECT_EQ(ArrowSprite(0), "btn_arrow_4_1");
    EXPECT_EQ(ArrowSprite(1), "btn_arrow_2");
    EXPECT_EQ(game->mTipsItemContainer->mTempItem.get(),
              game->mTipsItemContainer->mScrollRect->content->transform().GetChild(1));

    // The steps replay from there and solve the level; a solve shown by the hints records no count.
    Move(Direction::Up);
    Move(Direction::Up);
    EXPECT_TRUE(game->mFinish);
    EXPECT_FALSE(Shown("UndoBtn"));
    // 0 stands for no recorded solve.
    EXPECT_EQ(LevelRecords::BestMoves(4), 0);
}

TEST_F(MoveHistoryTest, ASolveKeepsTheFewestMovesAndTheCounterShowsThem) {
    StartAtLevel(2);
    // One move more than the hint order Up, Left, so the record of 3 comes from the moves made and
    // not from the shortest solution.
    for (Direction d : {Direction::Down, Direction::Up, Direction::Left}) Move(d);
    ASSERT_TRUE(game->mFinish);
    EXPECT_EQ(LevelRecords::BestMoves(2), 3);
    EXPECT_FALSE(Shown("UndoBtn"));
    EXPECT_FALSE(LevelRecords::RecordSolve(2, 4));  // a longer solve keeps the record
    EXPECT_EQ(LevelRecords::BestMoves(2), 3);

    StartAtLevel(2);
    // The best part appears once a record exists; before the first solve the text is just the move
    // count.
    EXPECT_EQ(CounterText(), "Moves 0 · best 3");
    Move(Direction::Up);
    EXPECT_EQ(CounterText(), "Moves 1 · best 3");
}

}  // namespace
