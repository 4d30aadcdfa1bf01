#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "board/level/LevelFile.h"

// The level configuration: the last level file and the first file of the replay cycle after it.
struct LevelRange {
    int MaxLevel = -1;
    int StartLevel = -1;

    bool operator==(const LevelRange&) const = default;
};

struct LevelConfigReadResult {
    LevelRange Range;                     // -1 / -1 when no LevelInfo element was read
    int EntriesRead = 0;                  // LevelInfo elements applied (the last one wins)
    std::optional<LevelFileError> Error;  // where reading stopped; earlier entries stay applied
};

// Reads the "LevelInfo" text: every child element named LevelInfo of the root sets both values.
LevelConfigReadResult ReadLevelConfig(std::string_view text);

std::string WriteLevelConfig(const LevelRange& range);

// The file number that level `level` is read from. Numbers beyond MaxLevel replay the files from
// StartLevel on; without a cycle (MaxLevel equal to StartLevel) every number reads its own file.
int LevelFileNumber(int level, const LevelRange& range);
