#include "board/level/LevelSolver.h"

#include <gtest/gtest.h>

#include <random>

#include "board/level/LevelConfig.h"
#include "board/level/LevelFile.h"
#include "board/level/LevelSketch.h"

namespace {

SlideModel ModelOf(const std::vector<std::string>& rows) {
    return *SlideModel::FromLevel(*LevelFromSketch(rows));
}

bool Replays(SlideModel& model, const std::vector<Direction>& moves) {
    std::vector<CellIndex> state = model.InitialState();
    for (Direction move : moves) model.Move(state, move);
    return model.IsSolved(state);
}

// Length of the shortest solving sequence of at most `limit` swipes, by trying every sequence.
int ShortestByExhaustion(SlideModel& model, std::vector<CellIndex> state, int limit) {
    if (limit == 0) return -1;
    int best = -1;
    for (Direction move : kAllDirections) {
        std::vector<CellIndex> next = state;
        model.Move(next, move);
        if (model.IsSolved(next)) return 1;
        const int rest = ShortestByExhaustion(model, next, limit - 1);
        if (rest > 0 && (best < 0 || rest + 1 < best)) best = rest + 1;
    }
    return best;
}

LevelData RandomBoard(std::mt19937& random) {
    const int line = 3 + static_cast<int>(random() % 3);
    const int column = 3 + static_cast<int>(random() % 3);
    std::vector<std::string> rows(line, std::string(column, '.'));
    const char symbols[] = {'R', 'B', '#', '#', 's', '1', '1'};
    for (char symbol : symbols) {
        while (true) {
            char& cell = rows[random() % line][random() % column];
            if (cell != '.') continue;
            cell = symbol;
            break;
        }
    }
    return *LevelFromSketch(rows);
}

TEST(LevelSolverTest, FindsAShortestSequenceThatSolves) {
    std::mt19937 random(7);
    int solvedBoards = 0;
    for (int board = 0; board < 150; ++board) {
        SlideModel model = *SlideModel::FromLevel(RandomBoard(random));
        const SolveResult result = SolveLevel(model, SolveLimits::Within(6, 1'000'000));
        const int shortest = ShortestByExhaustion(model, model.InitialState(), 6);
        if (shortest < 0) {
            EXPECT_FALSE(result.IsSolved()) << board;
            continue;
        }
        ++solvedBoards;
        ASSERT_TRUE(result.IsSolved()) << board;
        EXPECT_EQ(static_cast<int>(result.Moves.size()), shortest) << board;
        EXPECT_TRUE(Replays(model, result.Moves)) << board;
    }
    EXPECT_GT(solvedBoards, 50) << "the sample should hold mostly solvable boards";
}

TEST(LevelSolverTest, TellsUnsolvableFromLimitReached) {
    SlideModel walledIn = ModelOf({"R#B"});
    const SolveResult none = SolveLevel(walledIn);
    EXPECT_EQ(none.Result, SolveResult::Outcome::Unsolvable);
    EXPECT_TRUE(none.Moves.empty());

    SlideModel twoMoves = ModelOf({"R..", "...", "..B"});
    EXPECT_EQ(SolveLevel(twoMoves, SolveLimits::Within(1, 1000)).Result, SolveResult::Outcome::LimitReached);
    EXPECT_EQ(SolveLevel(twoMoves, SolveLimits::Within(5, 1)).Result, SolveResult::Outcome::LimitReached);
    EXPECT_EQ(SolveLevel(twoMoves).Moves.size(), 2u);
}

TEST(LevelSolverTest, AMemoryLimitStopsALargeSearchAndItsTablesAreCounted) {
    // The balls are walled apart: the search runs through every board within the move limit.
    SlideModel model = ModelOf({"R#s..s", "##.s..", "s..s.s", ".s..s.", "..s.##", "s...#B"});
    SolveLimits limits;
    limits.MaxMoves = 28;
    const SolveResult whole = SolveLevel(model, limits);
    ASSERT_FALSE(whole.IsSolved());
    EXPECT_GT(whole.StatesSeen, 10'000u);
    EXPECT_GT(whole.MemoryBytes, whole.StatesSeen * model.Pieces().size() * sizeof(CellIndex));

    limits.MaxMemoryBytes = whole.MemoryBytes / 4;
    const SolveResult cut = SolveLevel(model, limits);
    EXPECT_EQ(cut.Result, SolveResult::Outcome::LimitReached);
    EXPECT_LT(cut.StatesSeen, whole.StatesSeen);
    EXPECT_GT(cut.MemoryBytes, limits.MaxMemoryBytes);
    EXPECT_LT(cut.MemoryBytes, whole.MemoryBytes);
}

void ExpectSameSearch(SlideModel& model, SolveLimits limits) {
    limits.Threads = 1;
    const SolveResult one = SolveLevel(model, limits);
    for (size_t threads : {2u, 5u}) {
        SCOPED_TRACE(testing::Message() << threads << " threads");
        limits.Threads = threads;
        const SolveResult many = SolveLevel(model, limits);
        EXPECT_EQ(many.Result, one.Result);
        EXPECT_EQ(many.Moves, one.Moves);
        EXPECT_EQ(many.StatesSeen, one.StatesSeen);
        EXPECT_EQ(many.StatesExpanded, one.StatesExpanded);
    }
}

TEST(LevelSolverTest, AnyNumberOfThreadsFindsTheSameAnswerAfterTheSameStates) {
    // Layers wider than a thread's share: searched to the move limit, and cut by the state limit.
    SlideModel wide = ModelOf({"R#s..s", "##.s..", "s..s.s", ".s..s.", "..s.##", "s...#B"});
    SolveLimits limits;
    limits.MaxMoves = 28;
    ExpectSameSearch(wide, limits);
    limits.MaxMoves = 40;
    limits.MaxStates = 50'000;
    ExpectSameSearch(wide, limits);
    // Solved boards: a sample of the shipped levels.
    const std::filesystem::path levels = std::filesystem::path(ZORBLY_SOURCE_DIR) / "content" /
                                         "[AssetsBundleSource]" / "ConfigData" / "Levels";
    for (int number = 1; number <= 200; number += 7) {
        SCOPED_TRACE(testing::Message() << "level " << number);
        const LevelReadResult read = ReadLevelFile(levels / (LevelAssetName(number) + ".txt"));
        ASSERT_FALSE(read.Error);
        SlideModel model = *SlideModel::FromLevel(read.Level);
        ExpectSameSearch(model, {});
    }
}

TEST(LevelSolverTest, BoardThatStartsSolvedNeedsOneSwipe) {
    SlideModel model = ModelOf({"RB."});
    const SolveResult result = SolveLevel(model);
    ASSERT_TRUE(result.IsSolved());
    EXPECT_EQ(result.Moves.size(), 1u);
    EXPECT_TRUE(Replays(model, result.Moves));
}

TEST(LevelSolverTest, FormatsMovesAsLettersAndValues) {
    const std::vector<Direction> moves{Direction::Up, Direction::Left, Direction::Right, Direction::Down};
    EXPECT_EQ(FormatMoveLetters(moves), "U,L,R,D");
    EXPECT_EQ(DirectionValues(moves), (std::vector<int>{8, 4, 6, 2}));
}

}  // namespace
