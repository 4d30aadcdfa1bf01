#pragma once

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
    int RowOf(CellIndex cell) const { return cell / column_; }
    int ColumnOf(CellIndex cell) const { return cell % column_; }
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

    // The two balls stand on orthogonally neighbouring cells.
    bool IsSolved(std::span<const CellIndex> state) const;

  private:
    SlideModel(int line, int column);
    void AddPiece(const LevelPiece& piece, std::vector<int>& groupTags);
    void ComputeFreeRuns();
    void ResolveDistance(int piece);
    void ResolveGroup(int group);

    int line_;
    int column_;
    std::vector<bool> fixedWall_;
    std::vector<std::uint8_t> freeRun_[4];  // per direction of kAllDirections, per cell
    std::vector<Piece> pieces_;
    std::vector<std::vector<int>> groups_;
    std::vector<CellIndex> initial_;
    int redBall_ = -1;
    int blueBall_ = -1;

    // Scratch of the move being resolved.
    std::vector<int> occupant_;  // per cell: the first piece in creation order standing there, or -1
    std::vector<int> distance_;  // per piece: cells it will slide, -1 while not computed
    std::span<CellIndex> state_;
    const std::uint8_t* freeRunAhead_ = nullptr;
    int step_ = 0;
};
