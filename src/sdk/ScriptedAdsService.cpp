/*
 * Stands in for an ad provider by writing each request to a text log and raising callbacks on
 * demand. A show logs the call and marks a full-screen ad as open; the closing Fire methods clear
 * that mark and then raise the end callbacks. Readiness queries are logged too, so they appear in
 * the recorded order.
 */
#include "sdk/ScriptedAdsService.h"

#include <algorithm>

namespace sdk {

std::string ScriptedAdsService::Initialise(int zone) {
    calls.push_back("Initialise:" + std::to_string(zone));
    return "scripted";
}

void ScriptedAdsService::ShowBannerAtBottom(const std::string& placeId) {
    calls.push_back("Banner:" + placeId);
}

bool ScriptedAdsService::IsInterstitialReady(const std::string& placeId) {
    calls.push_back("IsInterstitialReady:" + placeId);
    return interstitialReady;
}

void ScriptedAdsService::ShowInterstitial(const std::string& placeId) {
    calls.push_back("Interstitial:" + placeId);
    fullScreenOpen = true;
}

bool ScriptedAdsService::IsRewardedReady() {
    calls.push_back("IsRewardedReady");
    return rewardedReady;
}

void ScriptedAdsService::ShowRewarded(const std::string& placeId) {
    calls.push_back("Rewarded:" + placeId);
    fullScreenOpen = true;
}

void ScriptedAdsService::SetApplicationFocus(bool focus) {
    calls.push_back(std::string("Focus:") + (focus ? "true" : "false"));
}

// Matches whole entries, argument included: "Banner" does not count "Banner:1001".
int ScriptedAdsService::Count(const std::string& call) const {
    return static_cast<int>(std::count(calls.begin(), calls.end(), call));
}

void ScriptedAdsService::FireInitFinished(bool result, const std::string& msg) {
    AdsInitHandler handler = callbacks.sdkInitFinish;
    if (handler) handler(result, msg);
}

void ScriptedAdsService::FireInterstitialShown(const std::string& placeId) {
    Raise(callbacks.interstitialWillShow, placeId, "");
    Raise(callbacks.interstitialDidShow, placeId, "");
}

void ScriptedAdsService::FireInterstitialClosed(const std::string& placeId) {
    // Cleared before the callback, so a handler that asks IsFullScreenOpen already sees the ad as
    // closed.
    fullScreenOpen = false;
    Raise(callbacks.interstitialDidClose, placeId, "");
}

// The reward is raised before the close; an abandoned ad ends with the same close callback.
void ScriptedAdsService::FireRewardGiven(const std::string& placeId) {
    fullScreenOpen = false;
    Raise(callbacks.rewardGiven, placeId, "");
    Raise(callbacks.rewardDidClose, placeId, "");
}

void ScriptedAdsService::FireRewardAbandoned(const std::string& placeId) {
    fullScreenOpen = false;
    Raise(callbacks.rewardDidAbandon, placeId, "");
    Raise(callbacks.rewardDidClose, placeId, "");
}

}  // namespace sdk
