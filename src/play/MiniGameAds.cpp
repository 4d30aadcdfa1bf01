// The play screen's advertising entry points: the start, the banner and the service's callbacks, each
// a script-visible method that forwards to the screen's advertising flow (play/AdvertisingFlow.h).
#include "engine/Log.h"
#include "play/AdvertisingFlow.h"
#include "play/MiniGame.h"
#include "sdk/AdsService.h"

namespace {

constexpr const char* kCloseLog = "===> actionForInterstitialDidClose Callback at: ";

// Returns a C string, so callers wrap the text before it in std::string; two C strings cannot be
// joined with +.
const char* TrueFalse(bool value) {
    return value ? "True" : "False";
}

}  // namespace

void MiniGame::StartAdvertising() {
    // AdsEnable comes from the advertising configuration, so this has to run before the test
    // below.
    mAdvertising.ReadConfig();
    if (AdsEnable) {
        InitAds();
        mAdvertising.AddTimers();
        // The method is given by name as a string, so renaming ShowBanner means changing this text
        // too.
        InvokeLater("ShowBanner", 1);
    }
    // Runs whether or not ads are enabled.
    mAdvertising.SetUpSocialAndAttribution();
}

void MiniGame::InitAds() {
    if (__Hotfix0_InitAds) {
        __Hotfix0_InitAds(this);
        return;
    }
    mAdvertising.ConnectService();
}

void MiniGame::ShowBanner() {
    if (__Hotfix0_ShowBanner) {
        __Hotfix0_ShowBanner(this);
        return;
    }
    engine::Log::Info("CS:showBannerAdAtBottom");
    sdk::AdsService::Current().ShowBannerAtBottom(kPlacementBanner);
}

// Ends the wait that ShowComplete began when it returned early for the interstitial. The flow is
// told of the close first, then the banner appears and the next level follows.
void MiniGame::OnInterstitialCloseA(std::string placeId, std::string msg) {
    if (__Hotfix0_OnInterstitialCloseA) {
        __Hotfix0_OnInterstitialCloseA(this, placeId, msg);
        return;
    }
    mAdvertising.OnCompletionInterstitialClosed();
    ShowCompleteAndMoveOn();
    engine::Log::Info(kCloseLog + placeId);
}

void MiniGame::OnInterstitialCloseB(std::string placeId, std::string msg) {
    if (__Hotfix0_OnInterstitialCloseB) {
        __Hotfix0_OnInterstitialCloseB(this, placeId, msg);
        return;
    }
    mAdvertising.OnResetInterstitialClosed();
    // Calls the reset itself rather than OnClikBtn, which would add to mResetCount a second time
    // and, above level 10, ask for another advertised reset.
    OnClickResetBtn();
    engine::Log::Info(kCloseLog + placeId);
}

void MiniGame::OnGetRewardA(std::string placeId, std::string msg) {
    if (__Hotfix0_OnGetRewardA) {
        __Hotfix0_OnGetRewardA(this, placeId, msg);
        return;
    }
    mAdvertising.OnRewardGiven();
    // Goes straight to the granted hint. Through OnClikBtn, level 6 and up would request another
    // rewarded ad instead of paying out this one.
    OnClicTipsBtn();
    engine::Log::Info(kCloseLog + placeId);
}

void MiniGame::OnGetRewardB(std::string placeId, std::string msg) {
    if (__Hotfix0_OnGetRewardB) {
        __Hotfix0_OnGetRewardB(this, placeId, msg);
        return;
    }
    mAdvertising.OnRewardGiven();
    // As with the interstitial, the click was already counted in OnClikBtn, so only the board
    // reset is left to do.
    OnClickResetBtn();
    engine::Log::Info(kCloseLog + placeId);
}

// An installed override replaces the whole body, so the ads service hears of focus changes only if
// the script passes them on.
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

// Written out rather than made by the trace macro below because the flow must also learn that the
// interstitial has started.
void MiniGame::actionForInterstitialDidShow(std::string placeId, std::string msg) {
    if (__Hotfix0_actionForInterstitialDidShow) {
        __Hotfix0_actionForInterstitialDidShow(this, placeId, msg);
        return;
    }
    mAdvertising.OnInterstitialStarted();
    LogAdCallback("actionForInterstitialDidShow", placeId);
}

// For example, handler actionForIntsLoadFail and place 1002 give "===> actionForIntsLoadFail
// Callback at: 1002".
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

// Each name serves three times: as the method, as the end of its slot's name and as the text in
// the log. It therefore has to be declared in MiniGame.h and listed in MINIGAME_OVERRIDE_SLOTS,
// and renaming a handler changes its log line as well.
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
