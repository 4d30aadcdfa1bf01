/*
 * Searches one level file for a solution within limits on moves, boards and memory, each of which
 * an option can override. The answer goes to standard output, as Order text and then as letters.
 * Progress and the details of a failed search go to standard error, so a script can read the
 * result alone.
 */
#include <iostream>

#include "Commands.h"
#include "board/level/LevelFile.h"
#include "board/level/LevelSolver.h"

int RunSolve(Arguments& arguments) {
    if (arguments.Positional().size() != 1) return Fail("solve needs one level FILE");
    const SolveLimits defaults;
    SolveLimits limits;
    // A negative limit would wrap around to no limit at all.
    limits.MaxMoves = arguments.Integer("--max-moves", defaults.MaxMoves, 1);
    limits.MaxStates =
        static_cast<size_t>(arguments.Integer("--max-states", static_cast<int>(defaults.MaxStates), 1));
    // The option counts MiB, so the default is shifted down for Integer and the result shifted
    // back up: 512 becomes 536870912 bytes. The cast comes before the shift because 2048 << 20
    // would overflow a 32-bit int.
    limits.MaxMemoryBytes = static_cast<size_t>(arguments.Integer(
                                "--max-memory", static_cast<int>(defaults.MaxMemoryBytes >> 20), 1))
                            << 20;
    // The check in main ran before these options were read as numbers, so validity is asked again
    // before the limits are used.
    if (!arguments.Valid()) return Fail(arguments.Error());
    // A long search says how far it has come, once a second.
    limits.OnProgress = [](const SolveProgress& progress) {
        std::cerr << "searched " << progress.StatesSeen << " boards, " << progress.Depth << " moves deep, "
                  << (progress.MemoryBytes >> 20) << " MiB\n";
    };

    const std::string& file = arguments.Positional()[0];
    const std::optional<LevelData> level = ReadBoardLevel(file);
    if (!level) return kExitBadInput;
    std::optional<SlideModel> model = SlideModel::FromLevel(*level);

    const SolveResult result = SolveLevel(*model, limits);
    if (!result.IsSolved()) {
        // A search stopped by its limits has not shown that there is no solution.
        const bool unsolvable = result.Result == SolveResult::Outcome::Unsolvable;
        std::cout << (unsolvable ? "unsolvable\n" : "not found within the limits\n");
        std::cerr << (unsolvable ? "every reachable board was searched\n"
                                 : "no solution within " + std::to_string(limits.MaxMoves) + " moves, " +
                                       std::to_string(limits.MaxStates) + " boards and " +
                                       std::to_string(limits.MaxMemoryBytes >> 20) + " MiB (searched " +
                                       std::to_string(result.StatesSeen) + " boards in " +
                                       std::to_string(result.MemoryBytes >> 20) + " MiB)\n");
        return kExitNotFound;
    }
    std::cout << FormatOrder(DirectionValues(result.Moves)) << "\n"
              << FormatMoveLetters(result.Moves) << "\n";
    return 0;
}
