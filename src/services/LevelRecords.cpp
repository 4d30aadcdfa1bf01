/*
 * Decides from Prefs whether a solve is a new record and, from the level reached, whether a level
 * is solved.
 */
#include "services/LevelRecords.h"

#include "engine/data/Prefs.h"
#include "services/GameProgressData.h"

std::string LevelRecords::BestMovesKey(int level) {
    return "LevelBest_" + std::to_string(level);
}

int LevelRecords::BestMoves(int level) {
    return engine::Prefs::GetInt(BestMovesKey(level), 0);
}

bool LevelRecords::RecordSolve(int level, int moves) {
    const int best = BestMoves(level);
    // With a best of 12, another 12 changes nothing and 11 replaces it.
    if (moves <= 0 || (best > 0 && best <= moves)) return false;
    engine::Prefs::SetInt(BestMovesKey(level), moves);
    engine::Prefs::Save();
    return true;
}

bool LevelRecords::IsSolved(int level) {
    return level >= 1 && level < GameProgressData::GetLevelID();
}
