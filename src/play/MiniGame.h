#pragma once
// The play screen: builds the board, loads the player's level, turns swipes into moves, drives the
// screen's buttons, labels and effects, plays the completion sequence, stores and reports the solved
// level and loads the next one. It also runs the advertising flow: a banner, rewarded ads that pay
// for hints and resets in later levels, interstitials after solved levels and on resets.
//
// Every method and the constructor first consult their script override slot (see OverrideSlot.h).
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "board/GameCore.h"
#include "board/Timer.h"
#include "board/level/Direction.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "play/AdvertisingFlow.h"
#include "play/MiniGameSlots.h"
#include "scripting/OverrideSlot.h"
#include "ui/core/Delegates.h"

namespace engine {
class ParticleEffect;
class SceneObject;
class UiGroup;
class UiImage;
class UiRect;
}  // namespace engine

class TempTouchEvent;
class TipsItemContainer;

class MiniGame : public engine::Component {
  public:
    static constexpr const char* kPlacementBanner = "1001";
    static constexpr const char* kPlacementInterstitial = "1002";
    static constexpr const char* kPlacementRewarded = "1003";
    static constexpr const char* kAttributionAppId = "com.vemora.tkpw.appgo";
    static constexpr float kCoolDownSeconds = 45;
    static constexpr float kGuardSeconds = 2;

    static bool AdsEnable;  // from the advertising configuration, read at every start
    float MoveDis = 50;     // swipe threshold, pixels
    bool SameSpeed = true;
    float mMoveSpeed = 0.05f;  // seconds per cell
    std::unique_ptr<GameCore> mGameCore;
    engine::Ref<TempTouchEvent> mTouch;
    engine::Ref<engine::UiImage> SlideTipsText;
    engine::Ref<engine::UiImage> mTipsText;
    int mCurrentLevel = -1;
    engine::Ref<engine::SceneObject> TipsBtn;
    engine::Ref<engine::UiRect> ResetBtn;
    engine::Ref<TipsItemContainer> mTipsItemContainer;
    engine::Ref<engine::UiImage> CameraMask;
    engine::Ref<engine::SceneObject> Complete;
    bool mTipsState = false;  // hint mode: swipes replay the hint order
    int mIndex = 0;           // next step of the hint order
    engine::Ref<Timer> mTimer;
    bool mFinish = false;
    int MaxResetCount = 3;
    int mResetCount = 0;
    engine::Ref<engine::SceneObject> redPs;
    engine::Ref<engine::SceneObject> bluePs;
    engine::Ref<engine::UiRect> mNumberRoot;
    std::vector<engine::Ref<engine::UiImage>> mNumberList;
    std::vector<int> mNumbers;
    engine::Ref<engine::SceneObject> UIroot;
    int mMoveCount = 0;
    bool CanDrag = true;
    bool mNeedIntersitialAds = true;  // an interstitial may show: set again when the cool-down ends
    engine::Ref<engine::UiGroup> mNoAds;
    engine::Ref<engine::UiRect> mFinger;
    std::vector<engine::Ref<engine::ParticleEffect>> Particles;
    engine::Vec2 mOriginPos;

    MiniGame();
    ~MiniGame() override;

    void Start() override;
    void OnApplicationFocus(bool focus) override;

    // --- swipes and moves ---
    void OnDragEvent(Direction direction);
    void OnStartMove(bool moved);
    void OnMoveEnd(bool moved);
    void OnFinish();

    // --- completion and the next level ---
    void ShowComplete();
    // Shows the "Complete" banner and moves on to the next level behind the mask.
    void ShowCompleteAndMoveOn();
    void LoadNextLevel();
    void ShowMask(float dalay, ED_Void callBack);
    void HideMaks(float dalay, ED_Void callBack);
    void RefreshLevelText();
    void RefreshTipsBtn();
    void PlayBlueballIdleAni();
    void PlayRedbalIdleAni();
    void PlayEndAni();
    void SetFingerTipEnable(bool enbale, float intervaltime);

    // --- buttons, hints and resets ---
    void OnClikBtn();
    void OnClicTipsBtn();
    void OnClickResetBtn();
    void ShowTips();
    // The button the last click came from; OnClikBtn dispatches on its name.
    engine::SceneObject* ClickedButton() const { return mClickedBtn.get(); }
    void ClickButton(engine::SceneObject* button);

    // --- advertising: the flow's decisions and timers, and its entry points for the service ---
    AdvertisingFlow& Advertising() { return mAdvertising; }
    void InitAds();
    void ShowBanner();
    void OnGetRewardA(std::string placeId, std::string msg);
    void OnGetRewardB(std::string placeId, std::string msg);
    void OnInterstitialCloseA(std::string placeId, std::string msg);
    void OnInterstitialCloseB(std::string placeId, std::string msg);
    void actionForSdkInitFinish(bool result, std::string msg);
    void actionForRewardLoadFail(std::string placeId, std::string msg);
    void actionForRewardLoadSuccess(std::string placeId, std::string msg);
    void actionForSdkRewardWillOpen(std::string placeId, std::string msg);
    void actionForSdkRewardDidOpen(std::string placeId, std::string msg);
    void actionForSdkRewardDidClick(std::string placeId, std::string msg);
    void actionForSdkRewardDidClose(std::string placeId, std::string msg);
    void actionForSdkRewardDidGiven(std::string placeId, std::string msg);
    void actionForSdkRewardDidAbandon(std::string placeId, std::string msg);
    void actionForSdkBannerRemove(std::string placeId, std::string msg);
    void actionForSdkBannerDidClick(std::string placeId, std::string msg);
    void actionForSdkBannerDidShow(std::string placeId, std::string msg);
    void actionForIntsLoadFail(std::string placeId, std::string msg);
    void actionForIntsLoadSuccess(std::string placeId, std::string msg);
    void actionForInterstitialWillShow(std::string placeId, std::string msg);
    void actionForInterstitialDidShow(std::string placeId, std::string msg);
    void actionForInterstitialDidClick(std::string placeId, std::string msg);

    // Script override slots, one per method and constructor.
    ZORBLY_DECLARE_OVERRIDE_SLOTS(MINIGAME_OVERRIDE_SLOTS)

  private:
    // Start sequence, in its steps.
    void FindControls();
    void CreateBoard();
    void StartIdleAnimations();
    void StartAdvertising();

    // Hearts floating over both balls; the previous ones go first.
    void RespawnHearts(bool autoDestroy);
    engine::SceneObject* ParticlePosOf(const GameCore::ItemRef& ball) const;
    void ShowHeartBurstAndCircle();
    void TweenMaskAlpha(float delay, float alpha, std::function<void()> onComplete);
    scripting::ScriptValue ScriptCallback(ED_Void callBack) const;
    void PlayIdleState(const GameCore::ItemRef& ball, const std::string& statePrefix);
    float RandomRange(float min, float max);

    void LogAdCallback(const char* handler, const std::string& placeId);

    engine::Ref<engine::SceneObject> mClickedBtn;
    AdvertisingFlow mAdvertising{*this};
    std::mt19937 mRandom{std::random_device{}()};
};
