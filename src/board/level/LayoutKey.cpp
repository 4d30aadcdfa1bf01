/*
 * Builds a comparison text for a level by writing the board under eight rotations and mirror
 * images and keeping the lexicographically smallest text. Turned or mirrored copies of a board
 * yield the same set of eight texts, hence the same minimum.
 */
#include "board/level/LayoutKey.h"

#include <algorithm>
#include <map>
#include <vector>

namespace {

struct Placement {
    int line;
    int column;
    int row;
    int col;
};

// The eight rotations and mirror images of a cell on a line x column board.
Placement Transform(int symmetry, int line, int column, int row, int col) {
    // The flips below work on the already swapped size. With symmetry 5 on a 2 x 3 board, cell (0,
    // 2) becomes (2, 0) on a 3 x 2 board, and the row flip moves it to (0, 0).
    if (symmetry & 4) {  // transpose first
        std::swap(line, column);
        std::swap(row, col);
    }
    if (symmetry & 1) row = line - 1 - row;
    if (symmetry & 2) col = column - 1 - col;
    return {line, column, row, col};
}

std::string KeyUnder(int symmetry, const LevelData& level) {
    std::vector<std::pair<int, char>> cells;  // transformed cell, kind symbol
    std::map<int, int> groupLowestCell;       // tag -> lowest transformed cell of its members
    const Placement board = Transform(symmetry, level.Line, level.Column, 0, 0);
    for (const LevelPiece& piece : level.Pieces) {
        const Placement p = Transform(symmetry, level.Line, level.Column, piece.IndexX, piece.IndexY);
        const int cell = p.row * p.column + p.col;
        cells.emplace_back(cell, static_cast<char>('0' + static_cast<int>(piece.Type)));
        if (piece.Type == ItemType::MutualWall) {
            auto [it, added] = groupLowestCell.emplace(piece.Tag, cell);
            if (!added) it->second = std::min(it->second, cell);
        }
    }
    // Tokens need a second pass because a group's lowest cell is known once its members have been
    // transformed. A linked wall on cell 7 whose group starts at cell 3 gives "75g3", so the tag
    // itself stays out of the key.
    std::vector<std::string> tokens;
    size_t index = 0;
    for (const LevelPiece& piece : level.Pieces) {
        const auto [cell, kind] = cells[index++];
        std::string token = std::to_string(cell) + kind;
        if (piece.Type == ItemType::MutualWall) token += "g" + std::to_string(groupLowestCell[piece.Tag]);
        tokens.push_back(std::move(token));
    }
    std::sort(tokens.begin(), tokens.end());
    std::string key = std::to_string(board.line) + "x" + std::to_string(board.column);
    for (const std::string& token : tokens) key += " " + token;
    return key;
}

}  // namespace

std::string LayoutKey(const LevelData& level) {
    std::string best;
    for (int symmetry = 0; symmetry < 8; ++symmetry) {
        std::string key = KeyUnder(symmetry, level);
        if (best.empty() || key < best) best = std::move(key);
    }
    return best;
}
