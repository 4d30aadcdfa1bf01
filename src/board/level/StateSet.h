#pragma once

#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "board/level/SlideModel.h"

// A set of board states of one fixed length, stored back to back and numbered in insertion order,
// with an open-addressing hash index over them.
class StateSet {
  public:
    explicit StateSet(size_t stateLength);

    // The number of `state` in the set, adding it when it is new; the flag tells whether it was added.
    std::pair<std::uint32_t, bool> Insert(std::span<const CellIndex> state);

    std::span<const CellIndex> At(std::uint32_t number) const {
        return {cells_.data() + static_cast<size_t>(number) * length_, length_};
    }
    size_t Size() const { return hashes_.size(); }

  private:
    std::uint32_t Hash(std::span<const CellIndex> state) const;
    void Grow();

    size_t length_;
    std::vector<CellIndex> cells_;
    std::vector<std::uint32_t> hashes_;  // per state
    std::vector<std::uint32_t> slots_;   // state number + 1; 0 marks a free slot
};
