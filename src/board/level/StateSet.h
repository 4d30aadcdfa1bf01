#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "board/level/SlideModel.h"

// A set of board states of one fixed length, numbered in insertion order, with an open-addressing hash
// index over them. Each state is stored once, a byte a cell on boards of up to 256 cells (copied, the
// fastest), in as few bits as the cell count needs on larger ones, next to a 32-bit note of the
// owner's, in blocks that never move.
class StateSet {
  public:
    // `cellCount`: cells of the board; every cell index of a state is below it.
    StateSet(size_t stateLength, size_t cellCount);

    // The number of `state` in the set, adding it with `note` when it is new; the flag tells whether it
    // was added.
    std::pair<std::uint32_t, bool> Insert(std::span<const CellIndex> state, std::uint32_t note = 0);
    // The same in two steps, so that other threads may pack and hash while one inserts: `packed` holds
    // PackedBytes() bytes written by Pack, `hash` is its Hash.
    size_t PackedBytes() const { return stateBytes_; }
    void Pack(std::span<const CellIndex> state, std::uint8_t* out) const;
    std::uint32_t Hash(const std::uint8_t* packed) const;
    std::pair<std::uint32_t, bool> InsertPacked(const std::uint8_t* packed, std::uint32_t hash,
                                                std::uint32_t note = 0);
    // Whether the set holds the packed state; safe on many threads while nothing is inserted.
    bool Contains(const std::uint8_t* packed, std::uint32_t hash) const {
        return slots_[Find(packed, hash)].number != 0;
    }
    // Asks the processor to fetch where a state of this hash is looked up first.
    void Prefetch(std::uint32_t hash) const { __builtin_prefetch(&slots_[hash & (slots_.size() - 1)]); }
    // Unpacks state `number` into `state` (of the set's length).
    void Read(std::uint32_t number, std::span<CellIndex> state) const;
    // The note stored with state `number`.
    std::uint32_t Note(std::uint32_t number) const;

    size_t Size() const { return size_; }
    // Bytes the set has allocated.
    size_t MemoryBytes() const;

  private:
    static constexpr size_t kBlockShift = 12;  // 4096 states a block
    static constexpr size_t kBlockMask = (size_t{1} << kBlockShift) - 1;

    // Five bytes, so that a probe reads one place of memory.
#pragma pack(push, 1)
    struct Slot {
        std::uint32_t number;  // state number + 1; 0 marks a free slot
        std::uint8_t tag;      // the top byte of its state's hash, tested before the bytes are compared
    };
#pragma pack(pop)

    // The packed state followed by its note.
    const std::uint8_t* Record(std::uint32_t number) const {
        return blocks_[number >> kBlockShift].get() + (number & kBlockMask) * recordBytes_;
    }
    // The slot where `packed` is found, or the free one where it belongs.
    size_t Find(const std::uint8_t* packed, std::uint32_t hash) const;
    void Grow();

    size_t cellBits_;
    size_t stateBytes_;
    size_t recordBytes_;
    std::vector<std::unique_ptr<std::uint8_t[]>> blocks_;  // the records, 4096 a block
    size_t size_ = 0;
    std::vector<std::uint8_t> scratch_;  // the state being inserted, packed
    std::vector<Slot> slots_;
};
