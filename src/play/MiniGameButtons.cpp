// The play screen's buttons: one dispatcher for the hint and reset buttons, and what a granted hint
// or reset does to the board.
#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "play/MiniGame.h"
#include "play/PopupMenu.h"
#include "play/ScreenControls.h"
#include "play/TipsItemContainer.h"

using screen_controls::SetShown;

void MiniGame::ClickButton(engine::SceneObject* button) {
    // OnClikBtn takes no argument and reads the button from this field, so it must be set before
    // the call.
    mClickedBtn = button;
    OnClikBtn();
}

void MiniGame::OnClikBtn() {
    if (__Hotfix0_OnClikBtn) {
        __Hotfix0_OnClikBtn(this);
        return;
    }
    if (!mClickedBtn) return;
    const std::string& name = mClickedBtn->name();
    // The scene object's name selects the action; a button with some other name does nothing here.
    if (name == "TipsBtn") {
        if (PopupMenu::Current) PopupMenu::Current->Close();
        // Level 5 still gets its hint at once; level 6 is the first to go through a rewarded ad.
        if (mCurrentLevel < 6 || !AdsEnable)
            OnClicTipsBtn();
        else
            mAdvertising.RequestRewardedHint();
    } else if (name == "ResetBtn") {
        // Counts clicks, before it is known whether an ad comes first. LoadNextLevel sets it back
        // to 0.
        mResetCount += 1;
        if (PopupMenu::Current) PopupMenu::Current->Close();
        engine::Log::Info("ClickReset");
        // Level 10 still resets at once; level 11 is the first to go through the flow.
        if (!AdsEnable || mCurrentLevel <= 10)
            OnClickResetBtn();
        else
            mAdvertising.RequestAdvertisedReset();
    }
}

void MiniGame::OnClicTipsBtn() {
    if (__Hotfix0_OnClicTipsBtn) {
        __Hotfix0_OnClicTipsBtn(this);
        return;
    }
    SetShown(SlideTipsText, false);
    mTipsState = true;
    // The board is reloaded only once the mask is opaque, so the player does not see it jump.
    // Swipes stay off until HideMaks has finished.
    ShowMask(0, [self = engine::Ref<MiniGame>(this)] {
        if (!self) return;
        self->mGameCore->LoadLevelInfo(self->mCurrentLevel);  // the board restarts from its layout
        self->ShowTips();
        self->HideMaks(0, nullptr);
    });
    SetShown(TipsBtn, false);
    SetShown(ResetBtn, false);
    mIndex = 0;
}

void MiniGame::ShowTips() {
    if (__Hotfix0_ShowTips) {
        __Hotfix0_ShowTips(this);
        return;
    }
    SetShown(mTipsItemContainer, true);
    SetShown(mTipsText, true);
    if (mTipsItemContainer) mTipsItemContainer->RefreshItems(mGameCore->CurrentTipsOrder);
}

void MiniGame::OnClickResetBtn() {
    if (__Hotfix0_OnClickResetBtn) {
        __Hotfix0_OnClickResetBtn(this);
        return;
    }
    // In hint mode the swipe tip stays hidden, as OnClicTipsBtn left it.
    if (!mTipsState) SetShown(SlideTipsText, true);
    if (mTipsItemContainer) mTipsItemContainer->RefrehItemState(mGameCore->CurrentTipsOrder);
    mIndex = 0;
    SetShown(ResetBtn, false);
    mGameCore->LoadLevelInfo(mCurrentLevel);  // hint mode, when on, starts again at its first step
    RespawnHearts(true);
}
