#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "board/level/LevelData.h"
#include "board/level/LevelSolver.h"

// One thing wrong with a level file or a level set.
struct LevelProblem {
    std::string File;     // file name, empty for the set as a whole
    std::string Element;  // e.g. "Items/Item3", "Notice"; empty for the whole file
    std::string Message;

    std::string Describe() const;  // "Level_3.txt Items/Item3: ..."
};

struct LevelCheckOptions {
    SolveLimits Limits;
    bool RequireShortestOrder = false;  // the Order must also be a shortest solution
    // Replays a level's Order on another board implementation; returns an empty text when the
    // board ends solved, otherwise what went wrong. Not called when unset.
    std::function<std::string(const LevelData& level)> ReplayOrder;
};

// The problems of a level's pieces alone: exactly one red and one blue ball, no two pieces on one
// cell, no Floor entries.
std::vector<LevelProblem> CheckLevelPieces(const LevelData& level, const std::string& file);

// The problems of one level: exactly one red and one blue ball, no two pieces on one cell, no Floor
// entries, solvable, an Order of swipe directions that solves it.
std::vector<LevelProblem> CheckLevel(const LevelData& level, const std::string& file,
                                     const LevelCheckOptions& options);

// Every "Level_N.txt" in `levels` is read and checked; the numbers must run from 1 without gaps, no
// two levels may be alike (up to rotation and mirroring) and, when `config` names a level
// configuration file, its MaxLevel must be the last file and its StartLevel one of the files.
std::vector<LevelProblem> CheckLevelFolder(const std::filesystem::path& levels,
                                           const std::filesystem::path& config,
                                           const LevelCheckOptions& options);
