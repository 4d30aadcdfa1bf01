#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "board/level/Direction.h"
#include "board/level/LevelData.h"

// A cell as one number: row * Column + column.
using CellIndex = std::uint16_t;

// A level reduced to what the slide rules read: the fixed walls and the sliding pieces in creation
// order, resolved with the board's own rules (free run, piece ahead first, linked groups by their
// smallest distance, ties broken by creation order). A board state is the cell of every sliding
// piece, in that order, so that searches can store states compactly.
// One model serves one thread: moves use scratch space held by the model.
class SlideModel {
  public:
    struct Piece {
        ItemType Type;
        int Tag;    // linked group key; -1 for other kinds
        int Group;  // index into Groups(); -1 for pieces that slide alone
    };

    // None, and the reason in `error`, when the size is not 1 to 20 rows and columns or a piece
    // stands outside the board.
    static std::optional<SlideModel> FromLevel(const LevelData& level, std::string* error = nullptr);

    int Line() const { return line_; }
    int Column() const { return column_; }
    CellIndex Cell(int row, int column) const { return static_cast<CellIndex>(row * column_ + column); }
    int RowOf(CellIndex cell) const { return rowOfCell_[cell]; }
    int ColumnOf(CellIndex cell) const { return columnOfCell_[cell]; }
    bool IsFixedWall(int row, int column) const { return fixedWall_[Cell(row, column)]; }

    // The sliding pieces in tie-break order; a state holds one cell per piece in this order.
    const std::vector<Piece>& Pieces() const { return pieces_; }
    // Members of each linked group (indices into Pieces()), in creation order.
    const std::vector<std::vector<int>>& Groups() const { return groups_; }
    const std::vector<CellIndex>& InitialState() const { return initial_; }
    int RedBall() const { return redBall_; }    // index into Pieces(), -1 when there is none
    int BlueBall() const { return blueBall_; }  // index into Pieces(), -1 when there is none

    // Applies one swipe to `state`. Returns true when some piece moved.
    bool Move(std::span<CellIndex> state, Direction direction);
    // The same swipe from `from` into `to` (of the same length; they may be one). `againIdle` tells
    // that the same swipe on the result is known to move nothing: every piece then rests against
    // what stopped it.
    bool Move(std::span<const CellIndex> from, std::span<CellIndex> to, Direction direction, bool& againIdle);

    // The two balls stand on orthogonally neighbouring cells.
    bool IsSolved(std::span<const CellIndex> state) const;

  private:
    // A cell as one swipe direction sees it: the row or column it slides along (its lane), its
    // place in that lane counted along the swipe, and the places ahead of it up to a fixed wall or
    // the edge (its free run).
    struct CellAhead {
        std::uint32_t Run;   // a bit per place of the free run
        std::uint16_t Slot;  // Lane * kMaxBoardSide + Place
        std::uint8_t Lane;
        std::uint8_t Place;
    };
    struct Sweep {
        int Step = 0;  // cell index change of one cell ahead
        std::vector<CellAhead> Cells;
    };
    // What one piece meets ahead in the move being resolved.
    struct Reach {
        std::int16_t Free;
        std::int16_t Gap;      // cells to the nearest piece within the free run
        std::int16_t Blocker;  // that piece, or -1
    };

    SlideModel(int line, int column);
    void AddPiece(const LevelPiece& piece, std::vector<int>& groupTags);
    void PrepareSweeps();
    bool MarkOccupants(std::span<const CellIndex> state);
    bool SettleByGroups();
    int GroupDistance(int group);
    int Limit(int piece, int ownGroup);
    void ResolveByRecursion();
    void ResolveDistance(int piece);
    void ResolveGroup(int group);
    void FoldGroup(int group);
    void SetGroupDistance(int begin, int end, int distance);

    int line_;
    int column_;
    std::vector<bool> fixedWall_;
    std::array<Sweep, 4> sweeps_;  // per direction of kAllDirections
    std::vector<Piece> pieces_;
    std::vector<std::vector<int>> groups_;
    std::vector<std::int16_t> groupOf_;        // per piece, as Piece::Group
    std::vector<std::uint16_t> groupMembers_;  // the members of all groups back to back, group by group
    std::vector<std::uint16_t> groupStart_;    // per group and one past the last: where its members start
    std::vector<std::uint8_t> rowOfCell_;      // by table: a division costs more than a search step
    std::vector<std::uint8_t> columnOfCell_;
    std::vector<CellIndex> initial_;
    int redBall_ = -1;
    int blueBall_ = -1;

    // Scratch of the move being resolved. An occupant entry is only read where a lane bit is set, so
    // entries left from earlier moves need no clearing.
    const CellAhead* cellAhead_ = nullptr;
    // Per lane: a bit per place holding a piece, and in the high half the places whose occupant is
    // linked; one word, so that a piece is marked by one write.
    std::array<std::uint64_t, kMaxBoardSide> lanes_{};
    std::vector<std::uint64_t> laneMark_;  // per piece: its mark at place 0
    // Per lane and place: the first piece in creation order standing there.
    std::array<std::int16_t, kMaxBoardSide * kMaxBoardSide> occupant_{};
    std::vector<std::int16_t> groupDistance_;  // per group: cells it will slide, or a not-yet mark
    std::vector<CellAhead> pieceAhead_;        // per piece: its cell as the swipe sees it
    std::vector<Reach> reach_;                 // per piece
    std::vector<std::int16_t> distance_;       // per piece: cells it will slide, -1 while not computed
};
