#include "board/level/StateSet.h"

#include <bit>
#include <cstring>

namespace {

constexpr size_t kSlack = sizeof(std::uint64_t);  // word reads and writes may run past the last state

std::uint64_t ReadWord(const std::uint8_t* at) {
    std::uint64_t word;
    std::memcpy(&word, at, sizeof word);
    return word;
}

}  // namespace

StateSet::StateSet(size_t stateLength, size_t cellCount)
    : length_(stateLength),
      bitsPerCell_(std::max(1u, static_cast<unsigned>(std::bit_width(cellCount > 0 ? cellCount - 1 : 0)))),
      stateBytes_(std::max<size_t>(1, (stateLength * bitsPerCell_ + 7) / 8)),
      bytes_(kSlack, 0),
      scratch_(stateBytes_ + kSlack, 0),
      slots_(1024, 0) {}

size_t StateSet::MemoryBytes() const {
    return bytes_.capacity() + scratch_.capacity() + slots_.capacity() * sizeof(std::uint32_t);
}

// Cells go in little-endian bit order: cell i takes bits [i * bits, (i + 1) * bits) of the state.
void StateSet::Pack(std::span<const CellIndex> state, std::uint8_t* out) const {
    std::memset(out, 0, stateBytes_ + kSlack);
    size_t bit = 0;
    for (CellIndex cell : state) {
        std::uint64_t word = ReadWord(out + bit / 8) | (static_cast<std::uint64_t>(cell) << (bit % 8));
        std::memcpy(out + bit / 8, &word, sizeof word);
        bit += bitsPerCell_;
    }
}

void StateSet::Read(std::uint32_t number, std::span<CellIndex> state) const {
    const std::uint8_t* packed = Packed(number);
    const std::uint64_t mask = (std::uint64_t{1} << bitsPerCell_) - 1;
    size_t bit = 0;
    for (CellIndex& cell : state) {
        cell = static_cast<CellIndex>((ReadWord(packed + bit / 8) >> (bit % 8)) & mask);
        bit += bitsPerCell_;
    }
}

std::uint32_t StateSet::Hash(const std::uint8_t* packed) const {
    std::uint64_t hash = 0x9E3779B97F4A7C15ull;
    size_t at = 0;
    for (; at + 8 <= stateBytes_; at += 8) {
        hash = (hash ^ ReadWord(packed + at)) * 0xBF58476D1CE4E5B9ull;
        hash ^= hash >> 31;
    }
    std::uint64_t rest = 0;
    std::memcpy(&rest, packed + at, stateBytes_ - at);
    hash = (hash ^ rest) * 0x94D049BB133111EBull;
    return static_cast<std::uint32_t>(hash ^ (hash >> 32));
}

size_t StateSet::Find(const std::uint8_t* packed, std::uint32_t hash) const {
    const size_t mask = slots_.size() - 1;
    size_t slot = hash & mask;
    while (slots_[slot] != 0 && std::memcmp(Packed(slots_[slot] - 1), packed, stateBytes_) != 0)
        slot = (slot + 1) & mask;
    return slot;
}

std::pair<std::uint32_t, bool> StateSet::Insert(std::span<const CellIndex> state) {
    Pack(state, scratch_.data());
    const size_t slot = Find(scratch_.data(), Hash(scratch_.data()));
    if (slots_[slot] != 0) return {slots_[slot] - 1, false};
    const auto number = static_cast<std::uint32_t>(size_);
    slots_[slot] = number + 1;
    // The slack stays at the end: the new state takes its place and the slack follows it.
    bytes_.resize(bytes_.size() + stateBytes_, 0);
    std::memcpy(bytes_.data() + number * stateBytes_, scratch_.data(), stateBytes_);
    ++size_;
    if (size_ * 2 > slots_.size()) Grow();  // at most half full
    return {number, true};
}

// The hashes are not kept (four bytes a state): growing hashes every state again.
void StateSet::Grow() {
    slots_.assign(slots_.size() * 2, 0);
    const size_t mask = slots_.size() - 1;
    for (std::uint32_t number = 0; number < size_; ++number) {
        size_t slot = Hash(Packed(number)) & mask;  // the states differ: the first free slot is theirs
        while (slots_[slot] != 0) slot = (slot + 1) & mask;
        slots_[slot] = number + 1;
    }
}
