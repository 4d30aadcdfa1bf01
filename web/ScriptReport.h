#pragma once
// The one line a replay in the page ends with: "zorbly: script passed", or "zorbly: script failed at
// line N: ..." (the reason of a failed command or of a script that does not parse).
#include <string>

namespace ScriptReport {

// `failure` is empty after a passed replay, else "line N: why" or "FILE: line N: why".
std::string Outcome(const std::string& failure);

}  // namespace ScriptReport
