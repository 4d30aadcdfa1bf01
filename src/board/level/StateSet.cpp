#include "board/level/StateSet.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

namespace {

std::uint64_t ReadWord(const std::uint8_t* at) {
    std::uint64_t word;
    std::memcpy(&word, at, sizeof word);
    return word;
}

std::uint8_t TagOf(std::uint32_t hash) {
    return static_cast<std::uint8_t>(hash >> 24);
}

}  // namespace

StateSet::StateSet(size_t stateLength, size_t cellCount)
    : cellBits_(cellCount <= 256 ? 8 : std::bit_width(cellCount - 1)),
      stateBytes_(std::max<size_t>(1, (stateLength * cellBits_ + 7) / 8)),
      recordBytes_(stateBytes_ + sizeof(std::uint32_t)),
      scratch_(stateBytes_, 0),
      slots_(1024, Slot{0, 0}) {}

size_t StateSet::MemoryBytes() const {
    return blocks_.size() * ((kBlockMask + 1) * recordBytes_ + sizeof(blocks_[0])) + scratch_.capacity() +
           slots_.capacity() * sizeof(Slot);
}

void StateSet::Pack(std::span<const CellIndex> state, std::uint8_t* out) const {
    if (cellBits_ == 8) {
        std::copy(state.begin(), state.end(), out);
        return;
    }
    std::uint64_t word = 0;
    size_t held = 0;
    size_t at = 0;
    for (const CellIndex cell : state) {
        word |= std::uint64_t{cell} << held;
        held += cellBits_;
        if (held < 64) continue;
        std::memcpy(out + at, &word, sizeof word);
        at += sizeof word;
        held -= 64;
        word = held > 0 ? std::uint64_t{cell} >> (cellBits_ - held) : 0;
    }
    std::memcpy(out + at, &word, stateBytes_ - at);  // the bits left, then zeros
}

// A cell spans at most two bytes and the note follows the state, so a four-byte load never leaves
// the record.
void StateSet::Read(std::uint32_t number, std::span<CellIndex> state) const {
    const std::uint8_t* record = Record(number);
    if (cellBits_ == 8) {
        std::copy(record, record + state.size(), state.begin());
        return;
    }
    const std::uint32_t mask = (std::uint32_t{1} << cellBits_) - 1;
    size_t bit = 0;
    for (CellIndex& cell : state) {
        std::uint32_t word;
        std::memcpy(&word, record + bit / 8, sizeof word);
        cell = static_cast<CellIndex>((word >> (bit % 8)) & mask);
        bit += cellBits_;
    }
}

std::uint32_t StateSet::Note(std::uint32_t number) const {
    std::uint32_t note;
    std::memcpy(&note, Record(number) + stateBytes_, sizeof note);
    return note;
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
    const std::uint8_t tag = TagOf(hash);
    size_t slot = hash & mask;
    for (Slot at = slots_[slot];
         at.number != 0 && (at.tag != tag || std::memcmp(Record(at.number - 1), packed, stateBytes_) != 0);
         at = slots_[slot])
        slot = (slot + 1) & mask;
    return slot;
}

std::pair<std::uint32_t, bool> StateSet::Insert(std::span<const CellIndex> state, std::uint32_t note) {
    Pack(state, scratch_.data());
    return InsertPacked(scratch_.data(), Hash(scratch_.data()), note);
}

std::pair<std::uint32_t, bool> StateSet::InsertPacked(const std::uint8_t* packed, std::uint32_t hash,
                                                      std::uint32_t note) {
    const size_t slot = Find(packed, hash);
    if (slots_[slot].number != 0) return {slots_[slot].number - 1, false};
    const auto number = static_cast<std::uint32_t>(size_);
    slots_[slot] = {number + 1, TagOf(hash)};
    // Left uninitialised: every record is written before it is read. (The browser build's library has no
    // make_unique_for_overwrite.)
    if ((number & kBlockMask) == 0)
        blocks_.push_back(std::unique_ptr<std::uint8_t[]>(new std::uint8_t[(kBlockMask + 1) * recordBytes_]));
    std::uint8_t* record = blocks_.back().get() + (number & kBlockMask) * recordBytes_;
    std::memcpy(record, packed, stateBytes_);
    std::memcpy(record + stateBytes_, &note, sizeof note);
    ++size_;
    if (size_ * 2 > slots_.size()) Grow();  // at most half full
    return {number, true};
}

// The states are placed a run at a time: their hashes first, asking for their slots, then the slots,
// by when most have arrived from memory.
void StateSet::Grow() {
    constexpr size_t kRun = 16;
    slots_.assign(slots_.size() * 2, Slot{0, 0});
    const size_t mask = slots_.size() - 1;
    std::array<std::uint32_t, kRun> hashes;
    for (size_t first = 0; first < size_; first += kRun) {
        const size_t count = std::min(kRun, size_ - first);
        for (size_t i = 0; i < count; ++i) {
            hashes[i] = Hash(Record(static_cast<std::uint32_t>(first + i)));
            Prefetch(hashes[i]);
        }
        for (size_t i = 0; i < count; ++i) {
            size_t slot = hashes[i] & mask;  // the states differ: the first free slot is theirs
            while (slots_[slot].number != 0) slot = (slot + 1) & mask;
            slots_[slot] = {static_cast<std::uint32_t>(first + i + 1), TagOf(hashes[i])};
        }
    }
}
