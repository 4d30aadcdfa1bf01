#include "ScriptReport.h"

namespace ScriptReport {

std::string Outcome(const std::string& failure) {
    if (failure.empty()) return "zorbly: script passed";
    const size_t line = failure.find("line ");
    if (line == std::string::npos) return "zorbly: script failed: " + failure;
    return "zorbly: script failed at " + failure.substr(line);
}

}  // namespace ScriptReport
