#pragma once

#include <optional>
#include <vector>

#include "board/level/ItemType.h"

// A level has at most this many rows and at most this many columns.
inline constexpr int kMaxBoardSide = 20;

// One piece as a level file lists it.
struct LevelPiece {
    ItemType Type = ItemType::Floor;
    int IndexX = -1;  // row, 0 at the Down edge
    int IndexY = -1;  // column, 0 at the Left edge
    int Tag = -1;     // linked group key of a MutualWall; -1 for other kinds

    bool operator==(const LevelPiece&) const = default;
};

// A level as plain data: what a level file holds, without any scene objects.
struct LevelData {
    int Line = -1;    // rows
    int Column = -1;  // columns
    // Direction values of the hint order; none when the file has no Notice element
    // (a board then keeps the hint order it had).
    std::optional<std::vector<int>> Order;
    // In creation order, which is also the tie-break order of the slide rules.
    std::vector<LevelPiece> Pieces;

    bool operator==(const LevelData&) const = default;
};
