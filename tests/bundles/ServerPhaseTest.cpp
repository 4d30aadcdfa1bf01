/*
 * Runs the update from a web server against a loopback server inside the test process. A test puts
 * bundles and a manifest below world.server, starts the phase through AssetsBundleManager and
 * steps the world until the finish callback has been recorded. It then compares the recorded
 * callbacks, the installed files, the log and the requested paths. Files and manifest have to be
 * in place before the phase starts. The server answers on threads of its own, so the request list
 * is shared between threads and guarded by a mutex.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <mutex>

#include "BundleWorld.h"
#include "UpdaterPhaseTest.h"
#include "bundles/AssetsBundleManager.h"
#include "bundles/BundleFiles.h"
#include "bundles/CryptUtils.h"
#include "engine/Log.h"
#include "engine/data/Paths.h"
#include "support/LoopbackServer.h"

namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

const std::string kSlow = "AssetsBundle/UI/Slow.assetbundle";

class ServerPhaseTest : public UpdaterPhaseTest {
  protected:
    // The request log outlives the server: members go in reverse order, and the server's handlers may
    // still be logging a request until the server has stopped.
    std::mutex requestedMutex;
    // Filled by the server's logger and read through Requested(), both under the mutex.
    std::vector<std::string> requested;
    testing_support::LoopbackServer server;

    void SetUp() override {
        // The folder has to exist first, because httplib does not mount one that is missing. Files
        // are looked up when a request comes in, so tests can add them later.
        std::filesystem::create_directories(world.server);
        server.Routes().set_mount_point("/", world.server);
        // Answers late, so that a download spans frames and reports its progress.
        server.Routes().Get("/" + kSlow, [](const httplib::Request&, httplib::Response& response) {
            std::this_thread::sleep_for(std::chrono::milliseconds(150));
            response.set_content("slow", "application/octet-stream");
        });
        server.Routes().set_logger([this](const httplib::Request& request, const httplib::Response&) {
            std::lock_guard lock(requestedMutex);
            requested.push_back(request.path);
        });
        // Comes last, so that no request can arrive before the mount, the route and the logger are
        // set.
        server.Start();
    }

    // A failed assertion in here leaves just this helper and the calling test goes on, so the
    // tests check the recorded finishes next.
    void RunServerPhase(const std::string& address) {
        AssetsBundleManager::UpdateBundleFromWebService(record.Download(), record.Predownload(),
                                                        record.Finish(), record.Progress(), address);
        ASSERT_TRUE(world.StepUntil([&] { return record.Finished(); }));
    }
    // Returns a copy made under the lock, so the caller can examine it while the server may still
    // be logging.
    std::vector<std::string> Requested() {
        std::lock_guard lock(requestedMutex);
        return requested;
    }
};

TEST_F(ServerPhaseTest, DownloadsChangedAndMissingBundlesAndDecompressesThem) {
    // Three cases in one run: the config differs from the server's, the hero is the same on both
    // sides and the atlas is missing locally. The config is the one served compressed.
    std::string config(300000, 'n');
    world.Put(world.data, kConfig, "old config");
    world.Put(world.data, kHero, "hero");
    world.WriteManifest(
        world.server, {world.Put(world.server, kConfig, config, true), world.Put(world.server, kHero, "hero"),
                       world.Put(world.server, kAtlas, "atlas")});
    RunServerPhase(server.Url());  // no trailing "/": one is added
    // Matches the whole list, so a second call of the finish callback would fail here as well.
    EXPECT_THAT(record.finishes, ElementsAre(true));
    // The unzip step is reported for the atlas too, although it is served uncompressed.
    EXPECT_THAT(record.events,
                ElementsAre("pre " + kConfig + "," + kAtlas, "begin " + kConfig, "unzip " + kConfig,
                            "end " + kConfig, "begin " + kAtlas, "unzip " + kAtlas, "end " + kAtlas));
    EXPECT_EQ(world.Local(kConfig), config);
    EXPECT_EQ(world.Local(kAtlas), "atlas");
    // The exact list shows that the manifest is asked for first and the unchanged hero not at all.
    EXPECT_THAT(Requested(), ElementsAre("/AssetsBundle/Manifest.json", "/" + kConfig, "/" + kAtlas));
    for (float fraction : record.progress) {
        EXPECT_GE(fraction, 0.0f);
        EXPECT_LE(fraction, 1.0f);
    }
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "下载Bundle文件成功，且更新完成"));
}

TEST_F(ServerPhaseTest, ADownloadSpanningFramesReportsItsProgress) {
    // A loopback download can end within one frame; the late route makes this one span several.
    AssetsBundleManifest::Entry slow = world.Put(world.server, kSlow, "slow");
    // httplib looks in mounted folders before its routes, so a file left here would be sent at
    // once and the delay lost. The manifest entry stays right because the route answers with the
    // same four letters.
    std::filesystem::remove(world.server + "/" + kSlow);  // answered by the route, not the folder
    world.WriteManifest(world.server, {slow});
    RunServerPhase(server.Url("/"));
    EXPECT_THAT(record.finishes, ElementsAre(true));
    EXPECT_EQ(world.Local(kSlow), "slow");
    // Without this check the loop below would pass on an empty list.
    ASSERT_FALSE(record.progress.empty());
    for (float fraction : record.progress) {
        EXPECT_GE(fraction, 0.0f);
        EXPECT_LE(fraction, 1.0f);
    }
}

TEST_F(ServerPhaseTest, NothingToFetchCallsOnlyTheFinish) {
    world.WriteManifest(world.server, {world.Put(world.server, kConfig, "same")});
    world.Put(world.data, kConfig, "same");
    RunServerPhase(server.Url("/"));
    EXPECT_THAT(record.finishes, ElementsAre(true));
    // The announcement before the downloads is an event as well, so it must not come when there is
    // nothing to fetch.
    EXPECT_TRUE(record.events.empty());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "下载manifest成功，但无可更新文件"));
}

TEST_F(ServerPhaseTest, UnreachableServerEndsWithFalseAndTouchesNothing) {
    world.Put(world.data, kConfig, "kept");
    // The server has run and is now stopped, so its port is a real one that nobody listens on and
    // the connection is refused instead of timing out.
    server.Stop();
    RunServerPhase(server.Url("/"));
    EXPECT_THAT(record.finishes, ElementsAre(false));
    EXPECT_TRUE(record.events.empty());
    EXPECT_EQ(world.Local(kConfig), "kept");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "下载manifest失败"));
    EXPECT_THAT(AssetsBundleManager::Instance()->updater()->failure(), HasSubstr("Connection refused"));
}

TEST_F(ServerPhaseTest, MissingBundleStopsThePhaseBeforeLaterFiles) {
    world.Put(world.data, kHero, "old hero");
    // The entry is made while the file exists and the file is then removed, so the manifest
    // promises a bundle the server cannot deliver.
    auto atlas = world.Put(world.server, kAtlas, "atlas");
    std::filesystem::remove(world.server + "/" + kAtlas);
    // Order matters: the config comes before the missing atlas and the hero after it. The first
    // must therefore be installed and the last not even begun.
    world.WriteManifest(world.server, {world.Put(world.server, kConfig, "config"), atlas,
                                       world.Put(world.server, kHero, "new hero")});
    RunServerPhase(server.Url("/"));
    EXPECT_THAT(record.finishes, ElementsAre(false));
    // Guards the call of back(), which is undefined on an empty list.
    ASSERT_FALSE(record.events.empty());
    // A failed download ends with its name, a colon and the reason; a good one ends with the bare
    // name.
    EXPECT_THAT(record.events.back(), HasSubstr("end " + kAtlas + ": "));
    EXPECT_THAT(record.events, Not(Contains("begin " + kHero)));
    // What was installed before the failure stays installed.
    EXPECT_EQ(world.Local(kConfig), "config");
    EXPECT_EQ(world.Local(kHero), "old hero");
    EXPECT_THAT(Requested(), Not(Contains("/" + kHero)));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "下载Bundle文件失败"));
}

TEST_F(ServerPhaseTest, DamagedDownloadsAreNotInstalled) {
    // The first case arrives complete but one byte too long, so it takes a check against the
    // manifest to notice it. The second is cut in half and cannot be unpacked.
    struct Case {
        const char* name;
        bool compress;
        std::function<std::string(const std::string&)> damage;
    } cases[] = {
        {"corrupted", false, [](const std::string& good) { return good + "!"; }},
        {"truncated LZMA", true, [](const std::string& good) { return good.substr(0, good.size() / 2); }},
    };
    for (const Case& c : cases) {
        world.Put(world.data, kConfig, "previous");
        // The entry is taken from the good content and the damage is done afterwards, so the
        // manifest still describes the undamaged bundle.
        auto entry = world.Put(world.server, kConfig, std::string(80000, 'z'), c.compress);
        world.dir.Write("server/" + kConfig, c.damage(world.dir.Read("server/" + kConfig)));
        world.WriteManifest(world.server, {entry});
        // Without the reset the finish of the previous round would still be recorded, and the wait
        // would end before this round had run.
        record = {};
        RunServerPhase(server.Url("/"));
        EXPECT_THAT(record.finishes, ElementsAre(false)) << c.name;
        ASSERT_FALSE(record.events.empty()) << c.name;
        EXPECT_THAT(record.events.back(), HasSubstr("end " + kConfig + ": ")) << c.name;
        EXPECT_EQ(world.Local(kConfig), "previous") << c.name;
        EXPECT_FALSE(BundleFiles::Exists(world.data + "/" + kConfig + ".download")) << c.name;
    }
}

TEST_F(ServerPhaseTest, DownloadsAreVerifiedAgainstDigestsOfEitherCase) {
    auto entry = world.Put(world.server, kConfig, "served");
    // Digests are made in upper case, so this turns the manifest's one into the other form. The
    // inner cast is needed because tolower is undefined for negative values.
    for (char& c : entry.second.hash) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    world.WriteManifest(world.server, {entry});
    RunServerPhase(server.Url("/"));
    EXPECT_THAT(record.finishes, ElementsAre(true));
    EXPECT_EQ(world.Local(kConfig), "served");
}

TEST_F(ServerPhaseTest, ADownloadOntoAFullDiskLogsWhy) {
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full to stand for a full disk";
    // Gives the update something to preserve, and also creates the folder in which the link below
    // is placed.
    world.Put(world.data, kConfig, "previous");
    world.WriteManifest(world.server, {world.Put(world.server, kConfig, std::string(300000, 'c'))});
    // The download's partial file lands on a "disk" that is always full.
    std::filesystem::create_symlink("/dev/full", world.data + "/" + kConfig + ".download.part");
    RunServerPhase(server.Url("/"));
    EXPECT_THAT(record.finishes, ElementsAre(false));
    // The system's own reason has to reach the log, not just the general failure message.
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "No space left on device"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "下载Bundle文件失败"));
    EXPECT_EQ(world.Local(kConfig), "previous");
}

TEST_F(ServerPhaseTest, FinishCallbackMayStartTheServerPhase) {
    world.WriteManifest(world.packaged, {world.Put(world.packaged, kConfig, "packaged")});
    world.WriteManifest(world.server, {world.Put(world.server, kConfig, "served")});
    std::vector<bool> packagedFinish;
    // The second phase starts inside the callback that ends the first, so the updater must accept
    // a new run while it is still reporting the old one. Callbacks that are not wanted may be
    // null.
    AssetsBundleManager::UpdateBundleFromStreamingAssets(nullptr, nullptr, [&](bool success) {
        packagedFinish.push_back(success);
        AssetsBundleManager::UpdateBundleFromWebService(record.Download(), record.Predownload(),
                                                        record.Finish(), nullptr, server.Url("/"));
    });
    // Just the server phase reports to the record, so this waits through both phases. It also
    // keeps the captured locals alive until the callbacks have run.
    ASSERT_TRUE(world.StepUntil([&] { return record.Finished(); }));
    EXPECT_THAT(packagedFinish, ElementsAre(true));
    EXPECT_THAT(record.finishes, ElementsAre(true));
    EXPECT_EQ(world.Local(kConfig), "served");
}

TEST_F(ServerPhaseTest, PackagedAreaReachableOnlyByAddressIsFetched) {
    world.WriteManifest(world.server, {world.Put(world.server, kConfig, "packaged by address")});
    // The loopback server plays the packaged area here. Given a web address in place of a folder,
    // the update has to fetch the manifest and the bundle by request.
    engine::Paths::SetStreamingAssetsPath(server.Url("/"));
    AssetsBundleManager::UpdateBundleFromStreamingAssets(record.Download(), record.Predownload(),
                                                         record.Finish());
    ASSERT_TRUE(world.StepUntil([&] { return record.Finished(); }));
    EXPECT_THAT(record.finishes, ElementsAre(true));
    EXPECT_EQ(world.Local(kConfig), "packaged by address");
}

}  // namespace
