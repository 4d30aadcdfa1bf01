// What hotfix scripts can reach: the board, the play screen, the pieces, the enumerations they use
// and the engine log.
// A slotted method called from a script goes through its slot like any call; base(obj):Method(...)
// runs the method's own body instead (see OverrideSlot::Bypass).
#include "app/HotfixManager.h"
#include "board/GameCore.h"
#include "board/ItemBase.h"
#include "board/level/Direction.h"
#include "board/level/ItemType.h"
#include "engine/Log.h"
#include "engine/Transform.h"
#include "play/MiniGame.h"

namespace {

using Order = std::optional<std::vector<int>>;

void BindGameCore(scripting::Bindings& bindings) {
    using G = GameCore;
    bindings.Class<GameCore>("GameCore")
        .Method("Init", &G::Init, G::__Hotfix0_Init)
        .Method("InitBg", &G::InitBg, G::__Hotfix0_InitBg)
        .Method("ResetSize", &G::ResetSize, G::__Hotfix0_ResetSize)
        .Method("InitStaticCore", &G::InitStaticCore, G::__Hotfix0_InitStaticCore)
        .Method("RefreshBg", &G::RefreshBg, G::__Hotfix0_RefreshBg)
        .Method("CreateItem", &G::CreateItem, G::__Hotfix0_CreateItem)
        .Method<void(ItemBase*)>("RemoveItem", &G::RemoveItem, G::__Hotfix0_RemoveItem)
        .Method<void(int, int)>("RemoveItem", &G::RemoveItem, G::__Hotfix1_RemoveItem)
        .Method("RemoveAllItems", &G::RemoveAllItems, G::__Hotfix0_RemoveAllItems)
        .Method("ResetTempCore", &G::ResetTempCore, G::__Hotfix0_ResetTempCore)
        .Method<void(ItemBase*, int, int)>("SetItemPos", &G::SetItemPos, G::__Hotfix0_SetItemPos)
        .Method<void(engine::Transform*, int, int, float)>("SetItemPos", &G::SetItemPos,
                                                           G::__Hotfix1_SetItemPos)
        .Method("NextTo", &G::NextTo, G::__Hotfix0_NextTo)
        .Method("Move", &G::Move, G::__Hotfix0_Move)
        .Method("GetWillMoveDis", &G::GetWillMoveDis, G::__Hotfix0_GetWillMoveDis)
        .Method("MoveItem", &G::MoveItem, G::__Hotfix0_MoveItem)
        .Method("MoveItemTo", &G::MoveItemTo, G::__Hotfix0_MoveItemTo)
        .Method("SaveTempInfo", &G::SaveTempInfo, G::__Hotfix0_SaveTempInfo)
        .Method("ResetTempInfo", &G::ResetTempInfo, G::__Hotfix0_ResetTempInfo)
        .Method("LoadLevelInfo", &G::LoadLevelInfo, G::__Hotfix0_LoadLevelInfo)
        .Method<bool(int, Order)>("SaveLevelInfo", &G::SaveLevelInfo, G::__Hotfix0_SaveLevelInfo)
        .Method<bool(int, int, int, Order)>("SaveLevelInfo", &G::SaveLevelInfo, G::__Hotfix1_SaveLevelInfo)
        .Field("Line", &G::Line)
        .Field("Column", &G::Column)
        .Field("SameSpeed", &G::SameSpeed)
        .Field("mMoveSpeed", &G::mMoveSpeed)
        .Field("CurrentTipsOrder", &G::CurrentTipsOrder)
        .Field("PlayedList", &G::PlayedList)
        .ReadOnlyField("RedBall", &G::RedBall)
        .ReadOnlyField("BlueBall", &G::BlueBall)
        .ReadOnlyField("mMoveableItems", &G::mMoveableItems)
        .ReadOnlyField("mAllItems", &G::mAllItems)
        .StaticField("MaxLevel", &G::MaxLevel)
        .StaticField("StartLevel", &G::StartLevel)
        .Constant("MaxLine", G::MaxLine)
        .Constant("MaxColumn", G::MaxColumn);
}

// ShowMask and HideMaks take a callback, which scripts cannot pass; their overrides receive it as a
// function.
void BindMiniGame(scripting::Bindings& bindings) {
    using M = MiniGame;
    bindings.Class<MiniGame>("MiniGame")
        .Method("Start", &M::Start, M::__Hotfix0_Start)
        .Method("ShowBanner", &M::ShowBanner, M::__Hotfix0_ShowBanner)
        .Method("InitAds", &M::InitAds, M::__Hotfix0_InitAds)
        .Method("actionForSdkInitFinish", &M::actionForSdkInitFinish, M::__Hotfix0_actionForSdkInitFinish)
        .Method("actionForRewardLoadFail", &M::actionForRewardLoadFail, M::__Hotfix0_actionForRewardLoadFail)
        .Method("actionForRewardLoadSuccess", &M::actionForRewardLoadSuccess,
                M::__Hotfix0_actionForRewardLoadSuccess)
        .Method("actionForSdkRewardWillOpen", &M::actionForSdkRewardWillOpen,
                M::__Hotfix0_actionForSdkRewardWillOpen)
        .Method("actionForSdkRewardDidOpen", &M::actionForSdkRewardDidOpen,
                M::__Hotfix0_actionForSdkRewardDidOpen)
        .Method("actionForSdkRewardDidClick", &M::actionForSdkRewardDidClick,
                M::__Hotfix0_actionForSdkRewardDidClick)
        .Method("actionForSdkRewardDidClose", &M::actionForSdkRewardDidClose,
                M::__Hotfix0_actionForSdkRewardDidClose)
        .Method("actionForSdkRewardDidGiven", &M::actionForSdkRewardDidGiven,
                M::__Hotfix0_actionForSdkRewardDidGiven)
        .Method("actionForSdkRewardDidAbandon", &M::actionForSdkRewardDidAbandon,
                M::__Hotfix0_actionForSdkRewardDidAbandon)
        .Method("actionForSdkBannerRemove", &M::actionForSdkBannerRemove,
                M::__Hotfix0_actionForSdkBannerRemove)
        .Method("actionForSdkBannerDidClick", &M::actionForSdkBannerDidClick,
                M::__Hotfix0_actionForSdkBannerDidClick)
        .Method("actionForSdkBannerDidShow", &M::actionForSdkBannerDidShow,
                M::__Hotfix0_actionForSdkBannerDidShow)
        .Method("actionForIntsLoadFail", &M::actionForIntsLoadFail, M::__Hotfix0_actionForIntsLoadFail)
        .Method("actionForIntsLoadSuccess", &M::actionForIntsLoadSuccess,
                M::__Hotfix0_actionForIntsLoadSuccess)
        .Method("actionForInterstitialWillShow", &M::actionForInterstitialWillShow,
                M::__Hotfix0_actionForInterstitialWillShow)
        .Method("actionForInterstitialDidShow", &M::actionForInterstitialDidShow,
                M::__Hotfix0_actionForInterstitialDidShow)
        .Method("actionForInterstitialDidClick", &M::actionForInterstitialDidClick,
                M::__Hotfix0_actionForInterstitialDidClick)
        .Method("OnGetRewardA", &M::OnGetRewardA, M::__Hotfix0_OnGetRewardA)
        .Method("OnGetRewardB", &M::OnGetRewardB, M::__Hotfix0_OnGetRewardB)
        .Method("OnInterstitialCloseA", &M::OnInterstitialCloseA, M::__Hotfix0_OnInterstitialCloseA)
        .Method("OnInterstitialCloseB", &M::OnInterstitialCloseB, M::__Hotfix0_OnInterstitialCloseB)
        .Method("OnApplicationFocus", &M::OnApplicationFocus, M::__Hotfix0_OnApplicationFocus)
        .Method("OnDragEvent", &M::OnDragEvent, M::__Hotfix0_OnDragEvent)
        .Method("OnStartMove", &M::OnStartMove, M::__Hotfix0_OnStartMove)
        .Method("OnMoveEnd", &M::OnMoveEnd, M::__Hotfix0_OnMoveEnd)
        .Method("OnFinish", &M::OnFinish, M::__Hotfix0_OnFinish)
        .Method("ShowComplete", &M::ShowComplete, M::__Hotfix0_ShowComplete)
        .Method("LoadNextLevel", &M::LoadNextLevel, M::__Hotfix0_LoadNextLevel)
        .Method("RefreshLevelText", &M::RefreshLevelText, M::__Hotfix0_RefreshLevelText)
        .Method("RefreshTipsBtn", &M::RefreshTipsBtn, M::__Hotfix0_RefreshTipsBtn)
        .Method("ShowTips", &M::ShowTips, M::__Hotfix0_ShowTips)
        .Method("PlayBlueballIdleAni", &M::PlayBlueballIdleAni, M::__Hotfix0_PlayBlueballIdleAni)
        .Method("PlayRedbalIdleAni", &M::PlayRedbalIdleAni, M::__Hotfix0_PlayRedbalIdleAni)
        .Method("PlayEndAni", &M::PlayEndAni, M::__Hotfix0_PlayEndAni)
        .Method("OnClikBtn", &M::OnClikBtn, M::__Hotfix0_OnClikBtn)
        .Method("OnClicTipsBtn", &M::OnClicTipsBtn, M::__Hotfix0_OnClicTipsBtn)
        .Method("OnClickResetBtn", &M::OnClickResetBtn, M::__Hotfix0_OnClickResetBtn)
        .Method("SetFingerTipEnable", &M::SetFingerTipEnable, M::__Hotfix0_SetFingerTipEnable)
        .Field("MoveDis", &M::MoveDis)
        .Field("SameSpeed", &M::SameSpeed)
        .Field("mMoveSpeed", &M::mMoveSpeed)
        .Field("mCurrentLevel", &M::mCurrentLevel)
        .Field("mTipsState", &M::mTipsState)
        .Field("mIndex", &M::mIndex)
        .Field("mFinish", &M::mFinish)
        .Field("MaxResetCount", &M::MaxResetCount)
        .Field("mResetCount", &M::mResetCount)
        .Field("mMoveCount", &M::mMoveCount)
        .Field("CanDrag", &M::CanDrag)
        .Field("mNeedIntersitialAds", &M::mNeedIntersitialAds)
        .ReadOnlyField("mGameCore", &M::mGameCore)
        .StaticField("AdsEnable", &M::AdsEnable);
}

void BindPieces(scripting::Bindings& bindings) {
    bindings.Class<ItemBase>("ItemBase")
        .Field("Type", &ItemBase::Type)
        .Field("IndexX", &ItemBase::IndexX)
        .Field("IndexY", &ItemBase::IndexY)
        .Field("Tag", &ItemBase::Tag)
        .Field("MoveDis", &ItemBase::MoveDis)
        .Field("TempIndexX", &ItemBase::TempIndexX)
        .Field("TempIndexY", &ItemBase::TempIndexY)
        .Method("SaveTmepIndex", &ItemBase::SaveTmepIndex)
        .Method("GoBack", &ItemBase::GoBack);
    bindings.Table("Direction")
        .Constant("Down", Direction::Down)
        .Constant("Left", Direction::Left)
        .Constant("Right", Direction::Right)
        .Constant("Up", Direction::Up);
    bindings.Table("ItemType")
        .Constant("Floor", ItemType::Floor)
        .Constant("RedBall", ItemType::RedBall)
        .Constant("BlueBall", ItemType::BlueBall)
        .Constant("Wall", ItemType::Wall)
        .Constant("SingleWall", ItemType::SingleWall)
        .Constant("MutualWall", ItemType::MutualWall);
}

void LogInfo(std::string text) {
    engine::Log::Info(text);
}
void LogWarning(std::string text) {
    engine::Log::Warning(text);
}
void LogError(std::string text) {
    engine::Log::Error(text);
}

}  // namespace

std::shared_ptr<scripting::Bindings> HotfixManager::ScriptBindings() {
    auto bindings = std::make_shared<scripting::Bindings>();
    BindGameCore(*bindings);
    BindMiniGame(*bindings);
    BindPieces(*bindings);
    bindings->Table("Log")
        .Function("Info", LogInfo)
        .Function("Warning", LogWarning)
        .Function("Error", LogError);
    return bindings;
}
