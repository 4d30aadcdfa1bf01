#pragma once
// Advertising on the desktop: house ads drawn as an overlay over the game. A banner strip at the
// bottom; interstitial and rewarded panels that the player closes, the rewarded one paying only when
// closed after its countdown. Each placement is available for a request with its fill rate: a draw
// when the service starts and again after every show.
#include <cstdint>
#include <memory>
#include <random>
#include <string>

#include "engine/Object.h"
#include "engine/data/Settings.h"
#include "sdk/AdsService.h"

namespace engine {
class SceneObject;
}

namespace sdk {

class DesktopAdsService : public AdsService {
  public:
    enum class Panel { None, Interstitial, Rewarded };

    static constexpr float kRewardCountdown = 5;  // seconds of real time before a reward is earned

    explicit DesktopAdsService(engine::AdFillRates fill = engine::Settings::Current().AdFill(),
                               uint32_t seed = std::random_device{}());
    ~DesktopAdsService() override;

    std::string Initialise(int zone) override;
    void ShowBannerAtBottom(const std::string& placeId) override;
    bool IsInterstitialReady(const std::string& placeId) override;
    void ShowInterstitial(const std::string& placeId) override;
    bool IsRewardedReady() override;
    void ShowRewarded(const std::string& placeId) override;
    void SetApplicationFocus(bool focus) override;
    bool IsFullScreenOpen() const override { return panel_ != Panel::None; }

    // What the player sees and does: the open panel, its remaining countdown, and the close button
    // and the panel's body (a click on the ad).
    Panel OpenPanel() const;
    float RewardCountdown() const { return countdown_; }
    bool IsBannerShown() const;
    void ClosePanel();
    void ClickPanel();
    // The overlay's root (a canvas kept across scenes), or none before anything was shown.
    engine::SceneObject* Overlay() const { return overlay_.get(); }

  private:
    friend class HouseAdsPanelClock;

    bool Draw(double fillRate);
    engine::SceneObject& EnsureOverlay();
    void OpenFullScreen(Panel kind, const std::string& placeId);
    void Tick(float unscaledDt);
    void OnPanelShown();

    engine::AdFillRates fill_;
    std::mt19937 random_;
    bool initialised_ = false;
    bool interstitialLoaded_ = false;
    bool rewardedLoaded_ = false;
    Panel panel_ = Panel::None;
    std::string panelPlaceId_;
    float countdown_ = 0;
    engine::Ref<engine::SceneObject> overlay_;
    engine::Ref<engine::SceneObject> banner_;
    engine::Ref<engine::SceneObject> panelObject_;
    // Expires with the service, so a panel left on screen calls nothing afterwards.
    std::shared_ptr<bool> life_ = std::make_shared<bool>(true);
};

}  // namespace sdk
