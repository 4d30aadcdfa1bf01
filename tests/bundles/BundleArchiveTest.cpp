#include "bundles/BundleArchive.h"

#include <gtest/gtest.h>

#include "bundles/BundleFiles.h"
#include "bundles/CryptUtils.h"
#include "support/TempFolder.h"

namespace {

std::string ReadEntry(const BundleArchive& archive, const std::string& path) {
    Bytes bytes;
    EXPECT_TRUE(archive.Read(path, bytes)) << path;
    return std::string(bytes.begin(), bytes.end());
}

TEST(BundleArchiveTest, PacksFolderAndFindsEntriesByStemInAnyFolder) {
    testing_support::TempFolder dir;
    dir.Write("src/LevelInfo.xml", "<LevelInfo/>");
    dir.Write("src/Levels/Level_7.txt", "<Level7/>");
    dir.Write("src/Levels/Level_10.txt", "<Level10/>");
    dir.Write("src/.hidden", "x");
    ASSERT_EQ(BundleArchive::Pack(dir / "src", dir / "out.assetbundle"), "");

    auto archive = BundleArchive::Open(dir / "out.assetbundle");
    ASSERT_TRUE(archive);
    EXPECT_EQ(archive->Paths(),
              (std::vector<std::string>{"LevelInfo.xml", "Levels/Level_10.txt", "Levels/Level_7.txt"}));
    EXPECT_EQ(archive->FindByStem("Level_7"), "Levels/Level_7.txt");
    EXPECT_EQ(archive->FindByStem("LevelInfo"), "LevelInfo.xml");
    EXPECT_EQ(archive->FindByStem("Level_1"), "");
    EXPECT_EQ(ReadEntry(*archive, "Levels/Level_7.txt"), "<Level7/>");
    Bytes ignored;
    EXPECT_FALSE(archive->Read("Levels/Level_1.txt", ignored));
}

TEST(BundleArchiveTest, PackingTheSameFolderTwiceGivesTheSameBytes) {
    testing_support::TempFolder dir;
    dir.Write("src/a.txt", "alpha");
    dir.Write("src/b/c.png", "not really a png");
    ASSERT_EQ(BundleArchive::Pack(dir / "src", dir / "one"), "");
    std::filesystem::last_write_time(dir / "src/a.txt",
                                     std::filesystem::file_time_type::clock::now() - std::chrono::hours(30));
    ASSERT_EQ(BundleArchive::Pack(dir / "src", dir / "two"), "");
    EXPECT_EQ(CryptUtils::Md5FromFile(dir / "one"), CryptUtils::Md5FromFile(dir / "two"));
}

TEST(BundleArchiveTest, RefusesWhatIsNotABundle) {
    testing_support::TempFolder dir;
    dir.Write("plain.assetbundle", "this is not a zip archive");
    EXPECT_FALSE(BundleArchive::Open(dir / "plain.assetbundle"));
    EXPECT_FALSE(BundleArchive::Open(dir / "missing.assetbundle"));
    std::filesystem::create_directories(dir.Path() / "empty");
    EXPECT_NE(BundleArchive::Pack(dir / "empty", dir / "out"), "");
    EXPECT_NE(BundleArchive::Pack(dir / "absent", dir / "out"), "");
    EXPECT_FALSE(BundleFiles::Exists(dir / "out"));
}

}  // namespace
