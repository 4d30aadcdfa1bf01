/*
 * Checks how the engine's folders are chosen from environment values, command-line arguments and
 * the program's own location. Overrides are static state in Paths: once set they hold for later
 * calls, so the fixture clears them after each test and the tests of defaults can start without
 * them.
 */
#include "engine/data/Paths.h"

#include <gtest/gtest.h>

#include "support/TempFolder.h"

namespace {
namespace fs = std::filesystem;
using engine::Paths;

class PathsTest : public ::testing::Test {
  protected:
    void TearDown() override { Paths::ResetOverrides(); }
};

TEST_F(PathsTest, DefaultPersistentFolderFollowsTheEnvironment) {
    struct Case {
        const char* xdg;
        const char* home;
        fs::path expected;
    };
    const Case cases[] = {
        {"/xdg/data", "/home/ann", "/xdg/data/zorbly"},
        {nullptr, "/home/ann", "/home/ann/.local/share/zorbly"},
        {"", "/home/ann", "/home/ann/.local/share/zorbly"},
        // A relative XDG_DATA_HOME is invalid and ignored.
        {"relative/data", "/home/ann", "/home/ann/.local/share/zorbly"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Paths::DefaultPersistentDataPath(c.xdg, c.home), c.expected) << (c.xdg ? c.xdg : "unset");
}

TEST_F(PathsTest, ArgumentsOverrideEveryFolderAndThePersistentOneIsCreated) {
    testing_support::TempFolder folder;
    const fs::path data = folder.Path() / "player" / "data";
    // The first entry is the program name, and --headless, which names no folder, must be passed
    // over without upsetting the pairs that follow.
    Paths::ApplyArguments({"zorbly", "--headless", "--data-dir", data.string(), "--streaming-assets", "/sa",
                           "--data-path", "/content", "--resources", "/assets"});
    EXPECT_EQ(Paths::PersistentDataPath(), data);
    EXPECT_TRUE(fs::is_directory(data));
    EXPECT_EQ(Paths::StreamingAssetsPath(), "/sa");
    EXPECT_EQ(Paths::DataPath(), "/content");
    EXPECT_EQ(Paths::ResourcesRoot(), "/assets");
}

TEST_F(PathsTest, DefaultsPointAtTheBinaryAndTheSourceTree) {
    EXPECT_EQ(Paths::StreamingAssetsPath().filename(), "StreamingAssets");
    EXPECT_TRUE(fs::is_directory(Paths::StreamingAssetsPath().parent_path()));
    EXPECT_EQ(Paths::DataPath(), fs::path(ZORBLY_SOURCE_DIR) / "content");
    EXPECT_EQ(Paths::ResourcesRoot(), fs::path(ZORBLY_SOURCE_DIR) / "assets");
}

TEST_F(PathsTest, OnlyAProgramInItsBuildFolderEditsTheSourceTreeAnInstalledOneItsDataFolder) {
    testing_support::TempFolder folder;
    // The installed cases expect "levels" below the persistent folder, so that folder has to be
    // set before DefaultDataPath is called.
    Paths::SetPersistentDataPath(folder.Path());
    const fs::path build = "/src/zorbly/build", source = "/src/zorbly/content";
    const fs::path installed = folder.Path() / "levels";
    // The match goes by normalised path components: build/../build still counts as the build
    // folder, build-other merely shares its leading characters, and /src/zorbly is its parent, so
    // the last two get the data folder.
    const std::pair<fs::path, fs::path> cases[] = {
        {"/src/zorbly/build", source},          {"/src/zorbly/build/tools/zorbly-levels", source},
        {"/src/zorbly/build/../build", source}, {"/usr/lib/zorbly", installed},
        {"/src/zorbly/build-other", installed}, {"/src/zorbly", installed},
    };
    for (const auto& [program, expected] : cases)
        EXPECT_EQ(Paths::DefaultDataPath(program, build, source), expected) << program;
}

}  // namespace
