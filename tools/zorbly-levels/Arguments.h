#pragma once

#include <limits>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "board/level/LevelGenerator.h"
#include "engine/CommandLine.h"

// The arguments of one subcommand: positional values, "--name value" options and "--name" flags,
// read as numbers, ranges and board sizes. Reading a value that is malformed records an error
// instead of throwing.
class Arguments {
  public:
    Arguments(int argc, char** argv, int first, const std::set<std::string>& valueOptions,
              const std::set<std::string>& flags);

    bool Valid() const { return line_.Valid() && valueError_.empty(); }
    std::string Error() const { return line_.Valid() ? valueError_ : line_.Error(); }
    const std::vector<std::string>& Positional() const { return line_.Positional(); }
    bool Flag(const std::string& name) const { return line_.Flag(name); }
    std::optional<std::string> Text(const std::string& name) const { return line_.Value(name); }

    // The option's value, or `fallback` when it is absent; a malformed value or one below `least` is an
    // error.
    int Integer(const std::string& name, int fallback, int least = std::numeric_limits<int>::min());
    CountRange Range(const std::string& name, CountRange fallback);                   // "A-B" or "A"
    std::pair<int, int> Size(const std::string& name, std::pair<int, int> fallback);  // "RxC"

  private:
    engine::CommandLine line_;
    std::string valueError_;
};
