/*
 * Checks the MD5 digests and the LZMA file coding on real files in a temporary folder. Content is
 * packed, the header bytes are inspected, and the result is decoded in one pass or in slices and
 * compared with the original. Streams that are cut, corrupted or too large must fail and leave no
 * output file behind. An empty string means success when it comes from compressing or
 * decompressing, but failure when it comes from the digest of a file.
 */
#include "bundles/CryptUtils.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>

#include "bundles/BundleFiles.h"
#include "bundles/LzmaFileCoder.h"
#include "support/TempFolder.h"

namespace {

// Repeated markup lets the text shrink, while the random byte after each line keeps it from being
// one plain pattern. The fixed seed gives the same text on each run. The loop may overshoot by
// part of a line, and the final resize cuts it to the exact size.
std::string MixedContent(size_t size) {
    std::mt19937 random(7);
    std::string text;
    while (text.size() < size) {
        text += "<Item Type=\"SingleWall\" IndexX=\"" + std::to_string(random() % 20) + "\"/>\n";
        text += static_cast<char>(random());
    }
    text.resize(size);
    return text;
}

// The digest covers the bytes as they are stored, so text outside ASCII must give the same result
// from memory and from a file. An empty file has a real digest, which sets it apart from an
// unreadable one.
TEST(CryptUtilsMd5Test, KnownDigestsInUpperCaseHex) {
    struct Case {
        std::string text;
        const char* digest;
    } cases[] = {
        {"", "D41D8CD98F00B204E9800998ECF8427E"},
        {"abc", "900150983CD24FB0D6963F7D28E17F72"},
        {"下载", "F26EF914245883C80F181C4AADE2ED04"},
    };
    testing_support::TempFolder dir;
    for (const Case& c : cases) {
        EXPECT_EQ(CryptUtils::Md5(c.text), c.digest) << c.text;
        EXPECT_EQ(CryptUtils::Md5FromFile(dir.Write("f", c.text)), c.digest) << c.text;
    }
}

TEST(CryptUtilsMd5Test, FileLargerThanOneBlockMatchesTextDigest) {
    testing_support::TempFolder dir;
    // 3 MiB + 17 is 3145745 bytes, which is no multiple of MD5's 64-byte block, so the padding of
    // a partial last block is covered too.
    std::string content = MixedContent(3 * 1024 * 1024 + 17);
    EXPECT_EQ(CryptUtils::Md5FromFile(dir.Write("big", content)), CryptUtils::Md5(content));
}

TEST(CryptUtilsMd5Test, UnreadableFileGivesEmptyDigest) {
    testing_support::TempFolder dir;
    EXPECT_EQ(CryptUtils::Md5FromFile(dir / "missing"), "");
}

// The head is a property byte, 0x5D, and then the dictionary size with its low byte first: 00 00
// 40 00 reads as 0x00400000, or 4 MiB. With four bytes the missing last one counts as zero, which
// still gives 4 MiB; with three the size reads as 0 and is refused.
TEST(CryptUtilsLzmaTest, RecognitionAcceptsOnlyTheFourMiBTag) {
    struct Case {
        // Built with an explicit length where it holds zero bytes, as a plain literal would end at
        // the first of them.
        std::string head;
        bool compressed;
    } cases[] = {
        {std::string("\x5D\x00\x00\x40\x00", 5), true},
        {std::string("\x5D\x00\x00\x40", 4), true},
        {std::string("\x5D\x00\x00\x80\x00", 5), false},  // 8 MiB dictionary
        {std::string("\x5D\x00\x00", 3), false},          // short file, zero-padded
        {"", false},
        {"PK\x03\x04", false},
    };
    testing_support::TempFolder dir;
    for (const Case& c : cases) {
        EXPECT_EQ(CryptUtils::IsLZMACompressFile(dir.Write("f", c.head)), c.compressed);
    }
    EXPECT_FALSE(CryptUtils::IsLZMACompressFile(dir / "missing"));
}

TEST(CryptUtilsLzmaTest, WriterProducesTaggedHeaderWithRealSizeAndRoundTrips) {
    testing_support::TempFolder dir;
    std::string content = MixedContent(2 * 1024 * 1024 + 5);
    std::string plain = dir.Write("plain", content);
    ASSERT_EQ(CryptUtils::CompressFileLZMA(plain, dir / "packed"), "");
    std::string packed = dir.Read("packed");
    // The header is 5 tag bytes and 8 size bytes. Stopping here keeps the reads up to index 12 in
    // bounds.
    ASSERT_GE(packed.size(), 13u);
    EXPECT_EQ(packed.substr(0, 5), std::string("\x5D\x00\x00\x40\x00", 5));
    uint64_t declared = 0;
    // Walks from the high byte down to the low one. For 2097157 (0x200005) the value is 0x20 after
    // index 7, 0x2000 after 6 and 0x200005 after 5. The cast keeps bytes above 0x7F from being
    // sign-extended.
    for (int i = 12; i >= 5; --i) declared = declared << 8 | static_cast<uint8_t>(packed[i]);
    EXPECT_EQ(declared, content.size());
    EXPECT_TRUE(CryptUtils::IsLZMACompressFile(dir / "packed"));

    ASSERT_EQ(CryptUtils::DecompressFileLZMA(dir / "packed", dir / "out"), "");
    EXPECT_EQ(dir.Read("out"), content);
}

TEST(CryptUtilsLzmaTest, DecodesUnknownSizeStreamWithEndMarker) {
    if (std::system("command -v xz >/dev/null 2>&1") != 0) GTEST_SKIP() << "xz not installed";
    testing_support::TempFolder dir;
    std::string content = MixedContent(300000);
    dir.Write("plain", content);
    // The stream comes from another encoder, which does not write the size into the header, so the
    // decoder has to stop at the end marker. The quotes keep a folder name with spaces in one
    // piece.
    std::string command = "xz --format=lzma -c '" + (dir / "plain") + "' > '" + (dir / "xz.lzma") + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    ASSERT_EQ(CryptUtils::DecompressFileLZMA(dir / "xz.lzma", dir / "out"), "");
    EXPECT_EQ(dir.Read("out"), content);
}

// Where there are no threads the decode runs a bounded slice per frame: the slices stop near their
// budget, and together they write exactly what one pass writes.
TEST(CryptUtilsLzmaTest, SlicedDecodeStopsAtEachBudgetAndEndsWithTheWholeOutput) {
    testing_support::TempFolder dir;
    std::string content = MixedContent(3 * 1024 * 1024);
    ASSERT_EQ(CryptUtils::CompressFileLZMA(dir.Write("plain", content), dir / "packed"), "");
    std::string error;
    std::unique_ptr<LzmaFileCoder> coder = CryptUtils::StartDecompressFileLZMA(
        dir / "packed", dir / "out", CryptUtils::kDefaultLzmaOutputLimit, error);
    ASSERT_TRUE(coder) << error;
    constexpr uint64_t kSlice = 256 * 1024;
    // Counts the steps that end while still running. 3 MiB in slices of 256 KiB makes 12, and the
    // last of them may already report the finish, which leaves 11.
    int slices = 0;
    while (coder->Step(kSlice) == LzmaFileCoder::Status::Running) {
        ++slices;
        // Each unfinished step must write exactly its budget, so after the third one the total is
        // 786432 bytes.
        ASSERT_EQ(coder->bytesOut(), slices * kSlice);
    }
    // The slice that reaches the end may also see the end of the stream.
    EXPECT_GE(slices, static_cast<int>(content.size() / kSlice) - 1);
    ASSERT_EQ(coder->status(), LzmaFileCoder::Status::Finished) << coder->error();
    coder.reset();
    EXPECT_EQ(dir.Read("out"), content);

    // A damaged stream fails in the slice that meets the damage and leaves no output.
    std::string packed = dir.Read("packed");
    dir.Write("truncated", packed.substr(0, packed.size() / 2));
    // The target still holds the whole output of the first run, so its absence at the end shows
    // that a failed decode does not leave an older file there either.
    coder = CryptUtils::StartDecompressFileLZMA(dir / "truncated", dir / "out",
                                                CryptUtils::kDefaultLzmaOutputLimit, error);
    // Half a stream still has an intact header, so starting succeeds and the damage shows up in a
    // later step.
    ASSERT_TRUE(coder) << error;
    while (coder->Step(kSlice) == LzmaFileCoder::Status::Running) {
    }
    EXPECT_EQ(coder->status(), LzmaFileCoder::Status::Failed);
    EXPECT_FALSE(BundleFiles::Exists(dir / "out"));
}

TEST(CryptUtilsLzmaTest, DamagedStreamsFailAndLeaveNoOutput) {
    testing_support::TempFolder dir;
    std::string content = MixedContent(500000);
    ASSERT_EQ(CryptUtils::CompressFileLZMA(dir.Write("plain", content), dir / "packed"), "");
    std::string packed = dir.Read("packed");
    std::string corrupted = packed;
    // Begins beyond the 13 header bytes, so the header stays valid and the error has to be found
    // in the data. XOR with a value other than zero changes each byte it touches.
    for (size_t i = 100; i < corrupted.size(); i += 97) corrupted[i] ^= 0x5A;
    // The cuts end at different points: 13 bytes are a complete header with no data, and 7 bytes
    // stop inside the size field.
    struct Case {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"truncated", packed.substr(0, packed.size() / 2)},
        {"header only", packed.substr(0, 13)},
        {"shorter than header", packed.substr(0, 7)},
        {"corrupted", corrupted},
    };
    for (const Case& c : cases) {
        dir.Write("damaged", c.bytes);
        EXPECT_NE(CryptUtils::DecompressFileLZMA(dir / "damaged", dir / "out"), "") << c.name;
        EXPECT_FALSE(BundleFiles::Exists(dir / "out")) << c.name;
    }
}

TEST(CryptUtilsLzmaTest, OutputLimitStopsDeclaredAndUndeclaredExpansion) {
    testing_support::TempFolder dir;
    std::string zeros(4 * 1024 * 1024, '\0');
    ASSERT_EQ(CryptUtils::CompressFileLZMA(dir.Write("zeros", zeros), dir / "packed"), "");
    // The header declares 4 MiB against a limit of 1 MiB, so the declared size is enough to refuse
    // it.
    EXPECT_THAT(CryptUtils::DecompressFileLZMA(dir / "packed", dir / "out", 1024 * 1024),
                testing::HasSubstr("limit"));
    EXPECT_FALSE(BundleFiles::Exists(dir / "out"));

    // The same stream with the size field set to "unknown": only counting the output can stop it.
    std::string packed = dir.Read("packed");
    // Keeps the 5 tag bytes, overwrites the 8 size bytes and takes the data from byte 13 on
    // unchanged.
    std::string undeclared = packed.substr(0, 5) + std::string(8, '\xFF') + packed.substr(13);
    dir.Write("undeclared", undeclared);
    EXPECT_THAT(CryptUtils::DecompressFileLZMA(dir / "undeclared", dir / "out", 1024 * 1024),
                testing::HasSubstr("limit"));
    EXPECT_FALSE(BundleFiles::Exists(dir / "out"));
    // The same file decodes under the default limit, which shows that the limit and not the stream
    // caused the failures above.
    EXPECT_EQ(CryptUtils::DecompressFileLZMA(dir / "packed", dir / "out"), "");
    EXPECT_EQ(dir.Read("out"), zeros);
}

}  // namespace
