/*
 * Swipes small boards and compares the outcome with a drawing or a list of cells. Sketch rows
 * become level data, then a model whose InitialState gives one cell index per movable piece.
 * Positions live in that vector, which Move changes in place, so DrawBoard and IsSolved must be
 * given the same vector to see the result of a swipe. Boards that a sketch cannot express, such as
 * two pieces on one cell, are built from LevelData directly.
 */
#include "board/level/SlideModel.h"

#include <gtest/gtest.h>

#include "board/level/LevelSketch.h"

namespace {

using Rows = std::vector<std::string>;

SlideModel ModelOf(const Rows& rows) {
    std::string error;
    const std::optional<LevelData> level = LevelFromSketch(rows, &error);
    EXPECT_TRUE(level) << error;
    std::optional<SlideModel> model = SlideModel::FromLevel(*level, &error);
    EXPECT_TRUE(model) << error;
    return std::move(*model);
}

// One swipe and its outcome: moved is what Move returns, solved is asked on the state after the
// swipe. Linked walls change their letter when drawn, so even an idle swipe turns 12.. into mm...
struct SlideCase {
    const char* name;
    Rows before;
    Direction direction;
    Rows after;
    bool moved;
    bool solved;
};

// Rows are drawn top row first; linked walls are drawn as their group digit before and 'm' after.
const SlideCase kSlideCases[] = {
    {"piece ahead slides first, then the ball stops behind it",
     {"R.s..#"},
     Direction::Right,
     {"...Rs#"},
     true,
     false},
    {"without the fixed wall both run to the edge", {"R.s..."}, Direction::Right, {"....Rs"}, true, false},
    {"ball at the edge stays, the other joins it", {"R..B"}, Direction::Left, {"RB.."}, true, true},
    {"chain of three pieces", {"RsB..."}, Direction::Right, {"...RsB"}, true, false},
    {"chain stops at a fixed wall", {"B.R.s.#."}, Direction::Right, {"...BRs#."}, true, true},
    {"linked group moves by its smallest distance",
     {"1.#.", "1..."},
     Direction::Right,
     {".m#.", ".m.."},
     true,
     false},
    {"linked pair in one column slides to the edge",
     {"1", "1", ".", ".", ".", "."},
     Direction::Down,
     {".", ".", ".", ".", "m", "m"},
     true,
     false},
    {"ball blocked by a linked group that a wall holds",
     {"..1#.", "R.1.."},
     Direction::Right,
     {"..m#.", ".Rm.."},
     true,
     false},
    {"two linked groups block each other",
     {"..21", "12.."},
     Direction::Right,
     {"..mm", "mm.."},
     false,
     false},
    {"own group member ahead does not hold the group back",
     {".", ".", "1", "1"},
     Direction::Up,
     {"m", "m", ".", "."},
     true,
     false},
    {"group member ahead of a ball carries the group's distance",
     {"R1...", "..1.#"},
     Direction::Right,
     {".Rm..", "...m#"},
     true,
     false},
    {"fixed walls stop everything",
     {"#R#", "...", "#B#"},
     Direction::Left,
     {"#R#", "...", "#B#"},
     false,
     false},
    {"blocker beyond a fixed wall is never looked at", {"R#s.."}, Direction::Right, {"R#..s"}, true, false},
    {"balls ending diagonal do not solve",
     {"R..", "...", "..B"},
     Direction::Left,
     {"R..", "...", "B.."},
     true,
     false},
};

TEST(SlideModelTest, SwipeMovesEveryPieceByTheSlideRules) {
    // For 1.#. over 1... swiped right, the upper wall has one free cell and the lower one three,
    // so the group moves one cell and both end in column 1. For R1... over ..1.# the lower wall
    // again allows one cell, which puts the upper wall in column 2 and the ball behind it in
    // column 1.
    for (const SlideCase& c : kSlideCases) {
        SlideModel model = ModelOf(c.before);
        std::vector<CellIndex> state = model.InitialState();
        EXPECT_EQ(model.Move(state, c.direction), c.moved) << c.name;
        EXPECT_EQ(DrawBoard(model, state), c.after) << c.name;
        EXPECT_EQ(model.IsSolved(state), c.solved) << c.name;
    }
}

// A swipe reported idle when repeated must be a resting point: the solver never tries it again.
TEST(SlideModelTest, SwipeReportedIdleAgainMovesNothingWhenRepeated) {
    int idleSwipes = 0;
    for (const SlideCase& c : kSlideCases) {
        for (Direction direction : kAllDirections) {
            SlideModel model = ModelOf(c.before);
            std::vector<CellIndex> state = model.InitialState();
            // Starts false, so a true value can only have been written by Move. Both state
            // arguments below are the same vector, so this form has to work in place as well.
            bool againIdle = false;
            model.Move(state, state, direction, againIdle);
            if (!againIdle) continue;
            ++idleSwipes;
            const std::vector<CellIndex> rested = state;
            EXPECT_FALSE(model.Move(state, direction)) << c.name << " " << DirectionLetter(direction);
            EXPECT_EQ(state, rested) << c.name << " " << DirectionLetter(direction);
        }
    }
    // Without this count the loop would pass even if the flag were never set.
    EXPECT_GT(idleSwipes, 0);

    // Linked groups holding each other back: the same swipe moves pieces again.
    SlideModel model = ModelOf({"B12", "1R1", ".2."});
    std::vector<CellIndex> state = model.InitialState();
    // Starts true so that Move has to clear it: the identical swipe below still moves pieces, and
    // a flag left true would call that swipe idle.
    bool againIdle = true;
    EXPECT_TRUE(model.Move(state, state, Direction::Down, againIdle));
    EXPECT_FALSE(againIdle);
    EXPECT_TRUE(model.Move(state, Direction::Down));
}

// Two pieces on one cell: the pieces behind meet the one created first, linked or not.
TEST(SlideModelTest, PiecesBehindASharedCellMeetItsFirstPiece) {
    const LevelPiece red{ItemType::RedBall, 0, 0, -1};
    const LevelPiece linkedOnShared{ItemType::MutualWall, 0, 1, 1};
    const LevelPiece singleOnShared{ItemType::SingleWall, 0, 1, -1};
    const LevelPiece linkedHeld{ItemType::MutualWall, 1, 0, 1};  // a wall one cell ahead holds it
    const LevelPiece wall{ItemType::Wall, 1, 2, -1};
    struct Case {
        const char* name;
        std::vector<LevelPiece> pieces;
        std::vector<CellIndex> after;  // cells of the pieces in creation order, 5 per row
    };
    // The held wall at row 1, column 0 has one free cell before the fixed wall, so its group moves
    // one cell: 5 to 6 and 1 to 2. The single wall runs to cell 4. The ball stops at 1 behind the
    // linked wall or at 3 behind the single one, depending on which was created first. The fixed
    // wall has no entry in the state.
    const Case cases[] = {
        {"linked first: the ball stops behind the held group",
         {red, linkedOnShared, singleOnShared, linkedHeld, wall},
         {1, 2, 4, 6}},
        {"single first: the ball follows the single wall to the edge",
         {red, singleOnShared, linkedOnShared, linkedHeld, wall},
         {3, 4, 2, 6}},
    };
    for (const Case& c : cases) {
        SlideModel model = *SlideModel::FromLevel(LevelData{2, 5, std::nullopt, c.pieces});
        std::vector<CellIndex> state = model.InitialState();
        EXPECT_TRUE(model.Move(state, Direction::Right)) << c.name;
        EXPECT_EQ(state, c.after) << c.name;
    }
}

// The fixed wall takes no piece index, so six level entries give five pieces and the blue ball is
// piece 4. Groups are numbered by the first appearance of their tag, not by its value: tag 7
// becomes group 0 with pieces 0 and 3, tag 3 becomes group 1. Cells are row * 3 + column, so the
// red ball at 1, 1 is cell 4.
TEST(SlideModelTest, PiecesFollowCreationOrderAndGroupsCollectTheirTags) {
    LevelData level{3,
                    3,
                    std::nullopt,
                    {{ItemType::MutualWall, 0, 0, 7},
                     {ItemType::RedBall, 1, 1, -1},
                     {ItemType::Wall, 2, 2, -1},
                     {ItemType::MutualWall, 0, 1, 3},
                     {ItemType::MutualWall, 1, 0, 7},
                     {ItemType::BlueBall, 2, 0, -1}}};
    SlideModel model = *SlideModel::FromLevel(level);
    ASSERT_EQ(model.Pieces().size(), 5u);
    EXPECT_EQ(model.Groups(), (std::vector<std::vector<int>>{{0, 3}, {2}}));
    EXPECT_EQ(model.RedBall(), 1);
    EXPECT_EQ(model.BlueBall(), 4);
    EXPECT_TRUE(model.IsFixedWall(2, 2));
    EXPECT_EQ(model.InitialState(), (std::vector<CellIndex>{0, 4, 1, 3, 6}));
}

// The second red ball adds no piece: it overwrites the cell of the first, so red starts in column
// 2 and column 0 stays empty.
TEST(SlideModelTest, SecondBallOfAColourMovesTheFirst) {
    LevelData level{
        1,
        5,
        std::nullopt,
        {{ItemType::RedBall, 0, 0, -1}, {ItemType::BlueBall, 0, 4, -1}, {ItemType::RedBall, 0, 2, -1}}};
    SlideModel model = *SlideModel::FromLevel(level);
    ASSERT_EQ(model.Pieces().size(), 2u);
    EXPECT_EQ(DrawBoard(model, model.InitialState()), Rows{"..R.B"});
}

TEST(SlideModelTest, RejectsBoardsItCannotHold) {
    // No rows, too many columns, a row just past the end and a negative column. Fixed walls are
    // range-checked like pieces although they never enter the state, and a refusal has to fill the
    // error text.
    const LevelData cases[] = {
        {0, 3, std::nullopt, {}},
        {3, 21, std::nullopt, {}},
        {3, 3, std::nullopt, {{ItemType::Wall, 3, 0, -1}}},
        {3, 3, std::nullopt, {{ItemType::RedBall, 0, -1, -1}}},
    };
    for (const LevelData& level : cases) {
        std::string error;
        EXPECT_FALSE(SlideModel::FromLevel(level, &error));
        EXPECT_FALSE(error.empty());
    }
}

// With no blue ball there is no second cell to compare, so IsSolved has to answer false by itself.
TEST(SlideModelTest, BoardWithoutBothBallsIsNeverSolved) {
    SlideModel model = ModelOf({"R", "s"});
    EXPECT_FALSE(model.IsSolved(model.InitialState()));
}

}  // namespace
