// The play screen's advertising flow against the scripted advertising service.
#include "PlayScreenFixture.h"
#include "engine/ui/UiGroup.h"
#include "play/TempTouchEvent.h"
#include "services/GameProgressData.h"
#include "services/TelemetryServer.h"
#include "tween/Tweens.h"

namespace {

// Plays the screen with an advertising service that shows nothing itself: it records each request
// as text in a call list and keeps the screen's callbacks until the test fires them. A test can
// therefore stop between the request, the start, the close and the reward of an ad and look at the
// board in each state. Whether an ad is on offer is set through the ready flags, and settings or
// configuration are put in place before StartAtLevel. Hints and resets are the two things an ad
// can hold back; the log and the telemetry server show which path was taken.
class MiniGameAdsTest : public PlayScreenTest {
  protected:
    // A move, so the reset button shows; then the reset button, tapped.
    void MoveAndReset() {
        MoveSomething();
        Tap("ResetBtn");
    }
    // A swipe against a wall leaves mMoveCount as it was, so the directions are tried until one
    // counts. ASSERT_TRUE and FAIL return from the function they stand in, which is why the helper
    // returns void.
    void MoveSomething() {
        const int before = game->mMoveCount;
        for (Direction d : {Direction::Left, Direction::Right, Direction::Up, Direction::Down}) {
            Swipe(d);
            ASSERT_TRUE(WaitForMoveEnd());
            if (game->mMoveCount > before) return;
        }
        FAIL() << "nothing moved";
    }
    // The board was rebuilt from its file since `ball` was taken.
    static bool WasReset(const GameCore::ItemRef& ball) { return !ball; }
    float NoticeAlpha() { return Control("NoAds")->GetComponent<engine::UiGroup>()->alpha; }
};

TEST_F(MiniGameAdsTest, StartingSetsUpTheServiceAndShowsTheBannerASecondLater) {
    StartAtLevel(3);
    EXPECT_EQ(ads->Count("Initialise:0"), 1);
    EXPECT_TRUE(log.Contains("scripted"));  // the service's status text
    EXPECT_NE(game->Advertising().CoolDownTimer(), nullptr);
    EXPECT_NE(game->Advertising().CompletionGuard(), nullptr);
    EXPECT_NE(game->Advertising().ResetGuard(), nullptr);
    // The count is still 0 right after the start and 1 at 1.1 s, which brackets the one-second
    // delay.
    EXPECT_EQ(ads->Count("Banner:1001"), 0);
    Seconds(1.1f);
    EXPECT_EQ(ads->Count("Banner:1001"), 1);
    EXPECT_TRUE(log.Contains("CS:showBannerAdAtBottom"));

    ads->FireInitFinished(true, "ready");
    EXPECT_TRUE(log.Contains("===> actionForSdkInitFinish Callback r: True, msg: ready"));
    engine.SetFocus(false);
    EXPECT_EQ(ads->Count("Focus:false"), 1);
    EXPECT_TRUE(log.Contains("OnApplicationFocus:False"));
}

// Below level six the service is not even asked whether a video is ready. From level six the tap
// just requests the video, and hint mode starts in the reward callback, which is dropped once
// used.
TEST_F(MiniGameAdsTest, HintsAreFreeBelowLevelSixAndPaidForByAVideoFromThere) {
    TelemetryServer telemetry;
    UseSettings(R"({"telemetryBase": ")" + telemetry.BaseUrl() + R"("})");
    StartAtLevel(5);
    Tap("TipsBtn");
    EXPECT_TRUE(game->mTipsState);
    EXPECT_EQ(ads->Count("IsRewardedReady"), 0);

    StartAtLevel(6);
    Tap("TipsBtn");
    EXPECT_FALSE(game->mTipsState);  // not until the reward
    EXPECT_EQ(ads->Count("Rewarded:1003"), 1);
    ads->FireRewardGiven();
    EXPECT_TRUE(game->mTipsState);
    EXPECT_FALSE(game->mNeedIntersitialAds);  // a reward starts the cool-down
    EXPECT_FALSE(ads->callbacks.rewardGiven);

    // The report can arrive some frames after it is sent. The wait is an ASSERT because the next
    // line takes the first report and needs one to be there.
    ASSERT_TRUE(StepUntilServed([&] { return telemetry.Count() == 1; }));
    const ReceivedReport report = telemetry.Reports()[0];
    EXPECT_EQ(report.path, "/api/services/app/GUser/ClickAd");
    EXPECT_EQ(report.body["Type"], 1);
    EXPECT_EQ(report.body["Checkpoint"], 6);
}

TEST_F(MiniGameAdsTest, WithoutAVideoTheHintShowsTheNoticeAndGrantsNothing) {
    TelemetryServer telemetry;
    UseSettings(R"({"telemetryBase": ")" + telemetry.BaseUrl() + R"("})");
    ads->rewardedReady = false;
    StartAtLevel(6);
    Tap("TipsBtn");
    EXPECT_FLOAT_EQ(NoticeAlpha(), 1);  // at once
    EXPECT_FALSE(game->mTipsState);
    EXPECT_TRUE(log.Contains("广告没准备好!!!"));
    // The checks fall at about 0.95 s, 1.45 s and 2.05 s after the tap: still opaque, partly
    // faded, gone.
    Seconds(0.95f);
    EXPECT_FLOAT_EQ(NoticeAlpha(), 1);
    Seconds(0.5f);
    EXPECT_GT(NoticeAlpha(), 0);
    EXPECT_LT(NoticeAlpha(), 1);
    Seconds(0.6f);
    EXPECT_FLOAT_EQ(NoticeAlpha(), 0);
    // Leaves a report time to arrive, so that the count of 0 means something.
    Seconds(0.5f);
    EXPECT_EQ(telemetry.Count(), 0u);
    EXPECT_EQ(ads->Count("Rewarded:1003"), 0);
}

TEST_F(MiniGameAdsTest, ResetsAreFreeUpToLevelTenAndWaitForTheInterstitialFromLevelEleven) {
    StartAtLevel(10);
    // This reference turns empty when a reset rebuilds the board, and WasReset reads just that. It
    // has to be taken again after every rebuild before the next check.
    GameCore::ItemRef ball = game->mGameCore->RedBall;
    MoveAndReset();
    EXPECT_TRUE(WasReset(ball));
    EXPECT_EQ(ads->Count("IsInterstitialReady:1002"), 0);

    StartAtLevel(11);
    ball = game->mGameCore->RedBall;
    MoveAndReset();
    EXPECT_TRUE(log.Contains("ClickReset"));
    EXPECT_EQ(ads->Count("Interstitial:1002"), 1);
    EXPECT_FALSE(WasReset(ball));
    ads->FireInterstitialShown();
    // Three seconds is longer than the guard of about two, so a guard still running would have
    // reset the board by now.
    Seconds(3);  // the guard is off: the board waits for the close
    EXPECT_FALSE(WasReset(ball));
    ads->FireInterstitialClosed();
    EXPECT_TRUE(WasReset(ball));
    EXPECT_TRUE(log.Contains("===> actionForInterstitialDidClose Callback at: 1002"));
    EXPECT_FALSE(ads->callbacks.interstitialDidClose);

    // Within the cool-down the next interstitial-path reset is free and shows nothing.
    ball = game->mGameCore->RedBall;
    MoveAndReset();
    EXPECT_TRUE(WasReset(ball));
    EXPECT_EQ(ads->Count("Interstitial:1002"), 1);
    Seconds(45);
    EXPECT_TRUE(game->mNeedIntersitialAds);
}

TEST_F(MiniGameAdsTest, AnInterstitialThatNeverStartsGrantsOneResetAfterItsGuard) {
    StartAtLevel(11);
    GameCore::ItemRef ball = game->mGameCore->RedBall;
    MoveAndReset();
    Tap("ResetBtn");  // a second tap within the guard
    EXPECT_EQ(game->mResetCount, 2);
    EXPECT_TRUE(log.Contains("NoInterstitialAds2"));
    EXPECT_FALSE(WasReset(ball));
    Seconds(1.9f);
    EXPECT_FALSE(WasReset(ball));
    Seconds(0.2f);
    ASSERT_TRUE(WasReset(ball));
    EXPECT_TRUE(game->mNeedIntersitialAds);
    EXPECT_FALSE(ads->callbacks.interstitialDidClose);

    ball = game->mGameCore->RedBall;
    ads->FireInterstitialShown();  // too late: changes nothing
    ads->FireInterstitialClosed();
    Seconds(3);
    EXPECT_FALSE(WasReset(ball));  // only the one reset
}

TEST_F(MiniGameAdsTest, EveryThirdResetAsksForAVideoAndWithoutOneIsFree) {
    TelemetryServer telemetry;
    UseSettings(R"({"telemetryBase": ")" + telemetry.BaseUrl() + R"("})");
    // With no interstitial on offer, resets 1 and 2 go through at once and the third is the first
    // to need an ad.
    ads->interstitialReady = false;
    StartAtLevel(15);
    for (int reset = 1; reset <= 2; ++reset) MoveAndReset();
    EXPECT_EQ(ads->Count("Rewarded:1003"), 0);
    GameCore::ItemRef ball = game->mGameCore->RedBall;
    MoveAndReset();
    EXPECT_EQ(ads->Count("Rewarded:1003"), 1);
    EXPECT_TRUE(log.Contains("PlayRewardAds"));
    EXPECT_FALSE(WasReset(ball));
    ads->FireRewardAbandoned();  // no reward, no reset
    EXPECT_FALSE(WasReset(ball));
    // The video is reported although it gave no reward; Type is 2 for a reset, where a hint's
    // video has 1.
    ASSERT_TRUE(StepUntilServed([&] { return telemetry.Count() == 1; }));
    EXPECT_EQ(telemetry.Reports()[0].body["Type"], 2);
    EXPECT_EQ(telemetry.Reports()[0].body["Checkpoint"], 15);

    ads->rewardedReady = false;
    // The abandoned third reset was counted too, so these are 4 to 6 and the sixth asks for a
    // video again.
    for (int reset = 4; reset <= 6; ++reset) MoveAndReset();
    EXPECT_TRUE(log.Contains("NoRewardAds"));
    EXPECT_EQ(game->mResetCount, 6);
}

// ResetCount n makes every n-th reset ask for a video: of three resets, 1 gives three requests, 3
// gives one, and 0 switches the requests off.
TEST_F(MiniGameAdsTest, TheResetAllowanceComesFromTheConfiguration) {
    struct Case {
        int resetCount;
        int rewardedOfThree;
    };
    for (Case c : {Case{1, 3}, Case{0, 0}, Case{3, 1}}) {
        UseAdsConfig("<AdsConfig><Ads Enable=\"true\" ResetCount=\"" + std::to_string(c.resetCount) +
                     "\"/></AdsConfig>");
        // The same service runs through all the cases, so calls left from the one before would add
        // to the count below.
        ads->calls.clear();
        ads->interstitialReady = false;
        ads->rewardedReady = false;  // each video request is then granted free
        StartAtLevel(11);
        EXPECT_EQ(game->MaxResetCount, c.resetCount);
        for (int reset = 0; reset < 3; ++reset) MoveAndReset();
        EXPECT_EQ(ads->Count("IsRewardedReady"), c.rewardedOfThree) << "ResetCount " << c.resetCount;
    }
}

TEST_F(MiniGameAdsTest, TheCompletionInterstitialComesFromTheSolvingOfLevelTen) {
    StartAtLevel(9);
    SolveByHints();
    EXPECT_EQ(ads->Count("Interstitial:1002"), 0);

    PlayHintOrder();  // level 10
    Seconds(1.1f);
    EXPECT_EQ(ads->Count("Interstitial:1002"), 1);
    EXPECT_TRUE(log.Contains("开始播放广告，并开启保护"));
    // Without an ad the Complete picture is up by 1.1 s; here it waits for the interstitial or its
    // guard.
    EXPECT_FALSE(Shown("Complete"));
    Seconds(2);  // never started: the guard moves on
    EXPECT_TRUE(log.Contains("执行保护机制代码"));
    EXPECT_TRUE(Shown("Complete"));
    ASSERT_TRUE(StepUntil([this] { return IsPlayable(); }));
    EXPECT_EQ(game->mCurrentLevel, 11);
}

TEST_F(MiniGameAdsTest, AdvertisingSwitchedOffByConfiguration) {
    // The blanks and the capital F belong to the case: the value must still be read as false.
    UseAdsConfig("<AdsConfig><Ads Enable=\" False \" ResetCount=\"3\"/></AdsConfig>");
    StartAtLevel(11);
    Seconds(1.5f);
    EXPECT_FALSE(MiniGame::AdsEnable);
    EXPECT_TRUE(log.Contains("False"));
    EXPECT_EQ(game->Advertising().CoolDownTimer(), nullptr);
    EXPECT_TRUE(ads->calls.empty());

    GameCore::ItemRef ball = game->mGameCore->RedBall;
    MoveAndReset();
    EXPECT_TRUE(WasReset(ball));
    Tap("TipsBtn");
    EXPECT_TRUE(game->mTipsState);
    ASSERT_TRUE(StepUntil([this] { return game->CanDrag; }));
    SolveByHints();
    EXPECT_EQ(game->mCurrentLevel, 12);
    EXPECT_TRUE(ads->calls.empty());
}

TEST_F(MiniGameAdsTest, AConfigurationThatDoesNotStartWithItsRootKeepsTheDefaults) {
    // Both values differ from the defaults, true and 3, so a file that was read after all would
    // show in either check.
    UseAdsConfig("<?xml version=\"1.0\"?><AdsConfig><Ads Enable=\"false\" ResetCount=\"7\"/></AdsConfig>");
    StartAtLevel(11);
    EXPECT_TRUE(MiniGame::AdsEnable);
    EXPECT_EQ(game->MaxResetCount, 3);
}

TEST_F(MiniGameAdsTest, TheAttributionKeyComesFromSettingsAndIsNeverLogged) {
    const std::string key = "Tn4vXb7LqRs2MdKe9WpYcA";
    UseSettings(R"({"attributionDevKey": ")" + key + R"("})");
    StartAtLevel(2);
    EXPECT_TRUE(log.Contains("attribution: started for com.vemora.tkpw.appgo, callbacks to MiniGame"));
    EXPECT_TRUE(log.Contains("Social SDK initialised"));
    // The two checks above make sure that the start was logged, so this search does not pass on an
    // empty log.
    for (const engine::LogEntry& entry : log.Entries())
        EXPECT_EQ(entry.text.find(key), std::string::npos) << entry.text;
}

}  // namespace
