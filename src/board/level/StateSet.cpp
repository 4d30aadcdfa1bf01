#include "board/level/StateSet.h"

#include <algorithm>
#include <cstring>

StateSet::StateSet(size_t stateLength) : length_(stateLength), slots_(1024, 0) {}

// Four cells at a time: a state is a handful of cells, so the multiplications, not the loads, set the pace.
std::uint32_t StateSet::Hash(std::span<const CellIndex> state) const {
    std::uint64_t hash = 0x9E3779B97F4A7C15ull;
    size_t at = 0;
    for (; at + 4 <= state.size(); at += 4) {
        std::uint64_t word;
        std::memcpy(&word, state.data() + at, sizeof word);
        hash = (hash ^ word) * 0xBF58476D1CE4E5B9ull;
        hash ^= hash >> 31;
    }
    std::uint64_t rest = 0;
    for (; at < state.size(); ++at) rest = (rest << 16) | state[at];
    hash = (hash ^ rest) * 0x94D049BB133111EBull;
    return static_cast<std::uint32_t>(hash ^ (hash >> 32));
}

std::pair<std::uint32_t, bool> StateSet::Insert(std::span<const CellIndex> state) {
    const std::uint32_t hash = Hash(state);
    const size_t mask = slots_.size() - 1;
    for (size_t slot = hash & mask;; slot = (slot + 1) & mask) {
        const std::uint32_t entry = slots_[slot];
        if (entry == 0) {
            const auto number = static_cast<std::uint32_t>(hashes_.size());
            slots_[slot] = number + 1;
            hashes_.push_back(hash);
            cells_.insert(cells_.end(), state.begin(), state.end());
            if (hashes_.size() * 2 > slots_.size()) Grow();
            return {number, true};
        }
        if (hashes_[entry - 1] == hash &&
            std::equal(At(entry - 1).begin(), At(entry - 1).end(), state.begin(), state.end()))
            return {entry - 1, false};
    }
}

void StateSet::Grow() {
    slots_.assign(slots_.size() * 2, 0);
    const size_t mask = slots_.size() - 1;
    for (std::uint32_t number = 0; number < hashes_.size(); ++number) {
        size_t slot = hashes_[number] & mask;
        while (slots_[slot] != 0) slot = (slot + 1) & mask;
        slots_[slot] = number + 1;
    }
}
