/*
 * Builds a manifest from a small bundle root and checks both ways of writing it: into the root
 * itself, and as a server copy whose bundles may be compressed. The fixture lays out the same root
 * for each test, and Build has to run first because both writers take its result. Digests describe
 * the uncompressed bundles in either place.
 */
#include "bundles/ManifestBuilder.h"

#include <gtest/gtest.h>

#include <random>

#include "bundles/CryptUtils.h"
#include "support/TempFolder.h"

namespace {

// A fixed seed keeps the bytes the same on each run.
std::string NoiseOf(size_t size) {
    std::mt19937 random(3);
    std::string noise(size, '\0');
    for (char& c : noise) c = static_cast<char>(random());
    return noise;
}

class ManifestBuilderTest : public testing::Test {
  protected:
    testing_support::TempFolder dir;
    // 200008 bytes, nearly all one letter, so compressing it clearly pays.
    std::string text = std::string(200000, 'a') + "<Level/>";
    std::string noise = NoiseOf(100000);

    // Two bundles belong in the manifest. The one below Other and the manifest already there must
    // not be listed.
    void SetUp() override {
        dir.Write("root/AssetsBundle/ConfigData.assetbundle", text);
        dir.Write("root/AssetsBundle/UI/Game.assetbundle", noise);
        dir.Write("root/AssetsBundle/Other/Stray.assetbundle", "x");
        dir.Write("root/AssetsBundle/Manifest.json", "[]");
    }
};

TEST_F(ManifestBuilderTest, ListsAllowedBundlesSortedWithDigestAndSize) {
    AssetsBundleManifest manifest = ManifestBuilder::Build(dir / "root");
    // Stops the test here if the count is wrong, since the entries are then read by index.
    ASSERT_EQ(manifest.ResHashValues.size(), 2u);
    EXPECT_EQ(manifest.ResHashValues[0].first, "AssetsBundle/ConfigData.assetbundle");
    EXPECT_EQ(manifest.ResHashValues[0].second,
              AssetsBundleManifest::BundleInfo(CryptUtils::Md5(text), static_cast<int64_t>(text.size())));
    EXPECT_EQ(manifest.ResHashValues[1].first, "AssetsBundle/UI/Game.assetbundle");

    ASSERT_EQ(ManifestBuilder::Write(dir / "root", manifest), "");
    // The "[]" from the set-up must be replaced, not kept or added to.
    EXPECT_EQ(dir.Read("root/AssetsBundle/Manifest.json"), manifest.ToJson());
}

TEST_F(ManifestBuilderTest, ServerCopyIsCompressedWhereItPaysAndKeepsUncompressedDigests) {
    AssetsBundleManifest manifest = ManifestBuilder::Build(dir / "root");
    ASSERT_EQ(ManifestBuilder::WriteServerCopy(dir / "root", manifest, dir / "server"), "");

    EXPECT_EQ(dir.Read("server/AssetsBundle/Manifest.json"), manifest.ToJson());
    std::string compressed = dir / "server/AssetsBundle/ConfigData.assetbundle";
    EXPECT_TRUE(CryptUtils::IsLZMACompressFile(compressed));
    ASSERT_EQ(CryptUtils::DecompressFileLZMA(compressed, dir / "decoded"), "");
    // Compares after decoding, because the digest of the packed file itself would differ.
    EXPECT_EQ(CryptUtils::Md5FromFile(dir / "decoded"), manifest.ResHashValues[0].second.hash);
    // Random bytes do not shrink: served as they are.
    EXPECT_EQ(dir.Read("server/AssetsBundle/UI/Game.assetbundle"), noise);
}

}  // namespace
