#pragma once
// Runs a program of the build as a person would from a shell and keeps what it printed.
#include <string>
#include <vector>

#include "support/TempFolder.h"

namespace testing_support {

struct ProgramRun {
    int exitCode = -1;  // -1 when the program did not exit normally, 124 after a minute without ending
    std::string out;
    std::string err;
};

// `program` with `arguments`, each quoted for the shell (none may hold a single quote); its output
// goes through files in `folder`.
ProgramRun RunProgram(const TempFolder& folder, const std::string& program,
                      const std::vector<std::string>& arguments);

}  // namespace testing_support
