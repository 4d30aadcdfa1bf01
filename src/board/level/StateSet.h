#pragma once

#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "board/level/SlideModel.h"

// A set of board states of one fixed length, numbered in insertion order, with an open-addressing hash
// index over them. A state is stored packed, each cell in as few bits as the board's cell count needs
// (seven on a 10 x 10 board), back to back with the others.
class StateSet {
  public:
    // `cellCount`: cells of the board; every cell index of a state is below it.
    StateSet(size_t stateLength, size_t cellCount);

    // The number of `state` in the set, adding it when it is new; the flag tells whether it was added.
    std::pair<std::uint32_t, bool> Insert(std::span<const CellIndex> state);
    // Unpacks state `number` into `state` (of the set's length).
    void Read(std::uint32_t number, std::span<CellIndex> state) const;

    size_t Size() const { return size_; }
    // Bytes the set has allocated.
    size_t MemoryBytes() const;

  private:
    const std::uint8_t* Packed(std::uint32_t number) const { return bytes_.data() + number * stateBytes_; }
    void Pack(std::span<const CellIndex> state, std::uint8_t* out) const;
    std::uint32_t Hash(const std::uint8_t* packed) const;
    // The slot where `packed` is found, or the free one where it belongs.
    size_t Find(const std::uint8_t* packed, std::uint32_t hash) const;
    void Grow();

    size_t length_;
    unsigned bitsPerCell_;
    size_t stateBytes_;
    size_t size_ = 0;
    std::vector<std::uint8_t> bytes_;    // the packed states, plus 8 bytes of slack for word reads
    std::vector<std::uint8_t> scratch_;  // the state being inserted, packed
    std::vector<std::uint32_t> slots_;   // state number + 1; 0 marks a free slot
};
