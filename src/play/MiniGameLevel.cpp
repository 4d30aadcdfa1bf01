// The play screen between levels: completion, the mask fades, the next level, the level digits,
// the hint button's face and the swipe demonstration.
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "engine/world/ParticleEffect.h"
#include "play/MiniGame.h"
#include "play/ScreenControls.h"
#include "play/TempTouchEvent.h"
#include "play/TipsItemContainer.h"
#include "services/ZrTool.h"
#include "tween/Tweens.h"

using screen_controls::SetShown;
using screen_controls::SetSpriteNative;

namespace {

// The same duration serves fading in and fading out.
constexpr float kMaskFadeSeconds = 0.3f;
constexpr float kFingerTravel = 350;
constexpr float kFingerMoveSeconds = 1.5f;
constexpr float kFingerPauseSeconds = 0.2f;
constexpr int kFingerSwipesPerCycle = 3;
// Further images are left alone, so a five-digit level shows only its first four digits.
constexpr int kMaxDigits = 4;

}  // namespace

void MiniGame::ShowComplete() {
    if (__Hotfix0_ShowComplete) {
        __Hotfix0_ShowComplete(this);
        return;
    }
    // Both prompts come before the interstitial check, so they happen with or without an ad.
    if (mCurrentLevel == 6) ZrTool::RegisterNotification();
    if (mCurrentLevel == 9) ZrTool::Rate();
    // With an interstitial, the banner and the next level wait for its close or its guard.
    if (AdsEnable && mAdvertising.ShowCompletionInterstitial()) return;
    ShowCompleteAndMoveOn();
}

// Reached directly from ShowComplete, or from OnInterstitialCloseA once the ad has closed. The
// mask waits for a delay of 1 so that the banner can be seen, then fades for 0.3 seconds before
// LoadNextLevel runs.
void MiniGame::ShowCompleteAndMoveOn() {
    SetShown(Complete, true);
    ShowMask(1, [this] { LoadNextLevel(); });
}

void MiniGame::TweenMaskAlpha(float delay, float alpha, std::function<void()> onComplete) {
    engine::UiImage* mask = CameraMask.get();
    if (!mask) {
        // Without a mask the callback runs immediately and the delay is dropped, so the level
        // change or hint waiting on the fade still goes ahead.
        if (onComplete) onComplete();
        return;
    }
    // The newest fade wins.
    tween::Tweens::Kill(mask);
    // The getter reads the mask's present alpha, so a fade that replaces an unfinished one carries
    // on from there.
    tween::Tweens::To([mask] { return mask->color.a; }, [mask](float a) { mask->color.a = a; }, alpha,
                      kMaskFadeSeconds)
        .Bind(*mask)
        .SetDelay(delay)
        .OnComplete(std::move(onComplete));
}

// The callback as scripts see it: a function that stops working once this screen is gone.
scripting::ScriptValue MiniGame::ScriptCallback(ED_Void callBack) const {
    // Arguments from the script are ignored and an empty value is returned. A null callback still
    // gives a callable function, so an override can call it without checking.
    return scripting::ScriptValue::Function(
        [callBack](const std::vector<scripting::ScriptValue>&) {
            if (callBack) callBack();
            return scripting::ScriptValue();
        },
        life());
}

void MiniGame::ShowMask(float dalay, ED_Void callBack) {
    if (__Hotfix0_ShowMask) {
        __Hotfix0_ShowMask(this, dalay, ScriptCallback(std::move(callBack)));
        return;
    }
    // Swipes stop at once, before the delay has passed, and ShowMask does not turn them on again.
    // Each use needs a HideMaks afterwards, and an override of either method has to look after
    // CanDrag itself.
    CanDrag = false;
    TweenMaskAlpha(dalay, 1, [callBack] {
        if (callBack) callBack();
    });
}

void MiniGame::HideMaks(float dalay, ED_Void callBack) {
    if (__Hotfix0_HideMaks) {
        __Hotfix0_HideMaks(this, dalay, ScriptCallback(std::move(callBack)));
        return;
    }
    // The fade may finish after the screen is gone, so the reference is tested before CanDrag is
    // written.
    engine::Ref<MiniGame> self(this);
    TweenMaskAlpha(dalay, 0, [self, callBack] {
        if (self) self->CanDrag = true;
        if (callBack) callBack();
    });
}

// Runs behind the opaque mask. It does not advance mCurrentLevel: the field must already hold the
// number of the level to load.
void MiniGame::LoadNextLevel() {
    if (__Hotfix0_LoadNextLevel) {
        __Hotfix0_LoadNextLevel(this);
        return;
    }
    for (const auto& confetti : Particles) SetShown(confetti, false);
    mGameCore->LoadLevelInfo(mCurrentLevel);
    SetShown(mTouch, true);
    RefreshLevelText();
    RefreshTipsBtn();

    SetShown(ResetBtn, false);
    SetShown(TipsBtn, true);
    SetShown(mTipsItemContainer, false);
    SetShown(mTipsText, false);
    SetShown(Complete, false);
    // Left on, hint mode would make swipes on the new level replay the hint order.
    mTipsState = false;
    mFinish = false;
    mResetCount = 0;
    mMoveCount = 0;

    if (mCurrentLevel == 6) SetSpriteNative(SlideTipsText.get(), "T_2");
    SetShown(SlideTipsText, true);
    StartIdleAnimations();
    // The hearts are respawned only when the mask has cleared.
    HideMaks(0, [self = engine::Ref<MiniGame>(this)] {
        if (self) self->RespawnHearts(true);
    });
}

void MiniGame::RefreshLevelText() {
    if (__Hotfix0_RefreshLevelText) {
        __Hotfix0_RefreshLevelText(this);
        return;
    }
    mNumbers.clear();
    // Level 42 gives 4 and 2. The digit test drops a minus sign, so the initial value -1 gives
    // just 1.
    for (char digit : std::to_string(mCurrentLevel))
        if (digit >= '0' && digit <= '9') mNumbers.push_back(digit - '0');
    for (int i = 0; i < static_cast<int>(mNumberList.size()) && i < kMaxDigits; ++i) {
        engine::UiImage* image = mNumberList[i].get();
        if (!image) continue;
        const bool hasDigit = i < static_cast<int>(mNumbers.size());
        // Images beyond the last digit are switched off: level 42 uses the first two, with sprites
        // T_4_4 and T_4_2, and hides the others.
        image->sceneObject()->SetActive(hasDigit);
        if (hasDigit) SetSpriteNative(image, "T_4_" + std::to_string(mNumbers[i]));
    }
}

void MiniGame::RefreshTipsBtn() {
    if (__Hotfix0_RefreshTipsBtn) {
        __Hotfix0_RefreshTipsBtn(this);
        return;
    }
    // Hints are free below level 6; from there on a video pays for them.
    const char* face = mCurrentLevel < 6 ? "btn_tips_1" : mCurrentLevel == 6 ? "btn_tips_2" : nullptr;
    auto* image = TipsBtn ? TipsBtn->GetComponent<engine::UiImage>() : nullptr;
    auto atlas = engine::Resources::Load<engine::SpriteAtlas>("UI/UIAtlas/Game");
    // Above level 6 no face is chosen and the button keeps the sprite it has.
    if (face && image && atlas) image->SetSprite(atlas->GetSprite(face));
}

void MiniGame::SetFingerTipEnable(bool enbale, float intervaltime) {
    if (__Hotfix0_SetFingerTipEnable) {
        __Hotfix0_SetFingerTipEnable(this, enbale, intervaltime);
        return;
    }
    engine::UiRect* finger = mFinger.get();
    if (!finger) return;
    engine::SceneObject* fingerObject = finger->sceneObject();
    // Hidden in both cases; when enabling, the hand first shows after intervaltime.
    fingerObject->SetActive(false);
    if (!enbale) {
        tween::Tweens::Kill(finger);
        finger->SetAnchoredPosition(mOriginPos);
        return;
    }
    mOriginPos = finger->anchoredPosition();
    const engine::Vec2 home = mOriginPos;
    const engine::Vec2 target = home + engine::Vec2{kFingerTravel, 0};
    tween::Tweens::Kill(finger);
    engine::Ref<engine::UiRect> hand(finger);
    auto sequence = tween::Tweens::Sequence();
    // Part of the loop, so the wait returns in each cycle. With an intervaltime of 2, a cycle
    // lasts 2 + 3 × (1.5 + 0.2) = 7.1 seconds.
    sequence.AppendInterval(intervaltime);
    for (int swipe = 0; swipe < kFingerSwipesPerCycle; ++swipe) {
        sequence.AppendCallback([hand] {
            if (hand) hand->sceneObject()->SetActive(true);
        });
        sequence.Append(tween::Tweens::To([hand] { return hand ? hand->anchoredPosition() : engine::Vec2{}; },
                                          [hand](engine::Vec2 p) {
                                              if (hand) hand->SetAnchoredPosition(p);
                                          },
                                          target, kFingerMoveSeconds)
                            .Bind(*finger));
        // The hand is hidden before it is put back, so its return to the start is not seen.
        sequence.AppendCallback([hand, home] {
            if (!hand) return;
            hand->sceneObject()->SetActive(false);
            hand->SetAnchoredPosition(home);
        });
        sequence.AppendInterval(kFingerPauseSeconds);
    }
    // Loops without end until stopped; the id is the same finger pointer that Kill is given when
    // the demonstration is switched off.
    sequence.SetLoops(-1, tween::LoopType::Restart).SetEase(tween::Ease::InOutSine).SetId(finger);
}
