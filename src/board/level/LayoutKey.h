#pragma once

#include <string>

#include "board/level/LevelData.h"

// A text that is equal for two levels exactly when their boards hold the same pieces up to rotation
// and mirroring (linked walls compared by how they are grouped, not by their tags). The hint order
// and the order of the pieces do not enter it.
std::string LayoutKey(const LevelData& level);
