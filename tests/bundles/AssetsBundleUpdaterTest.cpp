/*
 * Follows bundles from the packaged folder into local storage. The manifest is compared with the
 * local files by digest, and bundles that are missing or differ are copied, decompressed where
 * needed and installed, with each stage reported through callbacks that the recorder turns into
 * event strings. This phase spreads over engine frames, so its tests must step the world until the
 * finish callback has come. CompareDiff, the path settings and the forced replacement do their
 * work inside the call and need no stepping.
 */
#include "bundles/AssetsBundleUpdater.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "BundleWorld.h"
#include "UpdaterPhaseTest.h"
#include "bundles/AssetsBundleManager.h"
#include "bundles/AssetsBundlePathSetting.h"
#include "bundles/BundleFiles.h"
#include "bundles/CryptUtils.h"
#include "engine/Log.h"
#include "support/LoopbackServer.h"

namespace {

using testing::ElementsAre;
using testing::HasSubstr;

// Runs the packaged phase to its end with all three callbacks tied to the inherited record, so a
// test sets up folders first and then reads the events and finish results.
class PackagedPhaseTest : public UpdaterPhaseTest {
  protected:
    void RunPackagedPhase() {
        AssetsBundleManager::UpdateBundleFromStreamingAssets(record.Download(), record.Predownload(),
                                                             record.Finish());
        // Steps frames until finish is reported or the wait limit passes. The ASSERT leaves only
        // this helper, so the checks after it in the test still run.
        ASSERT_TRUE(world.StepUntil([&] { return record.Finished(); }));
    }
};

TEST_F(PackagedPhaseTest, CopiesMissingBundlesAndDecompressesLzmaOnes) {
    std::string config(100000, 'c');
    // Put takes the digest over the plain text even for the compressed bundle, so the digest can
    // only match after decompression. The order of the entries here sets the order of the events
    // below.
    world.WriteManifest(world.packaged, {world.Put(world.packaged, kConfig, config, true),
                                         world.Put(world.packaged, kAtlas, "atlas bytes")});
    RunPackagedPhase();
    EXPECT_THAT(record.finishes, ElementsAre(true));
    // The "pre" event names all pending keys before the first one begins. The atlas gets an
    // "unzip" event although it is stored plain, and an "end" without text after the key stands
    // for success.
    EXPECT_THAT(record.events,
                ElementsAre("pre " + kConfig + "," + kAtlas, "begin " + kConfig, "unzip " + kConfig,
                            "end " + kConfig, "begin " + kAtlas, "unzip " + kAtlas, "end " + kAtlas));
    EXPECT_EQ(world.Local(kConfig), config);
    EXPECT_EQ(world.Local(kAtlas), "atlas bytes");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "拷贝StreamingAssets到本地文件全部完成"));
    // The folder for scenes must exist even though no scene bundle was copied.
    EXPECT_TRUE(std::filesystem::is_directory(world.data + "/AssetsBundle/Scene"));
}

TEST_F(PackagedPhaseTest, NothingToFetchFinishesInTheFrameAfterTheRequest) {
    world.WriteManifest(world.packaged, {world.Put(world.packaged, kConfig, "same")});
    // Equal content gives an equal digest, which leaves nothing to copy.
    world.Put(world.data, kConfig, "same");
    AssetsBundleManager::UpdateBundleFromStreamingAssets(record.Download(), record.Predownload(),
                                                         record.Finish());
    // Finish must not be called from inside the request, even with no work to do; it comes with
    // the next frame.
    EXPECT_FALSE(record.Finished());
    world.Step();
    EXPECT_THAT(record.finishes, ElementsAre(true));
    EXPECT_TRUE(record.events.empty());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "拷贝StreamingAssets到本地文件时，没有需要更新的文件"));
}

// An unreadable bundle leaves nothing; one whose digest disagrees is still installed, since the
// package is the only source of it.
TEST_F(PackagedPhaseTest, UnreadableBundleLeavesNoFileAndAMismatchedOneIsInstalledWithAWarning) {
    auto missing = world.Put(world.packaged, kHero, "hero");
    // Put both writes the file and returns its entry, so removing the file afterwards leaves a
    // manifest that lists a bundle the package lacks.
    std::filesystem::remove(world.packaged + "/" + kHero);
    auto damaged = world.Put(world.packaged, kAtlas, "atlas");
    // The changed text has the same five characters in length, so only the digest can tell the two
    // apart.
    world.dir.Write("packaged/" + kAtlas, "atlaz");  // differs from the listed digest
    world.WriteManifest(world.packaged, {missing, damaged, world.Put(world.packaged, kConfig, "config")});
    // The outdated local file makes the key count as changed. It must be gone at the end, although
    // the new one could not be read.
    world.Put(world.data, kHero, "old hero");
    RunPackagedPhase();
    // True means that the phase ran through the manifest, not that each bundle was installed; a
    // single failure shows up only in its "end" event.
    EXPECT_THAT(record.finishes, ElementsAre(true));
    EXPECT_THAT(record.events,
                testing::Contains("end " + kHero + ": 拷贝StreamingAssets中的" + kHero + "错误!"));
    EXPECT_THAT(record.events, testing::Contains("end " + kAtlas));
    EXPECT_EQ(world.Local(kHero), "<missing>");
    EXPECT_EQ(world.Local(kAtlas), "atlaz");
    EXPECT_EQ(world.Local(kConfig), "config");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, kAtlas + " does not match its manifest digest"));
}

TEST_F(PackagedPhaseTest, UndecodableLzmaBundleIsReportedAndNotInstalled) {
    auto entry = world.Put(world.packaged, kConfig, std::string(50000, 'x'), true);
    std::string packed = world.dir.Read("packaged/" + kConfig);
    // Keeping the first half leaves the start of the LZMA data intact, so the failure comes from
    // decoding and not from a missing file.
    world.dir.Write("packaged/" + kConfig, packed.substr(0, packed.size() / 2));
    world.WriteManifest(world.packaged, {entry});
    RunPackagedPhase();
    EXPECT_THAT(record.finishes, ElementsAre(true));
    EXPECT_THAT(record.events.back(), HasSubstr("end " + kConfig + ": LZMA"));
    EXPECT_EQ(world.Local(kConfig), "<missing>");
}

TEST_F(PackagedPhaseTest, RefusedKeysAreNeitherFetchedNorWritten) {
    world.dir.Write("packaged/settings.json", "{}");
    world.dir.Write("packaged/AssetsBundle/Other/x.assetbundle", "x");
    // Digests and sizes fit the contents, so an entry can be refused for its key alone.
    world.WriteManifest(world.packaged, {{"AssetsBundle/../settings.json", {CryptUtils::Md5("{}"), 2}},
                                         {"AssetsBundle/Other/x.assetbundle", {CryptUtils::Md5("x"), 1}},
                                         {"AssetsBundle/Manifest.json", {CryptUtils::Md5("[]"), 2}},
                                         world.Put(world.packaged, kConfig, "config")});
    RunPackagedPhase();
    EXPECT_THAT(record.events,
                ElementsAre("pre " + kConfig, "begin " + kConfig, "unzip " + kConfig, "end " + kConfig));
    EXPECT_FALSE(BundleFiles::Exists(world.dir / "settings.json"));
    EXPECT_FALSE(BundleFiles::Exists(world.data + "/AssetsBundle/Other"));
    EXPECT_FALSE(BundleFiles::Exists(world.data + "/AssetsBundle/Manifest.json"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "AssetsBundle/../settings.json"));
}

TEST_F(PackagedPhaseTest, MissingOrBrokenManifestEndsThePhaseWithFalse) {
    // The null case has to come first, because it needs a folder without a manifest and the later
    // rounds write one that stays. The cast gives all list elements the same type, which a bare
    // nullptr would prevent.
    for (const char* manifest : {static_cast<const char*>(nullptr), "[{\"path\":\"x\"}]", "not json"}) {
        if (manifest) world.dir.Write("packaged/AssetsBundle/Manifest.json", manifest);
        // The record is emptied each round; otherwise the finish result of the round before would
        // end the wait at once.
        record = {};
        RunPackagedPhase();
        EXPECT_THAT(record.finishes, ElementsAre(false)) << (manifest ? manifest : "no manifest");
        EXPECT_TRUE(record.events.empty());
    }
}

TEST_F(PackagedPhaseTest, SecondRequestWhileRunningIsIgnored) {
    world.WriteManifest(world.packaged, {world.Put(world.packaged, kConfig, std::string(100000, 'c'), true)});
    UpdaterRecorder ignored;
    AssetsBundleManager::UpdateBundleFromStreamingAssets(record.Download(), record.Predownload(),
                                                         record.Finish());
    // The second request goes straight to the updater with its own recorder, so any callback it
    // triggered would show up there.
    AssetsBundleManager::Instance()->updater()->UpdateBundleFromStreamingAssets(
        ignored.Download(), ignored.Predownload(), ignored.Finish());
    ASSERT_TRUE(world.StepUntil([&] { return record.Finished(); }));
    // A few frames more give a second run that was queued instead of dropped time to show itself.
    world.Step(3);
    EXPECT_THAT(record.finishes, ElementsAre(true));
    EXPECT_TRUE(ignored.events.empty());
    EXPECT_TRUE(ignored.finishes.empty());
}

TEST(CompareDiffTest, ListsMissingAndChangedFilesInManifestOrder) {
    BundleWorld world;
    AssetsBundleManifest manifest;
    auto same = world.Put(world.data, kConfig, "same");
    manifest.Add("AssetsBundle/UI/Missing.assetbundle", {CryptUtils::Md5("m"), 1});
    manifest.Add(same.first, same.second);
    manifest.Add(kAtlas, {CryptUtils::Md5("new atlas"), 9});
    // "old atlas" and "new atlas" are both nine characters long, so the file is listed because of
    // its digest and not its size.
    world.Put(world.data, kAtlas, "old atlas");
    auto lowerCase = world.Put(world.data, kHero, "hero");
    // The digest is compared with regard to case: the hero file has the right content, yet is
    // listed as changed because its manifest digest is in lower case.
    for (char& c : lowerCase.second.hash) c = static_cast<char>(std::tolower(c));
    manifest.Add(lowerCase.first, lowerCase.second);

    auto files = AssetsBundleUpdater::CompareDiff(manifest);
    std::vector<std::string> keys;
    for (const auto& file : files) keys.push_back(file.key);
    EXPECT_THAT(keys, ElementsAre("AssetsBundle/UI/Missing.assetbundle", kAtlas, kHero));
    // Each listed file carries its key, the full local path it will be written to and the size
    // from the manifest, here 9.
    EXPECT_EQ(files[1], AssetsBundleUpdater::DownloadFile(kAtlas, world.data + "/" + kAtlas, 9));

    AssetsBundleManifest matching;
    matching.Add(same.first, same.second);
    EXPECT_TRUE(AssetsBundleUpdater::CompareDiff(matching).empty());
}

TEST(PathSettingTest, FolderPropertiesCreateTheirFolders) {
    BundleWorld world;
    const std::string root = world.data + "/AssetsBundle";
    // Asking for the path creates the folder that holds the file, but neither the file itself nor
    // the sibling folders, as the next checks show.
    EXPECT_EQ(AssetsBundlePathSetting::ConfigDataFilePath(), root + "/ConfigData.assetbundle");
    EXPECT_TRUE(std::filesystem::is_directory(root));
    EXPECT_FALSE(std::filesystem::exists(root + "/Model"));
    EXPECT_FALSE(std::filesystem::exists(root + "/ConfigData.assetbundle"));
    EXPECT_EQ(AssetsBundlePathSetting::ModelPath(), root + "/Model");
    EXPECT_TRUE(std::filesystem::is_directory(root + "/Model"));
    std::filesystem::remove_all(root);
    AssetsBundlePathSetting::EnsureAllPath();
    for (const char* kind : {"/Model", "/UI", "/Scene"})
        EXPECT_TRUE(std::filesystem::is_directory(root + kind));
}

TEST(ForceReplaceTest, ReplacesLocalStorageByThePackagedBundles) {
    BundleWorld world;
    engine::LogCapture log;
    auto missing = world.Put(world.packaged, kHero, "hero");
    std::filesystem::remove(world.packaged + "/" + kHero);
    const std::string scene = "AssetsBundle/Scene/Menu.assetbundle";
    auto mismatched = world.Put(world.packaged, scene, "menu");
    world.dir.Write("packaged/" + scene, "menv");
    world.WriteManifest(world.packaged,
                        {world.Put(world.packaged, kConfig, "config", true), missing, mismatched});
    // The atlas is not in the manifest and the hero can't be read from the package, so both local
    // files must vanish rather than survive as leftovers.
    world.Put(world.data, kAtlas, "stale atlas");
    world.Put(world.data, kHero, "stale hero");
    AssetsBundleManager::ForceReplaceBundleFromStreamingAssets();
    // The results are checked without stepping a frame, since the replacement is complete when the
    // call returns.
    EXPECT_EQ(world.Local(kConfig), "config");
    EXPECT_EQ(world.Local(kAtlas), "<missing>");
    EXPECT_EQ(world.Local(kHero), "<missing>");
    // As in the stepped phase, a bundle with the wrong digest is installed anyway and only causes
    // a warning.
    EXPECT_EQ(world.Local(scene), "menv");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, scene + " does not match its manifest digest"));
    EXPECT_TRUE(std::filesystem::is_directory(world.data + "/AssetsBundle/UI"));
}

}  // namespace
