#pragma once
// The play screen's script override slots, one line each (the line kinds are in
// scripting/OverrideSlot.h). ShowMask and HideMaks take a callback scripts cannot pass, so scripts
// only override them (the override receives the callback as a function). A new slotted method is one
// line here and the slot check at the top of its body. The slot names are what published hotfix
// scripts install into: never rename one.
#define MINIGAME_OVERRIDE_SLOTS(SLOT)              \
    SLOT(Ctor, 0, ctor)                            \
    SLOT(Method, 0, Start)                         \
    SLOT(Method, 0, ShowBanner)                    \
    SLOT(Method, 0, InitAds)                       \
    SLOT(Method, 0, actionForSdkInitFinish)        \
    SLOT(Method, 0, actionForRewardLoadFail)       \
    SLOT(Method, 0, actionForRewardLoadSuccess)    \
    SLOT(Method, 0, actionForSdkRewardWillOpen)    \
    SLOT(Method, 0, actionForSdkRewardDidOpen)     \
    SLOT(Method, 0, actionForSdkRewardDidClick)    \
    SLOT(Method, 0, actionForSdkRewardDidClose)    \
    SLOT(Method, 0, actionForSdkRewardDidGiven)    \
    SLOT(Method, 0, actionForSdkRewardDidAbandon)  \
    SLOT(Method, 0, actionForSdkBannerRemove)      \
    SLOT(Method, 0, actionForSdkBannerDidClick)    \
    SLOT(Method, 0, actionForSdkBannerDidShow)     \
    SLOT(Method, 0, actionForIntsLoadFail)         \
    SLOT(Method, 0, actionForIntsLoadSuccess)      \
    SLOT(Method, 0, actionForInterstitialWillShow) \
    SLOT(Method, 0, actionForInterstitialDidShow)  \
    SLOT(Method, 0, actionForInterstitialDidClick) \
    SLOT(Method, 0, OnGetRewardA)                  \
    SLOT(Method, 0, OnGetRewardB)                  \
    SLOT(Method, 0, OnInterstitialCloseA)          \
    SLOT(Method, 0, OnInterstitialCloseB)          \
    SLOT(Method, 0, OnApplicationFocus)            \
    SLOT(Method, 0, OnDragEvent)                   \
    SLOT(Method, 0, OnStartMove)                   \
    SLOT(Method, 0, OnMoveEnd)                     \
    SLOT(Method, 0, OnFinish)                      \
    SLOT(Method, 0, ShowComplete)                  \
    SLOT(Method, 0, LoadNextLevel)                 \
    SLOT(Method, 0, RefreshLevelText)              \
    SLOT(Method, 0, RefreshTipsBtn)                \
    SLOT(Method, 0, ShowTips)                      \
    SLOT(Hidden, 0, ShowMask)                      \
    SLOT(Hidden, 0, HideMaks)                      \
    SLOT(Method, 0, PlayBlueballIdleAni)           \
    SLOT(Method, 0, PlayRedbalIdleAni)             \
    SLOT(Method, 0, PlayEndAni)                    \
    SLOT(Method, 0, OnClikBtn)                     \
    SLOT(Method, 0, OnClicTipsBtn)                 \
    SLOT(Method, 0, OnClickResetBtn)               \
    SLOT(Method, 0, SetFingerTipEnable)
