/*
 * Sorts the arguments in one pass of the constructor into flags, option values and positionals,
 * which the accessors then only read. The pass returns at the first problem and keeps what it had
 * stored, so the results are complete only when Valid() is true. Error() words the problem from
 * the recorded kind and argument.
 */
#include "engine/CommandLine.h"

#include <algorithm>
#include <string_view>

namespace engine {

CommandLine::CommandLine(const std::vector<std::string>& arguments, const std::set<std::string>& valueOptions,
                         const std::set<std::string>& flags) {
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // Flags win when a name is in both sets. An unlisted argument with a single dash, such as
        // "-x", falls through to the positionals.
        if (flags.contains(argument)) {
            flags_.insert(argument);
        } else if (valueOptions.contains(argument)) {
            if (i + 1 >= arguments.size()) {
                problem_ = Problem::MissingValue;
                faulty_ = argument;
                return;
            }
            // Takes the next argument whatever it looks like: with "--out" as a value option,
            // "--out --fast" stores "--fast" as its value.
            values_[argument] = arguments[++i];
        } else if (argument.starts_with("--")) {
            problem_ = Problem::UnknownOption;
            faulty_ = argument;
            return;
        } else {
            positional_.push_back(argument);
        }
    }
}

CommandLine::CommandLine(int argc, char** argv, int first, const std::set<std::string>& valueOptions,
                         const std::set<std::string>& flags)
    : CommandLine(
          first < argc ? std::vector<std::string>(argv + first, argv + argc) : std::vector<std::string>{},
          valueOptions, flags) {}

bool CommandLine::AsksForHelp(int argc, char** argv) {
    if (argc >= 2 && std::string_view(argv[1]) == "help") return true;
    return std::any_of(argv + 1, argv + argc,
                       [](std::string_view argument) { return argument == "--help" || argument == "-h"; });
}

std::string CommandLine::Error() const {
    switch (problem_) {
        case Problem::UnknownOption:
            return "unknown option " + faulty_;
        case Problem::MissingValue:
            return faulty_ + " needs a value";
        case Problem::None:
            break;
    }
    return "";
}

std::optional<std::string> CommandLine::Value(const std::string& name) const {
    auto found = values_.find(name);
    if (found == values_.end()) return std::nullopt;
    return found->second;
}

}  // namespace engine
