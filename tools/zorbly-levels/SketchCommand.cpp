/*
 * Turns a text drawing into a level file. The rows become a level, the level becomes a model, and
 * the solver's moves on that model are stored as the level's Order. The output is written last,
 * once the sketch has parsed, passed its checks and been solved.
 */
#include <filesystem>
#include <fstream>
#include <iostream>

#include "Commands.h"
#include "board/level/LevelFile.h"
#include "board/level/LevelSketch.h"
#include "board/level/LevelSolver.h"

namespace {

// The rows of a sketch file; blank lines and lines starting with ';' (comments) are skipped.
std::optional<std::vector<std::string>> ReadSketchRows(const std::string& path) {
    std::error_code code;
    // The error_code overload reports failure as false instead of throwing, so a missing path
    // falls through to the stream test below. A directory is refused here because some platforms
    // let a stream open one and then yield no rows.
    if (std::filesystem::is_directory(path, code)) return std::nullopt;
    std::ifstream in(path);
    if (!in) return std::nullopt;
    std::vector<std::string> rows;
    for (std::string line; std::getline(in, line);) {
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
        if (!line.empty() && line.front() != ';') rows.push_back(line);
    }
    return rows;
}

}  // namespace

int RunSketch(Arguments& arguments) {
    if (arguments.Positional().size() != 2) return Fail("sketch needs a SKETCH file and an OUT file");
    const std::string& sketch = arguments.Positional()[0];
    const std::string& out = arguments.Positional()[1];
    const std::optional<std::vector<std::string>> rows = ReadSketchRows(sketch);
    if (!rows) return Fail("cannot read " + sketch);

    std::string error;
    std::optional<LevelData> level = LevelFromSketch(*rows, &error);
    // Without a level, FromLevel is not called, so the reason left by LevelFromSketch stays in
    // error for the message below.
    std::optional<SlideModel> model = level ? SlideModel::FromLevel(*level, &error) : std::nullopt;
    if (!model) return Fail(sketch + ": " + error);
    if (!PiecesSound(*level, sketch)) return kExitBadInput;
    const SolveResult result = SolveLevel(*model);
    if (!result.IsSolved()) return Fail(sketch + ": unsolvable", kExitNotFound);

    level->Order = DirectionValues(result.Moves);
    if (!WriteLevelFile(out, *level, &error)) return Fail(error);
    std::cout << out << ": " << result.Moves.size() << " moves " << FormatMoveLetters(result.Moves) << "\n";
    return 0;
}
