// Login and logout reports on focus changes, reaching a loopback telemetry server; background and
// foreground notifications called by name on the root when the window is minimised and restored.
#include <chrono>
#include <string>
#include <vector>

#include "AppWorld.h"
#include "app/ApplicationScene.h"
#include "app/PlatformNotifications.h"
#include "engine/SceneObject.h"
#include "services/GameProgressData.h"
#include "services/TelemetryServer.h"

namespace apptest {
namespace {

using std::chrono::system_clock;

// The telemetry server and the fake clock belong to the fixture, so a test moves time by changing
// `now` and reads back what the root component sent.
class FocusReportTest : public AppWorld {
  protected:
    // The settings name the telemetry server before the root component exists, so they are in
    // place whenever it first reads them. The clock lambda captures the fixture and reads `now` at
    // each call.
    FocusReportTest() {
        UseServers("", telemetry.BaseUrl());
        root = engine::SceneObject::Create("Root")->AddComponent<ApplicationScene>();
        root->SetWallClock([this] { return now; });
    }

    // Waits for at least `count` reports, so a test that needs an exact number must still count
    // them afterwards.
    bool WaitForReports(size_t count) {
        return StepUntil([&] { return telemetry.Count() >= count; });
    }

    TelemetryServer telemetry;
    // A fixed start 18250 days after the clock's epoch keeps the measured times independent of the
    // real date.
    system_clock::time_point now = system_clock::time_point(std::chrono::hours(24 * 365 * 50));
    ApplicationScene* root = nullptr;
};

// The first logout has no login before it and reports 0. The login comes at 30 s and the next
// logout at 72.7 s, which gives 42.7 s, cut to 42. The last logout at 82.7 s still counts from
// that same login and gives 52.
TEST_F(FocusReportTest, LogoutsMeasureWholeSecondsFromTheLastLoginAndZeroBeforeAny) {
    engine.SetFocus(false);  // a loss before any gain
    now += std::chrono::seconds(30);
    engine.SetFocus(true);
    now += std::chrono::milliseconds(42'700);
    engine.SetFocus(false);
    now += std::chrono::seconds(10);
    // Calls the component directly because the engine is already without focus at this point.
    root->OnApplicationFocus(false);  // a second loss without a gain between them
    ASSERT_TRUE(WaitForReports(4));

    std::vector<ReceivedReport> reports = telemetry.Reports();
    std::vector<std::string> paths;
    std::vector<int> onlineTimes;
    const std::string userId = GameProgressData::Instance().GetUserID();
    for (const auto& report : reports) {
        EXPECT_EQ(report.contentType, "application/json");
        EXPECT_EQ(report.body["UserId"], userId);
        if (report.path.ends_with("/Logout")) onlineTimes.push_back(report.body["OnlineTime"].get<int>());
        if (report.path.ends_with("/Login")) {
            EXPECT_FALSE(report.body["EquipmentNo"].get<std::string>().empty());
        }
        paths.push_back(report.path);
    }
    // Reports may arrive in any order; their contents must not depend on it.
    std::sort(onlineTimes.begin(), onlineTimes.end());
    EXPECT_EQ(onlineTimes, (std::vector<int>{0, 42, 52}));
    EXPECT_EQ(std::count(paths.begin(), paths.end(), "/api/services/app/GUser/Login"), 1);
    EXPECT_EQ(std::count(paths.begin(), paths.end(), "/api/services/app/GUser/Logout"), 3);
    EXPECT_EQ(userId.size(), 32u);
}

TEST_F(FocusReportTest, MinimiseAndRestoreReachTheSubscribersThroughTheHostObject) {
    PlatformNotifications::Create();
    std::vector<std::string> heard;
    auto background =
        WApplication::onApplicationDidEnterBackground.Add([&] { heard.push_back("background"); });
    auto foreground =
        WApplication::onApplicationWillEnterForeground.Add([&] { heard.push_back("foreground"); });

    engine.SetPaused(true);
    engine.SetPaused(false);

    // The lambdas hold a reference to the local `heard`, so they must be unsubscribed before it
    // goes out of scope.
    WApplication::onApplicationDidEnterBackground.Remove(background);
    WApplication::onApplicationWillEnterForeground.Remove(foreground);
    EXPECT_EQ(heard, (std::vector<std::string>{"background", "foreground"}));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "ApplicationDidEnterBackground"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "ApplicationWillEnterForeground"));
}

}  // namespace
}  // namespace apptest
