#include "board/level/StateSet.h"

#include <gtest/gtest.h>

#include <map>
#include <random>

namespace {

using Key = std::vector<std::uint64_t>;

std::vector<Key> RandomKeys(size_t count, size_t bits, std::mt19937_64& random) {
    std::vector<Key> keys(count, Key(std::max<size_t>(1, (bits + 63) / 64)));
    for (Key& key : keys) {
        for (size_t word = 0; word < key.size(); ++word) {
            const size_t held = std::min<size_t>(64, bits - 64 * word);
            key[word] = held == 64 ? random() : random() & ((std::uint64_t{1} << held) - 1);
        }
    }
    return keys;
}

// Every held key once, with its depth, visited chunk by chunk.
std::map<Key, int> Visit(const StateSet& set, int deepest) {
    std::map<Key, int> seen;
    for (size_t chunk = 0; chunk < set.Chunks(); ++chunk) {
        for (int depth = 0; depth <= deepest; ++depth) {
            set.ForEachInChunk(chunk, depth, [&](const std::uint64_t* key) {
                EXPECT_TRUE(seen.emplace(Key(key, key + set.KeyWords()), depth).second) << "visited twice";
            });
        }
    }
    return seen;
}

// Four threads insert the same keys at once, each key at a depth of its own; then the set grows and
// deepens. Key widths: short, a whole word, two words as the solver's largest compact keys, and wider
// keys whose slots take several words. 64-bit keys with 8 depth bits leave 4 bits of distance in a
// table of 4096 homes, so that some probes run long and go to the side table.
TEST(StateSetTest, HoldsEveryKeyOnceAtItsFirstDepthWhateverTheThreadsAndGrowth) {
    WorkerPool pool(4);
    std::mt19937_64 random(15);
    for (const auto& [bits, depthBits] :
         std::vector<std::pair<size_t, int>>{{20, 5}, {64, 8}, {76, 5}, {150, 5}}) {
        SCOPED_TRACE(testing::Message() << bits << " bits");
        StateSet set((bits + 63) / 64, bits, depthBits);
        while (set.Capacity() < 3000) set.Grow(pool);
        const std::vector<Key> keys = RandomKeys(3000, bits, random);
        std::map<Key, int> expected;
        for (size_t i = 0; i < keys.size(); ++i) expected.emplace(keys[i], static_cast<int>(i % 7));
        std::vector<StateSet::Tally> tallies(pool.Workers());
        for (StateSet::Tally& tally : tallies) tally.perChunk.assign(set.Chunks(), 0);
        pool.Run(
            4 * keys.size(),
            [&](size_t task, size_t worker) {
                const size_t i = task % keys.size();
                set.Insert(keys[i].data(), static_cast<int>(i % 7), tallies[worker]);
            },
            SIZE_MAX);
        for (const StateSet::Tally& tally : tallies) set.Merge(tally);
        ASSERT_EQ(set.Size(), expected.size());
        EXPECT_EQ(Visit(set, 7), expected);
        for (const auto& [key, depth] : expected) EXPECT_EQ(set.DepthOf(key.data()), depth);

        StateSet::Tally tally;
        tally.perChunk.assign(set.Chunks(), 0);
        EXPECT_FALSE(set.Insert(keys[0].data(), 3, tally)) << "held already";
        const std::vector<Key> others = RandomKeys(10, bits, random);
        for (const Key& other : others)
            EXPECT_EQ(set.DepthOf(other.data()), expected.count(other) ? expected[other] : -1);

        const size_t chunks = set.Chunks();
        set.Grow(pool);
        EXPECT_EQ(set.Chunks(), 2 * chunks);
        EXPECT_FALSE(set.HoldsDepth((1 << depthBits) - 1));
        set.Deepen(pool);
        EXPECT_TRUE(set.HoldsDepth((1 << depthBits) - 1));
        EXPECT_EQ(Visit(set, 7), expected);
        EXPECT_EQ(set.Size(), expected.size());
        EXPECT_GE(set.MemoryBytes(), set.TableBytes());
    }
}

TEST(StateSetTest, AKeyOfNoBitsIsOneKey) {
    StateSet set(1, 0);
    StateSet::Tally tally;
    tally.perChunk.assign(set.Chunks(), 0);
    const std::uint64_t key = 0;
    EXPECT_TRUE(set.Insert(&key, 0, tally));
    EXPECT_FALSE(set.Insert(&key, 1, tally));
    EXPECT_EQ(set.DepthOf(&key), 0);
    EXPECT_EQ(tally.added, 1u);
}

}  // namespace
