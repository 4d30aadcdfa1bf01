/*
 * Checks how the level range is read from and written to its config text, and how a level number
 * is turned into the number of a level file. Reading goes through the LevelInfo entries in order,
 * each good one replacing the range before it. Levels past MaxLevel then start over from
 * StartLevel.
 */
#include "board/level/LevelConfig.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

TEST(LevelConfigTest, LastLevelInfoEntryWins) {
    const LevelConfigReadResult result = ReadLevelConfig(
        "<Config><LevelInfo MaxLevel=\"50\" StartLevel=\"10\"/><Other MaxLevel=\"7\" StartLevel=\"1\"/>"
        "<LevelInfo MaxLevel=\"100\" StartLevel=\"20\"/></Config>");
    ASSERT_FALSE(result.Error);
    // The element Other has the same attributes but is not counted.
    EXPECT_EQ(result.EntriesRead, 2);
    EXPECT_EQ(result.Range, (LevelRange{100, 20}));
}

TEST(LevelConfigTest, WrittenConfigReadsBack) {
    const LevelConfigReadResult result = ReadLevelConfig(WriteLevelConfig({212, 60}));
    ASSERT_FALSE(result.Error);
    EXPECT_EQ(result.Range, (LevelRange{212, 60}));
}

TEST(LevelConfigTest, BadEntryStopsReadingAndKeepsEarlierOnes) {
    const LevelConfigReadResult result = ReadLevelConfig(
        "<R><LevelInfo MaxLevel=\"50\" StartLevel=\"10\"/><LevelInfo MaxLevel=\"x\" StartLevel=\"3\"/>"
        "<LevelInfo MaxLevel=\"9\" StartLevel=\"3\"/></R>");
    ASSERT_TRUE(result.Error);
    EXPECT_NE(result.Error->Message.find("MaxLevel"), std::string::npos);
    EXPECT_EQ(result.EntriesRead, 1);
    // The third entry is good but comes after the bad one, so it is never reached.
    EXPECT_EQ(result.Range, (LevelRange{50, 10}));
}

TEST(LevelConfigTest, UnreadableConfigLeavesNoRange) {
    for (const char* text : {"", "<R", "<R/>"}) {
        const LevelConfigReadResult result = ReadLevelConfig(text);
        EXPECT_EQ(result.Range, (LevelRange{-1, -1})) << text;
        EXPECT_EQ(result.EntriesRead, 0) << text;
    }
}

TEST(LevelConfigTest, LevelNumbersBeyondTheLastFileReplayTheCycle) {
    const LevelRange range{100, 20};
    // The cycle is 100 - 20 = 80 files long and leaves out file 100 itself: level 179 is 20 + 159
    // % 80 = 99, and level 180 is back at 20.
    const std::pair<int, int> cases[] = {{1, 1},    {20, 20},  {100, 100}, {101, 21},
                                         {179, 99}, {180, 20}, {181, 21},  {260, 20}};
    for (const auto& [level, file] : cases) EXPECT_EQ(LevelFileNumber(level, range), file) << level;
}

TEST(LevelConfigTest, RangesAtTheEndsOfTheIntegersMapWithoutOverflow) {
    constexpr int kMax = std::numeric_limits<int>::max();
    constexpr int kMin = std::numeric_limits<int>::min();
    // Level minus start is 2147483646 + 3, already too large for an int. The remainder by the
    // cycle of 1437748077 is 709735572, and adding -3 gives the result.
    EXPECT_EQ(LevelFileNumber(kMax - 1, LevelRange{1437748074, -3}), 709735569);
    EXPECT_EQ(LevelFileNumber(kMax, LevelRange{10, kMin}), -11);
    // The start lies above the last file, so there is no cycle and the level keeps its own number.
    EXPECT_EQ(LevelFileNumber(kMax, LevelRange{kMin, kMax}), kMax);
}

TEST(LevelConfigTest, WithoutACycleEveryLevelReadsItsOwnFile) {
    EXPECT_EQ(LevelFileNumber(500, LevelRange{}), 500);
    // The cycle length is 30 - 30 = 0, and a remainder by 0 must not be taken.
    EXPECT_EQ(LevelFileNumber(500, LevelRange{30, 30}), 500);
}

}  // namespace
