/*
 * Vets a level file in stages: reading, then the pieces, then the fit on the board. Each stage
 * prints its own reason through Fail, whose return code is dropped here, so callers choose the
 * exit code themselves.
 */
#include <iostream>

#include "Commands.h"
#include "board/level/LevelCheck.h"
#include "board/level/LevelFile.h"
#include "board/level/SlideModel.h"

bool PiecesSound(const LevelData& level, const std::string& file) {
    const std::vector<LevelProblem> problems = CheckLevelPieces(level, file);
    for (const LevelProblem& problem : problems) Fail(problem.Describe());
    return problems.empty();
}

std::optional<LevelData> ReadBoardLevel(const std::string& file) {
    const LevelReadResult read = ReadLevelFile(file);
    if (read.Error) {
        Fail(file + ": " + read.Error->Describe());
        return std::nullopt;
    }
    // The board and the search assume one ball of each colour and one piece per cell.
    if (!PiecesSound(read.Level, file)) return std::nullopt;
    std::string error;
    // The model is built only to learn whether it can be; the result is discarded and the level
    // itself is returned.
    if (!SlideModel::FromLevel(read.Level, &error)) {
        Fail(file + ": " + error);
        return std::nullopt;
    }
    return read.Level;
}
