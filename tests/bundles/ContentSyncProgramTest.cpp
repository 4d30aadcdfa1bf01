// The content tool's sync, run as the README writes it: the packaged folder beside the programs by
// default, and a server that cannot be used named with the reason.
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "support/LoopbackServer.h"
#include "support/TempFolder.h"

namespace {

// The exit code stays -1 when the program could not be started or did not exit normally.
struct SyncRun {
    int exitCode = -1;
    std::string output;
};

SyncRun RunSync(const std::string& dataDir, const std::string& server) {
    // The shell drops the error stream, so the checks see standard output only.
    const std::string command = std::string(ZORBLY_BINARY_DIR) +
                                "/tools/zorbly-content/zorbly-content sync --data-dir " + dataDir +
                                " --server " + server + " 2>/dev/null";
    SyncRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    std::array<char, 4096> buffer;
    while (size_t n = fread(buffer.data(), 1, buffer.size(), pipe)) run.output.append(buffer.data(), n);
    const int status = pclose(pipe);
    // pclose returns a wait status, not the exit code. A program ended by a signal gives -1 and so
    // can't pass for the expected 1.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

TEST(ContentSyncProgram, AServerThatCannotBeUsedIsNamedWithTheReason) {
    testing_support::TempFolder folder;
    testing_support::LoopbackServer empty;  // serves nothing: every file is missing
    empty.Start();
    testing_support::LoopbackServer stopped;
    stopped.Start();
    // Starting and stopping yields an address on which nothing listens any more, so the connection
    // is refused.
    stopped.Stop();
    const struct {
        std::string server;
        std::string reason;
    } cases[] = {
        {stopped.Url("/"), "(Connection refused)"},
        {empty.Url("/"), ": HTTP error 404"},
    };
    for (const auto& c : cases) {
        SyncRun run = RunSync((folder.Path() / "data").string(), c.server);
        EXPECT_EQ(run.exitCode, 1) << run.output;
        // The packaged phase must still complete when the server fails.
        EXPECT_NE(run.output.find("packaged phase finished\n"), std::string::npos) << run.output;
        const std::string line = "content server " + c.server + ": ";
        const size_t at = run.output.find(line);
        ASSERT_NE(at, std::string::npos) << run.output;
        // The search starts at the server's own line, so a reason printed earlier doesn't count.
        EXPECT_NE(run.output.find(c.reason + "\n", at), std::string::npos) << run.output;
    }
}

}  // namespace
