/*
 * Checks single levels and a whole level folder for faults and compares the reported problems as
 * text. Most levels are drawn as sketches and given an Order, then passed to CheckLevel, or
 * written to disk for CheckLevelFolder. Joined turns the resulting problems into lines, so an
 * empty text means a sound level. The options decide whether a longer Order than needed counts as
 * a problem and whether a second board replays it.
 */
#include "board/level/LevelCheck.h"

#include <gtest/gtest.h>

#include <fstream>

#include "board/level/LevelFile.h"
#include "board/level/LevelSketch.h"

namespace {

// The sketch reader accepts a board with no blue ball or with two red ones, so levels that break
// those rules can be drawn as well.
LevelData Sketched(const std::vector<std::string>& rows, std::vector<int> order) {
    LevelData level = *LevelFromSketch(rows);
    level.Order = std::move(order);
    return level;
}

std::string Joined(const std::vector<LevelProblem>& problems) {
    std::string text;
    for (const LevelProblem& problem : problems) text += problem.Describe() + "\n";
    return text;
}

TEST(LevelCheckTest, SoundLevelHasNoProblems) {
    LevelCheckOptions options;
    options.RequireShortestOrder = true;
    // From opposite corners one swipe lines the balls up with an empty cell between them and a
    // second closes it, so two moves are the shortest.
    EXPECT_EQ(Joined(CheckLevel(Sketched({"R..", "...", "..B"}, {8, 6}), "Level_1.txt", options)), "");
}

TEST(LevelCheckTest, ReportsEachProblemWithItsElement) {
    LevelData twoOnOneCell = Sketched({"R.B"}, {4});
    // A drawing holds one piece per cell, so the second piece is added by hand: row 0, column 2 is
    // where B stands. It comes after R and B and is therefore Item2.
    twoOnOneCell.Pieces.push_back({ItemType::Wall, 0, 2, -1});
    LevelData floorEntry = Sketched({"R.B"}, {4});
    // The cell 0,1 is free, so the kind of the piece is the only fault.
    floorEntry.Pieces.push_back({ItemType::Floor, 0, 1, -1});
    struct Case {
        LevelData level;
        std::string expected;
    };
    const Case cases[] = {
        {Sketched({"R.."}, {4}), "L.txt Items: needs one blue ball, has 0"},
        {Sketched({"RRB"}, {4}), "L.txt Items: needs one red ball, has 2"},
        {twoOnOneCell, "L.txt Items/Item2: stands on the cell of Items/Item1"},
        {floorEntry, "L.txt Items/Item2: Floor is not a piece"},
        {Sketched({"R#B"}, {4}), "L.txt: is unsolvable"},
        {Sketched({"R..", "...", "..B"}, {}), "L.txt Notice: has no Order"},
        {Sketched({"R..", "...", "..B"}, {8, 5}), "L.txt Notice: Order holds 5, not a direction"},
        {Sketched({"R..", "...", "..B"}, {8}), "L.txt Notice: Order does not solve the level"},
        {Sketched({"R..", "...", "..B"}, {2, 8, 6}),
         "L.txt Notice: Order takes 3 moves, the shortest solution 2"},
    };
    LevelCheckOptions options;
    // Needed for the last case, whose Order is faulty only in its length: 3 moves where 2 are
    // enough.
    options.RequireShortestOrder = true;
    for (const Case& c : cases) {
        const std::string problems = Joined(CheckLevel(c.level, "L.txt", options));
        // Searches for the text instead of comparing it, as a level may have further problems.
        EXPECT_NE(problems.find(c.expected), std::string::npos) << problems;
    }
}

TEST(LevelCheckTest, ReplayOnAnotherBoardIsAskedAndReported) {
    LevelCheckOptions options;
    int replays = 0;
    // The text returned by the replay becomes a Notice for the level. The Order passes the check's
    // own test, so this is the only line.
    options.ReplayOrder = [&](const LevelData&) {
        ++replays;
        return std::string("the board ends unsolved");
    };
    const std::string problems = Joined(CheckLevel(Sketched({"R..B"}, {4}), "L.txt", options));
    EXPECT_EQ(replays, 1);
    EXPECT_EQ(problems, "L.txt Notice: the board ends unsolved\n");
}

TEST(LevelCheckTest, FolderNeedsNumbersWithoutGapsNewLayoutsAndAMatchingConfig) {
    const std::filesystem::path folder = std::filesystem::path(ZORBLY_BINARY_DIR) / "level-check-test";
    // The path is the same on every run, so files left by a run that stopped early have to go
    // first.
    std::filesystem::remove_all(folder);
    std::string error;
    ASSERT_TRUE(WriteLevelFile(folder / "Level_1.txt", Sketched({"R..", "...", "..B"}, {8, 6}), &error));
    // Level_1 with its balls swapped, which is also Level_1 turned by half a turn: alike without
    // being equal.
    ASSERT_TRUE(WriteLevelFile(folder / "Level_2.txt", Sketched({"B..", "...", "..R"}, {8, 6}), &error));
    // Number 3 is left out to make the gap, and this level also lacks a blue ball.
    ASSERT_TRUE(WriteLevelFile(folder / "Level_4.txt", Sketched({"R.#"}, {6}), &error));
    // Its content cannot be read, yet the file still counts as the last level, which is why
    // MaxLevel 4 is reported as wrong.
    std::ofstream(folder / "Level_5.txt") << "<Root><Size Line=\"2\" Column=\"x\"/></Root>";
    std::ofstream(folder / "LevelInfo.xml") << "<Root><LevelInfo MaxLevel=\"4\" StartLevel=\"9\"/></Root>";
    // The game loads "Level_3", never "Level_03".
    ASSERT_TRUE(WriteLevelFile(folder / "Level_03.txt", Sketched({"R..B"}, {4}), &error));

    const std::string problems =
        Joined(CheckLevelFolder(folder, folder / "LevelInfo.xml", LevelCheckOptions{}));
    for (const char* expected :
         {"Level_2.txt: is alike to Level_1.txt", "Level_4.txt: follows level 2 (Level_3.txt is missing)",
          "Level_03.txt: is never loaded: level files are named Level_1.txt, Level_2.txt, ...",
          "Level_4.txt Items: needs one blue ball", "Level_5.txt Size: Column is not an integer",
          "LevelInfo.xml LevelInfo: MaxLevel is 4 but the last level file is 5",
          "LevelInfo.xml LevelInfo: StartLevel 9 is not a level"}) {
        EXPECT_NE(problems.find(expected), std::string::npos) << expected << "\n" << problems;
    }
    std::filesystem::remove_all(folder);
}

}  // namespace
