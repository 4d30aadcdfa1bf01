#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "board/level/SlideModel.h"

// Board states of one model as keys of a few 64-bit words, so that a search can store them densely.
// On a board without linked groups, whose pieces start on distinct open cells, the sliding walls are
// interchangeable (where each ends up after a swipe depends on the cells alone): the key ranks the
// cells of all pieces as one combination of the open cells, and the balls by their places among those
// cells, which numbers the states without gaps. Otherwise every piece keeps its own cell, in as few
// bits as the cell count needs. Two states get one key exactly when they hold the same cells, walls
// counted as a set where they are interchangeable; a state read back from a key has its walls in cell
// order.
class StateCodec {
  public:
    // Longer keys (only boards with hundreds of stacked pieces need them) are not searched.
    static constexpr std::size_t kMaxKeyWords = 128;

    explicit StateCodec(const SlideModel& model);

    bool IsCompact() const { return compact_; }
    std::size_t KeyBits() const { return keyBits_; }
    std::size_t KeyWords() const { return keyWords_; }
    std::size_t StateLength() const { return length_; }
    // The pieces a key tells apart (indices into the state): the balls of a compact key, else all.
    std::span<const std::uint16_t> KeptPieces() const { return compact_ ? distinct_ : everyPiece_; }

    // Writes KeyWords() words; every bit above KeyBits() is zero.
    void Pack(std::span<const CellIndex> state, std::uint64_t* key) const;
    void Unpack(const std::uint64_t* key, std::span<CellIndex> state) const;

  private:
    using Wide = unsigned __int128;

    bool TryCompact(const SlideModel& model);
    void PackCells(std::span<const CellIndex> state, std::uint64_t* key) const;
    void UnpackCells(const std::uint64_t* key, std::span<CellIndex> state) const;
    void PackCompact(std::span<const CellIndex> state, std::uint64_t* key) const;
    void UnpackCompact(const std::uint64_t* key, std::span<CellIndex> state) const;
    std::size_t ChooseAt(std::size_t from, std::size_t count) const {
        return count * chooseRow_ + kScanWindow + from;
    }
    Wide Choose(std::size_t from, std::size_t count) const { return choose_[ChooseAt(from, count)]; }
    template <class Number>
    Number CellsRank(const Number* choose, std::span<const std::uint64_t> cells) const;
    template <class Number>
    void RankCells(const Number* choose, Number rank, CellIndex* cells) const;

    static constexpr std::size_t kMaxDistinct = 8;  // both balls, in practice
    // Cells a key's decoding compares at once; each row of the table starts with as many zeros.
    static constexpr std::size_t kScanWindow = 8;

    std::size_t length_;
    bool compact_ = false;
    std::size_t keyBits_ = 0;
    std::size_t keyWords_ = 1;
    std::size_t cellBits_ = 0;  // per piece, when not compact
    std::vector<std::uint16_t> everyPiece_;

    // The compact form: the open cells numbered in order, the balls (or other pieces that keep their
    // identity) and the interchangeable walls, as indices into the state.
    std::vector<std::int16_t> openNumber_;  // per cell, -1 on a fixed wall
    std::vector<CellIndex> openCell_;       // per open number
    std::vector<std::uint16_t> distinct_;
    std::vector<std::uint16_t> walls_;
    std::uint64_t distinctPlaces_ = 1;  // ways the distinct pieces can stand on the pieces' cells
    // Binomial coefficients C(from, count) for count up to the pieces, a row a count; and the same in
    // one word when every rank fits one.
    std::size_t froms_ = 0;
    std::size_t chooseRow_ = 0;
    std::vector<Wide> choose_;
    std::vector<std::uint64_t> narrowChoose_;
};
