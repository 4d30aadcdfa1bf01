#pragma once
// The advertising service as the game uses it: a banner, interstitial and rewarded placements,
// readiness queries, and one handler slot per callback. Handlers are called on the main thread;
// an interstitial's close always follows its shown call once the player closes it.
#include <functional>
#include <memory>
#include <string>

namespace sdk {

using AdsPlacementHandler = std::function<void(const std::string& placeId, const std::string& msg)>;
using AdsInitHandler = std::function<void(bool result, const std::string& msg)>;

// Each slot holds one handler or none; the service calls what is there when the event happens.
struct AdsCallbacks {
    AdsInitHandler sdkInitFinish;
    AdsPlacementHandler interstitialWillShow;
    AdsPlacementHandler interstitialDidShow;
    AdsPlacementHandler interstitialDidClick;
    AdsPlacementHandler interstitialDidClose;
    AdsPlacementHandler bannerDidShow;
    AdsPlacementHandler bannerDidClick;
    AdsPlacementHandler bannerDidRemove;
    AdsPlacementHandler rewardWillOpen;
    AdsPlacementHandler rewardDidOpen;
    AdsPlacementHandler rewardDidClick;
    AdsPlacementHandler rewardDidClose;
    AdsPlacementHandler rewardDidAbandon;
    AdsPlacementHandler rewardGiven;
};

class AdsService {
  public:
    virtual ~AdsService() = default;

    // Starts the service for an advertising zone; returns a status text.
    virtual std::string Initialise(int zone) = 0;
    virtual void ShowBannerAtBottom(const std::string& placeId) = 0;
    virtual bool IsInterstitialReady(const std::string& placeId) = 0;
    virtual void ShowInterstitial(const std::string& placeId) = 0;
    virtual bool IsRewardedReady() = 0;
    virtual void ShowRewarded(const std::string& placeId) = 0;
    virtual void SetApplicationFocus(bool focus) = 0;
    // An interstitial or rewarded advertisement covers the game now.
    virtual bool IsFullScreenOpen() const = 0;

    AdsCallbacks callbacks;

    // The service of this run: the desktop house ads unless another was installed.
    static AdsService& Current();
    static void SetCurrent(std::unique_ptr<AdsService> service);

  protected:
    // Calls the slot when it holds a handler. The handler is copied first, so it may empty or
    // rebind its own slot.
    static void Raise(const AdsPlacementHandler& slot, const std::string& placeId, const std::string& msg);
};

}  // namespace sdk
