// The play screen's advertising flow: configuration, set-up and banner, the paid hint and reset,
// the interstitial guards and cool-down, and the service's callbacks. Social and attribution
// set-up run at the same start.
#include "bundles/AssetsBundleManager.h"
#include "engine/Log.h"
#include "engine/TextAsset.h"
#include "engine/data/Settings.h"
#include "engine/ui/UiGroup.h"
#include "play/AdsConfig.h"
#include "play/MiniGame.h"
#include "sdk/AdsService.h"
#include "sdk/AttributionService.h"
#include "sdk/SocialSdk.h"
#include "services/GameProgressData.h"
#include "services/ZrNetworkTool.h"
#include "tween/Tweens.h"

namespace {

constexpr const char* kCloseLog = "===> actionForInterstitialDidClose Callback at: ";

const char* TrueFalse(bool value) {
    return value ? "True" : "False";
}

// Binds a service slot to a handler of the screen; the slot calls nothing once the screen is gone.
sdk::AdsPlacementHandler Slot(MiniGame* game, void (MiniGame::*handler)(std::string, std::string)) {
    return [self = engine::Ref<MiniGame>(game), handler](const std::string& placeId, const std::string& msg) {
        if (self) (self.get()->*handler)(placeId, msg);
    };
}

}  // namespace

void MiniGame::StartAdvertising() {
    ReadAdsConfig();
    if (AdsEnable) {
        InitAds();
        mAdsTimer = sceneObject()->AddComponent<Timer>();
        mAdsProtectedTimerA = sceneObject()->AddComponent<Timer>();
        mAdsProtectedTimerB = sceneObject()->AddComponent<Timer>();
        InvokeLater("ShowBanner", 1);
    }
    SetUpSocialAndAttribution();
}

void MiniGame::ReadAdsConfig() {
    std::shared_ptr<engine::TextAsset> text = AssetsBundleManager::LoadText("ConfigData", "AdsConfig");
    if (!text) {
        engine::Log::Warning("AdsConfig: missing from ConfigData, advertising settings keep their defaults");
        return;
    }
    AdsConfig config{AdsEnable, MaxResetCount};
    ApplyAdsConfig(text->text(), config);
    AdsEnable = config.Enable;
    MaxResetCount = config.ResetCount;
}

void MiniGame::SetUpSocialAndAttribution() {
    sdk::SocialSdk::Initialise([](const sdk::SocialSdkInfo& info) {
        engine::Log::Info("Social SDK initialised, app id " + info.appId + ", graph API " +
                          info.graphApiVersion);
    });
    sdk::AttributionService& attribution = sdk::AttributionService::Current();
    const std::string& devKey = engine::Settings::Current().AttributionDevKey();
    attribution.SetDeveloperKey(devKey);
    attribution.SetAppId(kAttributionAppId);
    attribution.Initialise(devKey, sceneObject()->name());
}

void MiniGame::InitAds() {
    if (__Hotfix0_InitAds) {
        __Hotfix0_InitAds(this);
        return;
    }
    sdk::AdsService& ads = sdk::AdsService::Current();
    sdk::AdsCallbacks& slots = ads.callbacks;
    slots.sdkInitFinish = [self = engine::Ref<MiniGame>(this)](bool result, const std::string& msg) {
        if (self) self->actionForSdkInitFinish(result, msg);
    };
    slots.interstitialWillShow = Slot(this, &MiniGame::actionForInterstitialWillShow);
    slots.interstitialDidShow = Slot(this, &MiniGame::actionForInterstitialDidShow);
    slots.interstitialDidClick = Slot(this, &MiniGame::actionForInterstitialDidClick);
    slots.bannerDidShow = Slot(this, &MiniGame::actionForSdkBannerDidShow);
    slots.bannerDidClick = Slot(this, &MiniGame::actionForSdkBannerDidClick);
    slots.bannerDidRemove = Slot(this, &MiniGame::actionForSdkBannerRemove);
    slots.rewardWillOpen = Slot(this, &MiniGame::actionForSdkRewardWillOpen);
    slots.rewardDidOpen = Slot(this, &MiniGame::actionForSdkRewardDidOpen);
    slots.rewardDidClick = Slot(this, &MiniGame::actionForSdkRewardDidClick);
    slots.rewardDidClose = Slot(this, &MiniGame::actionForSdkRewardDidClose);
    slots.rewardDidAbandon = Slot(this, &MiniGame::actionForSdkRewardDidAbandon);
    engine::Log::Info(ads.Initialise(0));
}

void MiniGame::ShowBanner() {
    if (__Hotfix0_ShowBanner) {
        __Hotfix0_ShowBanner(this);
        return;
    }
    engine::Log::Info("CS:showBannerAdAtBottom");
    sdk::AdsService::Current().ShowBannerAtBottom(kPlacementBanner);
}

void MiniGame::RequestRewardedHint() {
    sdk::AdsService& ads = sdk::AdsService::Current();
    if (!ads.IsRewardedReady()) {
        ShowNoAdsNotice();
        engine::Log::Info("广告没准备好!!!");
        return;
    }
    SendClickReport(1);
    ads.callbacks.rewardGiven = Slot(this, &MiniGame::OnGetRewardA);
    ads.ShowRewarded(kPlacementRewarded);
}

void MiniGame::ShowNoAdsNotice() {
    engine::UiGroup* notice = mNoAds.get();
    if (!notice) return;
    tween::Tweens::Kill(notice);
    notice->alpha = 1;
    tween::Tweens::To([notice] { return notice->alpha; }, [notice](float a) { notice->alpha = a; }, 0.0f, 1)
        .Bind(*notice)
        .SetDelay(1);
}

void MiniGame::RequestAdvertisedReset() {
    sdk::AdsService& ads = sdk::AdsService::Current();
    // Every MaxResetCount-th reset asks for a video; a count of 0 never divides.
    const int remainder = MaxResetCount == 0 ? mResetCount : mResetCount % MaxResetCount;
    if (remainder != 0) {
        if (mNeedIntersitialAds && ads.IsInterstitialReady(kPlacementInterstitial)) {
            engine::Log::Info("PlayInterstitialAds");
            ShowGuardedInterstitial(mAdsProtectedTimerB, &MiniGame::OnResetGuardExpired,
                                    &MiniGame::OnInterstitialCloseB);
            return;  // the reset waits for the close or the guard
        }
        engine::Log::Info("NoInterstitialAds");
        if (!mAdsProtectedTimerB) {
            engine::Log::Info("NoInterstitialAds1");
            OnClickResetBtn();
            return;
        }
        engine::Log::Info("NoInterstitialAds2");
        // A pending interstitial (or its guard) grants the one reset.
        if (!mAdsProtectedTimerB->IsStart) OnClickResetBtn();
        return;
    }
    if (!ads.IsRewardedReady()) {
        engine::Log::Info("NoRewardAds");
        OnClickResetBtn();
        return;
    }
    engine::Log::Info("PlayRewardAds");
    SendClickReport(2);
    ads.callbacks.rewardGiven = Slot(this, &MiniGame::OnGetRewardB);
    ads.ShowRewarded(kPlacementRewarded);
}

void MiniGame::SendClickReport(int type) {
    GUserClickAdInput report;
    report.UserId = GameProgressData::Instance().GetUserID();
    engine::Log::Info(report.UserId);
    report.Type = type;
    report.Checkpoint = mCurrentLevel;
    ZrNetworkTool::Instance()->SendMessageToServer(
        ZrNetworkTool::ServerUrl(ZrNetworkTool::SERVER_URL_ClickAd), report);
}

void MiniGame::ShowGuardedInterstitial(const engine::Ref<Timer>& guard, void (MiniGame::*onGuard)(),
                                       void (MiniGame::*onClose)(std::string, std::string)) {
    mNeedIntersitialAds = false;
    if (guard)
        guard->StartToTick(
            [self = engine::Ref<MiniGame>(this), onGuard](Timer*) {
                if (self) (self.get()->*onGuard)();
            },
            kGuardSeconds);
    sdk::AdsService& ads = sdk::AdsService::Current();
    ads.callbacks.interstitialDidClose = Slot(this, onClose);
    ads.ShowInterstitial(kPlacementInterstitial);
    engine::Log::Info("播放1002插屏");
}

void MiniGame::EndInterstitial(const engine::Ref<Timer>& guard) {
    StartCoolDown();
    if (guard) guard->IsStart = false;
    sdk::AdsService::Current().callbacks.interstitialDidClose = nullptr;
}

void MiniGame::EndReward() {
    mNeedIntersitialAds = false;
    StartCoolDown();
    sdk::AdsService::Current().callbacks.rewardGiven = nullptr;
}

void MiniGame::StartCoolDown() {
    if (!mAdsTimer) return;
    mAdsTimer->StartToTick(
        [self = engine::Ref<MiniGame>(this)](Timer*) {
            if (self) self->mNeedIntersitialAds = true;
        },
        kCoolDownSeconds);
}

void MiniGame::OnCompletionGuardExpired() {
    engine::Log::Info("执行保护机制代码");
    mNeedIntersitialAds = true;
    sdk::AdsService::Current().callbacks.interstitialDidClose = nullptr;
    ShowCompleteAndMoveOn();
}

void MiniGame::OnResetGuardExpired() {
    mNeedIntersitialAds = true;
    sdk::AdsService::Current().callbacks.interstitialDidClose = nullptr;
    OnClickResetBtn();
}

void MiniGame::OnInterstitialCloseA(std::string placeId, std::string msg) {
    if (__Hotfix0_OnInterstitialCloseA) {
        __Hotfix0_OnInterstitialCloseA(this, placeId, msg);
        return;
    }
    EndInterstitial(mAdsProtectedTimerA);
    ShowCompleteAndMoveOn();
    engine::Log::Info(kCloseLog + placeId);
}

void MiniGame::OnInterstitialCloseB(std::string placeId, std::string msg) {
    if (__Hotfix0_OnInterstitialCloseB) {
        __Hotfix0_OnInterstitialCloseB(this, placeId, msg);
        return;
    }
    EndInterstitial(mAdsProtectedTimerB);
    OnClickResetBtn();
    engine::Log::Info(kCloseLog + placeId);
}

void MiniGame::OnGetRewardA(std::string placeId, std::string msg) {
    if (__Hotfix0_OnGetRewardA) {
        __Hotfix0_OnGetRewardA(this, placeId, msg);
        return;
    }
    EndReward();
    OnClicTipsBtn();
    engine::Log::Info(kCloseLog + placeId);
}

void MiniGame::OnGetRewardB(std::string placeId, std::string msg) {
    if (__Hotfix0_OnGetRewardB) {
        __Hotfix0_OnGetRewardB(this, placeId, msg);
        return;
    }
    EndReward();
    OnClickResetBtn();
    engine::Log::Info(kCloseLog + placeId);
}

void MiniGame::OnApplicationFocus(bool focus) {
    if (__Hotfix0_OnApplicationFocus) {
        __Hotfix0_OnApplicationFocus(this, focus);
        return;
    }
    sdk::AdsService::Current().SetApplicationFocus(focus);
    engine::Log::Info(std::string("OnApplicationFocus:") + TrueFalse(focus));
}

void MiniGame::actionForSdkInitFinish(bool result, std::string msg) {
    if (__Hotfix0_actionForSdkInitFinish) {
        __Hotfix0_actionForSdkInitFinish(this, result, msg);
        return;
    }
    engine::Log::Info(std::string("===> actionForSdkInitFinish Callback r: ") + TrueFalse(result) +
                      ", msg: " + msg);
}

void MiniGame::actionForInterstitialDidShow(std::string placeId, std::string msg) {
    if (__Hotfix0_actionForInterstitialDidShow) {
        __Hotfix0_actionForInterstitialDidShow(this, placeId, msg);
        return;
    }
    engine::Log::Info("开始播放广告，保护取消");
    if (mAdsProtectedTimerA) mAdsProtectedTimerA->IsStart = false;
    if (mAdsProtectedTimerB) mAdsProtectedTimerB->IsStart = false;
    LogAdCallback("actionForInterstitialDidShow", placeId);
}

void MiniGame::LogAdCallback(const char* handler, const std::string& placeId) {
    engine::Log::Info(std::string("===> ") + handler + " Callback at: " + placeId);
}

// The handlers below only trace the service's calls.
#define MINIGAME_TRACE_HANDLER(handler)                            \
    void MiniGame::handler(std::string placeId, std::string msg) { \
        if (__Hotfix0_##handler) {                                 \
            __Hotfix0_##handler(this, placeId, msg);               \
            return;                                                \
        }                                                          \
        LogAdCallback(#handler, placeId);                          \
    }

MINIGAME_TRACE_HANDLER(actionForRewardLoadFail)
MINIGAME_TRACE_HANDLER(actionForRewardLoadSuccess)
MINIGAME_TRACE_HANDLER(actionForSdkRewardWillOpen)
MINIGAME_TRACE_HANDLER(actionForSdkRewardDidOpen)
MINIGAME_TRACE_HANDLER(actionForSdkRewardDidClick)
MINIGAME_TRACE_HANDLER(actionForSdkRewardDidClose)
MINIGAME_TRACE_HANDLER(actionForSdkRewardDidGiven)
MINIGAME_TRACE_HANDLER(actionForSdkRewardDidAbandon)
MINIGAME_TRACE_HANDLER(actionForSdkBannerRemove)
MINIGAME_TRACE_HANDLER(actionForSdkBannerDidClick)
MINIGAME_TRACE_HANDLER(actionForSdkBannerDidShow)
MINIGAME_TRACE_HANDLER(actionForIntsLoadFail)
MINIGAME_TRACE_HANDLER(actionForIntsLoadSuccess)
MINIGAME_TRACE_HANDLER(actionForInterstitialWillShow)
MINIGAME_TRACE_HANDLER(actionForInterstitialDidClick)

#undef MINIGAME_TRACE_HANDLER
