/*
 * Decides when the play screen shows an interstitial or a rewarded video, and what happens if the
 * video does not appear. A request stores the screen's handler in the ads service's callbacks and
 * then asks for the video; the handler continues the game when the service reports back. An
 * interstitial also runs a guard timer, so either the close report or the guard's expiry moves the
 * game on, and whichever comes first clears the close callback. The flag mNeedIntersitialAds on
 * the screen links these paths: a request lowers it, and the cool-down or an expired guard raises
 * it again. AddTimers comes before requests that are to be guarded.
 */
#include "play/AdvertisingFlow.h"

#include "board/Timer.h"
#include "bundles/AssetsBundleManager.h"
#include "engine/Log.h"
#include "engine/TextAsset.h"
#include "engine/data/Settings.h"
#include "engine/ui/UiGroup.h"
#include "play/AdsConfig.h"
#include "play/MiniGame.h"
#include "sdk/AttributionService.h"
#include "sdk/SocialSdk.h"
#include "services/GameProgressData.h"
#include "services/ZrNetworkTool.h"
#include "tween/Tweens.h"

// Binds a member function to a checked reference instead of a bare pointer, because the service
// keeps its callbacks independently of the screen. A report that arrives after the screen is gone
// is dropped.
sdk::AdsPlacementHandler AdvertisingFlow::Handler(MiniGame* screen,
                                                  void (MiniGame::*handler)(std::string, std::string)) {
    return
        [self = engine::Ref<MiniGame>(screen), handler](const std::string& placeId, const std::string& msg) {
            if (self) (self.get()->*handler)(placeId, msg);
        };
}

void AdvertisingFlow::ReadConfig() {
    // A missing asset is not an error for the caller: both settings keep the values they had, and
    // play goes on.
    std::shared_ptr<engine::TextAsset> text = AssetsBundleManager::LoadText("ConfigData", "AdsConfig");
    if (!text) {
        engine::Log::Warning("AdsConfig: missing from ConfigData, advertising settings keep their defaults");
        return;
    }
    // Starts from the values in force, not from the defaults of AdsConfig, so a setting that the
    // text omits or gets wrong survives the write-back below.
    AdsConfig config{MiniGame::AdsEnable, screen_.MaxResetCount};
    ApplyAdsConfig(text->text(), config);
    MiniGame::AdsEnable = config.Enable;
    screen_.MaxResetCount = config.ResetCount;
}

// The cool-down and the two guards are separate timers because a reset guard, a completion guard
// and a cool-down have different callbacks and are stopped separately. Until this has run the
// references are empty, and the code that uses them tests for that.
void AdvertisingFlow::AddTimers() {
    coolDown_ = screen_.sceneObject()->AddComponent<Timer>();
    completionGuard_ = screen_.sceneObject()->AddComponent<Timer>();
    resetGuard_ = screen_.sceneObject()->AddComponent<Timer>();
}

void AdvertisingFlow::ConnectService() {
    sdk::AdsService& ads = sdk::AdsService::Current();
    // The callbacks are filled before Initialise is called, so a report made during initialisation
    // already finds its handler. Two slots are left out on purpose of the flow:
    // interstitialDidClose and rewardGiven are set by the request that needs them, since their
    // handler depends on what the player asked for.
    sdk::AdsCallbacks& slots = ads.callbacks;
    slots.sdkInitFinish = [self = engine::Ref<MiniGame>(&screen_)](bool result, const std::string& msg) {
        if (self) self->actionForSdkInitFinish(result, msg);
    };
    slots.interstitialWillShow = Handler(&screen_, &MiniGame::actionForInterstitialWillShow);
    slots.interstitialDidShow = Handler(&screen_, &MiniGame::actionForInterstitialDidShow);
    slots.interstitialDidClick = Handler(&screen_, &MiniGame::actionForInterstitialDidClick);
    slots.bannerDidShow = Handler(&screen_, &MiniGame::actionForSdkBannerDidShow);
    slots.bannerDidClick = Handler(&screen_, &MiniGame::actionForSdkBannerDidClick);
    slots.bannerDidRemove = Handler(&screen_, &MiniGame::actionForSdkBannerRemove);
    slots.rewardWillOpen = Handler(&screen_, &MiniGame::actionForSdkRewardWillOpen);
    slots.rewardDidOpen = Handler(&screen_, &MiniGame::actionForSdkRewardDidOpen);
    slots.rewardDidClick = Handler(&screen_, &MiniGame::actionForSdkRewardDidClick);
    slots.rewardDidClose = Handler(&screen_, &MiniGame::actionForSdkRewardDidClose);
    slots.rewardDidAbandon = Handler(&screen_, &MiniGame::actionForSdkRewardDidAbandon);
    engine::Log::Info(ads.Initialise(0));
}

void AdvertisingFlow::SetUpSocialAndAttribution() {
    // The callback captures nothing, so it stays valid however late the SDK answers.
    sdk::SocialSdk::Initialise([](const sdk::SocialSdkInfo& info) {
        engine::Log::Info("Social SDK initialised, app id " + info.appId + ", graph API " +
                          info.graphApiVersion);
    });
    sdk::AttributionService& attribution = sdk::AttributionService::Current();
    const std::string& devKey = engine::Settings::Current().AttributionDevKey();
    // Key and app id are handed over before Initialise.
    attribution.SetDeveloperKey(devKey);
    attribution.SetAppId(MiniGame::kAttributionAppId);
    attribution.Initialise(devKey, screen_.sceneObject()->name());
}

void AdvertisingFlow::RequestRewardedHint() {
    sdk::AdsService& ads = sdk::AdsService::Current();
    if (!ads.IsRewardedReady()) {
        ShowNoAdsNotice();
        engine::Log::Info("广告没准备好!!!");
        return;
    }
    // Reported when the video is requested, not when it is watched. Type 1 marks the hint and type
    // 2 the reset.
    SendClickReport(1);
    // The same placement serves hint and reset, so the handler stored here decides what the reward
    // grants. It has to be in place before ShowRewarded.
    ads.callbacks.rewardGiven = Handler(&screen_, &MiniGame::OnGetRewardA);
    ads.ShowRewarded(MiniGame::kPlacementRewarded);
}

void AdvertisingFlow::RequestAdvertisedReset() {
    sdk::AdsService& ads = sdk::AdsService::Current();
    // Every MaxResetCount-th reset asks for a video; a count of 0 never divides.
    const int remainder =
        screen_.MaxResetCount == 0 ? screen_.mResetCount : screen_.mResetCount % screen_.MaxResetCount;
    // With MaxResetCount 3, an mResetCount of 1 or 2 leaves a remainder and takes this
    // interstitial branch, while 3 leaves 0 and goes on to the rewarded video below.
    if (remainder != 0) {
        if (screen_.mNeedIntersitialAds && ads.IsInterstitialReady(MiniGame::kPlacementInterstitial)) {
            engine::Log::Info("PlayInterstitialAds");
            ShowGuardedInterstitial(resetGuard_, &AdvertisingFlow::OnResetGuardExpired,
                                    &MiniGame::OnInterstitialCloseB);
            return;  // the reset waits for the close or the guard
        }
        engine::Log::Info("NoInterstitialAds");
        // No guard timer means no pending interstitial to wait for, so the reset happens at once.
        if (!resetGuard_) {
            engine::Log::Info("NoInterstitialAds1");
            screen_.OnClickResetBtn();
            return;
        }
        engine::Log::Info("NoInterstitialAds2");
        // A pending interstitial (or its guard) grants the one reset.
        if (!resetGuard_->IsStart) screen_.OnClickResetBtn();
        return;
    }
    // A player is not held up by a missing video: the reset is granted without one.
    if (!ads.IsRewardedReady()) {
        engine::Log::Info("NoRewardAds");
        screen_.OnClickResetBtn();
        return;
    }
    engine::Log::Info("PlayRewardAds");
    SendClickReport(2);
    ads.callbacks.rewardGiven = Handler(&screen_, &MiniGame::OnGetRewardB);
    ads.ShowRewarded(MiniGame::kPlacementRewarded);
}

bool AdvertisingFlow::ShowCompletionInterstitial() {
    // Levels up to 10 stay free of this interstitial; 11 is the first value of mCurrentLevel that
    // lets it through. On false the caller has to move on itself, as no callback or guard was set.
    if (!screen_.mNeedIntersitialAds ||
        !sdk::AdsService::Current().IsInterstitialReady(MiniGame::kPlacementInterstitial) ||
        screen_.mCurrentLevel <= 10)
        return false;
    engine::Log::Info("开始播放广告，并开启保护");
    ShowGuardedInterstitial(completionGuard_, &AdvertisingFlow::OnCompletionGuardExpired,
                            &MiniGame::OnInterstitialCloseA);
    return true;
}

void AdvertisingFlow::OnInterstitialStarted() {
    engine::Log::Info("开始播放广告，保护取消");
    // The guards cover just the wait for the start. Left running, one could expire while the
    // interstitial is on screen and continue the game behind it.
    if (completionGuard_) completionGuard_->IsStart = false;
    if (resetGuard_) resetGuard_->IsStart = false;
}

void AdvertisingFlow::OnRewardGiven() {
    // A watched video also counts against interstitials: none is requested until the cool-down
    // ends.
    screen_.mNeedIntersitialAds = false;
    StartCoolDown();
    // Cleared so that a repeated report does not grant the reward twice.
    sdk::AdsService::Current().callbacks.rewardGiven = nullptr;
}

void AdvertisingFlow::ShowGuardedInterstitial(const engine::Ref<Timer>& guard,
                                              void (AdvertisingFlow::*onGuard)(),
                                              void (MiniGame::*onClose)(std::string, std::string)) {
    // Lowered before the request, so a second tap during the wait fails the test of this flag and
    // does not ask for another interstitial.
    screen_.mNeedIntersitialAds = false;
    // The guard starts before ShowInterstitial, so a start report made during that call can stop
    // it. Its callback reaches this object through the screen, which it checks first, because this
    // object lives no longer than the screen.
    if (guard)
        guard->StartToTick(
            [self = engine::Ref<MiniGame>(&screen_), onGuard](Timer*) {
                if (self) (self->Advertising().*onGuard)();
            },
            MiniGame::kGuardSeconds);
    sdk::AdsService& ads = sdk::AdsService::Current();
    ads.callbacks.interstitialDidClose = Handler(&screen_, onClose);
    ads.ShowInterstitial(MiniGame::kPlacementInterstitial);
    engine::Log::Info("播放1002插屏");
}

void AdvertisingFlow::EndInterstitial(const engine::Ref<Timer>& guard) {
    // The cool-down counts from the close, not from the request. The flag was already lowered by
    // ShowGuardedInterstitial.
    StartCoolDown();
    // Stopped here too, in case the close arrives without a start report before it.
    if (guard) guard->IsStart = false;
    sdk::AdsService::Current().callbacks.interstitialDidClose = nullptr;
}

void AdvertisingFlow::StartCoolDown() {
    if (!coolDown_) return;
    coolDown_->StartToTick(
        [self = engine::Ref<MiniGame>(&screen_)](Timer*) {
            if (self) self->mNeedIntersitialAds = true;
        },
        MiniGame::kCoolDownSeconds);
}

void AdvertisingFlow::OnCompletionGuardExpired() {
    engine::Log::Info("执行保护机制代码");
    // No interstitial was seen, so the next one is allowed at once, without a cool-down.
    screen_.mNeedIntersitialAds = true;
    // Cleared before moving on; a late close would otherwise complete the same level a second
    // time.
    sdk::AdsService::Current().callbacks.interstitialDidClose = nullptr;
    screen_.ShowCompleteAndMoveOn();
}

void AdvertisingFlow::OnResetGuardExpired() {
    screen_.mNeedIntersitialAds = true;
    // As for the completion guard: a close arriving after this point must not reset the board
    // again.
    sdk::AdsService::Current().callbacks.interstitialDidClose = nullptr;
    screen_.OnClickResetBtn();
}

void AdvertisingFlow::ShowNoAdsNotice() {
    engine::UiGroup* notice = screen_.mNoAds.get();
    if (!notice) return;
    // Ends a fade still running from an earlier tap, which would otherwise go on lowering the
    // alpha set next. The notice then stays opaque for one second and fades over the next.
    tween::Tweens::Kill(notice);
    notice->alpha = 1;
    tween::Tweens::To([notice] { return notice->alpha; }, [notice](float a) { notice->alpha = a; }, 0.0f, 1)
        .Bind(*notice)
        .SetDelay(1);
}

void AdvertisingFlow::SendClickReport(int type) {
    GUserClickAdInput report;
    report.UserId = GameProgressData::Instance().GetUserID();
    engine::Log::Info(report.UserId);
    report.Type = type;
    report.Checkpoint = screen_.mCurrentLevel;
    ZrNetworkTool::Instance()->SendMessageToServer(
        ZrNetworkTool::ServerUrl(ZrNetworkTool::SERVER_URL_ClickAd), report);
}
