#pragma once
// The play screen's advertising decisions: the configuration, the paid hint and reset, the
// interstitial after a solved level, the guards that move on when an interstitial never starts, and
// the cool-down between interstitials. A plain object owned by its screen; it continues the screen's
// flow through the screen's script-visible methods, so script overrides of those still apply.
#include <string>

#include "engine/Object.h"
#include "sdk/AdsService.h"

class MiniGame;
class Timer;

class AdvertisingFlow {
  public:
    explicit AdvertisingFlow(MiniGame& screen) : screen_(screen) {}
    AdvertisingFlow(const AdvertisingFlow&) = delete;
    AdvertisingFlow& operator=(const AdvertisingFlow&) = delete;

    // Reads AdsEnable and the reset count from the content's advertising configuration.
    void ReadConfig();
    // The cool-down and guard timers, on the screen's object.
    void AddTimers();
    // Points the service's callbacks at the screen's handlers.
    void ConnectService();
    void SetUpSocialAndAttribution();

    // The hint and reset buttons in the levels where they cost a video.
    void RequestRewardedHint();
    void RequestAdvertisedReset();
    // After a solved level: shows an interstitial when one is due (the screen moves on when it closes
    // or its guard runs out); false when none is shown.
    bool ShowCompletionInterstitial();

    // The service's reports, before the screen grants what they stand for.
    void OnInterstitialStarted();
    void OnCompletionInterstitialClosed() { EndInterstitial(completionGuard_); }
    void OnResetInterstitialClosed() { EndInterstitial(resetGuard_); }
    void OnRewardGiven();

    Timer* CoolDownTimer() const { return coolDown_.get(); }
    Timer* CompletionGuard() const { return completionGuard_.get(); }
    Timer* ResetGuard() const { return resetGuard_.get(); }

    // A service callback that calls the screen's handler while the screen lives.
    static sdk::AdsPlacementHandler Handler(MiniGame* screen,
                                            void (MiniGame::*handler)(std::string, std::string));

  private:
    // Asks for an interstitial that continues through `onClose`, or through `onGuard` when it has not
    // started after the guard time.
    void ShowGuardedInterstitial(const engine::Ref<Timer>& guard, void (AdvertisingFlow::*onGuard)(),
                                 void (MiniGame::*onClose)(std::string, std::string));
    void EndInterstitial(const engine::Ref<Timer>& guard);
    void StartCoolDown();
    void OnCompletionGuardExpired();
    void OnResetGuardExpired();
    void ShowNoAdsNotice();
    void SendClickReport(int type);

    MiniGame& screen_;
    engine::Ref<Timer> coolDown_;
    engine::Ref<Timer> completionGuard_;
    engine::Ref<Timer> resetGuard_;
};
