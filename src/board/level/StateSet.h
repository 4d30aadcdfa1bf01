#pragma once

#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "board/level/SlideModel.h"

// A set of board states of one fixed length, numbered in insertion order, with an open-addressing hash
// index over them. States are stored back to back, a byte a cell on boards of up to 256 cells (two
// above).
class StateSet {
  public:
    // `cellCount`: cells of the board; every cell index of a state is below it.
    StateSet(size_t stateLength, size_t cellCount);

    // The number of `state` in the set, adding it when it is new; the flag tells whether it was added.
    std::pair<std::uint32_t, bool> Insert(std::span<const CellIndex> state);
    // The same in two steps, so that other threads may pack and hash while one inserts: `packed` holds
    // PackedBytes() bytes written by Pack, `hash` is its Hash.
    size_t PackedBytes() const { return stateBytes_; }
    void Pack(std::span<const CellIndex> state, std::uint8_t* out) const;
    std::uint32_t Hash(const std::uint8_t* packed) const;
    std::pair<std::uint32_t, bool> InsertPacked(const std::uint8_t* packed, std::uint32_t hash);
    // Whether the set holds the packed state; safe on many threads while nothing is inserted.
    bool Contains(const std::uint8_t* packed, std::uint32_t hash) const {
        return slots_[Find(packed, hash)] != 0;
    }
    // Asks the processor to fetch where a state of this hash is looked up first.
    void Prefetch(std::uint32_t hash) const { __builtin_prefetch(&slots_[hash & (slots_.size() - 1)]); }
    // Unpacks state `number` into `state` (of the set's length).
    void Read(std::uint32_t number, std::span<CellIndex> state) const;

    size_t Size() const { return hashes_.size(); }
    // Bytes the set has allocated.
    size_t MemoryBytes() const;

  private:
    const std::uint8_t* Packed(std::uint32_t number) const { return bytes_.data() + number * stateBytes_; }
    // The slot where `packed` is found, or the free one where it belongs.
    size_t Find(const std::uint8_t* packed, std::uint32_t hash) const;
    void Grow();

    size_t cellBytes_;
    size_t stateBytes_;
    std::vector<std::uint8_t> bytes_;    // the packed states
    std::vector<std::uint8_t> scratch_;  // the state being inserted, packed
    std::vector<std::uint32_t> hashes_;  // per state: a quick test before the bytes are compared
    std::vector<std::uint32_t> slots_;   // state number + 1; 0 marks a free slot
};
