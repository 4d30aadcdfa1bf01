#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "board/level/LevelGenerator.h"

// The arguments of one subcommand: positional values, "--name value" options and "--name" flags.
// Reading a value that is malformed records an error instead of throwing.
class Arguments {
  public:
    Arguments(int argc, char** argv, int first, const std::set<std::string>& valueOptions,
              const std::set<std::string>& flags);

    bool Valid() const { return error_.empty(); }
    const std::string& Error() const { return error_; }
    const std::vector<std::string>& Positional() const { return positional_; }
    bool Flag(const std::string& name) const { return flags_.contains(name); }
    std::optional<std::string> Text(const std::string& name) const;

    // The option's value, or `fallback` when it is absent; a malformed value is an error.
    int Integer(const std::string& name, int fallback);
    CountRange Range(const std::string& name, CountRange fallback);                   // "A-B" or "A"
    std::pair<int, int> Size(const std::string& name, std::pair<int, int> fallback);  // "RxC"

  private:
    std::vector<std::string> positional_;
    std::map<std::string, std::string> values_;
    std::set<std::string> flags_;
    std::string error_;
};
