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
    for (std::size_t piece = 0; piece < length_; ++piece)
        everyPiece_.push_back(static_cast<std::uint16_t>(piece));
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
    if (distinct_.size() > kMaxDistinct) return false;
    for (std::size_t i = 0; i < distinct_.size(); ++i) {
        if (distinctPlaces_ > std::numeric_limits<std::uint64_t>::max() / (length_ - i)) return false;
        distinctPlaces_ *= length_ - i;
    }
    // Pascal's triangle, saturating: a saturated entry is larger than any rank, so never used. A row a
    // count, so that the search for a piece's cell reads along one.
    const std::size_t open = openCell_.size();
    froms_ = open + 1;
    chooseRow_ = kScanWindow + froms_;
    constexpr Wide kFull = ~Wide{0};
    choose_.assign(chooseRow_ * (length_ + 1), 0);
    for (std::size_t from = 0; from <= open; ++from) {
        choose_[ChooseAt(from, 0)] = 1;
        for (std::size_t count = 1; count <= length_ && from > 0; ++count) {
            const Wide left = Choose(from - 1, count - 1);
            const Wide right = Choose(from - 1, count);
            choose_[ChooseAt(from, count)] = left > kFull - right ? kFull : left + right;
        }
    }
    const Wide combinations = Choose(open, length_);
    if (combinations == kFull || combinations > (kFull - 1) / distinctPlaces_) return false;
    if (combinations <= std::numeric_limits<std::uint64_t>::max()) {
        for (const Wide entry : choose_) {
            narrowChoose_.push_back(
                static_cast<std::uint64_t>(std::min<Wide>(entry, std::numeric_limits<std::uint64_t>::max())));
        }
    }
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
    std::uint64_t word = 0;
    std::size_t held = 0;
    std::size_t at = 0;
    for (const CellIndex cell : state) {
        word |= std::uint64_t{cell} << held;
        held += cellBits_;
        if (held < 64) continue;
        key[at++] = word;
        held -= 64;
        word = held > 0 ? std::uint64_t{cell} >> (cellBits_ - held) : 0;
    }
    if (at < keyWords_) key[at] = word;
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

// The cells of all pieces as one combination of the open cells, its rank in the combinatorial number
// system (the sum of C(cell, i) over the cells in ascending order), times the ways the distinct pieces
// can stand on those cells, plus theirs: a mixed radix number of the places each takes among the
// cells the ones before it left.
void StateCodec::PackCompact(std::span<const CellIndex> state, std::uint64_t* key) const {
    std::array<std::uint64_t, kOpenWords> cells{};
    if (openCell_.size() <= 128) {  // in a register: setting bits one after another in memory waits on each
        Wide bits = 0;
        for (const CellIndex cell : state) bits |= Wide{1} << openNumber_[cell];
        cells[0] = static_cast<std::uint64_t>(bits);
        cells[1] = static_cast<std::uint64_t>(bits >> 64);
    } else {
        for (const CellIndex cell : state) {
            const int number = openNumber_[cell];
            cells[number / 64] |= std::uint64_t{1} << (number % 64);
        }
    }
    const Wide rank =
        narrowChoose_.empty() ? CellsRank(choose_.data(), cells) : CellsRank(narrowChoose_.data(), cells);
    std::array<int, kMaxDistinct> taken{};
    std::uint64_t place = 0;
    std::uint64_t scale = 1;
    for (std::size_t i = 0; i < distinct_.size(); ++i) {
        const int number = openNumber_[state[distinct_[i]]];
        int among = std::popcount(cells[number / 64] & ((std::uint64_t{1} << (number % 64)) - 1));
        for (int word = 0; word < number / 64; ++word) among += std::popcount(cells[word]);
        place += static_cast<std::uint64_t>(among - TakenBelow(among, {taken.data(), i})) * scale;
        scale *= length_ - i;
        AddSorted(taken, i, among);
    }
    const Wide value = rank * distinctPlaces_ + place;
    key[0] = static_cast<std::uint64_t>(value);
    if (keyWords_ > 1) key[1] = static_cast<std::uint64_t>(value >> 64);
}

void StateCodec::UnpackCompact(const std::uint64_t* key, std::span<CellIndex> state) const {
    const Wide value = (keyWords_ > 1 ? Wide{key[1]} << 64 : 0) | key[0];
    const Wide rank = distinctPlaces_ > 1 ? value / distinctPlaces_ : value;
    std::uint64_t place = static_cast<std::uint64_t>(value - rank * distinctPlaces_);
    std::array<CellIndex, kMaxBoardSide * kMaxBoardSide> cells;  // ascending
    if (narrowChoose_.empty()) {
        RankCells(choose_.data(), rank, cells.data());
    } else {
        RankCells(narrowChoose_.data(), static_cast<std::uint64_t>(rank), cells.data());
    }

    std::array<int, kMaxDistinct> taken{};
    for (std::size_t i = 0; i < distinct_.size(); ++i) {
        const int ordinal = PastTaken(static_cast<int>(place % (length_ - i)), {taken.data(), i});
        place /= length_ - i;
        AddSorted(taken, i, ordinal);
        state[distinct_[i]] = cells[ordinal];
    }
    // The walls take the other cells, in order.
    std::size_t ordinal = 0;
    std::size_t skipped = 0;
    for (const std::uint16_t wall : walls_) {
        for (; skipped < distinct_.size() && static_cast<int>(ordinal) == taken[skipped]; ++skipped)
            ++ordinal;
        state[wall] = cells[ordinal++];
    }
}

template <class Number>
Number StateCodec::CellsRank(const Number* choose, std::span<const std::uint64_t> cells) const {
    Number rank = 0;
    std::size_t count = 0;
    for (std::size_t word = 0; word < cells.size(); ++word) {
        for (std::uint64_t bits = cells[word]; bits != 0; bits &= bits - 1) {
            rank += choose[ChooseAt(word * 64 + static_cast<std::size_t>(std::countr_zero(bits)), ++count)];
        }
    }
    return rank;
}

// From the highest cell down, each the highest whose C(cell, i) the rank still holds. A row only
// grows, so the cells are compared a window at a time and the ones above the rank, the top of the
// window, counted: a branch per cell would mostly be mispredicted.
template <class Number>
void StateCodec::RankCells(const Number* choose, Number rank, CellIndex* cells) const {
    constexpr auto kWindow = static_cast<std::ptrdiff_t>(kScanWindow);
    auto below = static_cast<std::ptrdiff_t>(froms_ - 1);  // the next cell is a lower number
    for (std::size_t count = length_; count > 0; --count) {
        const Number* row = choose + ChooseAt(0, count);
        while (true) {
            std::ptrdiff_t above = 0;
            for (std::ptrdiff_t offset = 1; offset <= kWindow; ++offset) above += row[below - offset] > rank;
            if (above < kWindow) {
                below -= above + 1;
                break;
            }
            below -= kWindow;
        }
        rank -= row[below];
        cells[count - 1] = openCell_[below];
    }
}
