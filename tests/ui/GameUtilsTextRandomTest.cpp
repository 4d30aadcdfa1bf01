/*
 * Checks name comparison, text parsing and the random helpers, without setting up an engine.
 * Parsers are tested against exact results. Random helpers are tested by what must hold for any
 * draw, such as range, distinctness, order and size, and by the set of values that repeated draws
 * produce.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "ui/GameUtils.h"

using engine::Vec2;
using engine::Vec3;

TEST(GameUtilsNames, EqualsIgnoresTheCloneSuffix) {
    EXPECT_TRUE(GameUtils::Equals("Ball(Clone)", "Ball"));
    EXPECT_TRUE(GameUtils::Equals("Ball", "Ball(Clone)"));
    EXPECT_TRUE(GameUtils::Equals("Ball", "Ball"));
    EXPECT_FALSE(GameUtils::Equals("Ball(Clone)", "Bal"));
    EXPECT_FALSE(GameUtils::Equals("Bal", "Ball(Clone)"));
    EXPECT_FALSE(GameUtils::Equals("Ball(Clone)(Clone)", "Ball"));
}

TEST(GameUtilsParse, VectorTexts) {
    EXPECT_EQ(GameUtils::ParsePositionString("(1.5,2)"), Vec2(1.5f, 2));
    // Splitting at the commas gives three pieces here and one on the next line; both yield the
    // zero vector. A piece that is no number zeroes only its own component, as in (x,3).
    EXPECT_EQ(GameUtils::ParsePositionString(",1.5,2)"), Vec2());
    EXPECT_EQ(GameUtils::ParsePositionString("(1.5 2)"), Vec2());
    EXPECT_EQ(GameUtils::ParsePositionString("(x,3)"), Vec2(0, 3));
    EXPECT_EQ(GameUtils::ParseVector2String("(1.5, 2)"), Vec2(1.5f, 2));
    EXPECT_EQ(GameUtils::ParseVector2String("(-3, abc)"), Vec2(-3, 0));
    EXPECT_EQ(GameUtils::ParseVector3String("(1, -2.5, 3)"), Vec3(1, -2.5f, 3));
    EXPECT_EQ(GameUtils::ParseVector3String("(1, 2)"), Vec3(1, 2, 0));
    EXPECT_EQ(GameUtils::GetIntList("4082"), (std::vector<int>{4, 0, 8, 2}));
}

TEST(GameUtilsRandom, RangesIncludeBothEnds) {
    std::set<int> seen;
    // A given one of the five values is missed by 400 even draws with probability 0.8^400, so the
    // exact set checked at the end is stable.
    for (int i = 0; i < 400; ++i) {
        int value = GameUtils::RandomInt(-2, 2);
        ASSERT_GE(value, -2);
        ASSERT_LE(value, 2);
        seen.insert(value);
        // With one argument the bound is excluded: 0, 1 or 2.
        int below = GameUtils::RandomInt(3);
        ASSERT_GE(below, 0);
        ASSERT_LT(below, 3);
        int opposite = GameUtils::RandomIntOPP(5, 6);
        ASSERT_TRUE(std::abs(opposite) == 5 || std::abs(opposite) == 6) << opposite;
    }
    EXPECT_EQ(seen, (std::set<int>{-2, -1, 0, 1, 2}));
}

TEST(GameUtilsRandom, NotRepeatDrawsEachValueOncePerRound) {
    std::unordered_set<int> set;
    std::set<int> firstRound;
    for (int i = 0; i < 3; ++i) firstRound.insert(GameUtils::RandomIntNotRepeat(1, 3, set));
    EXPECT_EQ(firstRound, (std::set<int>{1, 2, 3}));
    int fourth = GameUtils::RandomIntNotRepeat(1, 3, set);
    // The set was full with 1, 2 and 3, so it was emptied before the fourth draw and holds that
    // draw alone.
    EXPECT_EQ(set, (std::unordered_set<int>{fourth}));  // a new round began

    std::vector<int> all = GameUtils::RandomIntNotRepeat(10, 14);
    std::sort(all.begin(), all.end());
    EXPECT_EQ(all, (std::vector<int>{10, 11, 12, 13, 14}));
}

TEST(GameUtilsRandom, UniqueRandomIsDistinctSortedAndSized) {
    for (int round = 0; round < 50; ++round) {
        std::vector<int> four = GameUtils::GetUniqueRandom(5, 10);
        ASSERT_EQ(four.size(), 4u);
        std::vector<int> three = GameUtils::GetUniqueRandom(5, 3);
        ASSERT_EQ(three.size(), 3u);
        for (const auto& values : {four, three}) {
            ASSERT_TRUE(std::is_sorted(values.begin(), values.end()));
            // Finds equal neighbours only, so it proves distinctness because the values are known
            // to be sorted.
            ASSERT_EQ(std::adjacent_find(values.begin(), values.end()), values.end());
            ASSERT_GE(values.front(), 0);
            ASSERT_LE(values.back(), 4);
        }
    }
}

TEST(GameUtilsRandom, ListHelpersAndShuffle) {
    EXPECT_FALSE(GameUtils::RandomList(std::vector<int>{}).has_value());
    std::vector<char> letters{'a', 'b', 'c'};
    std::unordered_set<int> used;
    std::set<char> drawn;
    for (int i = 0; i < 3; ++i) drawn.insert(*GameUtils::RandomListNotRepeat(letters, used));
    EXPECT_EQ(drawn, (std::set<char>{'a', 'b', 'c'}));

    std::vector<int> values{1, 2, 3, 4, 5, 6};
    GameUtils::RandomSort(values);
    // Sorting a copy shows that no element was lost or doubled. The shuffled order is not checked,
    // since a shuffle may return the original one.
    std::vector<int> sorted = values;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<int>{1, 2, 3, 4, 5, 6}));
}
