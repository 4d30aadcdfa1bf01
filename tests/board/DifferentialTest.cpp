// The fast slide model used by the level tools against the real board: thousands of random levels,
// pieces in random creation order (the tie-break order), random swipe sequences; after every swipe
// both must agree on every sliding piece's cell, on whether anything moved and on the win.
#include <algorithm>
#include <random>
#include <set>

#include "BoardFixture.h"
#include "board/BoardLevelFiles.h"
#include "board/level/LevelFile.h"
#include "board/level/LevelSketch.h"
#include "board/level/SlideModel.h"

namespace {

constexpr int kBoards = 3000;
constexpr int kSwipesPerBoard = 12;

// A random board of 1 to 10 rows and columns: both balls, fixed and single walls, and up to three
// linked groups whose members need not touch.
LevelData RandomLevel(std::mt19937& random) {
    LevelData level;
    level.Line = 1 + random() % 10;
    level.Column = 1 + random() % 10;
    std::vector<std::pair<int, int>> cells;
    for (int row = 0; row < level.Line; ++row)
        for (int column = 0; column < level.Column; ++column) cells.emplace_back(row, column);
    std::shuffle(cells.begin(), cells.end(), random);

    const int density = 20 + random() % 60;  // percent of cells holding a piece
    const int groups = random() % 4;
    for (size_t i = 0; i < cells.size(); ++i) {
        const auto [row, column] = cells[i];
        ItemType type = ItemType::Floor;
        int tag = -1;
        if (i < 2) {
            type = i == 0 ? ItemType::RedBall : ItemType::BlueBall;
        } else if (static_cast<int>(random() % 100) < density) {
            const int roll = random() % 10;
            type = roll < 3                  ? ItemType::Wall
                   : roll < 6 || groups == 0 ? ItemType::SingleWall
                                             : ItemType::MutualWall;
            if (type == ItemType::MutualWall) tag = 1 + random() % groups;
        }
        if (type != ItemType::Floor) level.Pieces.push_back({type, row, column, tag});
    }
    return level;
}

class DifferentialTest : public BoardTest {
  protected:
    // Plays one swipe on the board to its end; what the board reported.
    struct Ended {
        bool moved = false;
        bool solved = false;
    };
    Ended Swipe(GameCore& core, Direction direction) {
        ended.reset();
        solved = false;
        core.Move(direction);
        for (int frame = 0; frame < 100 && !ended; ++frame) engine.Step(0.05f);
        EXPECT_TRUE(ended) << "the move never ended";
        return {ended.value_or(false), solved};
    }

    std::optional<bool> ended;
    bool solved = false;
};

}  // namespace

TEST_F(DifferentialTest, FastModelAndBoardAgreeAfterEverySwipe) {
    auto core = MakeBoard(1, 1);
    core->OnMoveEnd += [this](bool moved) { ended = moved; };
    core->OnFinish += [this] { solved = true; };
    std::mt19937 random(77031);

    for (int board = 0; board < kBoards; ++board) {
        const LevelData level = RandomLevel(random);
        core->RemoveAllItems();
        ASSERT_FALSE(ApplyLevelText(*core, WriteLevelText(level)));
        std::optional<SlideModel> model = SlideModel::FromLevel(level);
        ASSERT_TRUE(model);
        std::vector<CellIndex> state = model->InitialState();
        ASSERT_EQ(core->mMoveableItems.size(), state.size());

        std::string swipes;
        for (int swipe = 0; swipe < kSwipesPerBoard; ++swipe) {
            const Direction direction = kAllDirections[random() % 4];
            swipes += DirectionLetter(direction);
            const bool modelMoved = model->Move(state, direction);
            const Ended onBoard = Swipe(*core, direction);
            const auto where = [&] {
                std::string drawing;
                for (const std::string& row : DrawBoard(*model, model->InitialState())) drawing += row + "\n";
                return "board " + std::to_string(board) + " after " + swipes + ", from\n" + drawing;
            };
            for (size_t i = 0; i < state.size(); ++i) {
                const ItemBase& piece = *core->mMoveableItems[i];
                ASSERT_EQ(model->Cell(piece.IndexX, piece.IndexY), state[i])
                    << "piece " << i << " " << where();
            }
            ASSERT_EQ(onBoard.moved, modelMoved) << where();
            ASSERT_EQ(onBoard.solved, model->IsSolved(state)) << where();
        }
    }
}
