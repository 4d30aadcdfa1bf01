#include "engine/data/AtomicFile.h"

#include <gtest/gtest.h>

#include "support/TempFolder.h"

namespace {
namespace fs = std::filesystem;

bool Present(const fs::path& path) {
    std::error_code ignored;
    return fs::exists(fs::symlink_status(path, ignored));
}

// Each failure leaves the old content in place and no temporary file behind. The full disk is
// /dev/full standing in for the temporary file; a folder in the file's place makes the rename fail.
TEST(AtomicFileTest, AFailedWriteKeepsTheOldFileAndRemovesItsTemporaryFile) {
    if (!Present("/dev/full")) GTEST_SKIP() << "no /dev/full to stand for a full disk";
    testing_support::TempFolder folder;
    const fs::path file = folder.Path() / "prefs.json";
    const fs::path temp = folder.Path() / "prefs.json.tmp";

    ASSERT_EQ(engine::WriteFileAtomically(file, "old"), "");
    fs::create_symlink("/dev/full", temp);
    const std::string fullDisk = engine::WriteFileAtomically(file, "new");
    EXPECT_NE(fullDisk.find("No space left on device"), std::string::npos) << fullDisk;
    EXPECT_FALSE(Present(temp));
    EXPECT_EQ(engine::ReadWholeFile(file), "old");

    const fs::path blocked = folder.Path() / "blocked";
    fs::create_directories(blocked / "child");
    EXPECT_NE(engine::WriteFileAtomically(blocked, "new"), "");
    EXPECT_FALSE(Present(folder.Path() / "blocked.tmp"));
    EXPECT_TRUE(fs::is_directory(blocked / "child"));
}

}  // namespace
