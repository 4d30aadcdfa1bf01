// zorbly-levels: solves, generates, checks and converts level files.
#include <iostream>

#include "Commands.h"

namespace {

constexpr const char* kUsage =
    "usage:\n"
    "  zorbly-levels solve FILE [--max-moves N] [--max-states N] [--max-memory MIB]\n"
    "  zorbly-levels generate --count N --seed S [--out DIR] [--first K] [--size RxC]\n"
    "                [--min-moves A] [--max-moves B] [--walls A-B] [--single A-B] [--linked A-B]\n"
    "                [--group-size A-B] [--any-walls]\n"
    "  zorbly-levels check DIR [--shortest]\n"
    "  zorbly-levels sketch SKETCH OUT\n"
    "  zorbly-levels play FILE --moves LIST [--json]\n";

struct Command {
    const char* name;
    std::set<std::string> valueOptions;
    std::set<std::string> flags;
    int (*run)(Arguments&);
};

}  // namespace

int Fail(const std::string& message, int code) {
    std::cerr << "zorbly-levels: " << message << "\n";
    return code;
}

int main(int argc, char** argv) {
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
            Arguments arguments(argc, argv, 2, command.valueOptions, command.flags);
            return arguments.Valid() ? command.run(arguments) : Fail(arguments.Error());
        }
    }
    std::cerr << kUsage;
    return kExitBadInput;
}
