#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <vector>

#include "board/level/LevelData.h"
#include "board/level/LevelSolver.h"

struct CountRange {
    int Min = 0;
    int Max = 0;
};

struct GeneratorOptions {
    int Line = 6;
    int Column = 6;
    int MinMoves = 3;  // shortest solution, in swipes
    int MaxMoves = 8;
    CountRange FixedWalls{3, 8};
    CountRange SingleWalls{0, 0};
    CountRange LinkedGroups{0, 0};
    CountRange GroupSize{2, 3};
    // Every single wall and every linked group must matter: without it the shortest solution
    // has another length or there is none.
    bool EveryWallMatters = true;
    int Candidates = 400;  // fresh layouts tried for one level before giving up
    int ClimbSteps = 300;  // changes tried on one layout to deepen its solution
    SolveLimits Limits = SolveLimits::Within(30, 2'000'000);
    // Called after each fresh layout tried for one level, with how many have been tried; may be empty.
    std::function<void(int tried)> OnLayoutTried;
};

// Makes random levels whose shortest solution lies in the asked range: a random layout is changed
// one piece at a time, keeping changes that do not shorten the solution, until it is long enough.
// The same options and seed give the same levels.
class LevelGenerator {
  public:
    LevelGenerator(const GeneratorOptions& options, std::uint64_t seed);

    // A new level with its shortest solution as Order; none when no layout succeeded.
    std::optional<LevelData> Next();

  private:
    struct Evaluation {
        int Moves = -1;  // -1: unsolvable, starts solved or out of the search limits
        std::vector<Direction> Solution;
    };

    int Below(int bound);  // 0 to bound - 1
    int Within(const CountRange& range);
    std::optional<LevelPiece> FreeCell(const LevelData& level);
    LevelData RandomLayout();
    void AddLinkedGroup(LevelData& level, int tag);
    LevelData Changed(const LevelData& level);
    Evaluation Evaluate(const LevelData& level) const;
    bool EveryWallMatters(const LevelData& level, int moves) const;

    GeneratorOptions options_;
    std::mt19937_64 random_;
};
