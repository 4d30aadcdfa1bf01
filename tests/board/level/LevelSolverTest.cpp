/*
 * Checks the solver by comparing it with simpler searches, with itself under other limits and with
 * itself on other numbers of threads. Boards come from text sketches, random placement, shipped
 * level files or the generator, and each is turned into a SlideModel before solving. Two slow
 * helpers give reference answers: one tries every sequence of swipes, the other counts boards in
 * an ordinary set. The solver's solution length and state count must match theirs.
 */
#include "board/level/LevelSolver.h"

#include <gtest/gtest.h>

#include <random>
#include <set>

#include "board/level/LevelConfig.h"
#include "board/level/LevelFile.h"
#include "board/level/LevelGenerator.h"
#include "board/level/LevelSketch.h"
#include "board/level/StateCodec.h"

namespace {

SlideModel ModelOf(const std::vector<std::string>& rows) {
    return *SlideModel::FromLevel(*LevelFromSketch(rows));
}

// Plays all the moves from the start and tests only the final board, so a board solved on the way
// does not count by itself.
bool Replays(SlideModel& model, const std::vector<Direction>& moves) {
    std::vector<CellIndex> state = model.InitialState();
    for (Direction move : moves) model.Move(state, move);
    return model.IsSolved(state);
}

// Length of the shortest solving sequence of at most `limit` swipes, by trying every sequence.
int ShortestByExhaustion(SlideModel& model, std::vector<CellIndex> state, int limit) {
    // -1 stands for no solution within the limit, so deeper results count only when above 0.
    if (limit == 0) return -1;
    int best = -1;
    for (Direction move : kAllDirections) {
        std::vector<CellIndex> next = state;
        model.Move(next, move);
        // Tested after the swipe, not before it, so a start that is already solved still takes one
        // swipe, as with the solver. Nothing is shorter than 1, which makes the early return
        // right.
        if (model.IsSolved(next)) return 1;
        const int rest = ShortestByExhaustion(model, next, limit - 1);
        if (rest > 0 && (best < 0 || rest + 1 < best)) best = rest + 1;
    }
    return best;
}

// With a linked pair, or with sliding walls alone, which the search takes as interchangeable.
LevelData RandomBoard(std::mt19937& random, bool linked) {
    const int line = 3 + static_cast<int>(random() % 3);
    const int column = 3 + static_cast<int>(random() % 3);
    std::vector<std::string> rows(line, std::string(column, '.'));
    const std::string symbols = linked ? "RB##s11" : "RB##sss";
    for (char symbol : symbols) {
        // Draws again until a free cell turns up. There is always one left, as the smallest board
        // has 3 * 3 = 9 cells for 7 symbols.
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
    for (int board = 0; board < 200; ++board) {
        SlideModel model = *SlideModel::FromLevel(RandomBoard(random, board % 2 == 0));
        // The limit of 6 swipes must be the same as in the exhaustive search below, or the two
        // could disagree on boards that need more.
        const SolveResult result = SolveLevel(model, SolveLimits::Within(6, 1'000'000));
        const int shortest = ShortestByExhaustion(model, model.InitialState(), 6);
        if (shortest < 0) {
            EXPECT_FALSE(result.IsSolved()) << board;
            continue;
        }
        ++solvedBoards;
        ASSERT_TRUE(result.IsSolved()) << board;
        // Only the length is compared, since several shortest sequences may exist; the replay then
        // shows that this one works.
        EXPECT_EQ(static_cast<int>(result.Moves.size()), shortest) << board;
        EXPECT_TRUE(Replays(model, result.Moves)) << board;
    }
    EXPECT_GT(solvedBoards, 70) << "the sample should hold mostly solvable boards";
}

TEST(LevelSolverTest, TellsUnsolvableFromLimitReached) {
    // Neither ball can move here, so the search runs out of boards before it runs into a limit.
    SlideModel walledIn = ModelOf({"R#B"});
    const SolveResult none = SolveLevel(walledIn);
    EXPECT_EQ(none.Result, SolveResult::Outcome::Unsolvable);
    EXPECT_TRUE(none.Moves.empty());

    SlideModel twoMoves = ModelOf({"R..", "...", "..B"});
    // Two swipes are needed, so a limit of one swipe and a limit of one state each cut the search
    // before it can tell.
    EXPECT_EQ(SolveLevel(twoMoves, SolveLimits::Within(1, 1000)).Result, SolveResult::Outcome::LimitReached);
    EXPECT_EQ(SolveLevel(twoMoves, SolveLimits::Within(5, 1)).Result, SolveResult::Outcome::LimitReached);
    EXPECT_EQ(SolveLevel(twoMoves).Moves.size(), 2u);
}

// The red ball is walled in: the search runs through every board within the move limit.
const std::vector<std::string> kWalledApart = {"R#...#.#..", "#s#..#.s.s", "..#......#", "..#....ss#",
                                               "..........", "......#...", "........ss", "..#B.....s",
                                               "...s......", "...s.s.s.."};

TEST(LevelSolverTest, AMemoryLimitStopsALargeSearchAndItsTablesAreCounted) {
    SlideModel model = ModelOf(kWalledApart);
    SolveLimits limits;
    limits.MaxMoves = 28;
    const SolveResult whole = SolveLevel(model, limits);
    ASSERT_FALSE(whole.IsSolved());
    EXPECT_GT(whole.StatesSeen, 10'000u);
    EXPECT_GT(whole.MemoryBytes, whole.StatesSeen * sizeof(std::uint64_t));

    // The limit is taken from the full run, so the test does not depend on how large the tables
    // are.
    limits.MaxMemoryBytes = whole.MemoryBytes / 4;
    const SolveResult cut = SolveLevel(model, limits);
    EXPECT_EQ(cut.Result, SolveResult::Outcome::LimitReached);
    EXPECT_LT(cut.StatesSeen, whole.StatesSeen);
    // The search stops once its tables have gone past the limit, so the count ends above it,
    // though below that of the full run.
    EXPECT_GT(cut.MemoryBytes, limits.MaxMemoryBytes);
    EXPECT_LT(cut.MemoryBytes, whole.MemoryBytes);
}

// The boards within `maxMoves` swipes of the start, by a plain breadth-first search over a set of keys.
size_t CountReachable(SlideModel& model, int maxMoves) {
    const StateCodec codec(model);
    using Key = std::vector<std::uint64_t>;
    auto keyOf = [&](const std::vector<CellIndex>& state) {
        Key key(codec.KeyWords());
        codec.Pack(state, key.data());
        return key;
    };
    std::set<Key> seen{keyOf(model.InitialState())};
    std::vector<Key> layer(seen.begin(), seen.end());
    std::vector<CellIndex> state(model.Pieces().size());
    for (int depth = 0; depth < maxMoves && !layer.empty(); ++depth) {
        std::vector<Key> next;
        for (const Key& key : layer) {
            for (Direction move : kAllDirections) {
                // Unpacked afresh for each direction, because Move changes the state in place.
                codec.Unpack(key.data(), state);
                model.Move(state, move);
                // Only a board not seen before enters the next layer, so each is expanded at most
                // once, at its smallest number of swipes.
                if (Key found = keyOf(state); seen.insert(found).second) next.push_back(found);
            }
        }
        layer.swap(next);
    }
    return seen.size();
}

// Large enough for the table to grow in the middle of layers.
TEST(LevelSolverTest, StoresEveryReachableBoardOnce) {
    SlideModel walled = ModelOf(kWalledApart);
    SlideModel linked = ModelOf({"R#1..2", "#..s..", "1.s..2", "..3..s", "s.3..#", "..s.#B"});
    // On both boards fixed walls shut the red ball in its corner, so no solution cuts the search
    // short of the full count.
    for (SlideModel* model : {&walled, &linked}) {
        const size_t reachable = CountReachable(*model, 28);
        ASSERT_GT(reachable, 20'000u);
        for (size_t threads : {1u, 4u}) {
            SolveLimits limits;
            limits.MaxMoves = 28;
            limits.MaxStates = 100'000'000;
            limits.Threads = threads;
            EXPECT_EQ(SolveLevel(*model, limits).StatesSeen, reachable) << threads << " threads";
        }
    }
}

// The limits are a copy, so the thread count can be overwritten. State counts are compared as well
// as moves, which asks that each search does the same amount of work and does not merely reach the
// same answer.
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
    // Layers of many chunks: searched to the move limit, and cut by the state limit.
    SlideModel wide = ModelOf(kWalledApart);
    SolveLimits limits;
    limits.MaxMoves = 28;
    ExpectSameSearch(wide, limits);
    limits.MaxMoves = 40;
    limits.MaxStates = 50'000;
    ExpectSameSearch(wide, limits);
    // Solved boards: a sample of the shipped levels.
    const std::filesystem::path levels = std::filesystem::path(ZORBLY_SOURCE_DIR) / "content" /
                                         "[AssetsBundleSource]" / "ConfigData" / "Levels";
    // Steps of 7 from 1 take in 29 levels, the last one 197.
    for (int number = 1; number <= 200; number += 7) {
        SCOPED_TRACE(testing::Message() << "level " << number);
        const LevelReadResult read = ReadLevelFile(levels / (LevelAssetName(number) + ".txt"));
        ASSERT_FALSE(read.Error);
        SlideModel model = *SlideModel::FromLevel(read.Level);
        ExpectSameSearch(model, {});
    }
    // Generated boards with linked groups, whose pieces keep their identity in the search.
    GeneratorOptions options;
    options.LinkedGroups = {1, 2};
    LevelGenerator generator(options, 21);
    for (int i = 0; i < 3; ++i) {
        const std::optional<LevelData> level = generator.Next();
        ASSERT_TRUE(level);
        SlideModel model = *SlideModel::FromLevel(*level);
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
    // These are the numbers a level's order holds, so changing them would make stored solutions
    // mean other swipes.
    EXPECT_EQ(DirectionValues(moves), (std::vector<int>{8, 4, 6, 2}));
}

}  // namespace
