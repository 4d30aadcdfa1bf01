/*
 * Sends telemetry messages through the real HTTP client to a loopback server and checks what
 * arrives there. A test points the settings at that server, builds the address with ServerUrl,
 * hands the message to SendMessageToServer and then steps frames until the requests are done.
 * Requests finish on other threads, so a check on the server's records has to wait for StepUntil
 * first. The later tests cover sends that overlap, a server that fails or is down, and settings
 * with no base address.
 */
#include "services/ZrNetworkTool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <set>

#include "engine/net/Http.h"
#include "services/ServicesFixture.h"
#include "services/TelemetryServer.h"

namespace {
using nlohmann::json;

class ZrNetworkToolTest : public ServicesTest {
  protected:
    void PointAt(const std::string& base) { UseSettings(json{{"telemetryBase", base}}.dump()); }
    // The server counts a request before it replies, so a full count alone does not mean the
    // client is done. Tests that need the reply to be back wait for this as well.
    bool HttpIdle() { return engine::Http::Current().InFlight() == 0; }
};

constexpr const char* kUser = "0123456789ABCDEF0123456789ABCDEF";

TEST_F(ZrNetworkToolTest, EachMessageIsPostedAsJsonWithExactlyItsFields) {
    TelemetryServer server;
    PointAt(server.BaseUrl());
    GUserDto share;
    share.UserId = kUser;
    GUserLoginInput login;
    login.UserId = kUser;
    login.EquipmentNo = "machine-7";
    GUserLogoutInput logout;
    logout.UserId = kUser;
    logout.OnlineTime = 95;
    GUserClickAdInput clickAd;
    clickAd.UserId = kUser;
    clickAd.Type = 2;
    clickAd.Checkpoint = 15;
    GUserUpdateCheckpointInput checkpoint;
    checkpoint.UserId = kUser;
    checkpoint.Checkpoint = 7;
    checkpoint.TryTimes = 3;
    struct Case {
        const char* endpoint;
        // Held by reference so the derived message stays whole. A GUserDto copy would slice off
        // fields such as OnlineTime, and only UserId could be posted.
        const GUserDto& message;
        json expected;
    };
    const Case cases[] = {
        {ZrNetworkTool::SERVER_URL_Share, share, {{"UserId", kUser}}},
        {ZrNetworkTool::SERVER_URL_Login, login, {{"UserId", kUser}, {"EquipmentNo", "machine-7"}}},
        {ZrNetworkTool::SERVER_URL_Logout, logout, {{"UserId", kUser}, {"OnlineTime", 95}}},
        {ZrNetworkTool::SERVER_URL_ClickAd, clickAd, {{"UserId", kUser}, {"Type", 2}, {"Checkpoint", 15}}},
        {ZrNetworkTool::SERVER_URL_UpdateCheckpoint,
         checkpoint,
         {{"UserId", kUser}, {"Checkpoint", 7}, {"TryTimes", 3}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.endpoint);
        // The one server gathers the reports of all five cases, so arrival is measured against the
        // count before this send.
        const size_t before = server.Count();
        ZrNetworkTool::Instance()->SendMessageToServer(ZrNetworkTool::ServerUrl(c.endpoint), c.message);
        // Waiting for idle too keeps the cases apart: with nothing else in flight, the last report
        // is the one just sent.
        ASSERT_TRUE(StepUntil([&] { return server.Count() > before && HttpIdle(); }));
        const ReceivedReport report = server.Reports().back();
        EXPECT_EQ(report.path, c.endpoint);
        EXPECT_EQ(report.contentType, "application/json");
        // Whole objects are compared, so an extra field in the body fails the case just as a
        // missing one does.
        EXPECT_EQ(report.body, c.expected);
    }
    EXPECT_EQ(server.Count(), 5u);
}

TEST_F(ZrNetworkToolTest, ServerUrlJoinsBaseAndPathWithOneSlash) {
    // One base lacks the trailing slash and the other has it; both must give the same address. The
    // base changes between calls, so ServerUrl has to read the current settings on each call.
    for (const char* base : {"https://t.test", "https://t.test/"}) {
        PointAt(base);
        EXPECT_EQ(ZrNetworkTool::ServerUrl(ZrNetworkTool::SERVER_URL_Share),
                  "https://t.test/api/services/app/GUser/Share");
    }
}

TEST_F(ZrNetworkToolTest, TheWholeUrlIsEscapedBeforeSending) {
    TelemetryServer server;
    GUserDto message;
    // The space and braces are not legal in a raw URL. The query is left out of the path check
    // below because the server keeps it apart from the path.
    ZrNetworkTool::Instance()->SendMessageToServer(server.BaseUrl() + "/api/odd path/{x}?a=b c", message);
    ASSERT_TRUE(StepUntil([&] { return server.Count() == 1; }));
    EXPECT_EQ(server.Reports()[0].path, "/api/odd path/{x}") << "the server decodes what was escaped";
}

TEST_F(ZrNetworkToolTest, ReportsRunConcurrentlyAndNeverHoldTheGame) {
    TelemetryServer server;
    PointAt(server.BaseUrl());
    std::mutex mutex;
    std::condition_variable allArrived;
    int arrived = 0;
    std::atomic<int> sawAllThree{0};
    server.onReport = [&] {
        // Waiting on the condition releases the mutex, which lets the other handlers come in and
        // raise the counter. If requests were sent one after another, the first would sit at 1
        // until its three seconds ran out and would not be counted.
        std::unique_lock lock(mutex);
        ++arrived;
        allArrived.notify_all();
        // Each reply waits until three requests are open at once.
        if (allArrived.wait_for(lock, std::chrono::seconds(3), [&] { return arrived >= 3; })) ++sawAllThree;
    };
    GUserLogoutInput logout;
    for (int i = 0; i < 3; ++i) {
        // The same object is changed between sends. The values 0, 1 and 2 all arrive only if the
        // fields are read during the send and not later on.
        logout.OnlineTime = i;
        ZrNetworkTool::Instance()->SendMessageToServer(
            ZrNetworkTool::ServerUrl(ZrNetworkTool::SERVER_URL_Logout), logout);
    }
    int frames = 0;
    ASSERT_TRUE(StepUntil([&] {
        ++frames;
        return server.Count() == 3 && HttpIdle();
    }));
    EXPECT_EQ(sawAllThree.load(), 3);
    EXPECT_GT(frames, 1) << "frames ran while the reports were open";
    // A set, because requests that run side by side can arrive in any order.
    std::set<int> times;
    for (const ReceivedReport& r : server.Reports()) times.insert(r.body["OnlineTime"].get<int>());
    EXPECT_EQ(times, (std::set<int>{0, 1, 2}));
}

TEST_F(ZrNetworkToolTest, UnreachableOrFailingServerIsNotRetried) {
    TelemetryServer failing;
    failing.replyStatus = 500;
    int downPort = 0;
    {
        // Started only to obtain a port number; once the block ends nothing should be listening
        // there, so the first send below meets a closed port.
        testing_support::LoopbackServer down;
        down.Start();
        downPort = down.Port();
    }
    GUserDto message;
    engine::LogCapture log;
    ZrNetworkTool::Instance()->SendMessageToServer("http://127.0.0.1:" + std::to_string(downPort) + "/api/x",
                                                   message);
    ZrNetworkTool::Instance()->SendMessageToServer(failing.BaseUrl() + "/api/x", message);
    ASSERT_TRUE(StepUntil([&] { return HttpIdle(); }));
    // Thirty steps of 0.1 make 3 seconds of game time, enough for a retry on a short delay to show
    // up as a second report or an open request.
    for (int i = 0; i < 30; ++i) engine_.Step(0.1f);
    EXPECT_EQ(failing.Count(), 1u);
    EXPECT_TRUE(HttpIdle());
    EXPECT_FALSE(log.Contains(engine::LogLevel::Error, ""));
}

TEST_F(ZrNetworkToolTest, WithoutABaseAddressReportsAreDroppedWithOneInfoLineEach) {
    engine::LogCapture log;
    GUserDto message;
    // No PointAt here: the fixture's default settings are in force. ServerUrl still has to carry
    // the endpoint path, since the log line is expected to name it.
    ZrNetworkTool::Instance()->SendMessageToServer(ZrNetworkTool::ServerUrl(ZrNetworkTool::SERVER_URL_Login),
                                                   message);
    ZrNetworkTool::Instance()->SendMessageToServer(ZrNetworkTool::ServerUrl(ZrNetworkTool::SERVER_URL_Logout),
                                                   message);
    engine_.Step(0.016f);
    EXPECT_EQ(log.Count("no telemetry server set"), 2u);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "/api/services/app/GUser/Login"));
    EXPECT_TRUE(HttpIdle());
}

}  // namespace
