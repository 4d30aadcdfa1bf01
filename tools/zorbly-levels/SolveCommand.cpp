/*
 * Searches one level file for a solution, within limits the caller may set, and prints the moves
 * in two forms. Standard output carries the result, while the reason for a failed search goes to
 * standard error, so a script can read one without the other.
 */
#include <iostream>

#include "Commands.h"
#include "board/level/LevelFile.h"
#include "board/level/LevelSolver.h"

int RunSolve(Arguments& arguments) {
    if (arguments.Positional().size() != 1) return Fail("solve needs one level FILE");
    // Supplies the fallback for each option left out.
    const SolveLimits defaults;
    const SolveLimits limits{
        arguments.Integer("--max-moves", defaults.MaxMoves),
        static_cast<size_t>(arguments.Integer("--max-states", static_cast<int>(defaults.MaxStates)))};
    // Checked again after main's own check, now that both numbers have been read.
    if (!arguments.Valid()) return Fail(arguments.Error());

    const std::string& file = arguments.Positional()[0];
    const LevelReadResult read = ReadLevelFile(file);
    if (read.Error) return Fail(file + ": " + read.Error->Describe());
    std::string error;
    std::optional<SlideModel> model = SlideModel::FromLevel(read.Level, &error);
    if (!model) return Fail(file + ": " + error);

    const SolveResult result = SolveLevel(*model, limits);
    if (!result.IsSolved()) {
        std::cout << "unsolvable\n";
        // Only the Unsolvable outcome means the search was exhaustive; otherwise the limits in
        // force are printed.
        std::cerr << (result.Result == SolveResult::Outcome::Unsolvable
                          ? "every reachable board was searched\n"
                          : "no solution within " + std::to_string(limits.MaxMoves) + " moves and " +
                                std::to_string(limits.MaxStates) + " boards\n");
        return kExitNotFound;
    }
    std::cout << FormatOrder(DirectionValues(result.Moves)) << "\n"
              << FormatMoveLetters(result.Moves) << "\n";
    return 0;
}
