#pragma once
// Level texts applied to a live board, and the level configuration read into GameCore's level range.
#include <optional>
#include <string_view>

#include "board/level/LevelFile.h"

class GameCore;

// Applies a level text element by element in document order: Size resizes the board (tiles, screen
// fit, grids), Notice replaces the hint order, each item is created. Stops at the first bad element;
// what came before it stays applied. Does not empty the board first.
std::optional<LevelFileError> ApplyLevelText(GameCore& core, std::string_view text);

// Reads a level configuration text into GameCore::MaxLevel and GameCore::StartLevel (the last
// LevelInfo element wins) and logs "LevelInfo" for each element read. False when the text has an error.
bool ApplyLevelConfig(std::string_view text);

// The level configuration "LevelInfo" of the bundle "ConfigData"; without it the range stays as it is.
bool LoadLevelConfig();
