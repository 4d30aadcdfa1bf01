#pragma once
// Test double of the advertising service: readiness is set by the test, every call is recorded,
// and the callbacks fire only when the test says so.
#include <string>
#include <vector>

#include "sdk/AdsService.h"

namespace sdk {

class ScriptedAdsService : public AdsService {
  public:
    std::string Initialise(int zone) override;
    void ShowBannerAtBottom(const std::string& placeId) override;
    bool IsInterstitialReady(const std::string& placeId) override;
    void ShowInterstitial(const std::string& placeId) override;
    bool IsRewardedReady() override;
    void ShowRewarded(const std::string& placeId) override;
    void SetApplicationFocus(bool focus) override;
    // From a show until the test fires its end.
    bool IsFullScreenOpen() const override { return fullScreenOpen; }

    bool interstitialReady = true;
    bool rewardedReady = true;
    bool fullScreenOpen = false;

    // Every call, in order: "Initialise:0", "Banner:1001", "IsInterstitialReady:1002",
    // "Interstitial:1002", "IsRewardedReady", "Rewarded:1003", "Focus:true".
    std::vector<std::string> calls;
    int Count(const std::string& call) const;

    // The service's side of the protocol, on command.
    void FireInitFinished(bool result, const std::string& msg = "ok");
    void FireInterstitialShown(const std::string& placeId = "1002");
    void FireInterstitialClosed(const std::string& placeId = "1002");
    void FireRewardGiven(const std::string& placeId = "1003");
    void FireRewardAbandoned(const std::string& placeId = "1003");
};

}  // namespace sdk
