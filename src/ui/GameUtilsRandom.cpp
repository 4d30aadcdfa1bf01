// Random-number helpers of GameUtils.
#include <sys/random.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <random>

#include "ui/GameUtils.h"

int GameUtils::GetRandomSeed() {
    uint8_t bytes[4] = {};
    size_t filled = 0;
    // getrandom may deliver fewer bytes than asked or fail when interrupted, so the loop asks for
    // the rest until all four are filled.
    while (filled < sizeof bytes) {
        ssize_t got = getrandom(bytes + filled, sizeof bytes - filled, 0);
        if (got > 0) filled += static_cast<size_t>(got);
    }
    // The first byte is the lowest: 1, 2, 0, 0 gives 1 + 512 = 513.
    uint32_t value = bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) | (static_cast<uint32_t>(bytes[3]) << 24);
    return std::bit_cast<int32_t>(value);
}

// Both bounds are included and may come in either order: (5, 1) draws from 1 to 5. Each call seeds
// its own generator.
int GameUtils::RandomInt(int min, int max) {
    std::mt19937 generator(static_cast<uint32_t>(GetRandomSeed()));
    std::uniform_int_distribution<int> range(std::min(min, max), std::max(min, max));
    return range(generator);
}

// Draws from 0 to count - 1. The generator is seeded once, on the first call, and its state is
// shared without a lock.
int GameUtils::RandomInt(int count) {
    if (count <= 0) return 0;
    static std::mt19937 generator(static_cast<uint32_t>(GetRandomSeed()));
    return std::uniform_int_distribution<int>(0, count - 1)(generator);
}

int GameUtils::RandomIntOPP(int min, int max) {
    int value = RandomInt(min, max);
    return RandomInt(0, 1) == 0 ? -value : value;
}

bool GameUtils::Hit() {
    return RandomInt(0, 1) == 1;
}

// Tests and records in one step: false means the value was new and is now in the set.
bool GameUtils::IsExit(std::unordered_set<int>& set, int value) {
    if (set.contains(value)) return true;
    set.insert(value);
    return false;
}

int GameUtils::RandomIntNotRepeat(int min, int max, std::unordered_set<int>& set) {
    long long rangeSize = static_cast<long long>(std::max(min, max)) - std::min(min, max) + 1;
    // With fewer entries than the range has values, at least one value is free, so the loop below
    // can end. For 1 to 3, a fourth call finds three entries, clears them and starts over.
    if (static_cast<long long>(set.size()) >= rangeSize) set.clear();
    int value;
    do {
        value = RandomInt(min, max);
    } while (IsExit(set, value));
    return value;
}

std::vector<int> GameUtils::RandomIntNotRepeat(int min, int max) {
    std::unordered_set<int> drawn;
    std::vector<int> order;
    long long rangeSize = static_cast<long long>(std::max(min, max)) - std::min(min, max) + 1;
    while (static_cast<long long>(order.size()) < rangeSize)
        order.push_back(RandomIntNotRepeat(min, max, drawn));
    return order;
}

// Gives distinct numbers below max in ascending order, without redrawing.
std::vector<int> GameUtils::GetUniqueRandom(int max, int count) {
    int wanted = count < max ? count : max - 1;
    std::vector<int> chosen;
    for (int i = 0; i < wanted; ++i) {
        int r = RandomInt(max - i);
        // r is the index of a free number; each chosen number at or below it pushes it up by one.
        // With max 5, chosen 1 and 3, and r = 1, the 1 moves r to 2 and the 3 stops nothing more:
        // 2 is the second of the free 0, 2, 4. This needs chosen to stay sorted, hence the
        // upper_bound insertion.
        for (int value : chosen) {
            if (value <= r) ++r;
        }
        chosen.insert(std::upper_bound(chosen.begin(), chosen.end(), r), r);
    }
    return chosen;
}
