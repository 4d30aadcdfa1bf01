#include "board/level/StateCodec.h"

#include <algorithm>
#include <array>
#include <bit>
#include <limits>

namespace {

constexpr std::size_t kOpenWords = (kMaxBoardSide * kMaxBoardSide + 63) / 64;

std::size_t BitWidth(unsigned __int128 value) {
    const auto high = static_cast<std::uint64_t>(value >> 64);
    return high != 0 ? 64 + std::bit_width(high) : std::bit_width(static_cast<std::uint64_t>(value));
}

// `number` moved past the numbers already taken (ascending), so that it names a free one.
int PastTaken(int number, std::span<const int> taken) {
    for (const int at : taken) number += number >= at ? 1 : 0;
    return number;
}

// How many of the taken numbers lie below `number`.
int TakenBelow(int number, std::span<const int> taken) {
    int below = 0;
    for (const int at : taken) below += at < number ? 1 : 0;
    return below;
}

// Adds `number` to the first `count` numbers, kept ascending.
template <std::size_t N>
void AddSorted(std::array<int, N>& numbers, std::size_t count, int number) {
    std::size_t at = count;
    for (; at > 0 && numbers[at - 1] > number; --at) numbers[at] = numbers[at - 1];
    numbers[at] = number;
}

}  // namespace

StateCodec::StateCodec(const SlideModel& model) : length_(model.Pieces().size()) {
    if (TryCompact(model)) return;
    const auto cells = static_cast<std::size_t>(model.Line() * model.Column());
    cellBits_ = std::bit_width(cells - 1);
    keyBits_ = length_ * cellBits_;
    keyWords_ = std::max<std::size_t>(1, (keyBits_ + 63) / 64);
}

bool StateCodec::TryCompact(const SlideModel& model) {
    if (!model.Groups().empty()) return false;
    const int cells = model.Line() * model.Column();
    openNumber_.assign(cells, -1);
    for (int cell = 0; cell < cells; ++cell) {
        if (model.IsFixedWall(model.RowOf(cell), model.ColumnOf(cell))) continue;
        openNumber_[cell] = static_cast<std::int16_t>(openCell_.size());
        openCell_.push_back(static_cast<CellIndex>(cell));
    }
    std::vector<bool> taken(cells, false);
    for (const CellIndex cell : model.InitialState()) {
        if (openNumber_[cell] < 0 || taken[cell]) return false;
        taken[cell] = true;
    }
    for (std::size_t piece = 0; piece < length_; ++piece) {
        (model.Pieces()[piece].Type == ItemType::SingleWall ? walls_ : distinct_)
            .push_back(static_cast<std::uint16_t>(piece));
    }
    const std::size_t open = openCell_.size();
    if (distinct_.size() > kMaxDistinct) return false;
    for (std::size_t i = 0; i < distinct_.size(); ++i) {
        if (distinctPlaces_ > std::numeric_limits<std::uint64_t>::max() / (open - i)) return false;
        distinctPlaces_ *= open - i;
    }
    // Pascal's triangle, saturating: a saturated entry is larger than any rank, so never used.
    const std::size_t rest = open - distinct_.size();
    const std::size_t counts = walls_.size() + 1;
    constexpr Wide kFull = ~Wide{0};
    choose_.assign((rest + 1) * counts, 0);
    for (std::size_t from = 0; from <= rest; ++from) {
        choose_[from * counts] = 1;
        for (std::size_t count = 1; count < counts && from > 0; ++count) {
            const Wide left = Choose(from - 1, count - 1);
            const Wide right = Choose(from - 1, count);
            choose_[from * counts + count] = left > kFull - right ? kFull : left + right;
        }
    }
    const Wide combinations = Choose(rest, walls_.size());
    if (combinations == kFull || combinations > (kFull - 1) / distinctPlaces_) return false;
    compact_ = true;
    keyBits_ = BitWidth(combinations * distinctPlaces_ - 1);
    keyWords_ = keyBits_ > 64 ? 2 : 1;
    return true;
}

void StateCodec::Pack(std::span<const CellIndex> state, std::uint64_t* key) const {
    if (compact_) {
        PackCompact(state, key);
    } else {
        PackCells(state, key);
    }
}

void StateCodec::Unpack(const std::uint64_t* key, std::span<CellIndex> state) const {
    if (compact_) {
        UnpackCompact(key, state);
    } else {
        UnpackCells(key, state);
    }
}

void StateCodec::PackCells(std::span<const CellIndex> state, std::uint64_t* key) const {
    std::fill(key, key + keyWords_, 0);
    std::size_t bit = 0;
    for (const CellIndex cell : state) {
        key[bit / 64] |= std::uint64_t{cell} << (bit % 64);
        if (bit % 64 + cellBits_ > 64) key[bit / 64 + 1] |= std::uint64_t{cell} >> (64 - bit % 64);
        bit += cellBits_;
    }
}

void StateCodec::UnpackCells(const std::uint64_t* key, std::span<CellIndex> state) const {
    const std::uint64_t mask = (std::uint64_t{1} << cellBits_) - 1;
    std::size_t bit = 0;
    for (CellIndex& cell : state) {
        std::uint64_t value = key[bit / 64] >> (bit % 64);
        if (bit % 64 + cellBits_ > 64) value |= key[bit / 64 + 1] << (64 - bit % 64);
        cell = static_cast<CellIndex>(value & mask);
        bit += cellBits_;
    }
}

// The distinct pieces as digits of a mixed radix number (each counts the open cells the ones before
// it left), then the walls' cells, numbered among the cells the distinct pieces left, as their rank
// in the combinatorial number system: the sum of C(cell, i) over the walls in ascending order.
void StateCodec::PackCompact(std::span<const CellIndex> state, std::uint64_t* key) const {
    std::array<int, kMaxDistinct> takenStore{};
    std::uint64_t place = 0;
    std::uint64_t scale = 1;
    const std::size_t open = openCell_.size();
    for (std::size_t i = 0; i < distinct_.size(); ++i) {
        const int number = openNumber_[state[distinct_[i]]];
        place += static_cast<std::uint64_t>(number - TakenBelow(number, {takenStore.data(), i})) * scale;
        scale *= open - i;
        AddSorted(takenStore, i, number);
    }
    const std::span<const int> taken(takenStore.data(), distinct_.size());

    std::array<std::uint64_t, kOpenWords> wallCells{};
    for (const std::uint16_t wall : walls_) {
        const int number = openNumber_[state[wall]];
        wallCells[number / 64] |= std::uint64_t{1} << (number % 64);
    }
    Wide rank = 0;
    std::size_t count = 0;
    for (std::size_t word = 0; word < kOpenWords; ++word) {
        for (std::uint64_t bits = wallCells[word]; bits != 0; bits &= bits - 1) {
            const int number = static_cast<int>(word * 64) + std::countr_zero(bits);
            rank += Choose(static_cast<std::size_t>(number - TakenBelow(number, taken)), ++count);
        }
    }
    const Wide value = rank * distinctPlaces_ + place;
    key[0] = static_cast<std::uint64_t>(value);
    if (keyWords_ > 1) key[1] = static_cast<std::uint64_t>(value >> 64);
}

void StateCodec::UnpackCompact(const std::uint64_t* key, std::span<CellIndex> state) const {
    const Wide value = (keyWords_ > 1 ? Wide{key[1]} << 64 : 0) | key[0];
    Wide rank = distinctPlaces_ > 1 ? value / distinctPlaces_ : value;
    std::uint64_t place = static_cast<std::uint64_t>(value - rank * distinctPlaces_);

    std::array<int, kMaxDistinct> takenStore{};
    const std::size_t open = openCell_.size();
    for (std::size_t i = 0; i < distinct_.size(); ++i) {
        const int number = PastTaken(static_cast<int>(place % (open - i)), {takenStore.data(), i});
        place /= open - i;
        AddSorted(takenStore, i, number);
        state[distinct_[i]] = openCell_[number];
    }
    const std::span<const int> taken(takenStore.data(), distinct_.size());

    std::size_t below = open - distinct_.size();  // the next wall stands on a lower number
    for (std::size_t count = walls_.size(); count > 0; --count) {
        do {
            --below;
        } while (Choose(below, count) > rank);
        rank -= Choose(below, count);
        state[walls_[count - 1]] = openCell_[PastTaken(static_cast<int>(below), taken)];
    }
}
