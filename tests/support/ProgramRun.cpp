#include "support/ProgramRun.h"

#include <sys/wait.h>

#include <cstdlib>

namespace testing_support {

ProgramRun RunProgram(const TempFolder& folder, const std::string& program,
                      const std::vector<std::string>& arguments) {
    // A program that hangs ends the run with 124 instead of holding up the test.
    std::string command = "timeout 60 '" + program + "'";
    for (const std::string& argument : arguments) command += " '" + argument + "'";
    command += " >'" + folder / "stdout" + "' 2>'" + folder / "stderr" + "'";
    const int status = std::system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, folder.Read("stdout"), folder.Read("stderr")};
}

}  // namespace testing_support
