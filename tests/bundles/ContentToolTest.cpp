// The content tool run as a program: its help, and inputs a person mistypes.
#include <gtest/gtest.h>

#include "support/LoopbackServer.h"
#include "support/ProgramRun.h"

namespace {

using testing_support::ProgramRun;

// Starts the built tool as a process of its own, so the tests see just what a shell would: exit
// code, standard output and standard error.
ProgramRun RunTool(const testing_support::TempFolder& folder, const std::vector<std::string>& arguments) {
    return testing_support::RunProgram(folder, ZORBLY_BINARY_DIR "/tools/zorbly-content/zorbly-content",
                                       arguments);
}

TEST(ContentTool, HelpListsEveryCommandOnStandardOutput) {
    testing_support::TempFolder folder;
    // The first list spells out its type so that the bare lists after it are taken as the same
    // type. The flag also counts after a command: "sign --help" must print the help and not
    // complain about a missing key.
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"--help"}, {"-h"}, {"help"}, {"sign", "--help"}, {"pack", "-h"}}) {
        const ProgramRun run = RunTool(folder, arguments);
        EXPECT_EQ(run.exitCode, 0) << arguments[0];
        EXPECT_EQ(run.err, "") << arguments[0];
        // The command is looked for right after the program's name, so a word such as "sign"
        // elsewhere in the text does not pass.
        for (const char* command : {"pack", "manifest", "sync", "serve", "keygen", "sign"}) {
            EXPECT_NE(run.out.find(std::string("zorbly-content ") + command), std::string::npos) << command;
        }
    }
    // A usage mistake ends with 2, while the failures in the tests below end with 1.
    const ProgramRun unknown = RunTool(folder, {"pakc", "a", "b"});
    EXPECT_EQ(unknown.exitCode, 2);
    // Searching backwards from position 0 can match nowhere but at the start, so the usage text
    // after the message stays free to change.
    EXPECT_EQ(unknown.err.rfind("zorbly-content: unknown command \"pakc\"\nusage:", 0), 0) << unknown.err;
}

// A mistyped root must fail instead of gaining an empty manifest of its own.
TEST(ContentTool, ManifestNeedsARootWithBundles) {
    testing_support::TempFolder folder;
    folder.Write("plain/readme.txt", "not a bundle root");
    // One root exists without bundles and the other does not exist at all; both get the same
    // message.
    for (const char* root : {"plain", "missing"}) {
        const ProgramRun run = RunTool(folder, {"manifest", folder / root});
        EXPECT_EQ(run.exitCode, 1) << root;
        EXPECT_EQ(run.err, "zorbly-content: " + folder / root + " holds no AssetsBundle folder\n");
        EXPECT_FALSE(std::filesystem::exists(folder.Path() / root / "AssetsBundle")) << root;
    }
}

TEST(ContentTool, SignRefusesAFolder) {
    testing_support::TempFolder folder;
    // The key is real, which leaves the folder as the one bad input.
    ASSERT_EQ(RunTool(folder, {"keygen", folder / "key.pem"}).exitCode, 0);
    // A folder with the file's name passes a mere check for existence, so the failure has to come
    // from reading it.
    std::filesystem::create_directories(folder.Path() / "HotfixConfig.xml");
    const ProgramRun run =
        RunTool(folder, {"sign", "--key", folder / "key.pem", folder / "HotfixConfig.xml"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "zorbly-content: cannot read " + folder / "HotfixConfig.xml" + "\n");
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "HotfixConfig.sig.txt"));
}

// One line before any bundle is tried, instead of an error for each.
TEST(ContentTool, SyncRefusesADataFolderItCannotUse) {
    testing_support::TempFolder folder;
    const std::string file = folder.Write("plain", "a file, not a folder");
    // The address is not meant to be reached: the message must name the folder, not a failed
    // connection.
    const ProgramRun run = RunTool(folder, {"sync", "--data-dir", file, "--server", "http://127.0.0.1:1/"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "zorbly-content: the data folder " + file +
                           " cannot be used (Not a directory); choose another with --data-dir\n");
    EXPECT_EQ(run.out, "");
}

// Two servers on one port would share its requests between their folders.
TEST(ContentTool, ServeRefusesAPortInUse) {
    testing_support::TempFolder folder;
    testing_support::LoopbackServer other;
    other.Start();
    // The port is read after the start, and the other server lives until the end of this scope, so
    // the port stays taken while the tool runs.
    const std::string port = std::to_string(other.Port());
    const ProgramRun run = RunTool(folder, {"serve", folder.Path().string(), "--port", port});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err,
              "zorbly-content: cannot listen on 127.0.0.1:" + port + " (is another server using it?)\n");
    // Nothing may be announced on standard output before the port is really held.
    EXPECT_EQ(run.out, "");
}

}  // namespace
