#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "board/level/LevelData.h"
#include "board/level/SlideModel.h"

// A board drawn as text rows, the top row (highest row index) first, one character per cell:
// '.' floor, '#' fixed wall, 'R' red ball, 'B' blue ball, 's' single wall, '1' to '9' a linked wall of
// that group. Pieces are created row by row from the bottom row up, left to right.
std::optional<LevelData> LevelFromSketch(const std::vector<std::string>& rows, std::string* error = nullptr);

// The board in the same drawing, with 'm' for every linked wall.
std::vector<std::string> DrawBoard(const SlideModel& model, std::span<const CellIndex> state);
