/*
 * Checks the level files in the content folder: that they pass the level checker with shortest
 * orders, and that difficulty and new piece types arrive in the planned sequence. The highest
 * level number comes from LevelInfo.xml and sets how far the second test walks through the files.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "board/level/LevelCheck.h"
#include "board/level/LevelConfig.h"
#include "board/level/LevelFile.h"

namespace {

const std::filesystem::path kConfigData =
    std::filesystem::path(ZORBLY_SOURCE_DIR) / "content" / "[AssetsBundleSource]" / "ConfigData";

LevelData Shipped(int number) {
    const LevelReadResult read = ReadLevelFile(kConfigData / "Levels" / (LevelAssetName(number) + ".txt"));
    // A failed read is recorded but does not end the test; the caller goes on with whatever was
    // read.
    EXPECT_FALSE(read.Error) << number;
    return read.Level;
}

int LastLevel() {
    std::ifstream in(kConfigData / "LevelInfo.xml");
    std::ostringstream text;
    text << in.rdbuf();
    // Without a readable entry this is -1, which both tests catch by asking for at least 200.
    return ReadLevelConfig(text.str()).Range.MaxLevel;
}

bool Holds(const LevelData& level, ItemType type) {
    return std::any_of(level.Pieces.begin(), level.Pieces.end(),
                       [type](const LevelPiece& p) { return p.Type == type; });
}

TEST(ShippedLevelsTest, EveryLevelIsSoundAndItsOrderIsAShortestSolution) {
    LevelCheckOptions options;
    options.RequireShortestOrder = true;
    const std::vector<LevelProblem> problems =
        CheckLevelFolder(kConfigData / "Levels", kConfigData / "LevelInfo.xml", options);
    // Each problem becomes its own failure, so one run lists them all.
    for (const LevelProblem& problem : problems) ADD_FAILURE() << problem.Describe();
    EXPECT_GE(LastLevel(), 200);
}

TEST(ShippedLevelsTest, DifficultyRisesAndNewIdeasComeAlone) {
    const int last = LastLevel();
    ASSERT_GE(last, 200);
    int firstSingle = 0;
    int firstLinked = 0;
    for (int number = 1; number <= last; ++number) {
        const LevelData level = Shipped(number);
        // A level without an Order counts as 0 moves and so fails the lower bounds below. Levels 6
        // to 20 have no bound on moves here.
        const size_t moves = level.Order.value_or(std::vector<int>{}).size();
        if (number <= 5) {
            EXPECT_GE(moves, 1u) << number;
            EXPECT_LE(moves, 3u) << number;
        }
        if (number > 20) {
            EXPECT_GE(moves, 6u) << number;
            EXPECT_LE(moves, 15u) << number;
        }
        EXPECT_LE(level.Line, 10) << number;
        EXPECT_LE(level.Column, 10) << number;
        // Levels count from 1, so 0 can stand for not found yet.
        if (!firstSingle && Holds(level, ItemType::SingleWall)) firstSingle = number;
        if (!firstLinked && Holds(level, ItemType::MutualWall)) {
            firstLinked = number;
            EXPECT_FALSE(Holds(level, ItemType::SingleWall))
                << "linked walls first come without sliding walls";
        }
    }
    EXPECT_EQ(firstSingle, 6);
    EXPECT_EQ(firstLinked, 15);
}

}  // namespace
