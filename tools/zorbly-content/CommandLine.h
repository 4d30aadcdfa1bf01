#pragma once
// Splits a command's arguments into positional values and "--name value" options.
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

class CommandLine {
  public:
    // Options not in known, or a known option without a value, make the line invalid.
    CommandLine(int argc, char** argv, int first, const std::set<std::string>& known);

    bool Valid() const { return error_.empty(); }
    const std::string& Error() const { return error_; }
    const std::vector<std::string>& Positional() const { return positional_; }
    std::optional<std::string> Option(const std::string& name) const;

  private:
    std::vector<std::string> positional_;
    std::map<std::string, std::string> options_;
    std::string error_;
};
