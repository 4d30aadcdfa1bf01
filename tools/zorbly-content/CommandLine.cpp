/*
 * Sorts the arguments from index first onward into positional values and option pairs in a single
 * pass. A bad option leaves its message in error_, so Valid() has to be asked before the values
 * are used.
 */
#include "CommandLine.h"

CommandLine::CommandLine(int argc, char** argv, int first, const std::set<std::string>& known) {
    for (int i = first; i < argc; ++i) {
        std::string argument = argv[i];
        if (!argument.starts_with("--")) {
            positional_.push_back(argument);
        } else if (!known.contains(argument)) {
            error_ = "unknown option " + argument;
        } else if (i + 1 >= argc) {
            error_ = argument + " needs a value";
        } else {
            // The increment consumes the value, so it is not looked at as an option itself; a
            // repeated option keeps its last value.
            options_[argument] = argv[++i];
        }
    }
}

std::optional<std::string> CommandLine::Option(const std::string& name) const {
    auto found = options_.find(name);
    if (found == options_.end()) return std::nullopt;
    return found->second;
}
