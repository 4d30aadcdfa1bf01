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

// The quoted class name must match the element name in the configuration, because ReadChunks
// pastes that name unquoted into the registration call.
void BindGameCore(scripting::Bindings& bindings) {
    using G = GameCore;
    auto core = bindings.Class<GameCore>("GameCore");
    // The slotted methods come from GAMECORE_OVERRIDE_SLOTS, so that list, not this function,
    // decides which of them are bound.
    ZORBLY_BIND_SLOTTED_METHODS(core, GameCore, GAMECORE_OVERRIDE_SLOTS);
    // The quoted names are the contract with scripts: renaming a C++ member breaks this chain at
    // compile time, but changing a string breaks only the scripts that use it. The balls and item
    // collections are read-only, so a script cannot assign others in their place.
    core.Field("Line", &G::Line)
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

void BindMiniGame(scripting::Bindings& bindings) {
    using M = MiniGame;
    auto game = bindings.Class<MiniGame>("MiniGame");
    // As with the board, the slot list supplies the overridable methods, and the chain below adds
    // the data members.
    ZORBLY_BIND_SLOTTED_METHODS(game, MiniGame, MINIGAME_OVERRIDE_SLOTS);
    // A script gets from the play screen to the board through mGameCore, which it can read but not
    // reassign. AdsEnable is static, so a change to it applies to the whole class and not to one
    // screen.
    game.Field("MoveDis", &M::MoveDis)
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
    // No slot list is bound for pieces, so these two methods are only offered for calling. Scripts
    // must use the spelling SaveTmepIndex, as it stands here.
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
    // The enumerations are plain tables of named values; a new enumerator stays unknown to scripts
    // until it gets a line here.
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

// These three wrappers give the Log table plain functions that take one string.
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
