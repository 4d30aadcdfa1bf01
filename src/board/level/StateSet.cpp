#include "board/level/StateSet.h"

#include <algorithm>
#include <cstring>

namespace {

std::uint64_t ReadWord(const std::uint8_t* at) {
    std::uint64_t word;
    std::memcpy(&word, at, sizeof word);
    return word;
}

}  // namespace

StateSet::StateSet(size_t stateLength, size_t cellCount)
    : cellBytes_(cellCount <= 256 ? 1 : sizeof(CellIndex)),
      stateBytes_(std::max<size_t>(1, stateLength * cellBytes_)),
      scratch_(stateBytes_, 0),
      slots_(1024, 0) {}

size_t StateSet::MemoryBytes() const {
    return bytes_.capacity() + scratch_.capacity() +
           (hashes_.capacity() + slots_.capacity()) * sizeof(std::uint32_t);
}

void StateSet::Pack(std::span<const CellIndex> state, std::uint8_t* out) const {
    if (cellBytes_ == 1)
        std::copy(state.begin(), state.end(), out);  // every cell index is below 256
    else
        std::memcpy(out, state.data(), state.size_bytes());
}

void StateSet::Read(std::uint32_t number, std::span<CellIndex> state) const {
    const std::uint8_t* packed = Packed(number);
    if (cellBytes_ == 1)
        std::copy(packed, packed + state.size(), state.begin());
    else
        std::memcpy(state.data(), packed, state.size_bytes());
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
    while (slots_[slot] != 0 && (hashes_[slots_[slot] - 1] != hash ||
                                 std::memcmp(Packed(slots_[slot] - 1), packed, stateBytes_) != 0))
        slot = (slot + 1) & mask;
    return slot;
}

std::pair<std::uint32_t, bool> StateSet::Insert(std::span<const CellIndex> state) {
    Pack(state, scratch_.data());
    return InsertPacked(scratch_.data(), Hash(scratch_.data()));
}

std::pair<std::uint32_t, bool> StateSet::InsertPacked(const std::uint8_t* packed, std::uint32_t hash) {
    const size_t slot = Find(packed, hash);
    if (slots_[slot] != 0) return {slots_[slot] - 1, false};
    const auto number = static_cast<std::uint32_t>(hashes_.size());
    slots_[slot] = number + 1;
    bytes_.insert(bytes_.end(), packed, packed + stateBytes_);
    hashes_.push_back(hash);
    if (hashes_.size() * 2 > slots_.size()) Grow();  // at most half full
    return {number, true};
}

void StateSet::Grow() {
    slots_.assign(slots_.size() * 2, 0);
    const size_t mask = slots_.size() - 1;
    for (std::uint32_t number = 0; number < hashes_.size(); ++number) {
        size_t slot = hashes_[number] & mask;  // the states differ: the first free slot is theirs
        while (slots_[slot] != 0) slot = (slot + 1) & mask;
        slots_[slot] = number + 1;
    }
}
