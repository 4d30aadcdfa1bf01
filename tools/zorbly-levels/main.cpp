// zorbly-levels: solves, generates, checks and converts level files.
#include <iostream>

#include "Commands.h"

namespace {

constexpr const char* kUsage =
    "usage:\n"
    "  zorbly-levels solve FILE [--max-moves N] [--max-states N] [--max-memory MIB]\n"
    "      the shortest swipe sequence, as Order text and letters\n"
    "  zorbly-levels generate --count N --seed S [--out DIR] [--first K] [--size RxC]\n"
    "                [--min-moves A] [--max-moves B] [--walls A-B] [--single A-B] [--linked A-B]\n"
    "                [--group-size A-B] [--any-walls]\n"
    "      new levels with their shortest solution as Order, numbered after those in DIR\n"
    "  zorbly-levels check DIR [--shortest]\n"
    "      every level of a ConfigData or level folder is sound and its Order solves it\n"
    "  zorbly-levels sketch SKETCH OUT\n"
    "      a level drawn as text rows (R, B, # fixed, s single, digits linked) into a level file\n"
    "  zorbly-levels play FILE --moves LIST [--json]\n"
    "      the board after every swipe of LIST (U, D, L, R separated by commas)\n"
    "  zorbly-levels --help\n"
    "exit codes: 0 done, 1 no solution, no new level or a check found problems, 2 bad arguments or input\n";

// One row of the command table in main. The two sets tell Arguments which options take a value and
// which stand alone, so a new option has to be added to its command's row as well as to the code
// that reads it.
struct Command {
    const char* name;
    std::set<std::string> valueOptions;
    std::set<std::string> flags;
    int (*run)(Arguments&);
};

}  // namespace

// Hands the code back so that a command can report and leave in one statement; RunSketch passes
// kExitNotFound this way for an unsolvable level.
int Fail(const std::string& message, int code) {
    std::cerr << "zorbly-levels: " << message << "\n";
    return code;
}

int main(int argc, char** argv) {
    // Asked before the command is looked up, so a request for help ends with 0 and its text goes
    // to standard output, not to standard error as after a mistake.
    if (engine::CommandLine::AsksForHelp(argc, argv)) {
        std::cout << kUsage;
        return 0;
    }
    const Command commands[] = {
        {"solve", {"--max-moves", "--max-states", "--max-memory"}, {}, RunSolve},
        {"generate",
         {"--count", "--seed", "--out", "--first", "--size", "--min-moves", "--max-moves", "--walls",
          "--single", "--linked", "--group-size"},
         {"--any-walls"},
         RunGenerate},
        {"check", {}, {"--shortest"}, RunCheck},
        {"sketch", {}, {}, RunSketch},
        {"play", {"--moves"}, {"--json"}, RunPlay},
    };
    if (argc >= 2) {
        const std::string name = argv[1];
        for (const Command& command : commands) {
            if (name != command.name) continue;
            // Parsing starts at index 2, past the program and command names, so "solve a.txt
            // --max-moves 9" leaves a.txt as the only positional argument. The command runs only
            // if its options parse.
            Arguments arguments(argc, argv, 2, command.valueOptions, command.flags);
            return arguments.Valid() ? command.run(arguments) : Fail(arguments.Error());
        }
        // An unknown name gets this line and then the usage; a missing command gets the usage
        // alone. Both return kExitBadInput.
        std::cerr << "zorbly-levels: unknown command \"" << name << "\"\n";
    }
    std::cerr << kUsage;
    return kExitBadInput;
}
