/*
 * Tests how bundles are packed and read as zip archives, with real folders for the normal case and
 * hand-built archives for damaged ones. Opening checks only that the file is an archive; the
 * faults of single entries come to light in Read, which returns false, logs the reason and leaves
 * no data behind. The cap given to Open limits the unpacked size of an entry, so it must hold
 * against what a header claims as well as against the real size.
 */
#include "bundles/BundleArchive.h"

#include <gtest/gtest.h>

#include "ZipFixture.h"
#include "bundles/BundleFiles.h"
#include "bundles/CryptUtils.h"
#include "engine/Log.h"
#include "support/TempFolder.h"

namespace {

using engine::LogCapture;
using engine::LogLevel;

// 64 MiB, that is 64 * 2^20 = 67108864 bytes: far above the honest entries here and below the
// forged claim of 1 GiB.
constexpr uint64_t kCap = 64ull << 20;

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

    auto archive = BundleArchive::Open(dir / "out.assetbundle", kCap);
    ASSERT_TRUE(archive);
    // The paths are sorted by character and not by number, so Level_10 stands before Level_7. The
    // file whose name begins with a dot is left out.
    EXPECT_EQ(archive->Paths(),
              (std::vector<std::string>{"LevelInfo.xml", "Levels/Level_10.txt", "Levels/Level_7.txt"}));
    EXPECT_EQ(archive->FindByStem("Level_7"), "Levels/Level_7.txt");
    EXPECT_EQ(archive->FindByStem("LevelInfo"), "LevelInfo.xml");
    // The whole stem has to match, so "Level_1" must not find Level_10.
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
    // Moving one file's time back by 30 hours shows that file times don't reach the archive.
    // Updates compare digests, so a stored time would make an unchanged bundle look new.
    std::filesystem::last_write_time(dir / "src/a.txt",
                                     std::filesystem::file_time_type::clock::now() - std::chrono::hours(30));
    ASSERT_EQ(BundleArchive::Pack(dir / "src", dir / "two"), "");
    EXPECT_EQ(CryptUtils::Md5FromFile(dir / "one"), CryptUtils::Md5FromFile(dir / "two"));
}

TEST(BundleArchiveTest, RefusesWhatIsNotABundle) {
    testing_support::TempFolder dir;
    dir.Write("plain.assetbundle", "this is not a zip archive");
    EXPECT_FALSE(BundleArchive::Open(dir / "plain.assetbundle", kCap));
    EXPECT_FALSE(BundleArchive::Open(dir / "missing.assetbundle", kCap));
    std::filesystem::create_directories(dir.Path() / "empty");
    EXPECT_NE(BundleArchive::Pack(dir / "empty", dir / "out"), "");
    EXPECT_NE(BundleArchive::Pack(dir / "absent", dir / "out"), "");
    // A failed Pack must not leave an output file that could later be taken for a bundle.
    EXPECT_FALSE(BundleFiles::Exists(dir / "out"));
}

// Starts from a correct entry and changes only the claimed size, so that a refusal can be traced
// to that one field.
ZipEntry Forged(std::string data, uint64_t claimedSize, bool zip64 = false) {
    ZipEntry entry = HonestEntry("Text.txt", std::move(data), zip64);
    entry.claimedSize = claimedSize;
    return entry;
}

// Headers that lie about an entry: each read must end in a logged refusal, without allocating what
// the header claims.
TEST(BundleArchiveTest, EntriesWhoseHeadersLieAreRefused) {
    ZipEntry badChecksum = HonestEntry("Text.txt", "good text");
    // Flipping the lowest bit spoils the checksum while data and sizes stay right.
    badChecksum.crc ^= 1;
    // Three claims lie above the 64 MiB cap; 16 TiB needs the 64-bit size field of zip64. The next
    // two stay under the cap and are wrong in either direction: 1000 bytes held but 10 claimed,
    // and 4 held but 1000 claimed.
    const struct {
        const char* what;
        ZipEntry entry;
        const char* reason;
    } cases[] = {
        {"claims 0xFFFFFFF0 bytes", Forged("tiny", 0xFFFFFFF0), "more than the entry cap"},
        {"zip64 claims 16 TiB", Forged("tiny", 16ull << 40, true), "more than the entry cap"},
        {"claims 1 GiB", Forged("tiny", 1ull << 30), "more than the entry cap"},
        {"holds more than it claims", Forged(std::string(1000, 'a'), 10), "more bytes than its header"},
        {"holds less than it claims", Forged("tiny", 1000), "Text.txt"},
        {"checksum disagrees", badChecksum, "CRC"},
    };
    for (const auto& c : cases) {
        testing_support::TempFolder dir;
        auto archive = BundleArchive::Open(dir.Write("forged.zip", BuildZip({c.entry})), kCap);
        // The archive itself opens in each case, because the lie is found only when the entry is
        // read.
        ASSERT_TRUE(archive) << c.what;
        LogCapture log;
        Bytes bytes;
        EXPECT_FALSE(archive->Read("Text.txt", bytes)) << c.what;
        EXPECT_TRUE(bytes.empty()) << c.what;
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.reason)) << c.what;
    }
}

TEST(BundleArchiveTest, HonestEntriesOfTheSameBuildReadBack) {
    testing_support::TempFolder dir;
    const std::string large(200000, 'z');  // spans several read chunks and deflate blocks
    auto archive = BundleArchive::Open(
        dir.Write("honest.zip", BuildZip({HonestEntry("a.txt", "alpha"), HonestEntry("b.txt", large, true),
                                          HonestEntry("empty.txt", "")})),
        kCap);
    ASSERT_TRUE(archive);
    EXPECT_EQ(ReadEntry(*archive, "a.txt"), "alpha");
    EXPECT_EQ(ReadEntry(*archive, "b.txt"), large);
    // An empty entry is a successful read of zero bytes, unlike a missing one, for which Read
    // returns false.
    EXPECT_EQ(ReadEntry(*archive, "empty.txt"), "");
}

TEST(BundleArchiveTest, TheCapIsInclusiveAndChecksTheRealSize) {
    testing_support::TempFolder dir;
    dir.Write("src/Level.txt", std::string(4096, 'x'));
    ASSERT_EQ(BundleArchive::Pack(dir / "src", dir / "out"), "");
    // An entry exactly as large as the cap passes, and 4095 is one byte too few. The text is one
    // repeated letter that packs into far less, so it is the unpacked size that counts.
    EXPECT_EQ(ReadEntry(*BundleArchive::Open(dir / "out", 4096), "Level.txt").size(), 4096u);
    LogCapture log;
    Bytes bytes;
    EXPECT_FALSE(BundleArchive::Open(dir / "out", 4095)->Read("Level.txt", bytes));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "more than the entry cap of 4095"));
}

// Whatever cap the settings give, a claim no memory can hold ends in a logged refusal.
TEST(BundleArchiveTest, AClaimBeyondAnyMemoryIsRefusedUnderAnUnboundedCap) {
    testing_support::TempFolder dir;
    // 1 << 63 is about 9.2e18 bytes. With UINT64_MAX as cap the claim passes the cap check, so the
    // refusal has to come from the attempt to hold it in memory.
    auto archive = BundleArchive::Open(dir.Write("forged.zip", BuildZip({Forged("tiny", 1ull << 63, true)})),
                                       UINT64_MAX);
    ASSERT_TRUE(archive);
    LogCapture log;
    Bytes bytes;
    EXPECT_FALSE(archive->Read("Text.txt", bytes));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "does not fit in memory"));
}

// One flipped data byte of an entry stored without compression changes nothing but its checksum.
TEST(BundleArchiveTest, ACorruptedStoredEntryIsRefused) {
    testing_support::TempFolder dir;
    const std::string content = "stored entries are copied as they are";
    dir.Write("src/Atlas.png", content);
    ASSERT_EQ(BundleArchive::Pack(dir / "src", dir / "good"), "");
    std::string bytes = dir.Read("good");
    // The content can be found as it is only because the png is stored without compression; if it
    // were deflated, the ASSERT below would stop the test.
    const size_t at = bytes.find(content);
    ASSERT_NE(at, std::string::npos);
    // Turns the "r" of "stored" into "R". The length and all headers stay the same, which leaves
    // the checksum as the only witness.
    bytes[at + 3] ^= 0x20;
    auto archive = BundleArchive::Open(dir.Write("bad", bytes), kCap);
    ASSERT_TRUE(archive);
    LogCapture log;
    Bytes read;
    EXPECT_FALSE(archive->Read("Atlas.png", read));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "CRC"));
}

}  // namespace
