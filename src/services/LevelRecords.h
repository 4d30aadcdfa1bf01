#pragma once
// What the player achieved per level, kept in the preference store beside the level reached: the
// fewest swipes any solve of a level took, under "LevelBest_" + level number (0 or absent = none).
#include <string>

class LevelRecords {
  public:
    static std::string BestMovesKey(int level);
    // The fewest swipes of a recorded solve of `level`; 0 when none was recorded.
    static int BestMoves(int level);
    // Keeps `moves` when it beats the record (or there is none) and flushes; true when it did.
    static bool RecordSolve(int level, int moves);
    // Every level below the one reached has been solved: the level number only grows by solving.
    static bool IsSolved(int level);
};
