/*
 * Checks generated levels against the options they were asked for and against the solver, and then
 * the key by which equal layouts are recognised. A generator is built from options and a seed, and
 * Next gives a level, or nothing when no layout fits. The tests turn a level into a SlideModel and
 * solve it again rather than rely on the order it carries. Layout keys are tested on small text
 * sketches.
 */
#include "board/level/LevelGenerator.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "board/level/LayoutKey.h"
#include "board/level/LevelSketch.h"

namespace {

int CountOf(const LevelData& level, ItemType type) {
    return static_cast<int>(std::count_if(level.Pieces.begin(), level.Pieces.end(),
                                          [type](const LevelPiece& p) { return p.Type == type; }));
}

TEST(LevelGeneratorTest, LevelsMeetTheOptionsAndCarryAShortestSolution) {
    GeneratorOptions options;
    options.Line = 7;
    options.Column = 5;
    options.MinMoves = 5;
    options.MaxMoves = 7;
    options.FixedWalls = {4, 9};
    options.SingleWalls = {1, 2};
    options.LinkedGroups = {1, 1};
    LevelGenerator generator(options, 11);
    for (int i = 0; i < 4; ++i) {
        const std::optional<LevelData> level = generator.Next();
        ASSERT_TRUE(level) << i;
        EXPECT_EQ(level->Line, 7);
        EXPECT_EQ(level->Column, 5);
        EXPECT_EQ(CountOf(*level, ItemType::RedBall), 1);
        EXPECT_EQ(CountOf(*level, ItemType::BlueBall), 1);
        EXPECT_GE(CountOf(*level, ItemType::Wall), 4);
        EXPECT_LE(CountOf(*level, ItemType::Wall), 9);
        EXPECT_GE(CountOf(*level, ItemType::SingleWall), 1);
        EXPECT_LE(CountOf(*level, ItemType::SingleWall), 2);
        // One linked group is asked for, but how many walls it has is left open, so there is no
        // upper bound to check.
        EXPECT_GE(CountOf(*level, ItemType::MutualWall), 1);

        SlideModel model = *SlideModel::FromLevel(*level);
        const SolveResult solved = SolveLevel(model);
        ASSERT_TRUE(solved.IsSolved());
        ASSERT_TRUE(level->Order);
        // A board can have several shortest solutions; equality asks that this search and the
        // level's order settle on the same one.
        EXPECT_EQ(*level->Order, DirectionValues(solved.Moves)) << "Order must be the shortest solution";
        EXPECT_GE(solved.Moves.size(), 5u);
        EXPECT_LE(solved.Moves.size(), 7u);
    }
}

TEST(LevelGeneratorTest, SameSeedGivesTheSameLevels) {
    GeneratorOptions options;
    LevelGenerator first(options, 99);
    LevelGenerator second(options, 99);
    LevelGenerator other(options, 100);
    const std::optional<LevelData> a = first.Next();
    // Needed before comparing: two empty results would also be equal.
    ASSERT_TRUE(a);
    EXPECT_EQ(a, second.Next());
    EXPECT_NE(a, other.Next());
}

TEST(LevelGeneratorTest, EveryMovableWallChangesTheSolution) {
    GeneratorOptions options;
    options.SingleWalls = {2, 2};
    LevelGenerator generator(options, 5);
    const std::optional<LevelData> level = generator.Next();
    ASSERT_TRUE(level);
    SlideModel full = *SlideModel::FromLevel(*level);
    const size_t moves = SolveLevel(full).Moves.size();
    for (const LevelPiece& wall : level->Pieces) {
        if (wall.Type != ItemType::SingleWall) continue;
        LevelData without = *level;
        std::erase(without.Pieces, wall);
        SlideModel smaller = *SlideModel::FromLevel(without);
        const SolveResult result = SolveLevel(smaller);
        // Taking a wall away must leave the board unsolvable or alter the length of the shortest
        // solution. With 6 moves before, 5 or 8 pass, while another route of 6 moves counts as no
        // change.
        EXPECT_TRUE(!result.IsSolved() || result.Moves.size() != moves);
    }
}

TEST(LevelGeneratorTest, ImpossibleRequestGivesNoLevel) {
    GeneratorOptions options;
    options.Line = 1;
    options.Column = 3;
    options.FixedWalls = {0, 0};
    options.MinMoves = 5;
    options.MaxMoves = 6;
    options.Candidates = 20;
    std::vector<int> tried;
    options.OnLayoutTried = [&tried](int count) { tried.push_back(count); };
    LevelGenerator generator(options, 1);
    EXPECT_FALSE(generator.Next());
    // Progress is told after each layout but the first, up to the last one tried.
    ASSERT_EQ(tried.size(), 19u);
    EXPECT_EQ(tried.front(), 1);
    EXPECT_EQ(tried.back(), 19);
}

TEST(LayoutKeyTest, EqualExactlyForRotatedOrMirroredBoards) {
    const std::string key = LayoutKey(*LevelFromSketch({"R.#", "..1", "B.1", "s.."}));
    // The last one has 3 rows of 4 where the original has 4 rows of 3, so the key must not depend
    // on which side is the line: R moves from row 0, column 0 to row 2, column 3.
    const std::vector<std::string> alike[] = {
        {"#.R", "1..", "1.B", "..s"},  // mirrored
        {"..s", "1.B", "1..", "#.R"},  // turned half way
        {".11#", "....", "sB.R"},      // transposed
    };
    for (const auto& rows : alike) EXPECT_EQ(LayoutKey(*LevelFromSketch(rows)), key) << rows[0];
    // The last one only gains an empty row. The pieces stay where they were, yet the key must
    // differ with the size.
    const std::vector<std::string> different[] = {
        {"B.#", "..1", "R.1", "s.."},  // balls swapped
        {"R..", "#.1", "B.1", "s.."},  // a wall elsewhere
        {"R.#", "..1", "B.1", "s..", "..."},
    };
    for (const auto& rows : different) EXPECT_NE(LayoutKey(*LevelFromSketch(rows)), key) << rows[0];
}

// Two 1s and two 7s both make one group of two walls, while 1 and 2 make two groups of one.
TEST(LayoutKeyTest, GroupsCompareByShapeNotByTag) {
    const std::string oneGroup = LayoutKey(*LevelFromSketch({"RB..", "11.."}));
    EXPECT_EQ(oneGroup, LayoutKey(*LevelFromSketch({"RB..", "77.."})));
    EXPECT_NE(oneGroup, LayoutKey(*LevelFromSketch({"RB..", "12.."})));
}

}  // namespace
