/*
 * Drives ZrTool's share calls and checks both of their outlets: the share service that receives
 * the link, and the telemetry server that receives a report. Each test installs a scripted share
 * service, queues a result on it where the outcome matters, calls ZrTool, then reads the recorded
 * shares, callbacks, log lines or on-screen notice. Reports arrive on the server's own thread, so
 * tests that look at them step the engine until the request count is reached. Settings have to be
 * in place before the share call, since the links and the telemetry address come from them.
 */
#include "services/ZrTool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "engine/net/Uri.h"
#include "sdk/ScriptedShareService.h"
#include "sdk/ShortNotice.h"
#include "services/GameProgressData.h"
#include "services/ServicesFixture.h"
#include "services/TelemetryServer.h"

namespace {
using nlohmann::json;

class ZrToolTest : public ServicesTest {
  protected:
    void SetUp() override {
        ServicesTest::SetUp();
        // The raw pointer is taken before the move, because the service is owned by ShareService
        // afterwards and the tests still need to script and inspect it.
        auto scripted = std::make_unique<sdk::ScriptedShareService>();
        shares_ = scripted.get();
        sdk::ShareService::SetCurrent(std::move(scripted));
    }
    void TearDown() override {
        // The service goes before the base fixture resets settings and paths; shares_ must not be
        // used after this.
        sdk::ShareService::SetCurrent(nullptr);
        ServicesTest::TearDown();
    }

    // Both fields empty means neither callback ran. An empty post id still sets succeeded, so
    // success without an id differs from no answer.
    struct Outcome {
        std::optional<std::string> succeeded;
        std::optional<std::pair<bool, std::string>> failed;
    };
    // The callbacks write into a local by reference, so this works only because the scripted
    // result is delivered before FBShareLink returns.
    Outcome ShareWithResult(sdk::ShareResult result) {
        shares_->Script(std::move(result));
        Outcome outcome;
        ZrTool::FBShareLink(
            "https://s.test/app", "Zorbly", "text", "https://s.test/p.png",
            [&outcome](const std::string& postId) { outcome.succeeded = postId; },
            [&outcome](bool isCancel, const std::string& error) {
                outcome.failed = {isCancel, error};
            });
        return outcome;
    }

    // Not owned; valid from SetUp until TearDown replaces the current service.
    sdk::ScriptedShareService* shares_ = nullptr;
};

TEST_F(ZrToolTest, ShareTextsUseFullWidthMarks) {
    EXPECT_EQ(ZrTool::shareArray[0], "I'm playing #Zorbly\uFF01Let's play together\uFF01");
    EXPECT_EQ(ZrTool::shareArray[1], "I just passed the hardest level in #Zorbly\uFF01Can you\uFF1F");
    EXPECT_EQ(ZrTool::shareArray[2], "This level is too difficult in #Zorbly. Can you help me\uFF1F");
    for (const std::string& text : ZrTool::shareArray) EXPECT_EQ(text.find_first_of("!?"), std::string::npos);
}

TEST_F(ZrToolTest, ShareReportsFirstThenSharesTheStoreLink) {
    TelemetryServer server;
    UseSettings(json{{"telemetryBase", server.BaseUrl()},
                     {"shareStoreLink", "https://store.test/zorbly"},
                     {"sharePictureLink", "https://store.test/icon.png"}}
                    .dump());
    engine::LogCapture log;
    ZrTool::Share();
    // The second call shows that every share sends its own report: two log lines, two shares and
    // two requests.
    ZrTool::Share();
    const std::string userId = GameProgressData::Instance().GetUserID();
    EXPECT_EQ(log.Count(userId), 2u) << "the user id is logged with each report";

    ASSERT_EQ(shares_->Shares().size(), 2u);
    for (const sdk::ShareLinkContent& content : shares_->Shares()) {
        EXPECT_EQ(content.contentUrl, "https://store.test/zorbly");
        EXPECT_EQ(content.title, "Zorbly");
        // The text is drawn at random, so the check is membership in the array, not one fixed
        // string.
        EXPECT_NE(std::find(ZrTool::shareArray.begin(), ZrTool::shareArray.end(), content.description),
                  ZrTool::shareArray.end());
        EXPECT_EQ(content.photoUrl, "") << "the picture is not passed on";
    }
    // Must hold before the reports are read, otherwise the loop below could pass over an empty or
    // partial list.
    ASSERT_TRUE(StepUntil([&] { return server.Count() == 2; }));
    for (const ReceivedReport& report : server.Reports()) {
        EXPECT_EQ(report.path, "/api/services/app/GUser/Share");
        // Comparing the whole body also rules out extra fields. The added parentheses keep the
        // comma inside the braces from splitting the macro's arguments.
        EXPECT_EQ(report.body, (json{{"UserId", userId}}));
    }
}

TEST_F(ZrToolTest, EachTextIsPickedAboutAThirdOfTheTime) {
    constexpr int kShares = 3000;
    for (int i = 0; i < kShares; ++i) ZrTool::Share();
    ASSERT_EQ(shares_->Shares().size(), static_cast<size_t>(kShares));
    for (const std::string& text : ZrTool::shareArray) {
        // Counting by text relies on the three texts being different from each other.
        const auto count =
            std::count_if(shares_->Shares().begin(), shares_->Shares().end(),
                          [&text](const sdk::ShareLinkContent& c) { return c.description == text; });
        // Expected 1000 with a standard deviation near 26: outside 800..1200 is a broken pick.
        EXPECT_GT(count, 800) << text;
        EXPECT_LT(count, 1200) << text;
    }
}

TEST_F(ZrToolTest, ResultsReachTheRightCallback) {
    engine::LogCapture log;
    // A default result has no cancel flag and no error, which counts as success even though the
    // post id is empty.
    Outcome noPostId = ShareWithResult({});
    EXPECT_EQ(noPostId.succeeded, "");
    EXPECT_FALSE(noPostId.failed);
    EXPECT_EQ(ShareWithResult({false, "", "post-1"}).succeeded, "post-1");
    EXPECT_EQ(log.Count("ShareLink success!"), 2u);

    // The cancel flag wins over a post id: "post-2" is dropped and the failure callback gets true
    // with an empty error.
    Outcome cancelled = ShareWithResult({true, "", "post-2"});
    EXPECT_FALSE(cancelled.succeeded);
    EXPECT_EQ(cancelled.failed, (std::pair<bool, std::string>{true, ""}));
    Outcome error = ShareWithResult({false, "network down", ""});
    EXPECT_EQ(error.failed, (std::pair<bool, std::string>{false, "network down"}));
    // A cancelled share and a failed one write the same log line, so the two calls above add up to
    // 2.
    EXPECT_EQ(log.Count("ShareLink Faild"), 2u);

    shares_->Script({true, "", ""});
    ZrTool::FBShareLink("https://s.test/app", "Zorbly", "text", "https://s.test/p.png", nullptr, nullptr);
    EXPECT_EQ(log.Count("ShareLink Faild"), 3u) << "no callbacks is fine";
}

TEST_F(ZrToolTest, AShareThatFailsTellsThePlayerAndACancelledOneDoesNot) {
    UseSettings(json{{"shareStoreLink", "https://store.test/zorbly"},
                     {"sharePictureLink", "https://store.test/icon.png"}}
                    .dump());
    shares_->Script({true, "", ""});
    ZrTool::Share();
    EXPECT_EQ(sdk::ShortNotice::Shown(), "");
    // The player sees a fixed sentence; the technical error text stays out of the notice.
    shares_->Script({false, "cannot start xdg-open: No such file or directory", ""});
    ZrTool::Share();
    EXPECT_EQ(sdk::ShortNotice::Shown(), "Sharing is not available right now");
    ASSERT_TRUE(StepUntil([] { return sdk::ShortNotice::Shown().empty(); }));  // it goes by itself
}

TEST_F(ZrToolTest, MalformedLinksStopTheShareAfterTheReport) {
    const std::pair<const char*, const char*> links[] = {
        {"store.test/zorbly", "https://store.test/icon.png"},
        {"https://store.test/zorbly", "icon.png"},
        {"", "https://store.test/icon.png"},
    };
    // The server is new in each round, so a count of 1 belongs to that round alone. shares_ lasts
    // through all three, so its list staying empty means no round got as far as sharing.
    for (const auto& [store, picture] : links) {
        SCOPED_TRACE(store + std::string(" / ") + picture);
        TelemetryServer server;
        UseSettings(json{
            {"telemetryBase", server.BaseUrl()}, {"shareStoreLink", store}, {"sharePictureLink", picture}}
                        .dump());
        engine::LogCapture log;
        ZrTool::Share();
        EXPECT_TRUE(shares_->Shares().empty());
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "not a well-formed absolute URI"));
        // Waiting here also keeps the server alive until the request has come in, before the
        // round's end destroys it.
        EXPECT_TRUE(StepUntil([&] { return server.Count() == 1; })) << "the report still leaves";
    }
}

}  // namespace
