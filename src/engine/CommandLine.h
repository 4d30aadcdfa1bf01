#pragma once
// Splits a program's arguments into positional values, "--name value" options and flags. Only the
// listed names are options or flags; any other argument starting with "--" is unknown. Splitting
// stops at the first problem, so every positional value read precedes it.
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace engine {

class CommandLine {
  public:
    enum class Problem { None, UnknownOption, MissingValue };

    CommandLine(const std::vector<std::string>& arguments, const std::set<std::string>& valueOptions,
                const std::set<std::string>& flags = {});
    // argv[first] onwards.
    CommandLine(int argc, char** argv, int first, const std::set<std::string>& valueOptions,
                const std::set<std::string>& flags = {});

    // A program of subcommands asked for its help: "--help" or "-h" anywhere, or "help" as the command.
    static bool AsksForHelp(int argc, char** argv);

    bool Valid() const { return problem_ == Problem::None; }
    Problem problem() const { return problem_; }
    // The argument the problem is about: the unknown option, or the option without its value.
    const std::string& faultyArgument() const { return faulty_; }
    // "unknown option --x" or "--x needs a value"; empty when valid.
    std::string Error() const;

    const std::vector<std::string>& Positional() const { return positional_; }
    bool Flag(const std::string& name) const { return flags_.contains(name); }
    // The option's value (the last one when given twice), or none when it is absent.
    std::optional<std::string> Value(const std::string& name) const;

  private:
    std::vector<std::string> positional_;
    std::map<std::string, std::string> values_;
    std::set<std::string> flags_;
    Problem problem_ = Problem::None;
    std::string faulty_;
};

}  // namespace engine
