// Level files of the board: load by level number from the content bundle, save for the editor.
#include "board/BoardLevelFiles.h"
#include "board/GameCore.h"
#include "board/level/LevelConfig.h"
#include "bundles/AssetsBundleManager.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/TextAsset.h"
#include "engine/data/Paths.h"

namespace {

// A missing order is passed on as a default ScriptValue and not as an empty list.
scripting::ScriptValue OrderToScript(const std::optional<std::vector<int>>& order) {
    return order ? scripting::ToScript(*order) : scripting::ScriptValue();
}

// The writer's message goes to the log here, so the callers only pass on the result.
bool WriteLevel(int levelIndex, const LevelData& level) {
    std::string error;
    if (WriteLevelFile(LevelFilePath(engine::Paths::DataPath(), levelIndex), level, &error)) return true;
    engine::Log::Error("SaveLevelInfo: " + error);
    return false;
}

}  // namespace

void GameCore::LoadLevelInfo(int levelIndex) {
    if (__Hotfix0_LoadLevelInfo)
        __Hotfix0_LoadLevelInfo(this, levelIndex);
    else
        LoadLevelFromBundle(levelIndex);
    // Raised on both routes, and also after a failed load, so listeners must not assume that the
    // board holds pieces.
    if (OnLevelLoaded) OnLevelLoaded();
}

void GameCore::LoadLevelFromBundle(int levelIndex) {
    // The old pieces go before the text is looked up, so a missing level leaves an empty board.
    RemoveAllItems();
    const int fileNumber = LevelFileNumber(levelIndex, LevelRange{MaxLevel, StartLevel});
    const std::string assetName = LevelAssetName(fileNumber);
    const std::shared_ptr<engine::TextAsset> text = AssetsBundleManager::LoadText("ConfigData", assetName);
    if (!text) {
        engine::Log::Error(assetName + ": no such level in ConfigData");
        return;
    }
    if (auto error = ApplyLevelText(*this, text->text()))
        engine::Log::Error(assetName + ": " + error->Describe());
}

bool GameCore::SaveLevelInfo(int levelIndex, std::optional<std::vector<int>> order) {
    if (__Hotfix0_SaveLevelInfo)
        return scripting::FromScript<bool>(__Hotfix0_SaveLevelInfo(this, levelIndex, OrderToScript(order)));
    return WriteLevel(levelIndex, CurrentLevel(std::move(order)));
}

// Pieces are listed in creation order with their current cells, and the tag is copied for every
// kind of piece.
LevelData GameCore::CurrentLevel(std::optional<std::vector<int>> order) const {
    LevelData level{Line, Column, std::move(order), {}};
    for (const ItemRef& item : mAllItems) {
        if (item) level.Pieces.push_back({item->Type, item->IndexX, item->IndexY, item->Tag});
    }
    return level;
}

bool GameCore::SaveLevelInfo(int levelIndex, int x, int y, std::optional<std::vector<int>> order) {
    if (__Hotfix1_SaveLevelInfo)
        return scripting::FromScript<bool>(
            __Hotfix1_SaveLevelInfo(this, levelIndex, x, y, OrderToScript(order)));
    // Writes an x by y level without pieces; the board's own size and pieces are not used.
    return WriteLevel(levelIndex, LevelData{x, y, std::move(order), {}});
}
